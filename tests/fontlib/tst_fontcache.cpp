// The font record cache below the fill: what the reader made of a file comes back from the
// cache field for field; a cache file that is not exactly one of ours (damaged, cut,
// lying in any count or length, of another version, build, folder or code page) gives
// nothing and never crashes; the cache folder is read and written as a cache may be
// (missing, unreadable, not writable, written by two programs at once, merged, pruned,
// cleared). Run under AddressSanitizer and UBSan in CI.

#include "fontlib/ovcachedreadahead.h"
#include "fontlib/ovcachestream.h"
#include "fontlib/ovfontcache.h"
#include "fontlib/ovfontrecordcodec.h"
#include "fuzz_fontcache.h"
#include "library/testchild.h"
#include "platform/atomicfile.h"
#include "platform/fontfeature.h"
#include "support/mutate.h"
#include "support/recorddump.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/tmpfs.h"
#include "support/webfontwriter.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

// A font with exactly these names.
TSfntBuilder Named(const QList<TTestNameRecord> &Names) {
    TSfntBuilder f;
    f.Names = Names;
    return f;
}

// A naming record of raw bytes.
TTestNameRecord Raw(quint16 Platform, quint16 Encoding, quint16 Language, quint16 Id,
                    const QByteArray &Bytes) {
    TTestNameRecord r;
    r.PlatformID = Platform;
    r.EncodingID = Encoding;
    r.LanguageID = Language;
    r.NameID = Id;
    r.Bytes = Bytes;
    return r;
}

QByteArray U32(quint32 Value) {
    TOVCacheWriter w;
    w.U32(Value);
    return w.Data();
}

// What one fixture is: files written into a folder, the one to read.
struct TFixture {
    QString Tag;
    QList<std::pair<QString, QByteArray>> Files;
    QString Read;
};

QList<TFixture> Fixtures() {
    QList<TFixture> list;
    TSfntBuilder languages = TSfntBuilder::Simple(QStringLiteral("Many Tongues"));
    for (const quint16 lang : {1042, 1041, 2052, 1031, 1025})
        for (quint16 id = 0; id < 10; ++id)
            languages.Names << WinName(
                id, QStringLiteral("Name %1 in %2 \u00e9\u4e2d").arg(id).arg(lang), lang);
    languages.Encodings = {{0, 3}, {3, 1}, {3, 10}};
    list.append({"names in many languages", {{"lang.ttf", languages.Build()}}, "lang.ttf"});

    TSfntBuilder eastAsian =
        Named({Raw(3, 2, 1041, 4, "\x93\xfa\x96\x7b"), Raw(3, 5, 1042, 4, "\xc7\xd1\xb1\xdb"),
               Raw(3, 3, 2052, 1, "\xd6\xd0")});
    eastAsian.Encodings = {{3, 2}, {3, 5}};
    list.append({"East Asian encodings", {{"asia.otf", eastAsian.Build()}}, "asia.otf"});

    TSfntBuilder bare = TSfntBuilder::Simple(QStringLiteral("No Encodings"));
    bare.Encodings.clear();
    list.append({"no encoding records", {{"bare.ttf", bare.Build()}}, "bare.ttf"});

    const TSfntBuilder mac = Named({MacName(4, "Mac Only")});
    list.append({"no Windows names", {{"mac.ttf", mac.Build()}}, "mac.ttf"});

    const QByteArray collection =
        BuildCollection({TSfntBuilder::Simple("Member A"), mac, TSfntBuilder::Simple("Member C")});
    list.append(
        {"collection with a member without names", {{"three.ttc", collection}}, "three.ttc"});
    list.append({"collection whose last member has no names",
                 {{"last.ttc", BuildCollection({TSfntBuilder::Simple("First"), mac})}},
                 "last.ttc"});
    list.append({"collection member below the header",
                 {{"low.ttc", BuildCollection({TSfntBuilder::Simple("Low")}, std::nullopt,
                                              QList<quint32>{4})}},
                 "low.ttc"});

    TPfmFields pfm;
    pfm.FaceName = "Type One Face";
    pfm.Notice = "Copyright \xa9 Someone";
    pfm.Italic = 1;
    pfm.Weight = 700;
    list.append({"Type 1 pair", {{"t1.pfm", BuildPfm(pfm)}, {"t1.pfb", BuildPfb()}}, "t1.pfm"});
    list.append({"Type 1 without its outline", {{"alone.pfm", BuildPfm(pfm)}}, "alone.pfm"});

    // A variable font: its named instances are faces of their own sharing its axes; STAT
    // names where the instances name nothing; a default instance that is not named.
    TSfntBuilder stat = TSfntBuilder::Simple("Flex Regular", "Flex");
    stat.Axes = {TTestAxis{}, TTestAxis{"wdth", 50, 100, 100, 260}};
    stat.Instances = {TTestInstance{300, {700, 75}, std::nullopt},
                      TTestInstance{300, {100, 100}, 301}};
    stat.Names << WinName(270, "Thin") << WinName(272, "Bold") << WinName(273, "Condensed")
               << WinName(274, "Normal") << WinName(301, "Flex-Thin");
    stat.Stat = TTestStat{{"wdth", "wght"},
                          {{1, 1, 100, 0, 0, 270, false, {}},
                           {1, 1, 700, 0, 0, 272, false, {}},
                           {2, 0, 75, 60, 80, 273, false, {}},
                           {1, 0, 100, 0, 0, 274, true, {}},
                           {4, 0, 0, 0, 0, 272, false, {{0, 75}, {1, 700}}}},
                          271};
    list.append({"variable font named by STAT", {{"stat.ttf", stat.Build()}}, "stat.ttf"});
    list.append({"variable font",
                 {{"flex.ttf",
                   TSfntBuilder::Variable("Flex", {{100, "Thin"}, {400, "Regular"}, {700, "Bold"}})
                       .Build()}},
                 "flex.ttf"});
    // Languages its characters cover and layout features, shared by a variable font's faces.
    TSfntBuilder typographic =
        TSfntBuilder::Variable("Typo", {{100, "Thin"}, {400, "Regular"}, {700, "Bold"}});
    typographic.CharMaps = {{3, 10, 12, TestGlyphs({{0x20, 0x7E}, {0xC0, 0x17F}})}};
    typographic.CodePages = 1;
    typographic.Gsub = {TTestFeature{"smcp"}, TTestFeature{"ss01", 300},
                        TTestFeature{"salt", {}, 0, 0, {}, {{5, {6, 7, 8}}}}};
    typographic.Gpos = {TTestFeature{"kern"}};
    typographic.Names << WinName(300, "Round Dots");
    list.append({"languages and features", {{"typo.ttf", typographic.Build()}}, "typo.ttf"});
    const QByteArray plain = TSfntBuilder::Simple(QStringLiteral("Web Face")).Build();
    list.append({"WOFF", {{"web.woff", BuildWoff(plain)}}, "web.woff"});
    list.append({"WOFF2", {{"web.woff2", BuildWoff2(plain)}}, "web.woff2"});
    list.append(
        {"WOFF2 collection",
         {{"webs.woff2", BuildWoff2Collection({plain, TSfntBuilder::Simple("Web Two").Build()})}},
         "webs.woff2"});
    list.append({"rejected file", {{"bad.ttf", QByteArray(300, 'x')}}, "bad.ttf"});
    list.append({"collection header cut", {{"cut.ttc", QByteArray("ttcf\0\1", 6)}}, "cut.ttc"});
    list.append({"no collection", {{"not.ttc", TSfntBuilder::Simple("Plain").Build()}}, "not.ttc"});
    return list;
}

// A cache of Folder holding one entry for each of Names (read from Folder now).
QByteArray CacheOf(const QString &Folder, const QStringList &Names, bool Listed = true) {
    std::vector<QByteArray> entries;
    for (const QString &name : Names) {
        const QString path = Folder + u'/' + name;
        const TOVFontFileRead read = TOVFontList::ReadFontFile(path);
        entries.push_back(TOVFolderCache::EncodeEntry(
            name, TOVCachedReadAhead::KeyOf(path, OVFileStatus(path)), read));
    }
    std::vector<QByteArrayView> views(entries.begin(), entries.end());
    return TOVFolderCache::Build(Folder, TOVCacheContext::Current(), Listed, views);
}

// Hostile caches: bytes and what they may give.
enum class TExpect { NoCache, NoRead };

struct THostile {
    QString Tag;
    std::function<QByteArray()> Bytes;
    TExpect Expect;
};

// The parts of a sealed cache of the fuzz folder, each as a test sets it.
struct TBody {
    quint8 Listed = 1;
    std::optional<quint32> Count;
    QList<QByteArray> Entries;
    QByteArray Bytes() const {
        TOVCacheWriter w;
        w.U8(Listed);
        w.U32(Count.value_or(quint32(Entries.size())));
        for (const QByteArray &e : Entries)
            w.Data().append(e);
        return OVSealFuzzCache(w.Data());
    }
};

// An entry for "a.ttf" with Read as its read's bytes (and Name and Length when given).
QByteArray Entry(const QByteArray &Read, const QString &Name = QStringLiteral("a.ttf"),
                 std::optional<quint32> Length = std::nullopt) {
    TOVCacheWriter w;
    const qsizetype at = w.Reserve32();
    w.Text(Name);
    w.U8(3); // a regular file
    for (int i = 0; i < 5; ++i)
        w.U64(0);
    w.Bool(false);
    w.Data().append(Read);
    w.Fill32(at, Length.value_or(quint32(w.Size() - 4)));
    return w.Data();
}

// A read of one face, with Edit applied to the face's bytes.
QByteArray OneFace(const std::function<void(TOVCacheWriter &)> &Face, quint8 Flags = 0,
                   const QByteArray &Variations = {}, const QByteArray &Features = {}) {
    TOVCacheWriter w;
    w.U8(Flags);
    w.U32(0xFFFFFFFF); // the face table not asked
    w.U32(TOVFontRecordCodec::LanguageListStamp());
    w.U32(Variations.isEmpty() ? 0 : 1);
    w.Data().append(Variations);
    w.U32(Features.isEmpty() ? 0 : 1);
    w.Data().append(Features);
    w.U32(1);
    Face(w);
    return w.Data();
}

// One feature list: the tags given, each of GSUB.
QByteArray FeatureList(const QList<quint32> &Tags) {
    TOVCacheWriter w;
    w.U32(quint32(Tags.size()));
    for (const quint32 tag : Tags) {
        w.U32(tag);
        for (int i = 0; i < 4; ++i)
            w.U16(0);
        w.U8(1);
    }
    return w.Data();
}

void GoodFace(TOVCacheWriter &W, quint8 Format = 0, quint32 Groups = 1, bool NamesLoaded = true,
              qint32 Variations = -1, quint32 Instance = 0, qint32 Member = -1,
              qint32 Features = -1, quint64 LastLanguages = 0) {
    W.U8(Format);
    W.U32(0);    // offset
    W.U32(1000); // size
    W.Text({});
    W.U32(Instance);
    W.U32(quint32(Member));
    W.U32(0x00010000); // flavor
    W.Bool(true);      // tables
    W.Bool(NamesLoaded);
    W.Bool(true);
    W.U32(Groups);
    W.U16(3);
    W.U16(1);
    W.U16(1033);
    for (int i = 0; i < 8; ++i)
        W.Text(i == 4 ? QStringLiteral("Hostile") : QString());
    W.U32(0); // other names
    W.U32(1);
    W.U16(3);
    W.U16(1);
    W.U32(quint32(Variations));
    W.U32(quint32(Features));
    for (int i = 0; i < TOVLanguageSet::WordCount; ++i)
        W.U64(i + 1 == TOVLanguageSet::WordCount ? LastLanguages : 0);
    W.U8(0); // no Type 1
}

// One axis (and one instance) of a variable font, with what Edit changes.
QByteArray OneAxis(const std::function<void(TOVCacheWriter &)> &Stat = {},
                   quint32 Coordinates = 1) {
    TOVCacheWriter w;
    w.U32(1); // axes
    w.U32(0x77676874);
    w.U32(100 << 16);
    w.U32(400 << 16);
    w.U32(900 << 16);
    w.U16(0);
    w.U16(256);
    w.U32(1); // instances
    w.U16(257);
    w.U16(0xFFFF);
    w.U32(Coordinates);
    for (quint32 c = 0; c < Coordinates; ++c)
        w.U32(700 << 16);
    if (Stat) {
        Stat(w);
    } else {
        w.U32(1); // order
        w.U32(0);
        w.U32(0); // names
    }
    w.U16(0); // elided
    return w.Data();
}

QList<THostile> HostileCases() {
    const QByteArray good = TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W); }))}}.Bytes();
    const auto patched = [good](qsizetype At, QByteArray With) {
        return [good, At, With] {
            QByteArray b = good;
            b.replace(At, With.size(), With);
            return b;
        };
    };
    return {
        {"empty", [] { return QByteArray(); }, TExpect::NoCache},
        {"cut in the header", [good] { return good.left(20); }, TExpect::NoCache},
        {"magic", patched(0, "OVFCACHX"), TExpect::NoCache},
        {"another version", patched(8, U32(TOVFontRecordCodec::Version + 1)), TExpect::NoCache},
        {"size that is not the file's", patched(16, U32(quint32(good.size() + 1))),
         TExpect::NoCache},
        {"cut at the end", [good] { return good.left(good.size() - 1); }, TExpect::NoCache},
        {"a byte changed",
         [good] {
             QByteArray b = good;
             b[b.size() - 3] = char(b[b.size() - 3] ^ 0x40);
             return b;
         },
         TExpect::NoCache},
        {"another build",
         [] {
             const TOVCacheContext c = TOVCacheContext::Current();
             return TOVFolderCache::Build(QString::fromLatin1(OVFuzzCacheFolder),
                                          {c.Producer + "x", c.CodePage}, true, {});
         },
         TExpect::NoCache},
        {"another code page",
         [] {
             const TOVCacheContext c = TOVCacheContext::Current();
             return TOVFolderCache::Build(QString::fromLatin1(OVFuzzCacheFolder),
                                          {c.Producer, c.CodePage + 1}, true, {});
         },
         TExpect::NoCache},
        {"another folder",
         [] {
             return TOVFolderCache::Build(QStringLiteral("/fuzz/other"), TOVCacheContext::Current(),
                                          true, {});
         },
         TExpect::NoCache},
        {"listing mark neither yes nor no",
         [] {
             return TBody{2, {}, {}}.Bytes();
         },
         TExpect::NoCache},
        {"more entries than the file holds",
         [] {
             return TBody{1, 0xFFFFFFFF, {}}.Bytes();
         },
         TExpect::NoCache},
        {"fewer entries than the file holds",
         [] {
             return TBody{1, 0, {Entry(OneFace([](auto &W) { GoodFace(W); }))}}.Bytes();
         },
         TExpect::NoCache},
        {"entry longer than the file",
         [] {
             return TBody{
                 1, {}, {Entry(OneFace([](auto &W) { GoodFace(W); }), "a.ttf", 0x7FFFFFFF)}}
                 .Bytes();
         },
         TExpect::NoCache},
        {"entry of no length",
         [] {
             return TBody{1, 1, {U32(0)}}.Bytes();
         },
         TExpect::NoCache},
        {"name longer than its entry",
         [] {
             TOVCacheWriter w;
             w.U32(8);
             w.U32(0x40000000); // units of a name
             w.U32(0);
             return TBody{1, 1, {w.Data()}}.Bytes();
         },
         TExpect::NoCache},
        {"name leading out of the folder",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W); }), "../a.ttf")}}
                 .Bytes();
         },
         TExpect::NoCache},
        {"name of no length",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W); }), "")}}.Bytes();
         },
         TExpect::NoCache},
        // The entry stands, its read does not: its file is read instead.
        {"more faces than the entry holds",
         [] {
             TOVCacheWriter w;
             w.U8(0);
             w.U32(0xFFFFFFFF);
             w.U32(0xFFFFFFFF);
             return TBody{1, {}, {Entry(w.Data())}}.Bytes();
         },
         TExpect::NoRead},
        {"more naming groups than the entry holds",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W, 0, 0x10000000); }))}}
                 .Bytes();
         },
         TExpect::NoRead},
        // No reader makes it: asked for its names, it would read the file the cache named.
        {"names there but not loaded",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W, 0, 1, false); }))}}
                 .Bytes();
         },
         TExpect::NoRead},
        {"format out of range",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W, 8); }))}}.Bytes();
         },
         TExpect::NoRead},
        {"collection member past any collection",
         [] {
             return TBody{
                 1, {}, {Entry(OneFace([](auto &W) { GoodFace(W, 0, 1, true, -1, 0, 64); }))}}
                 .Bytes();
         },
         TExpect::NoRead},
        {"unknown read flag",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W); }, 0x80))}}.Bytes();
         },
         TExpect::NoRead},
        {"error code out of range",
         [] {
             TOVCacheWriter w;
             w.U8(4); // an error
             w.U32(99);
             w.Text({});
             w.Text(QStringLiteral("message"));
             w.U32(0xFFFFFFFF);
             w.U32(0);
             return TBody{1, {}, {Entry(w.Data())}}.Bytes();
         },
         TExpect::NoRead},
        {"face cut short",
         [] {
             QByteArray read = OneFace([](auto &W) { GoodFace(W); });
             read.chop(3);
             return TBody{1, {}, {Entry(read)}}.Bytes();
         },
         TExpect::NoRead},
        {"bytes after the read",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W); }) + "xyz")}}.Bytes();
         },
         TExpect::NoRead},
        {"another list of languages",
         [] {
             QByteArray read = OneFace([](auto &W) { GoodFace(W); });
             read[5] = char(read[5] ^ 0x01); // the stamp after flags and table faces
             return TBody{1, {}, {Entry(read)}}.Bytes();
         },
         TExpect::NoRead},
        {"a language past the list",
         [] {
             return TBody{1, {}, {Entry(OneFace([](auto &W) {
                              GoodFace(W, 0, 1, true, -1, 0, -1, -1, quint64(1) << 63);
                          }))}}
                 .Bytes();
         },
         TExpect::NoRead},
        {"features out of order",
         [] {
             return TBody{1,
                          {},
                          {Entry(OneFace([](auto &W) { GoodFace(W, 0, 1, true, -1, 0, -1, 0); }, 0,
                                         {}, FeatureList({OVTag("smcp"), OVTag("kern")})))}}
                 .Bytes();
         },
         TExpect::NoRead},
        {"feature list past the read's",
         [] {
             return TBody{
                 1, {}, {Entry(OneFace([](auto &W) { GoodFace(W, 0, 1, true, -1, 0, -1, 0); }))}}
                 .Bytes();
         },
         TExpect::NoRead},
        {"Type 1 mark out of range",
         [] {
             QByteArray read = OneFace([](auto &W) { GoodFace(W); });
             read[read.size() - 1] = 7;
             return TBody{1, {}, {Entry(read)}}.Bytes();
         },
         TExpect::NoRead},
    };
}

// Reads Paths through Cache as a fill does (the folder Listed whole when given) and saves;
// the number taken from the cache, and the reads.
int ReadThrough(const TOVFontCache &Cache, const QStringList &Paths, const QString &Listed = {},
                QStringList *Described = nullptr) {
    TOVCachedReadAhead reader(Cache, Paths, {}, 0,
                              Listed.isEmpty() ? QStringList() : QStringList{Listed});
    for (int i = 0; i < Paths.size(); ++i) {
        std::optional<TOVFontFileRead> read;
        while (!(read = reader.Take(i, 1000))) {
        }
        if (Described)
            *Described << OVDescribeRead(*read);
    }
    reader.Save();
    TOVFontCache::WaitForWrites(10000);
    return reader.Cached();
}

QStringList FreshReads(const QStringList &Paths) {
    QStringList d;
    for (const QString &path : Paths) {
        TOVFontFileRead read = TOVFontList::ReadFontFile(path);
        TOVFontReadAhead::PrepareFaces(read, QCollator());
        d << OVDescribeRead(read);
    }
    return d;
}

QStringList EntryNames(const TOVFolderCache &Cache) {
    QStringList names;
    for (const TOVCacheEntry &e : Cache.Entries())
        names << e.Name();
    return names;
}

// A folder of three fonts and the paths of its files.
QStringList ThreeFonts(const TTestDir &Dir) {
    QStringList paths;
    for (const char *name : {"a", "b", "c"})
        paths << Dir.Write(QStringLiteral("fonts/%1.ttf").arg(name),
                           TSfntBuilder::Simple(QStringLiteral("Face %1").arg(name)).Build());
    return paths;
}

// What makes a cache folder unusable, and whom the case runs as.
struct TUnusable {
    QStringList Wrapper; // the child's wrapper ("unshare -m"), empty for none
    bool AsNobody = false;
    std::function<bool(const QString &CacheFolder, const QString &CacheFile)> Spoil;
};

} // namespace

Q_DECLARE_METATYPE(TUnusable)
Q_DECLARE_METATYPE(TFixture)
Q_DECLARE_METATYPE(THostile)

class TestFontCache : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TOVFontCache::SetSettleNs(0); }

    // Every field the reader sets comes back from the cache, for every kind of file and
    // outcome; the file's date follows from its time in this run's zone.
    void recordsComeBackFieldForField_data() {
        QTest::addColumn<TFixture>("fixture");
        for (const TFixture &f : Fixtures())
            QTest::newRow(qPrintable(f.Tag)) << f;
        // Real fonts of Debian's packages, where there.
        for (const QString &real :
             {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
              QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")}) {
            if (!QFile::exists(real))
                continue;
            TFixture f{real, {}, QFileInfo(real).fileName()};
            QTest::newRow(qPrintable(real)) << f;
        }
    }
    void recordsComeBackFieldForField() {
        QFETCH(TFixture, fixture);
        TTestDir dir;
        QString folder = dir.Path();
        if (fixture.Files.isEmpty()) {
            folder = QFileInfo(fixture.Tag).path();
        } else {
            for (const auto &[name, bytes] : fixture.Files)
                dir.Write(name, bytes);
        }
        const QString path = folder + u'/' + fixture.Read;
        const auto cache = TOVFolderCache::Parse(CacheOf(folder, {fixture.Read}), folder,
                                                 TOVCacheContext::Current());
        QVERIFY(cache);
        QCOMPARE(cache->Entries().size(), size_t(1));
        auto made = cache->MakeRead(0, path);
        QVERIFY(made);
        TOVFontFileRead read = TOVFontList::ReadFontFile(path);
        QCOMPARE(OVDescribeRead(*made, true), OVDescribeRead(read, true));
    }

    // A cache that is not exactly one of ours gives nothing, or an entry that gives no
    // read (its file is read instead); never a crash, never a wrong record.
    void hostileCaches_data() {
        QTest::addColumn<THostile>("hostile");
        for (const THostile &h : HostileCases())
            QTest::newRow(qPrintable(h.Tag)) << h;
    }
    void hostileCaches() {
        QFETCH(THostile, hostile);
        const QByteArray bytes = hostile.Bytes();
        const auto cache = TOVFolderCache::Parse(bytes, QString::fromLatin1(OVFuzzCacheFolder),
                                                 TOVCacheContext::Current());
        if (hostile.Expect == TExpect::NoCache) {
            QVERIFY(!cache);
        } else {
            QVERIFY(cache);
            QCOMPARE(cache->Entries().size(), size_t(1));
            QVERIFY(!cache->MakeRead(0, QStringLiteral("/fuzz/fonts/a.ttf")));
        }
        OVFuzzFontCache(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }

    // The well-formed cache the hostile cases start from does give its record.
    void hostileBaseReads() {
        const QByteArray good =
            TBody{1, {}, {Entry(OneFace([](auto &W) { GoodFace(W); }))}}.Bytes();
        const auto cache = TOVFolderCache::Parse(good, QString::fromLatin1(OVFuzzCacheFolder),
                                                 TOVCacheContext::Current());
        QVERIFY(cache);
        auto read = cache->MakeRead(0, QStringLiteral("/fuzz/fonts/a.ttf"));
        QVERIFY(read);
        QCOMPARE(read->Faces.size(), size_t(1));
        QCOMPARE(read->Faces[0]->GetNames(0).FullName, QStringLiteral("Hostile"));
    }

    // A listing's cache holds the folder's files in its order and is written again only
    // when it changed; the files of a set are merged into it, a file gone drops out.
    void listingsReplaceAndSetsMerge() {
        TTestDir dir;
        const QStringList paths = ThreeFonts(dir);
        const QString folder = dir.Path(QStringLiteral("fonts"));
        const TOVFontCache cache(dir.Path(QStringLiteral("cache")));
        QStringList first, second;
        QCOMPARE(ReadThrough(cache, paths, folder, &first), 0);
        QCOMPARE(first, FreshReads(paths));
        auto loaded = cache.Load(folder);
        QVERIFY(loaded && loaded->Listed());
        QCOMPARE(EntryNames(*loaded), (QStringList{"a.ttf", "b.ttf", "c.ttf"}));
        const QString file = cache.FileOf(TOVFontCache::RealFolder(folder));
        const TOVFileStatus written = OVFileStatus(file);

        QCOMPARE(ReadThrough(cache, paths, folder, &second), 3);
        QCOMPARE(second, first);
        QCOMPARE(OVFileStatus(file), written); // nothing changed, nothing written

        const QString added =
            dir.Write(QStringLiteral("fonts/d.ttf"), TSfntBuilder::Simple("Face d").Build());
        QCOMPARE(ReadThrough(cache, {paths[1], added}), 1);
        loaded = cache.Load(folder);
        QVERIFY(loaded && !loaded->Listed());
        QCOMPARE(EntryNames(*loaded), (QStringList{"a.ttf", "b.ttf", "c.ttf", "d.ttf"}));

        QVERIFY(QFile::remove(paths[1]));
        QCOMPARE(ReadThrough(cache, {paths[1]}), 0);
        loaded = cache.Load(folder);
        QVERIFY(loaded);
        QCOMPARE(EntryNames(*loaded), (QStringList{"a.ttf", "c.ttf", "d.ttf"}));
    }

    // A file that changed just before it was looked at may change again unseen: it is
    // read again next time, and the listing is not taken as whole.
    void unsettledFilesAreLeftOut() {
        TTestDir dir;
        const QStringList paths = ThreeFonts(dir);
        const QString folder = dir.Path(QStringLiteral("fonts"));
        const TOVFontCache cache(dir.Path(QStringLiteral("cache")));
        TOVFontCache::SetSettleNs(qint64(3600) * 1000000000);
        const auto restore = qScopeGuard([] { TOVFontCache::SetSettleNs(0); });
        ReadThrough(cache, paths, folder);
        const auto loaded = cache.Load(folder);
        QVERIFY(loaded);
        QVERIFY(!loaded->Listed());
        QVERIFY(loaded->Entries().empty());
    }

    // A cache that cannot be read or written is passed over: the files are read, with the
    // same result, and nothing fails.
    void unusableCacheFolders_data() {
        QTest::addColumn<TUnusable>("unusable");
        QTest::newRow("a folder in the cache file's place")
            << TUnusable{{}, false, [](const QString &, const QString &File) {
                             return QFile::remove(File) && QDir().mkpath(File);
                         }};
        QTest::newRow("a file in the cache folder's place") << TUnusable{
            {}, false, [](const QString &Folder, const QString &) {
                return QDir(Folder).removeRecursively() && QFile(Folder).open(QIODevice::WriteOnly);
            }};
        QTest::newRow("unreadable")
            << TUnusable{{}, true, [](const QString &, const QString &File) {
                             return QFile::setPermissions(File, {});
                         }};
        QTest::newRow("read-only folder, cache removed") << TUnusable{
            {}, true, [](const QString &Folder, const QString &File) {
                return QFile::remove(File) &&
                       QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
            }};
        QTest::newRow("full disk, cache removed")
            << TUnusable{{QStringLiteral("unshare"), QStringLiteral("-m")},
                         false,
                         [](const QString &Folder, const QString &File) {
                             // A tmpfs with room for nothing but the listing of the folder.
                             if (!QFile::remove(File))
                                 return false;
                             static std::unique_ptr<TTmpfs> disk;
                             disk = std::make_unique<TTmpfs>(Folder, "size=4k,mode=0777");
                             if (!disk->Mounted())
                                 return false;
                             QFile filler(Folder + QStringLiteral("/filler"));
                             filler.open(QIODevice::WriteOnly);
                             const QByteArray block(1024, 'x');
                             while (filler.write(block) == block.size() && filler.flush()) {
                             }
                             return true;
                         }};
    }
    void unusableCacheFolders() {
        QFETCH(TUnusable, unusable);
        if (!OVInTestChild() && (unusable.AsNobody || !unusable.Wrapper.isEmpty())) {
            if (unusable.AsNobody && ::geteuid() != 0)
                QSKIP("runs as another user only when started as root");
            OVRunInTestChild(unusable.Wrapper,
                             unusable.AsNobody ? std::optional<uid_t>(OVNobodyUid) : std::nullopt);
            return;
        }
        TTestDir dir;
        const QStringList paths = ThreeFonts(dir);
        const QString folder = dir.Path(QStringLiteral("fonts"));
        const QString cacheFolder = dir.Path(QStringLiteral("cache"));
        const TOVFontCache cache(cacheFolder);
        ReadThrough(cache, paths, folder);
        const QString file = cache.FileOf(TOVFontCache::RealFolder(folder));
        QVERIFY(QFile::exists(file));
        QVERIFY(unusable.Spoil(cacheFolder, file));
        QStringList described;
        QCOMPARE(ReadThrough(cache, paths, folder, &described), 0);
        QCOMPARE(described, FreshReads(paths));
        QVERIFY(!cache.Load(folder));
    }

    // Two programs writing one folder's cache at once: every look at it finds one of the
    // two caches whole, never a mixture or a cut one.
    void twoWritersAtOnce() {
        TTestDir dir;
        const QStringList paths = ThreeFonts(dir);
        const QString folder = TOVFontCache::RealFolder(dir.Path(QStringLiteral("fonts")));
        const TOVFontCache cache(dir.MakeDir(QStringLiteral("cache")));
        const QString file = cache.FileOf(folder);
        const QByteArray one = CacheOf(folder, {"a.ttf"});
        const QByteArray three = CacheOf(folder, {"a.ttf", "b.ttf", "c.ttf"});
        QVERIFY(OVWriteFileAtomically(file, one).Ok());
        std::atomic<bool> done = false;
        std::atomic<int> bad = 0, looks = 0;
        std::thread reader([&] {
            while (!done) {
                const auto loaded = cache.Load(folder);
                if (!loaded || (loaded->Entries().size() != 1 && loaded->Entries().size() != 3))
                    ++bad;
                ++looks;
            }
        });
        const auto writer = [&](const QByteArray &Bytes) {
            for (int i = 0; i < 150; ++i)
                if (!OVWriteFileAtomically(file, Bytes).Ok())
                    ++bad;
        };
        std::thread a(writer, one), b(writer, three);
        a.join();
        b.join();
        done = true;
        reader.join();
        QCOMPARE(bad.load(), 0);
        QVERIFY(looks > 0);
    }

    // The library's save drops the caches of folders it no longer holds; clearing drops
    // them all.
    void pruneAndClear() {
        TTestDir dir;
        const QStringList paths = ThreeFonts(dir);
        const QString kept = dir.Path(QStringLiteral("fonts"));
        const QString other = dir.MakeDir(QStringLiteral("other"));
        dir.Write(QStringLiteral("other/x.ttf"), TSfntBuilder::Simple("X").Build());
        const TOVFontCache cache(dir.Path(QStringLiteral("cache")));
        ReadThrough(cache, paths, kept);
        ReadThrough(cache, {other + QStringLiteral("/x.ttf")}, other);
        QVERIFY(cache.Load(kept) && cache.Load(other));
        cache.Prune({kept});
        QVERIFY(TOVFontCache::WaitForWrites(10000));
        QVERIFY(cache.Load(kept));
        QVERIFY(!cache.Load(other));
        cache.Clear();
        QVERIFY(TOVFontCache::WaitForWrites(10000));
        QVERIFY(!cache.Load(kept));
        QCOMPARE(QDir(cache.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Deterministic mutations of real caches, as they are and sealed again, through the
    // fuzzing entry point.
    void mutatedCaches() {
        TTestDir dir;
        QStringList names;
        for (const TFixture &f : Fixtures()) {
            for (const auto &[name, bytes] : f.Files)
                dir.Write(name, bytes);
            names << f.Read;
        }
        const QByteArray seed = CacheOf(dir.Path(), names);
        const QByteArray body = seed.mid(TOVFolderCache::HeaderSize);
        QRandomGenerator rng(20260102);
        for (const QByteArray &start : {seed, body}) {
            for (int round = 0; round < 300; ++round) {
                const QByteArray b = OVMutateBytes(start, rng);
                OVFuzzFontCache(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestFontCache)
#include "tst_fontcache.moc"
