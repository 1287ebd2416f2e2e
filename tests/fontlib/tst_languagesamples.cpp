// The sample sentences by language: the shipped table (each sentence written in letters
// of its language, as fontconfig knows them), the script's sentence for a language without
// one, and which text the preview draws.

#include "fontlib/languagesamples.h"
#include "platform/languagecoverage.h"
#include "support/testdir.h"

#include <QTest>

namespace {

const QString Shipped = QStringLiteral(OV_PROGRAM_DIR "/samples/languages.txt");

bool Covers(const QList<TOVCharRange> &Ranges, char32_t C) {
    return std::any_of(Ranges.cbegin(), Ranges.cend(), [&](const TOVCharRange &R) {
        return C >= R.First && C < R.First + R.Count;
    });
}

} // namespace

class TestLanguageSamples : public QObject {
    Q_OBJECT

    TOVLanguageSamples FShipped;

private slots:
    void initTestCase() { QVERIFY(FShipped.Load(Shipped)); }

    void shippedSentencesUseTheirLanguagesLetters() {
        const TOVLanguageCoverage &coverage = TOVLanguageCoverage::Instance();
        QStringList languages;
        for (const QString &tag : FShipped.Tags()) {
            const int index = coverage.IndexOf(tag);
            if (index < 0) {
                // Not a language: a script's sentence, which ICU must know as one.
                QCOMPARE(tag.size(), 4);
                QVERIFY2(tag.front().isUpper(), qPrintable(tag));
                continue;
            }
            languages << tag;
            const QList<TOVCharRange> letters = coverage.Characters(index);
            const QString text = FShipped.Text(tag);
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char32_t c = text.at(i).isHighSurrogate()
                                       ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                       : text.at(i).unicode();
                if (QChar::isLetter(c))
                    QVERIFY2(Covers(letters, c) || Covers(letters, QChar::toLower(c)),
                             qPrintable(QStringLiteral("%1: U+%2 %3")
                                            .arg(tag)
                                            .arg(quint32(c), 4, 16, QChar(u'0'))
                                            .arg(QString::fromUcs4(&c, 1))));
            }
        }
        // The languages the table promises, Hungarian with its own letters among them.
        for (const char *tag :
             {"en", "hu", "ko", "ja", "zh-cn", "zh-tw", "ru", "el", "ar", "he", "hi", "th"})
            QVERIFY2(languages.contains(QLatin1String(tag)), tag);
        QVERIFY(FShipped.Text("hu").contains(u'ő') && FShipped.Text("hu").contains(u'ű'));
    }

    void languageWithoutOwnTakesItsScripts_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("from");
        QTest::newRow("its own") << "hu"
                                 << "hu";
        QTest::newRow("Latin: Swedish") << "sv"
                                        << "Latn";
        QTest::newRow("Cyrillic: Bulgarian") << "bg"
                                             << "Cyrl";
        QTest::newRow("Traditional Chinese: Hong Kong") << "zh-hk"
                                                        << "Hant";
        QTest::newRow("any case") << "ZH_TW"
                                  << "zh-tw";
        QTest::newRow("a script without a sentence: Georgian") << "ka"
                                                               << "";
    }
    void languageWithoutOwnTakesItsScripts() {
        QFETCH(QString, tag);
        QFETCH(QString, from);
        QCOMPARE(FShipped.ForLanguage(tag), from.isEmpty() ? QString() : FShipped.Text(from));
    }

    void choosingTheText() {
        const QString ko = FShipped.Text("ko"), hu = FShipped.Text("hu");
        QCOMPARE(FShipped.Choose("mine", {"ko"}, "default"), u"mine"_qs);
        QCOMPARE(FShipped.Choose("", {"ko", "hu"}, "default"), ko + u'\n' + hu);
        // Two languages that take their script's sentence show it once.
        QCOMPARE(FShipped.Choose("", {"sv", "da"}, "default"), FShipped.Text("Latn"));
        QCOMPARE(FShipped.Choose("", {"ka"}, "default"), u"default"_qs);
        QCOMPARE(FShipped.Choose("", {}, "default"), u"default"_qs);
    }

    void fileForm() {
        TTestDir dir;
        const QString file = dir.Write("s.txt", "\xEF\xBB\xBF; comment=not read\n"
                                                "xx=First\\nSecond\n"
                                                "xx=later, not taken\n"
                                                "=no tag\n"
                                                "yy=\n");
        TOVLanguageSamples s;
        QVERIFY(s.Load(file));
        QCOMPARE(s.Tags(), QStringList{"xx"});
        QCOMPARE(s.Text("xx"), u"First\nSecond"_qs);
        QVERIFY(!s.Load(dir.Path("missing.txt")));
        QVERIFY(s.IsEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLanguageSamples)

#include "tst_languagesamples.moc"
