// The fill's filter by the languages fonts cover and the features they have, beside the
// search and the tags; and the languages offered, named in the interface language.

#include "app/fill/coveragelanguages.h"
#include "app/fill/ovfontfilter.h"
#include "fontlib/layoutfeatures.h"
#include "fontlib/ovfontinfo.h"
#include "platform/fontfeature.h"
#include "platform/languagecoverage.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QCollator>
#include <QTest>

#include <memory>

namespace {

const TOVLanguageCoverage &Coverage() {
    return TOVLanguageCoverage::Instance();
}

// A font of the characters of Languages, with the GSUB features Features.
QByteArray Font(const QString &Name, const QStringList &Languages,
                const QList<QByteArray> &Features) {
    TSfntBuilder f = TSfntBuilder::Simple(Name);
    TTestCharMap map{3, 10, 12};
    QMap<char32_t, bool> codes;
    for (const QString &tag : Languages)
        for (const TOVCharRange &r : Coverage().Characters(Coverage().IndexOf(tag)))
            for (quint32 i = 0; i < r.Count; ++i)
                codes[char32_t(r.First + i)] = true;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        map.Glyphs.append({it.key(), 1});
    f.CharMaps = {map};
    for (const QByteArray &tag : Features)
        f.Gsub << TTestFeature{tag};
    return f.Build();
}

TOVLanguageSet Languages(const QStringList &Tags) {
    TOVLanguageSet set;
    for (const QString &tag : Tags)
        set.Set(Coverage().IndexOf(tag));
    return set;
}

} // namespace

class TestFontFilter : public QObject {
    Q_OBJECT

    TTestDir FDir;
    std::vector<std::unique_ptr<TOVFontInfo>> FFonts;

    QStringList Passing(const TOVFontFilter &Filter) {
        QStringList names;
        for (const auto &f : FFonts)
            if (Filter.Passes(*f))
                names << f->GetName();
        return names;
    }

private slots:
    void initTestCase() {
        const struct {
            const char *Name;
            QStringList Languages;
            QList<QByteArray> Features;
        } fonts[] = {
            {"Latin", {"en", "de"}, {"liga", "smcp"}},
            {"Magyar", {"hu"}, {"smcp"}},
            {"Hangul", {"ko"}, {"liga"}},
            {"Both", {"hu", "ko"}, {"smcp", "onum"}},
        };
        for (const auto &f : fonts)
            FFonts.push_back(std::make_unique<TOVFontInfo>(
                FDir.Write(QLatin1String(f.Name) + u".ttf"_qs,
                           Font(QLatin1String(f.Name), f.Languages, f.Features)),
                0));
    }

    void passes_data() {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing asked") << QStringList() << QStringList() << QString()
                                       << QStringList{"Latin", "Magyar", "Hangul", "Both"};
        QTest::newRow("Hungarian")
            << QStringList{"hu"} << QStringList() << QString() << QStringList{"Magyar", "Both"};
        // Every language chosen must be covered.
        QTest::newRow("Korean and Hungarian")
            << QStringList{"ko", "hu"} << QStringList() << QString() << QStringList{"Both"};
        QTest::newRow("small capitals") << QStringList() << QStringList{"smcp"} << QString()
                                        << QStringList{"Latin", "Magyar", "Both"};
        QTest::newRow("every feature asked")
            << QStringList() << QStringList{"smcp", "liga"} << QString() << QStringList{"Latin"};
        QTest::newRow("languages, features and search")
            << QStringList{"hu"} << QStringList{"smcp"} << QStringLiteral("mag")
            << QStringList{"Magyar"};
        QTest::newRow("a feature nobody has")
            << QStringList() << QStringList{"swsh"} << QString() << QStringList();
    }
    void passes() {
        QFETCH(QStringList, languages);
        QFETCH(QStringList, features);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        TOVFontFilter filter;
        filter.Search = search;
        filter.Languages = Languages(languages);
        for (const QString &tag : features)
            filter.Features << OVParseTag(tag);
        QCOMPARE(Passing(filter), expected);
    }

    void languagesNamedInTheInterfaceLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::newRow("ko in English") << "en"
                                       << "ko"
                                       << "Korean";
        QTest::newRow("ko in Korean") << "ko"
                                      << "ko" << u"한국어"_qs;
        QTest::newRow("hu in Korean") << "ko"
                                      << "hu" << u"헝가리어"_qs;
        QTest::newRow("a territory") << "en"
                                     << "zh-tw"
                                     << "Chinese (Taiwan)";
        QTest::newRow("a script alone") << "en"
                                        << "und-zsye"
                                        << "Emoji";
    }
    void languagesNamedInTheInterfaceLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        const QList<TOVCoverageLanguage> list = OVCoverageLanguages(locale);
        QCOMPARE(list.size(), Coverage().Count());
        const auto it = std::find_if(list.cbegin(), list.cend(),
                                     [&](const TOVCoverageLanguage &L) { return L.Tag == tag; });
        QVERIFY(it != list.cend());
        QCOMPARE(it->Name, name);
        QCOMPARE(it->Index, Coverage().IndexOf(tag));
        // In the order of the names.
        QCollator collator{QLocale(locale)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QVERIFY(std::is_sorted(list.cbegin(), list.cend(),
                               [&](const TOVCoverageLanguage &A, const TOVCoverageLanguage &B) {
                                   return collator.compare(A.Name, B.Name) < 0;
                               }));
    }
};

QTEST_GUILESS_MAIN(TestFontFilter)

#include "tst_fontfilter.moc"
