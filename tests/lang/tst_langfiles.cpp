// The language files that ship beside the program: every message key the code looks up,
// with the placeholders its callers fill in, and a section for every window that takes
// one, written in kinds the language manager knows.

#include "fontlib/common.h"
#include "fontlib/layoutfeatures.h"
#include "platform/fontfeature.h"
#include "ui/featurenames.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString ProgramDir = QStringLiteral(OV_PROGRAM_DIR);

// The placeholders of a text in order, each as the kind of argument it takes ("%d" a
// number, "%s" a text, "%f" a fraction), "%%" left out: "%5d and %-.3s" gives "%d%s".
QString Placeholders(const QString &Text) {
    static const QRegularExpression re(
        u"%(?:%|[-+ #0]*[0-9]*(?:\\.[0-9]*)?[hlLqjzt]*([sdiuoxXcfFeEgG]))"_qs);
    QString found;
    for (const QRegularExpressionMatch &m : re.globalMatch(Text)) {
        const QString conversion = m.captured(1);
        if (conversion.isEmpty())
            continue;
        found += conversion == u"s"                             ? u"%s"_qs
                 : QStringView(u"cdiuoxX").contains(conversion) ? u"%d"_qs
                                                                : u"%f"_qs;
    }
    return found;
}

// Whether the text takes what the program fills in: a number for each "%d" of Args and
// a text for each "%s". A text that does not is shown unfilled.
bool Fills(const QString &Text, const QByteArray &Args) {
    TOVFormatArgs args;
    for (qsizetype i = 0; i + 1 < Args.size(); i += 2)
        args << (Args.mid(i, 2) == "%d" ? TOVFormatArg(7) : TOVFormatArg(u"x"_qs));
    QString out;
    return OVFormat(Text, args, out);
}

// The lines of one window section.
QStringList Section(const TOVLangManager &Lang, const QString &Form) {
    QStringList lines;
    const QString header = u'[' + Form + u']';
    bool inside = false;
    for (const QString &line : Lang.FormTable) {
        if (line.startsWith(u'['))
            inside = line.compare(header, Qt::CaseInsensitive) == 0;
        else if (inside)
            lines << line;
    }
    return lines;
}

QStringList KeysOf(const QStringList &Lines) {
    QStringList keys;
    for (const QString &line : Lines)
        keys << line.left(line.indexOf(u'='));
    return keys;
}

} // namespace

class TestLangFiles : public QObject {
    Q_OBJECT

private slots:
    void bothShipped();
    void everyKeyDefined_data();
    void everyKeyDefined();
    void everyWindowCovered_data();
    void everyWindowCovered();
    void featureAndAxisNames_data();
    void featureAndAxisNames();
};

void TestLangFiles::bothShipped() {
    TOVLangManager lang({}, ProgramDir);
    QVERIFY2(lang.Languages.contains("english"), qPrintable(lang.Languages.join(',')));
    QVERIFY(lang.Languages.contains(u"한글"_qs));
}

void TestLangFiles::everyKeyDefined_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("korean") << u"한글"_qs;
}

void TestLangFiles::everyKeyDefined() {
    QFETCH(QString, language);
    TOVLangManager lang(language, ProgramDir);
    QCOMPARE(lang.CurrentLanguage(), language);
    for (const TOVLangKey &k : OVLangStringKeys) {
        const QString text = lang.GetString(k.Key);
        QVERIFY2(text != OVNoStringMarker, k.Key);
        QVERIFY2(!text.trimmed().isEmpty(), k.Key);
        QVERIFY2(Placeholders(text) == QLatin1StringView(k.Args),
                 qPrintable(QString::fromLatin1(k.Key) + u": "_qs + text));
        if (*k.Args)
            QVERIFY2(Fills(text, k.Args), qPrintable(QString::fromLatin1(k.Key) + u": "_qs + text));
    }
    // Each key once: a second line with the same key would never be read.
    QStringList keys;
    for (const QString &line : lang.StringTable)
        if (line.contains(u'='))
            keys << line.left(line.indexOf(u'=')).toUpper();
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // Only keys the code looks up.
    for (const QString &key : keys) {
        bool known = false;
        for (const TOVLangKey &k : OVLangStringKeys)
            known = known || key.compare(QLatin1StringView(k.Key), Qt::CaseInsensitive) == 0;
        QVERIFY2(known, qPrintable(key));
    }
}

void TestLangFiles::everyWindowCovered_data() {
    QTest::addColumn<QString>("form");
    for (const char *form : OVLangFormNames)
        QTest::newRow(form) << QString::fromLatin1(form);
}

void TestLangFiles::everyWindowCovered() {
    QFETCH(QString, form);
    TOVLangManager english("english", ProgramDir);
    TOVLangManager korean(u"한글"_qs, ProgramDir);
    const QStringList lines = Section(english, form);
    QVERIFY2(!lines.isEmpty(), qPrintable(form));
    const QStringList kinds = TOVLangManager::FormKinds();
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        QVERIFY2(eq > 0, qPrintable(line));
        const QString key = line.left(eq);
        if (key == u"Form.Caption")
            continue;
        const qsizetype dot = key.indexOf(u'.');
        QVERIFY2(dot > 0 && dot + 1 < key.size(), qPrintable(line));
        QVERIFY2(kinds.contains(key.left(dot)), qPrintable(line));
        QVERIFY2(!line.mid(eq + 1).isEmpty(), qPrintable(line));
    }
    // Both languages cover the same controls, each once.
    const QStringList keys = KeysOf(lines);
    const QStringList koreanLines = Section(korean, form);
    QCOMPARE(KeysOf(koreanLines), keys);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString value = lines[i].mid(lines[i].indexOf(u'=') + 1);
        const QString koreanValue = koreanLines[i].mid(koreanLines[i].indexOf(u'=') + 1);
        // A menu caption gives its key text after the two characters "\t", as the menus
        // read it, and both languages name the same key. Other escapes belong to the
        // messages (here "\n" would show as written), and a real tab is no way to write
        // a caption.
        for (const QString &text : {value, koreanValue}) {
            static const QRegularExpression escape(u"\\\\n"_qs,
                                                   QRegularExpression::CaseInsensitiveOption);
            QVERIFY2(!text.contains(escape) && !text.contains(u'\t'), qPrintable(text));
        }
        QCOMPARE(koreanValue.section(u"\\t"_qs, 1), value.section(u"\\t"_qs, 1));
    }
}

// Every registered feature and axis has its key; a font's own name goes first, the
// numbered sets take their number, other tags show as they are.
void TestLangFiles::featureAndAxisNames_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("english")
        << "english"
        << QStringList{"Small Capitals", "Stylistic Set 3", "Character Variant 12", "Round Dots",
                       "xyzw",           "Weight",          "Thin Stroke"};
    QTest::newRow("korean") << u"한글"_qs << QStringList{u"작은 대문자"_qs,
                                                         u"스타일 세트 3"_qs,
                                                         u"문자 변형 12"_qs,
                                                         "Round Dots",
                                                         "xyzw",
                                                         u"굵기"_qs,
                                                         "Thin Stroke"};
}

void TestLangFiles::featureAndAxisNames() {
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    const auto declared = [](const QString &Key) {
        return std::any_of(OVLangStringKeys.begin(), OVLangStringKeys.end(),
                           [&](const TOVLangKey &K) { return Key == QLatin1StringView(K.Key); });
    };
    for (const TOVRegisteredFeature &f : OVRegisteredFeatures())
        QVERIFY2(declared(OVFeatureLangKey(f.Tag)), f.Name);
    for (const char *axis : {"wght", "wdth", "slnt", "ital", "opsz"})
        QVERIFY2(declared(OVAxisLangKey(OVParseTag(QLatin1String(axis)))), axis);
    TOVLangManager lang(language, ProgramDir);
    OFLang = &lang;
    const QStringList shown{OVFeatureDisplayName(OVTag("smcp")),
                            OVFeatureDisplayName(OVTag("ss03")),
                            OVFeatureDisplayName(OVTag("cv12")),
                            OVFeatureDisplayName(OVTag("ss01"), "Round Dots"),
                            OVFeatureDisplayName(OVTag("xyzw")),
                            OVAxisDisplayName(OVTag("wght"), "Gewicht"),
                            OVAxisDisplayName(OVTag("XOPQ"), "Thin Stroke")};
    OFLang = nullptr;
    QCOMPARE(shown, names);
}

QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_langfiles.moc"
