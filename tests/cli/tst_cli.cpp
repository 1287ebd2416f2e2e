// The command-line verbs, run as the real program.

#include "app/versioncheck/versioncheck.h"
#include "fontlib/ovfontcache.h"
#include "platform/languagecoverage.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/testfifo.h"
#include "support/webfontwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Without a display, so that anything that would open the window ends at once (status
// 3), and with a runtime folder, so that Qt has nothing to warn about.
QProcessEnvironment NoDisplay() {
    static const TTestDir runtime;
    QFile::setPermissions(runtime.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(var));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.Path());
    return env;
}

struct TRun {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// Status -1: the program crashed or had not ended after Wait milliseconds.
TRun Run(const QStringList &Args, int Wait = 60000,
         const QProcessEnvironment &Env = QProcessEnvironment::systemEnvironment(),
         bool Unprivileged = false, const QString &Folder = {}) {
    QProcess p;
    p.setProcessEnvironment(Env);
    if (!Folder.isEmpty())
        p.setWorkingDirectory(Folder);
    // Permissions do not bind root: as root, the program runs as "nobody".
    if (Unprivileged && ::geteuid() == 0)
        p.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(126);
        });
    p.start(QStringLiteral(OV_PROGRAM_DIR "/orvelfont"), Args);
    const bool ended = p.waitForFinished(Wait);
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput(), p.readAllStandardError()};
}

// A font the engine can draw: names of our choice, every printable ASCII character
// a rectangle of Box.
QByteArray DrawableFont(const QString &Name, const TTestOutlines &Box = {}) {
    TSfntBuilder f = TSfntBuilder::Simple(Name);
    f.Outlines = Box;
    return f.Build();
}

// A drawable font whose map holds every character of the languages given (those past
// ASCII drawn as one rectangle) and whose 'smcp' takes 'A' to the blank space.
QByteArray CoveringFont(const QString &Name, const QStringList &Languages) {
    TSfntBuilder f = TSfntBuilder::Simple(Name);
    f.Outlines = TTestOutlines{};
    QMap<char32_t, quint16> glyphs;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        glyphs[c] = TSfntBuilder::GlyphOf(c);
    const TOVLanguageCoverage &coverage = TOVLanguageCoverage::Instance();
    for (const QString &tag : Languages)
        for (const TOVCharRange &r : coverage.Characters(coverage.IndexOf(tag)))
            for (quint32 i = 0; i < r.Count; ++i)
                if (!glyphs.contains(r.First + i))
                    glyphs[r.First + i] = TSfntBuilder::GlyphOf(U'X');
    TTestCharMap map{3, 10, 12};
    for (auto it = glyphs.cbegin(); it != glyphs.cend(); ++it)
        map.Glyphs.append({it.key(), it.value()});
    f.CharMaps = {map};
    f.Gsub = {TTestFeature{
                  "smcp", {}, 0, 0, {{TSfntBuilder::GlyphOf(U'A'), TSfntBuilder::GlyphOf(U' ')}}},
              TTestFeature{"ss01", 256}};
    f.Names << WinName(256, "Round Dots");
    return f.Build();
}

// The dark pixels of a picture.
int InkOf(const QImage &Image) {
    int ink = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            ink += qGray(Image.pixel(x, y)) < 128;
    return ink;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private:
    TTestDir FDir;

private slots:
    void infoPrintsOneObjectPerFace() {
        TSfntBuilder f = TSfntBuilder::Simple("Quote \"Me\"");
        f.Encodings = {{0, 3}, {3, 1}};
        const QString ttf = FDir.Write("info/q.ttf", f.Build());
        const QString ttc =
            FDir.Write("info/c.ttc",
                       BuildCollection({TSfntBuilder::Simple("M0"), TSfntBuilder::Simple("M1")}));
        const QString fon = FDir.Write("info/x.fon", "MZ");
        const TRun r = Run({"info", ttf, ttc, fon});
        QCOMPARE(r.Status, 0);
        QJsonParseError error;
        const QJsonArray all = QJsonDocument::fromJson(r.Out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(all.size(), 4);

        const QJsonObject first = all[0].toObject();
        const QStringList keys{
            "file",      "format",    "flavor",  "offset",        "collectionIndex",
            "fileSize",  "name",      "engName", "instanceIndex", "coordinates",
            "axes",      "instances", "names",   "encodings",     "features",
            "languages", "type1"};
        QCOMPARE(QStringList(first.keys()).size(), keys.size());
        for (const QString &k : keys)
            QVERIFY2(first.contains(k), qPrintable(k));
        QCOMPARE(first["name"].toString(), QString("Quote \"Me\""));
        QCOMPARE(first["format"].toString(), QString("TrueType"));
        QCOMPARE(first["axes"].toArray(), QJsonArray());
        QCOMPARE(first["encodings"].toArray(), (QJsonArray{QJsonArray{0, 3}, QJsonArray{3, 1}}));
        QVERIFY(first["type1"].isNull());
        const QJsonObject group = first["names"].toArray()[0].toObject();
        QCOMPARE(group.size(), 11);
        QCOMPARE(group["languageID"].toInt(), 1033);
        QCOMPARE(group["subfamilyName"].toString(), QString("Regular"));

        QCOMPARE(all[1].toObject()["name"].toString(), QString("M0"));
        QCOMPARE(all[2].toObject()["name"].toString(), QString("M1"));
        QCOMPARE(all[2].toObject()["collectionIndex"].toInt(), 0);
        QCOMPARE(all[2].toObject()["format"].toString(), QString("TrueTypeCollection"));
        QCOMPARE(all[3].toObject(), (QJsonObject{{"file", fon}, {"skipped", true}}));
    }

    // A variable web font: a face per named instance, each with the file's axes and
    // instances; the list shows every instance of it, beside the plain web font.
    void variableAndWebFonts() {
        TSfntBuilder flex = TSfntBuilder::Variable("Flex", {{100, "Thin"}, {700, "Bold"}});
        flex.Version = 0x4F54544F; // CFF outlines
        const QString woff2 = FDir.Write("web/flex.woff2", BuildWoff2(flex.Build()));
        FDir.Write("web/plain.woff", BuildWoff(TSfntBuilder::Simple("Plain Web").Build()));
        const TRun info = Run({"info", woff2});
        QCOMPARE(info.Status, 0);
        const QJsonArray all = QJsonDocument::fromJson(info.Out).array();
        QCOMPARE(all.size(), 3);
        const QJsonObject bold = all[2].toObject();
        QCOMPARE(bold["format"].toString(), QString("WOFF2"));
        QCOMPARE(bold["flavor"].toString(), QString("OpenType"));
        QCOMPARE(bold["name"].toString(), QString("Flex Bold"));
        QCOMPARE(bold["instanceIndex"].toInt(), 2);
        QCOMPARE(bold["coordinates"].toArray(), QJsonArray{700});
        QCOMPARE(all[0].toObject()["instanceIndex"].toInt(), 0);
        QCOMPARE(all[0].toObject()["coordinates"].toArray(), QJsonArray{400});
        QCOMPARE(bold["axes"].toArray(), (QJsonArray{QJsonObject{{"tag", "wght"},
                                                                 {"name", "Weight"},
                                                                 {"min", 100},
                                                                 {"default", 400},
                                                                 {"max", 900},
                                                                 {"hidden", false}}}));
        const QJsonArray instances = bold["instances"].toArray();
        QCOMPARE(instances.size(), 2);
        QCOMPARE(instances[0].toObject(), (QJsonObject{{"instanceIndex", 1},
                                                       {"name", "Flex Thin"},
                                                       {"subfamilyName", "Thin"},
                                                       {"postScriptName", "Flex-Thin"},
                                                       {"coordinates", QJsonArray{100}}}));

        const TRun list = Run({"list", "--sort", "name", FDir.Path("web")});
        QCOMPARE(list.Status, 0);
        QCOMPARE(QString::fromUtf8(list.Out),
                 QString("Flex Bold\t%1\nFlex Regular\t%1\nFlex Thin\t%1\nPlain Web\t%2\n")
                     .arg(woff2, FDir.Path("web/plain.woff")));
    }

    void infoReportsErrorsAndType1() {
        const QString bad = FDir.Write("err/bad.ttf", QByteArray(7, 'x'));
        TPfmFields fields;
        fields.FaceName = "Pfm Face";
        fields.Weight = 700;
        const QString pfm = FDir.Write("err/t.pfm", BuildPfm(fields));
        FDir.Write("err/t.pfb", BuildPfb());
        const TRun r = Run({"info", bad, pfm});
        QCOMPARE(r.Status, 1);
        const QJsonArray all = QJsonDocument::fromJson(r.Out).array();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].toObject()["error"].toObject(),
                 (QJsonObject{{"code", 2}, {"message", "Failed to read TTF header!"}}));
        const QJsonObject t1 = all[1].toObject()["type1"].toObject();
        QCOMPARE(all[1].toObject()["name"].toString(), QString("Pfm Face"));
        QCOMPARE(all[1].toObject()["format"].toString(), QString("Type1"));
        QVERIFY(t1["bold"].toBool());
        QCOMPARE(t1["pfbFileName"].toString(), FDir.Path("err/t.pfb"));
    }

    void listSortsAndReportsFailures() {
        FDir.Write("list/b.ttf", TSfntBuilder::Simple("Bravo").Build());
        FDir.Write("list/A.TTF", TSfntBuilder::Simple("alpha").Build());
        FDir.Write("list/empty.ttf", "");
        FDir.Write("list/ignored.pfb", BuildPfb());
        FDir.Write("list/broken.otf", QByteArray(3, 'x'));
        FDir.Write("list/sub/deeper.ttf", TSfntBuilder::Simple("Deeper").Build());
        const TRun r = Run({"list", "--sort", "name", FDir.Path("list")});
        QCOMPARE(r.Status, 1);
        QCOMPARE(QString::fromUtf8(r.Out),
                 QString("alpha\t%1\nBravo\t%2\n")
                     .arg(FDir.Path("list/A.TTF"), FDir.Path("list/b.ttf")));
        QVERIFY(r.Err.contains("broken.otf\terror 2: Failed to read TTF header!"));
    }

    // Through the font cache list prints what --no-cache prints, what the reader
    // rejected included, also once a file changed; the cache goes to the portable copy's
    // data folder.
    void listThroughTheCache() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OV_FONT_CACHE_SETTLE_MS"), QStringLiteral("0"));
        FDir.Write("cached/b.ttf", TSfntBuilder::Simple("Bravo").Build());
        FDir.Write("cached/c.ttc", BuildCollection({TSfntBuilder::Simple("Coll A"),
                                                    TSfntBuilder::Simple("Coll B")}));
        FDir.Write("cached/v.ttf",
                   TSfntBuilder::Variable("Flex", {{100, "Thin"}, {700, "Bold"}}).Build());
        FDir.Write("cached/broken.otf", QByteArray(3, 'x'));
        const QStringList args{"list", FDir.Path("cached")};
        const QString cacheFile = TOVFontCache(QStringLiteral(OV_PROGRAM_DIR "/userdata/cache"))
                                      .FileOf(TOVFontCache::RealFolder(FDir.Path("cached")));
        // The first run writes the cache, the second reads it, the third meets a change.
        for (const char *expected : {"Bravo", "Bravo", "Brave New"}) {
            if (qstrcmp(expected, "Brave New") == 0)
                FDir.Write("cached/b.ttf", TSfntBuilder::Simple("Brave New").Build());
            const TRun cached = Run(args, 60000, env);
            const TRun read = Run(QStringList(args) << "--no-cache", 60000, env);
            QCOMPARE(cached.Status, 1);
            QCOMPARE(cached.Status, read.Status);
            QCOMPARE(cached.Out, read.Out);
            QCOMPARE(cached.Err, read.Err);
            QVERIFY(cached.Out.contains(expected));
            QVERIFY2(QFile::exists(cacheFile), qPrintable(cacheFile));
        }
    }

    // Three fonts whose orders differ by every key, so a --sort that is ignored (the
    // list in name order) fails every row but "name".
    void listSortOrders_data() {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("name") << "name" << QStringList{"Alpha", "Mike", "Zulu"};
        QTest::newRow("file") << "file" << QStringList{"Mike", "Zulu", "Alpha"};
        QTest::newRow("path") << "path" << QStringList{"Zulu", "Mike", "Alpha"};
        QTest::newRow("size") << "size" << QStringList{"Mike", "Alpha", "Zulu"};
        QTest::newRow("type") << "type" << QStringList{"Alpha", "Zulu", "Mike"};
        QTest::newRow("none: as listed") << "none" << QStringList{"Zulu", "Mike", "Alpha"};
    }
    void listSortOrders() {
        QFETCH(QString, sort);
        QFETCH(QStringList, order);
        TSfntBuilder zulu = TSfntBuilder::Simple("Zulu"); // the largest: a collection
        zulu.Names << WinName(0, "Padding to be the largest file");
        TSfntBuilder alpha = TSfntBuilder::Simple("Alpha");
        const QString one = FDir.MakeDir("sorts/one"), two = FDir.MakeDir("sorts/two");
        FDir.Write("sorts/one/m.ttc", BuildCollection({zulu}));
        FDir.Write("sorts/two/a.otf", TSfntBuilder::Simple("Mike").Build());
        FDir.Write("sorts/two/z.ttf", alpha.Build());

        const TRun r = Run({"list", "--sort=" + sort, one, two});
        QCOMPARE(r.Status, 0);
        QStringList names;
        for (const QByteArray &line : r.Out.split('\n'))
            if (!line.isEmpty())
                names << QString::fromUtf8(line.left(line.indexOf('\t')));
        QCOMPARE(names, order);
    }

    // A named pipe where a font file should be is reported as a file that cannot be
    // opened, at once: it is never waited on.
    void pipeInAFontsPlace_data() {
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<QString>("file");   // given to info
        QTest::addColumn<bool>("listFails"); // in a folder listing
        // The folder listing passes over the pipe itself like any file that is not a
        // font, but the pair's metrics file is listed and its outline cannot be opened.
        QTest::newRow("ttf") << "p/pipe.ttf"
                             << "p/pipe.ttf" << false;
        // The font list passes over a collection it cannot open; info says so all the same.
        QTest::newRow("ttc") << "p/pipe.ttc"
                             << "p/pipe.ttc" << false;
        QTest::newRow("outline of a Type 1 pair") << "p/pair.pfb"
                                                  << "p/pair.pfm" << true;
    }
    void pipeInAFontsPlace() {
        QFETCH(QString, pipe);
        QFETCH(QString, file);
        QFETCH(bool, listFails);
        FDir.Write("p/pair.pfm", BuildPfm({}));
        FDir.Write("p/good.ttf", TSfntBuilder::Simple("Good").Build());
        TTestFifo fifo(FDir.Path(pipe));
        QVERIFY(fifo.IsValid());
        const TRun info = Run({"info", FDir.Path(file)}, 20000);
        QCOMPARE(info.Status, 1);
        const QJsonArray all = QJsonDocument::fromJson(info.Out).array();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].toObject()["error"].toObject(),
                 (QJsonObject{{"code", 1}, {"message", "Failed to open a font file"}}));
        const TRun list = Run({"list", FDir.Path("p")}, 20000);
        QCOMPARE(list.Status, listFails ? 1 : 0);
        QCOMPARE(QString::fromUtf8(list.Out), "Good\t" + FDir.Path("p/good.ttf") + "\n");
        QCOMPARE(QString::fromUtf8(list.Err),
                 listFails ? FDir.Path(file) + "\terror 1: Failed to open a font file\n" : "");
    }

    // An installed font whose file became a named pipe after the system's font list
    // was made (a link in a fonts folder keeps the folder, and so its cache, as it was).
    void pipeAmongInstalledFonts() {
        TSandbox sandbox;
        const QString target = sandbox.Write("src/Linked.ttf", DrawableFont("Linked"));
        QVERIFY(QFile::link(target, sandbox.FontPath("Linked.ttf")));
        const QProcessEnvironment env = sandbox.Environment();
        const TRun before = Run({"list", "--installed"}, 60000, env);
        QCOMPARE(QString::fromUtf8(before.Out), "Linked\t" + target + "\n");

        QVERIFY(QFile::remove(target));
        TTestFifo fifo(target);
        QVERIFY(fifo.IsValid());
        const TRun after = Run({"list", "--installed"}, 20000, env);
        QCOMPARE(after.Status, 1);
        QVERIFY(after.Out.isEmpty());
        QCOMPARE(QString::fromUtf8(after.Err), target + "\terror 1: Failed to open a font file\n");
    }

    // The contact sheet: a real PNG of the size asked for, each row in its own face
    // (one font draws tall blocks, the other flat bars), a font that cannot be drawn
    // marked in its row, told on standard error and in the status.
    void renderDrawsEachRowInItsOwnFace() {
        TTestOutlines tall, flat;
        tall.XMin = flat.XMin = 0;
        tall.XMax = flat.XMax = 600;
        tall.Advance = flat.Advance = 550; // letters overlap: one block per text
        tall.YMax = 700;
        flat.YMax = 150;
        FDir.Write("sheet/tall.ttf", DrawableFont("Alpha Tall", tall));
        FDir.Write("sheet/sub/flat.ttf", DrawableFont("Bravo Flat", flat));
        // Names and a character map the reader accepts, but no outlines to draw.
        const QString broken =
            FDir.Write("sheet/broken.ttf", TSfntBuilder::Simple("Charlie Broken").Build());
        const QString png = FDir.Path("sheet.png");
        const TRun r = Run({"render", "--size", "48", "--text", "XXXX", "--width", "600",
                            "--height", "500", "--out", png, FDir.Path("sheet")});
        QCOMPARE(r.Status, 1);
        // What was done is told last, on standard error; standard output is for data.
        QVERIFY2(r.Err.contains(
                     QString(broken + "\tcannot be drawn\nWrote " + png + ": 3 fonts").toUtf8()),
                 r.Err.constData());
        QVERIFY(r.Out.isEmpty());
        QCOMPARE(r.Err.count("cannot be drawn"), 1);

        QImage sheet;
        QVERIFY(sheet.load(png, "PNG"));
        QCOMPARE(sheet.size(), QSize(600, 500));
        // Bands of pixel rows that hold a long run of ink: only the samples do, the
        // titles are small text. Rows are in name order.
        QList<std::pair<int, int>> bands; // first row, height
        int red = 0;
        for (int y = 0; y < sheet.height(); ++y) {
            int run = 0, longest = 0;
            for (int x = 0; x < sheet.width(); ++x) {
                const QColor c = sheet.pixelColor(x, y);
                run = qGray(c.rgb()) < 80 ? run + 1 : 0;
                longest = std::max(longest, run);
                red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            }
            if (longest < 100)
                continue;
            if (!bands.isEmpty() && bands.back().first + bands.back().second == y)
                ++bands.back().second;
            else
                bands.append({y, 1});
        }
        QCOMPARE(bands.size(), 2);
        const int tallHeight = bands[0].second, flatHeight = bands[1].second;
        QVERIFY2(flatHeight >= 4 && tallHeight > 3 * flatHeight,
                 qPrintable(QString("%1 / %2").arg(tallHeight).arg(flatHeight)));
        QVERIFY(red > 10); // the broken font's row says it cannot be drawn
    }

    // Each face's OpenType features, named as the font names them or by their registered
    // names, and the languages its characters cover, as fontconfig decides them.
    void infoReportsFeaturesAndLanguages() {
        const QString font = FDir.Write("features/magyar.ttf", CoveringFont("Magyar", {"hu"}));
        const TRun r = Run({"info", font});
        QCOMPARE(r.Status, 0);
        const QJsonObject face = QJsonDocument::fromJson(r.Out).array()[0].toObject();
        QCOMPARE(
            face["features"].toArray(),
            (QJsonArray{QJsonObject{{"tag", "smcp"}, {"name", "Small Capitals"}, {"alternates", 0}},
                        QJsonObject{{"tag", "ss01"}, {"name", "Round Dots"}, {"alternates", 0}}}));
        const QJsonArray languages = face["languages"].toArray();
        QVERIFY(languages.contains(u"hu"_qs));
        QVERIFY(!languages.contains(u"ko"_qs));
    }

    // Only the fonts that cover every language given.
    void listCovers_data() {
        QTest::addColumn<QString>("covers");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("Korean and Hungarian") << "ko,hu" << QStringList{"Both"};
        QTest::newRow("Hungarian") << "hu" << QStringList{"Both", "Magyar"};
        QTest::newRow("in capitals, and --covers=") << "KO" << QStringList{"Both", "Hangul"};
    }
    void listCovers() {
        QFETCH(QString, covers);
        QFETCH(QStringList, listed);
        FDir.Write("covers/magyar.ttf", CoveringFont("Magyar", {"hu"}));
        FDir.Write("covers/hangul.ttf", CoveringFont("Hangul", {"ko"}));
        FDir.Write("covers/both.ttf", CoveringFont("Both", {"hu", "ko"}));
        const TRun r = Run({"list", u"--covers="_qs + covers, FDir.Path("covers")});
        QCOMPARE(r.Status, 0);
        QStringList names;
        for (const QByteArray &line : r.Out.split('\n'))
            if (!line.isEmpty())
                names << QString::fromUtf8(line.split('\t').first());
        QCOMPARE(names, listed);
    }

    // The fonts that cover the languages, drawn with a sample of them, their features
    // switched; a variable font drawn at the axis value given.
    void renderTakesTheTypographersControls() {
        FDir.Write("controls/magyar.ttf", CoveringFont("Magyar", {"hu"}));
        FDir.Write("controls/hangul.ttf", CoveringFont("Hangul", {"ko"}));
        const auto render = [&](const QStringList &Args, const QString &Folder) {
            const QString png = FDir.Path("controls.png");
            QFile::remove(png);
            const TRun r = Run(QStringList{"render", "--size", "40", "--width", "600", "--height",
                                           "200", "--out", png} +
                               Args + QStringList{Folder});
            QImage image(png, "PNG");
            return std::pair{r, image};
        };
        // The Hungarian sample has letters past A; with small capitals each A is blank.
        const auto [plain, plainImage] = render({"--text", "AAAA"}, FDir.Path("controls"));
        const auto [smcp, smcpImage] =
            render({"--text", "AAAA", "--features", "smcp"}, FDir.Path("controls"));
        QCOMPARE(smcp.Status, 0);
        QVERIFY(InkOf(smcpImage) < InkOf(plainImage) / 2);
        const auto [covers, coversImage] = render({"--covers", "hu"}, FDir.Path("controls"));
        QCOMPARE(covers.Status, 0);
        QVERIFY2(covers.Err.contains(": 1 fonts"), covers.Err.constData());
        QVERIFY(InkOf(coversImage) > InkOf(smcpImage));

        const QString inter = QStringLiteral("/usr/share/fonts/truetype/inter-vf");
        if (!QFile::exists(inter))
            QSKIP("fonts-inter-variable is not installed");
        const auto [thin, thinImage] = render({"--text", "Hamburg", "--axis", "wght=100"}, inter);
        const auto [black, blackImage] = render({"--text", "Hamburg", "--axis", "wght=900"}, inter);
        QCOMPARE(black.Status, 0);
        QVERIFY2(InkOf(blackImage) > 2 * InkOf(thinImage),
                 qPrintable(QStringLiteral("%1 %2").arg(InkOf(blackImage)).arg(InkOf(thinImage))));
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown verb") << QStringList{"frobnicate"};
        QTest::newRow("info without files") << QStringList{"info"};
        QTest::newRow("bad sort") << QStringList{"list", "--sort", "colour", "/tmp"};
        QTest::newRow("list without folders") << QStringList{"list"};
        QTest::newRow("unknown option") << QStringList{"--frob"};
        QTest::newRow("unknown option after one of Qt's") << QStringList{"-style", "x", "-frob"};
        QTest::newRow("info, unknown option") << QStringList{"info", "--frob", "/tmp/a.ttf"};
        QTest::newRow("list, unknown option") << QStringList{"list", "-x", "/tmp"};
        QTest::newRow("render, unknown option")
            << QStringList{"render", "-x", "--out", FDir.Path("u.png"), "/tmp"};
        QTest::newRow("duplicates, unknown option") << QStringList{"duplicates", "-x", "/tmp"};
        QTest::newRow("print, unknown option")
            << QStringList{"print", "-x", "--pdf", FDir.Path("u.pdf"), "/tmp"};
        QTest::newRow("list, unknown language") << QStringList{"list", "--covers", "ko,xx", "/tmp"};
        QTest::newRow("list, --covers without value") << QStringList{"list", "/tmp", "--covers"};
        QTest::newRow("render, unknown language")
            << QStringList{"render", "--covers=klingon", "--out", FDir.Path("u.png"), "/tmp"};
        QTest::newRow("render, bad axis")
            << QStringList{"render", "--axis", "wght=heavy", "--out", FDir.Path("u.png"), "/tmp"};
        QTest::newRow("render, bad feature") << QStringList{
            "render", "--features", "smcp,salt=-2", "--out", FDir.Path("u.png"), "/tmp"};
        QTest::newRow("render, empty features")
            << QStringList{"render", "--features=", "--out", FDir.Path("u.png"), "/tmp"};
    }
    void usageErrors() {
        QFETCH(QStringList, args);
        const TRun r = Run(args, 60000, NoDisplay());
        QCOMPARE(r.Status, 2);
        QVERIFY2(r.Err.contains("Usage:"), r.Err.constData());
        QVERIFY(r.Out.isEmpty());
    }

    // Verbs, files and folders, options: which is which. Without a display a start for
    // the window ends with status 3, naming the files that are not there (relative ones
    // and file:// addresses as the absolute paths they stand for).
    void verbsPathsAndOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // on standard error; %1 the working folder
        QTest::addColumn<QString>("notSaid");
        const QString window = QStringLiteral("cannot open the main window");
        const QString missing = QStringLiteral("%1: no such file or folder");
        QTest::newRow("a font file by its name")
            << QStringList{"sans.ttf"} << 3 << missing.arg("%1/sans.ttf") << QString();
        QTest::newRow("a file:// address")
            << QStringList{"file:///nowhere/Noto%20Sans%20%ED%95%9C.ttf"} << 3
            << missing.arg(u"/nowhere/Noto Sans 한.ttf"_qs) << "%20";
        QTest::newRow("a folder by its name") << QStringList{"fonts"} << 3 << window << "no such";
        QTest::newRow("after --, a file named like an option")
            << QStringList{"--", "-reverse"} << 3 << missing.arg("%1/-reverse") << QString();
        QTest::newRow("Qt's option and its value, then a file")
            << QStringList{"-style", "fusion", "x/a.otf"} << 3 << missing.arg("%1/x/a.otf")
            << "fusion";
        QTest::newRow("a web address") << QStringList{"https://example.org/a.ttf"} << 3
                                       << "https://example.org/a.ttf is no local file"
                                       << "no such";
        QTest::newRow("a verb before a folder of its name")
            << QStringList{"list"} << 2 << "no folder" << window;
        QTest::newRow("a word that is neither")
            << QStringList{"infos"} << 2 << "unknown command \"infos\"" << window;
        QTest::newRow("an unknown option after a file")
            << QStringList{"a.ttf", "--frob"} << 2 << "unknown option --frob" << window;
    }
    void verbsPathsAndOptions() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QString, notSaid);
        const TTestDir here;
        here.MakeDir(QStringLiteral("fonts"));
        here.MakeDir(QStringLiteral("list"));
        const TRun r = Run(args, 60000, NoDisplay(), false, here.Path());
        const QString err = QString::fromUtf8(r.Err);
        QCOMPARE(r.Status, status);
        QVERIFY2(err.contains(QString(said).replace(u"%1"_qs, here.Path())), qPrintable(err));
        if (!notSaid.isEmpty())
            QVERIFY2(!err.contains(notSaid), qPrintable(err));
        QVERIFY(r.Out.isEmpty());
    }

    // Answered without a display, on standard output, with status 0.
    void helpAndVersion_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out"); // how the output starts
        const QString version = QStringLiteral("%1 %2\n").arg(OVProductName, OVVersionText);
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
        QTest::newRow("after one of Qt's options") << QStringList{"-reverse", "-v"} << version;
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: orvelfont";
        for (const char *verb : {"info", "list", "render", "duplicates", "print"})
            QTest::newRow(verb) << QStringList{verb, "--help"}
                                << QStringLiteral("Usage:\n  %1 ").arg(verb);
    }
    void helpAndVersion() {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const TRun r = Run(args, 60000, NoDisplay());
        QCOMPARE(r.Status, 0);
        QVERIFY2(QString::fromUtf8(r.Out).startsWith(out), r.Out.constData());
        QVERIFY(r.Err.isEmpty());
    }

    // The manual page names every verb and option the help text does.
    void manualPageNamesEveryOption() {
        QFile page(QStringLiteral(OV_TEST_DATA_DIR "/../../data/man/orvelfont.1"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString man = QString::fromUtf8(page.readAll()).replace(u"\\-"_qs, u"-"_qs);
        const TRun help = Run({"--help"}, 60000, NoDisplay());
        QStringList words;
        for (const QString &line : QString::fromUtf8(help.Out).split(u'\n')) {
            static const QRegularExpression verb(QStringLiteral("^  ([a-z]+) "));
            if (const QRegularExpressionMatch m = verb.match(line); m.hasMatch())
                words << m.captured(1);
            // An option's name may hold hyphens of its own ("--no-cache").
            static const QRegularExpression option(
                QStringLiteral("(?<![\\w-])(--?[a-z]+(?:-[a-z]+)*)"));
            for (const QRegularExpressionMatch &m : option.globalMatch(line))
                words << m.captured(1);
        }
        QVERIFY(words.contains(u"duplicates"_qs) && words.contains(u"--antialias"_qs));
        words.removeDuplicates();
        for (const QString &word : std::as_const(words))
            QVERIFY2(man.contains(QRegularExpression(
                         u"(?<![\\w-])"_qs + QRegularExpression::escape(word) + u"(?![\\w-])"_qs)),
                     qPrintable(word));
    }

    // A missing folder: named, status 1, and no picture or catalogue of nothing.
    void missingFolder_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        const QString missing = FDir.Path("missing");
        const QString named = "orvelfont %1: no such folder: " + missing + "\n";
        QTest::newRow("list") << QStringList{"list", missing} << named.arg("list");
        QTest::newRow("duplicates")
            << QStringList{"duplicates", missing} << named.arg("duplicates");
        QTest::newRow("render") << QStringList{"render", "--out", FDir.Path("m.png"), missing}
                                << named.arg("render") + "orvelfont render: nothing written\n";
        QTest::newRow("print") << QStringList{"print", "--pdf", FDir.Path("m.pdf"), missing}
                               << named.arg("print") + "orvelfont print: nothing written\n";
    }
    void missingFolder() {
        QFETCH(QStringList, args);
        const TRun r = Run(args, 60000, NoDisplay());
        QCOMPARE(r.Status, 1);
        QTEST(QString::fromUtf8(r.Err), "err");
        QVERIFY(!QFile::exists(FDir.Path("m.png")));
        QVERIFY(!QFile::exists(FDir.Path("m.pdf")));
    }

    // Files and folders without read permission are named on standard error and make
    // the status 1; what could be read is still listed, drawn or searched.
    void unreadableFilesAndFolders_data() {
        QTest::addColumn<QStringList>("args"); // %1: the fixture's folder
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QString>("written");
        const QString cannot = "orvelfont %1: cannot read folder: %2/closed\n";
        const QString locked = "%1/locked.ttf\terror 1: Failed to open a font file\n";
        const QString lockedTtc = "%1/locked.ttc\terror 1: Failed to open a font file\n";
        QTest::newRow("list") << QStringList{"list", "%1", "%1/closed"}
                              << QStringList{cannot.arg("list"), locked, lockedTtc} << "";
        QTest::newRow("render") << QStringList{"render", "--out", "%1-out/sheet.png", "%1"}
                                << QStringList{cannot.arg("render"), locked, lockedTtc}
                                << "%1-out/sheet.png";
        QTest::newRow("print") << QStringList{"print", "--pdf", "%1-out/cat.pdf", "%1"}
                               << QStringList{cannot.arg("print"), locked, lockedTtc}
                               << "%1-out/cat.pdf";
        QTest::newRow("duplicates")
            << QStringList{"duplicates", "--recursive", "%1"}
            << QStringList{cannot.arg("duplicates"), "%1/locked.ttf\tcannot be read\n"} << "";
    }
    void unreadableFilesAndFolders() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, named);
        QFETCH(QString, written);
        TTestDir dir; // one of its own: "nobody" enters it
        const QString root = dir.Path("fonts");
        dir.Write("fonts/good.ttf", DrawableFont("Good"));
        const QString lockedTtf = dir.Write("fonts/locked.ttf", DrawableFont("Locked"));
        const QString lockedTtc =
            dir.Write("fonts/locked.ttc", BuildCollection({TSfntBuilder::Simple("Member")}));
        dir.Write("fonts/closed/inner.ttf", DrawableFont("Inner"));
        const QString closed = dir.Path("fonts/closed");
        const QString out = dir.MakeDir("fonts-out");
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir.Path(), all) && QFile::setPermissions(root, all));
        QVERIFY(QFile::setPermissions(out, all | QFile::WriteGroup | QFile::WriteOther));
        for (const QString &path : {lockedTtf, lockedTtc, closed})
            QVERIFY(QFile::setPermissions(path, {}));
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(closed, all); });

        for (QString &a : args)
            a.replace("%1", root);
        const TRun r = Run(args, 60000, NoDisplay(), true);
        if (r.Status == 126)
            QSKIP("cannot run the program as an unprivileged user");
        QCOMPARE(r.Status, 1);
        for (const QString &line : std::as_const(named))
            QVERIFY2(r.Err.contains(line.arg(root).toUtf8()), r.Err.constData());
        if (args[0] == u"list")
            QCOMPARE(QString::fromUtf8(r.Out), "Good\t" + root + "/good.ttf\n");
        if (!written.isEmpty())
            QVERIFY2(QFileInfo(written.arg(root)).size() > 0, r.Err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
