// Language coverage: the character map the reader chooses and what it maps, the languages
// decided from it as fontconfig decides them (real fonts against fontconfig's own answer,
// fixtures for each rule), kept with every record of the face.

#include "fontlib/charmap.h"
#include "fontlib/ovfontinfo.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/ovfontreader.h"
#include "fontlib/variations.h"
#include "platform/fontformat.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

Q_DECLARE_METATYPE(TSfntBuilder)
Q_DECLARE_METATYPE(QList<TOVCharRange>)
Q_DECLARE_METATYPE(QList<TTestCharMap>)
Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

const TOVLanguageCoverage &Coverage() {
    return TOVLanguageCoverage::Instance();
}

QStringList TagsOf(const TOVLanguageSet &Set) {
    QStringList tags;
    for (const int i : Set.Indexes())
        tags << Coverage().Tag(i);
    tags.sort();
    return tags;
}

QList<std::pair<char32_t, quint16>> GlyphsOf(const QList<TOVCharRange> &Ranges) {
    QList<std::pair<char32_t, quint16>> glyphs;
    for (const TOVCharRange &r : Ranges)
        for (quint32 i = 0; i < r.Count; ++i)
            glyphs.append({char32_t(r.First + i), quint16(1 + glyphs.size() % 500)});
    return glyphs;
}

// A font mapping the characters of the languages given, less those of Without.
TSfntBuilder Covering(const QStringList &Languages, const QList<char32_t> &Without = {},
                      quint16 Format = 12) {
    QMap<char32_t, bool> codes;
    for (const QString &tag : Languages)
        for (const TOVCharRange &r : Coverage().Characters(Coverage().IndexOf(tag)))
            for (quint32 i = 0; i < r.Count; ++i)
                codes[char32_t(r.First + i)] = true;
    for (const char32_t c : Without)
        codes.remove(c);
    TSfntBuilder f = TSfntBuilder::Simple("Covering");
    TTestCharMap map{3, 10, Format, {}, std::nullopt};
    quint16 glyph = 1;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        map.Glyphs.append({it.key(), glyph++});
    f.CharMaps = {map};
    return f;
}

// What the reader makes of the fixture's character map.
std::optional<QList<TOVCharRange>> MapOf(const QByteArray &Font) {
    TTestDir dir;
    const QString path = dir.Write("map.ttf", Font);
    TOVFontReader in;
    if (!in.Open(path))
        return std::nullopt;
    // The directory: find cmap as the reader does.
    const int tables = qFromBigEndian<quint16>(Font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        const char *entry = Font.constData() + 12 + 16 * i;
        if (QByteArray(entry, 4) == "cmap")
            return OVReadCharacterMap(
                in, {qFromBigEndian<quint32>(entry + 8), qFromBigEndian<quint32>(entry + 12)});
    }
    return std::nullopt;
}

QList<TOVCharRange> Ranges(const QList<std::pair<char32_t, char32_t>> &Spans) {
    QList<TOVCharRange> out;
    for (const auto &[first, last] : Spans)
        out.append({first, quint32(last - first + 1)});
    return out;
}

// fontconfig's languages of each face of File by its index (a named instance's is its
// file's), through fc-query.
std::optional<QMap<int, QStringList>> FontconfigLanguages(const QString &File) {
    QProcess query;
    query.start(QStringLiteral("fc-query"), {QStringLiteral("--format=%{index}\t%{lang}\n"), File});
    if (!query.waitForFinished(60000) || query.exitCode() != 0)
        return std::nullopt;
    QMap<int, QStringList> out;
    for (const QString &line : QString::fromUtf8(query.readAllStandardOutput()).split(u'\n')) {
        const QStringList parts = line.split(u'\t');
        if (parts.size() != 2)
            continue;
        QStringList langs = parts[1].split(u'|', Qt::SkipEmptyParts);
        langs.sort();
        out.insert(parts[0].toInt() & 0xFFFF, langs);
    }
    return out;
}

} // namespace

class TestCoverage : public QObject {
    Q_OBJECT

private slots:
    void fontconfigLanguagesKnown();
    void realFontsAgreeWithFontconfig_data();
    void realFontsAgreeWithFontconfig();
    void characterMapRead_data();
    void characterMapRead();
    void languageNeedsEveryCharacter_data();
    void languageNeedsEveryCharacter();
    void hanCodePagesKeepLanguagesApart_data();
    void hanCodePagesKeepLanguagesApart();
    void everyRecordOfTheFaceKeepsIt();
    void typeOneOutlineAgreesWithFontconfig();
};

void TestCoverage::fontconfigLanguagesKnown() {
    QVERIFY(Coverage().Count() > 200);
    QVERIFY(Coverage().Count() <= TOVLanguageSet::Capacity);
    for (const char *tag : {"ko", "hu", "ja", "zh-tw", "und-zsye"})
        QVERIFY2(Coverage().IndexOf(QString::fromLatin1(tag)) >= 0, tag);
    QCOMPARE(Coverage().IndexOf("ZH_tw"), Coverage().IndexOf("zh-tw"));
    QCOMPARE(Coverage().IndexOf("xx-none"), -1);
    // Hungarian needs its double acute letters.
    const QList<TOVCharRange> hu = Coverage().Characters(Coverage().IndexOf("hu"));
    const auto has = [&](char32_t C) {
        return std::any_of(hu.cbegin(), hu.cend(), [&](const TOVCharRange &R) {
            return C >= R.First && C < R.First + R.Count;
        });
    };
    QVERIFY(has(U'ő') && has(U'Ű') && has(U'a') && !has(U'ß'));
}

void TestCoverage::realFontsAgreeWithFontconfig_data() {
    QTest::addColumn<QString>("file");
    if (QStandardPaths::findExecutable(QStringLiteral("fc-query")).isEmpty())
        return;
    QDirIterator it(QStringLiteral("/usr/share/fonts"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const TFontFileFormat format = GetFontFileFormat(path);
        if (OVIsSfntFormat(format))
            QTest::newRow(qPrintable(it.fileName())) << path;
    }
}

void TestCoverage::realFontsAgreeWithFontconfig() {
    QFETCH(QString, file);
    const auto expected = FontconfigLanguages(file);
    QVERIFY(expected);
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    try {
        list.Add(file);
    } catch (const EOVFontError &e) {
        QSKIP(qPrintable(e.Message));
    }
    QVERIFY(list.Count() > 0);
    // The faces of a collection come in member order; a variable font's instances share
    // their face's languages.
    QList<QStringList> ours;
    quint32 lastOffset = ~0u;
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i]->Offset() == lastOffset)
            continue;
        lastOffset = list[i]->Offset();
        ours << TagsOf(list[i]->Languages());
    }
    QCOMPARE(ours.size(), expected->size());
    for (int m = 0; m < ours.size(); ++m)
        QCOMPARE(ours[m], expected->value(m));
}

void TestCoverage::characterMapRead_data() {
    QTest::addColumn<QList<TTestCharMap>>("maps");
    QTest::addColumn<QList<TOVCharRange>>("expected");
    const auto glyphs = [](const QList<std::pair<char32_t, char32_t>> &Spans) {
        return GlyphsOf(Ranges(Spans));
    };
    const QList<std::pair<char32_t, char32_t>> abc{{'a', 'c'}, {U'é', U'é'}};
    for (const quint16 format : {0, 4, 6, 12, 13})
        QTest::newRow(qPrintable(QStringLiteral("format %1").arg(format)))
            << QList<TTestCharMap>{{3, 1, format, glyphs(abc), std::nullopt}} << Ranges(abc);
    // Glyph 0 is no glyph: a delta that reaches it, an array entry of 0, a group from 0.
    QList<std::pair<char32_t, quint16>> holes{{'a', 5}, {'b', 0}, {'c', 6}};
    QTest::newRow("glyph 0 in a map")
        << QList<TTestCharMap>{{3, 1, 4, holes, std::nullopt}} << Ranges({{'a', 'a'}, {'c', 'c'}});
    QTest::newRow("group from glyph 0")
        << QList<TTestCharMap>{{3, 10, 12, {{'x', 0}, {'y', 1}, {'z', 2}}, std::nullopt}}
        << Ranges({{'y', 'z'}});
    // The Unicode map of the whole of Unicode before the other; of two, the last.
    const TTestCharMap bmp{3, 1, 4, glyphs({{'a', 'a'}}), std::nullopt};
    const TTestCharMap full{3, 10, 12, glyphs({{'b', 'b'}, {0x1F600, 0x1F601}}), std::nullopt};
    const TTestCharMap unicode{0, 3, 4, glyphs({{'c', 'c'}}), std::nullopt};
    QTest::newRow("3/10 before 3/1")
        << QList<TTestCharMap>{full, bmp} << Ranges({{'b', 'b'}, {0x1F600, 0x1F601}});
    QTest::newRow("the last Unicode map")
        << QList<TTestCharMap>{bmp, unicode} << Ranges({{'c', 'c'}});
    // A map the engine refuses gives way: groups that go backwards, a format it lacks.
    // (The subtable alone, its first group then made to start past its end.)
    QByteArray backwards = TestCmapTable({{3, 10, 12, {{'m', 1}}, {}}}).mid(12);
    backwards[16 + 3] = 'n';
    QTest::newRow("refused map gives way")
        << QList<TTestCharMap>{bmp, {3, 10, 12, {}, backwards}} << Ranges({{'a', 'a'}});
    QTest::newRow("format 2 is not read")
        << QList<TTestCharMap>{bmp, {3, 10, 2, {}, QByteArray::fromHex("0002000800000000")}}
        << Ranges({{'a', 'a'}});
    // A symbol font's codes count at U+0000..U+00FF too; a Unicode map wins over it.
    const TTestCharMap symbol{3, 0, 4, glyphs({{0xF041, 0xF042}}), std::nullopt};
    QTest::newRow("symbol") << QList<TTestCharMap>{symbol}
                            << Ranges({{'A', 'B'}, {0xF041, 0xF042}});
    QTest::newRow("Unicode over symbol")
        << QList<TTestCharMap>{symbol, bmp} << Ranges({{'a', 'a'}});
    // Runs that touch are one range, whatever the groups.
    QTest::newRow("touching runs")
        << QList<TTestCharMap>{{3, 1, 12, {{'a', 9}, {'b', 3}, {'c', 4}}, {}}}
        << Ranges({{'a', 'c'}});
}

void TestCoverage::characterMapRead() {
    QFETCH(QList<TTestCharMap>, maps);
    QFETCH(QList<TOVCharRange>, expected);
    TSfntBuilder f = TSfntBuilder::Simple("Map");
    f.CharMaps = maps;
    const auto read = MapOf(f.Build());
    QVERIFY(read);
    QCOMPARE(*read, expected);
}

void TestCoverage::languageNeedsEveryCharacter_data() {
    QTest::addColumn<TSfntBuilder>("font");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("covered");
    QTest::newRow("hu") << Covering({"hu"}) << "hu" << true;
    QTest::newRow("hu in format 4") << Covering({"hu"}, {}, 4) << "hu" << true;
    QTest::newRow("hu without o double acute") << Covering({"hu"}, {U'ő'}) << "hu" << false;
    QTest::newRow("ko") << Covering({"ko"}) << "ko" << true;
    QTest::newRow("ko without its last syllable") << Covering({"ko"}, {U'힝'}) << "ko" << false;
    QTest::newRow("de is not hu") << Covering({"de"}) << "hu" << false;
    // The characters of several cover each of them.
    QTest::newRow("hu of hu and ko") << Covering({"hu", "ko"}) << "hu" << true;
    TSfntBuilder none = TSfntBuilder::Simple("No Map");
    none.Encodings = {{3, 1}};
    QTest::newRow("empty map") << none << "en" << false;
}

void TestCoverage::languageNeedsEveryCharacter() {
    QFETCH(TSfntBuilder, font);
    QFETCH(QString, language);
    QFETCH(bool, covered);
    TTestDir dir;
    TOVFontInfo r(dir.Write("f.ttf", font.Build()), 0);
    QCOMPARE(r.Languages().Has(Coverage().IndexOf(language)), covered);
}

void TestCoverage::hanCodePagesKeepLanguagesApart_data() {
    QTest::addColumn<std::optional<quint32>>("codePages");
    QTest::addColumn<QStringList>("covered");
    constexpr quint32 japanese = 1u << 17, chinese = 1u << 18, korean = 1u << 19;
    QTest::newRow("no OS/2") << std::optional<quint32>() << QStringList{"ja", "ko", "zh-cn"};
    QTest::newRow("Japanese only") << std::optional<quint32>(japanese) << QStringList{"ja"};
    QTest::newRow("Korean only") << std::optional<quint32>(korean) << QStringList{"ko"};
    QTest::newRow("Japanese and Chinese")
        << std::optional<quint32>(japanese | chinese) << QStringList{"ja", "ko", "zh-cn"};
    QTest::newRow("Latin 1 alone") << std::optional<quint32>(1) << QStringList{"ja", "ko", "zh-cn"};
}

void TestCoverage::hanCodePagesKeepLanguagesApart() {
    QFETCH(std::optional<quint32>, codePages);
    QFETCH(QStringList, covered);
    TSfntBuilder f = Covering({"ja", "zh-cn", "ko"});
    f.CodePages = codePages;
    TTestDir dir;
    TOVFontInfo r(dir.Write("han.ttf", f.Build()), 0);
    QStringList han;
    for (const QString &tag : {u"ja"_qs, u"ko"_qs, u"zh-cn"_qs})
        if (r.Languages().Has(Coverage().IndexOf(tag)))
            han << tag;
    QCOMPARE(han, covered);
}

void TestCoverage::everyRecordOfTheFaceKeepsIt() {
    // The instances of a variable font and the copies of a record: the face's languages.
    TSfntBuilder f = Covering({"hu"});
    const TSfntBuilder weights = TSfntBuilder::Variable("Flex", {{100, "Thin"}, {700, "Bold"}});
    f.Names = weights.Names;
    f.Axes = weights.Axes;
    f.Instances = weights.Instances;
    TTestDir dir;
    TOVFontList list;
    list.Add(dir.Write("flex.ttf", f.Build()));
    QCOMPARE(list.Count(), 3); // Thin, Bold and the default instance
    const int hu = Coverage().IndexOf("hu");
    for (int i = 0; i < list.Count(); ++i)
        QVERIFY(list[i]->Languages().Has(hu));
    TOVFontInfo copy;
    copy.Assign(*list[1]);
    QVERIFY(copy.Languages().Has(hu));
}

// A Type 1 font has no character map: its outline's glyph names, which the engine maps to
// Unicode, decide, as they decide for fontconfig.
void TestCoverage::typeOneOutlineAgreesWithFontconfig() {
    const QString outline = QStringLiteral("/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb");
    if (!QFile::exists(outline) || QStandardPaths::findExecutable("fc-query").isEmpty())
        QSKIP("fonts-urw-base35 (its .pfb files) or fc-query is not installed");
    TTestDir dir;
    TPfmFields pfm;
    pfm.FaceName = "Nimbus Sans";
    dir.Write("nimbus.pfm", BuildPfm(pfm));
    QVERIFY(!dir.Copy(outline, "nimbus.pfb").isEmpty());
    TOVFontInfo r(dir.Path("nimbus.pfm"), 0);
    QCOMPARE(r.Format(), TFontFileFormat::ffType1);
    const auto expected = FontconfigLanguages(outline);
    QVERIFY(expected && !expected->value(0).isEmpty());
    QCOMPARE(TagsOf(r.Languages()), expected->value(0));
    // A pair whose outline the engine cannot read covers nothing.
    dir.Write("bare.pfm", BuildPfm(pfm));
    dir.Write("bare.pfb", BuildPfb());
    QVERIFY(TOVFontInfo(dir.Path("bare.pfm"), 0).Languages().IsEmpty());
}

QTEST_GUILESS_MAIN(TestCoverage)

#include "tst_coverage.moc"
