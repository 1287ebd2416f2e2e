// glyphdrop end to end: the test makes the job block as orvelfont does, runs the real
// program on a sandboxed fonts folder and reads the results back; then the files, the
// links and fontconfig's view of the folder. The window's Cancel and close box are
// driven in this process.

#include "fontlib/fontfile.h"
#include "fontlib/installjob.h"
#include "glyphdroprun.h"
#include "installer/fmain.h"
#include "installer/fontinstaller.h"
#include "platform/sharedmemory.h"
#include "support/sandbox.h"
#include "support/sfntwriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

const QString DejaVuFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu");
const QString Sans = QStringLiteral("DejaVuSans.ttf");

QString DejaVu(const QString &Name) {
    return DejaVuFolder + u'/' + Name;
}

// A file of Size bytes that begins as DejaVu Sans does and holds nothing else: a hole.
bool SparseFont(const QString &Path, qint64 Size) {
    QFile source(DejaVu(Sans));
    QFile file(Path);
    return source.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly) &&
           file.write(source.read(4096)) == 4096 && file.resize(Size);
}

// Bytes a file takes on disk.
qint64 Allocated(const QString &Path) {
    struct stat st {};
    return stat(QFile::encodeName(Path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

} // namespace

class TestGlyphdrop : public QObject {
    Q_OBJECT
public:
    explicit TestGlyphdrop(const TSandbox &ProcessBox)
        : FProcessBox(ProcessBox) {}

private slots:
    void initTestCase();
    void install_data();
    void install();
    void installType1_data();
    void installType1();
    void refusedLines();
    void installWebFonts();
    void destinationLink();
    void uninstall_data();
    void uninstall();
    void uninstallType1_data();
    void uninstallType1();
    void leaveInFontsFolder_data();
    void leaveInFontsFolder();
    void sparseCopy();
    void untouched_data();
    void untouched();
    void fontsFolder();
    void placement_data();
    void placement();
    void cancel();
    void closeBoxDoesNotStop();
    void withoutDisplay_data();
    void withoutDisplay();

private:
    const TSandbox &FProcessBox;
};

void TestGlyphdrop::initTestCase() {
    if (!QFileInfo::exists(DejaVu(Sans)))
        QSKIP("fonts-dejavu-core is not installed");
    QVERIFY(QFileInfo(QStringLiteral(OV_PROGRAM_DIR "/glyphdrop")).isExecutable());
}

// Destinations: "fonts" the fonts folder, "" in place, "other" another folder.
// Occupied: where a different file of the same name lies already.
void TestGlyphdrop::install_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("occupied"); // "self": the source lies in the fonts folder
    QTest::addColumn<QString>("result");
    const auto row = [](const char *Name, const char *Destination, const char *Occupied,
                        const char *Result) {
        QTest::newRow(Name) << QString::fromLatin1(Destination) << QString::fromLatin1(Occupied)
                            << QString::fromLatin1(Result);
    };

    row("into the fonts folder", "fonts", "", "1");
    row("in place", "", "", "1");
    row("into another folder", "other", "", "1");
    row("fonts folder has the name", "fonts", "fonts", "0");
    row("in place, fonts folder has the name", "", "fonts", "0");
    row("other folder has the name", "other", "other", "0");
    row("in place, lying in the fonts folder", "", "self", "1");
}

void TestGlyphdrop::install() {
    QFETCH(QString, destination);
    QFETCH(QString, occupied);
    QFETCH(QString, result);

    TSandbox box;
    const QString source = box.Copy(
        DejaVu(Sans),
        (occupied == u"self" ? QStringLiteral("data/fonts/") : QStringLiteral("src/")) + Sans);
    const QString other = box.MakeDir(QStringLiteral("other"));
    const QString inFonts = box.Fonts + u'/' + Sans;
    const QString inOther = other + u'/' + Sans;
    QString occupant;
    if (occupied == u"fonts" || occupied == u"other") {
        occupant = occupied == u"fonts" ? inFonts : inOther;
        const QString relative = occupied == u"fonts" ? QStringLiteral("data/fonts/") + Sans
                                                      : QStringLiteral("other/") + Sans;
        QVERIFY(!box.Copy(DejaVu(QStringLiteral("DejaVuSerif.ttf")), relative).isEmpty());
    }
    const QString before = ReadAll(occupant);
    const QString dest = destination == u"fonts"   ? box.Fonts
                         : destination == u"other" ? other
                                                   : QString();

    const TRun run = RunJob(box, QStringLiteral("install"), dest,
                            OneLine(source, QStringLiteral("DejaVu Sans (TrueType)")));
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 0);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), result);
    QVERIFY(IsPlainFile(source));

    if (result == u"0") {
        // What lay there is untouched, and nothing else was made.
        QCOMPARE(ReadAll(occupant), before);
        QVERIFY(occupied == u"fonts" || !Exists(inFonts));
        QVERIFY(occupied == u"other" || !Exists(inOther));
        return;
    }
    if (destination == u"fonts") {
        QVERIFY(IsPlainFile(inFonts));
        QCOMPARE(ReadAll(inFonts), ReadAll(source));
        QCOMPARE(QFileInfo(inFonts).lastModified(), QFileInfo(source).lastModified());
        QVERIFY(box.CacheIsFresh());
    } else if (destination == u"other") {
        QVERIFY(IsPlainFile(inOther));
        QVERIFY(IsLinkTo(inFonts, inOther));
        QVERIFY(box.CacheIsFresh());
    } else if (occupied == u"self") {
        QVERIFY(IsPlainFile(inFonts)); // installed by lying there already
    } else {
        QVERIFY(IsLinkTo(inFonts, source));
        QVERIFY(box.CacheIsFresh());
    }
    QVERIFY(box.FcList().contains(inFonts));
}

void TestGlyphdrop::installType1_data() {
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("withPfb");
    QTest::addColumn<bool>("pfbTaken"); // the fonts folder has a Face.pfb already
    QTest::addColumn<QString>("result");
    const auto row = [](const char *Name, const char *Destination, bool WithPfb, bool PfbTaken,
                        const char *Result) {
        QTest::newRow(Name) << QString::fromLatin1(Destination) << WithPfb << PfbTaken
                            << QString::fromLatin1(Result);
    };

    row("fonts folder, with .pfb", "fonts", true, false, "1");
    row("fonts folder, without .pfb", "fonts", false, false, "0");
    row("fonts folder, .pfb copy fails", "fonts", true, true, "0");
    row("in place, with .pfb", "", true, false, "1");
    row("in place, without .pfb", "", false, false, "0");
    row("in place, .pfb link fails", "", true, true, "0");
    row("other folder, without .pfb", "other", false, false, "0");
}

void TestGlyphdrop::installType1() {
    QFETCH(QString, destination);
    QFETCH(bool, withPfb);
    QFETCH(bool, pfbTaken);
    QFETCH(QString, result);

    TSandbox box;
    const QString outline = Type1Outline();
    const QByteArray taken = "an outline of another font";
    if (pfbTaken)
        box.Write(QStringLiteral("data/fonts/Face.pfb"), taken);
    const QString pfm = box.Write(QStringLiteral("src/Face.pfm"), BuildPfm({}));
    const QString pfb = box.Path(QStringLiteral("src/Face.pfb"));
    if (withPfb) {
        if (outline.isEmpty())
            box.Write(QStringLiteral("src/Face.pfb"), BuildPfb());
        else
            box.Copy(outline, QStringLiteral("src/Face.pfb"));
    }
    const QString other = box.MakeDir(QStringLiteral("other"));
    const QString dest = destination == u"fonts"   ? box.Fonts
                         : destination == u"other" ? other
                                                   : QString();

    const TRun run =
        RunJob(box, QStringLiteral("install"), dest, OneLine(pfm, QStringLiteral("Test Face")));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), result);

    const QString fontsPfm = box.Fonts + QStringLiteral("/Face.pfm");
    const QString fontsPfb = box.Fonts + QStringLiteral("/Face.pfb");
    if (result == u"0") {
        // The copied .pfm (or its link) goes again when its .pfb cannot follow.
        const QStringList left =
            QDir(box.Fonts).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        QCOMPARE(left, pfbTaken ? QStringList{QStringLiteral("Face.pfb")} : QStringList());
        if (pfbTaken)
            QCOMPARE(ReadAll(fontsPfb), QString::fromLatin1(taken.toHex()));
        QVERIFY(QDir(other).isEmpty());
        return;
    }
    if (destination == u"fonts") {
        QVERIFY(IsPlainFile(fontsPfm));
        QVERIFY(IsPlainFile(fontsPfb));
    } else {
        QVERIFY(IsLinkTo(fontsPfm, pfm));
        QVERIFY(IsLinkTo(fontsPfb, pfb));
    }
    QVERIFY(box.CacheIsFresh());
    if (!outline.isEmpty())
        QVERIFY(box.FcList().contains(fontsPfb));
}

// Lines that are not absolute, clean paths of existing regular font files are not
// acted on; the good line of the same job is.
void TestGlyphdrop::refusedLines() {
    TSandbox box;
    const QString source = box.Copy(DejaVu(Sans), QStringLiteral("src/") + Sans);
    box.Copy(DejaVu(Sans), QStringLiteral("src/font.txt"));
    box.MakeDir(QStringLiteral("src/folder.ttf"));
    box.Write(QStringLiteral("src/Text.ttf"), "a text file under a font's name\n");
    QVERIFY(mkfifo(QFile::encodeName(box.Path(QStringLiteral("src/Fifo.ttf"))).constData(), 0644) ==
            0);
    QVERIFY(SparseFont(box.Path(QStringLiteral("src/Huge.ttf")), OVMaxFontFileSize + 1));
    box.Copy(DejaVu(QStringLiteral("DejaVuSerif.ttf")), QStringLiteral("elsewhere/Serif.ttf"));
    QVERIFY(QFile::link(box.Path(QStringLiteral("elsewhere/Serif.ttf")),
                        box.Path(QStringLiteral("src/Link.ttf"))));
    box.Copy(DejaVu(QStringLiteral("DejaVuSansMono.ttf")), QStringLiteral("Mono.ttf"));

    TOVInstallJob job;
    const QStringList refused = {
        QStringLiteral("src/DejaVuSans.ttf"),             // relative
        box.Sources + QStringLiteral("/../Mono.ttf"),     // not clean
        box.Sources + QStringLiteral("//DejaVuSans.ttf"), // not clean
        box.Sources + QStringLiteral("/font.txt"),        // not a font file name
        box.Sources + QStringLiteral("/Missing.ttf"),
        box.Sources + QStringLiteral("/folder.ttf"), // a folder
        box.Sources + QStringLiteral("/Link.ttf"),   // a symbolic link
        box.Sources + QStringLiteral("/Text.ttf"),   // not a font's first bytes
        box.Sources + QStringLiteral("/Fifo.ttf"),   // a FIFO: no reading that blocks
        box.Sources + QStringLiteral("/Huge.ttf"),   // larger than any font
    };
    for (const QString &path : refused)
        job.Lines.append({path, QStringLiteral("Refused (TrueType)")});
    job.Lines.append({source, QStringLiteral("DejaVu Sans (TrueType)")});

    const TRun run = RunJob(box, QStringLiteral("install"), box.Fonts, job);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("0,0,0,0,0,0,0,0,0,0,1"));
    QCOMPARE(QDir(box.Fonts).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
             QStringList{Sans});
}

// Web fonts install like the fonts they wrap, and fontconfig lists them; a file whose
// first bytes are not those of its extension's format is refused.
void TestGlyphdrop::installWebFonts() {
    const QString woff = QStringLiteral("/usr/share/fonts/woff/dejavu/DejaVuSans.woff");
    const QString woff2 = QStringLiteral("/usr/share/fonts/woff2/dejavu/DejaVuSans.woff2");
    if (!QFile::exists(woff) || !QFile::exists(woff2))
        QSKIP("Debian's fonts-dejavu-web is not installed");
    TSandbox box;
    const QStringList sources{box.Copy(woff, QStringLiteral("src/Sans.woff")),
                              box.Copy(woff2, QStringLiteral("src/Sans.woff2")),
                              box.Copy(DejaVu(Sans), QStringLiteral("src/Plain.woff2")),
                              box.Copy(woff2, QStringLiteral("src/Other.woff"))};
    TOVInstallJob job;
    for (const QString &path : sources)
        job.Lines.append({path, QStringLiteral("DejaVu Sans (Web)")});
    const TRun run = RunJob(box, QStringLiteral("install"), box.Fonts, job);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1,1,0,0"));
    const QStringList listed = box.FcList();
    QVERIFY2(listed.contains(box.Fonts + QStringLiteral("/Sans.woff")),
             qPrintable(listed.join(u' ')));
    QVERIFY(listed.contains(box.Fonts + QStringLiteral("/Sans.woff2")));
}

void TestGlyphdrop::destinationLink() {
    TSandbox box;
    const QString source = box.Copy(DejaVu(Sans), QStringLiteral("src/") + Sans);
    const QString real = box.MakeDir(QStringLiteral("real"));
    const QString link = box.Path(QStringLiteral("dest"));
    QVERIFY(QFile::link(real, link));

    const TRun run = RunJob(box, QStringLiteral("install"), link,
                            OneLine(source, QStringLiteral("DejaVu Sans (TrueType)")));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("0"));
    QVERIFY(QDir(real).isEmpty());
    QVERIFY(QDir(box.Fonts).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
}

// Registered: "link" (in place, by a link in the fonts folder) or "fonts" (the file lies
// in the fonts folder) or "none". Step: "leave", "trash", "backup", "backup-numbered"
// (a.ttf and a(1).ttf in the backup folder already), "backup-new" (the backup folder
// does not exist yet), "backup-link" (the backup folder is a link), "trash-blocked".
void TestGlyphdrop::uninstall_data() {
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("fileAfter"); // "source", "trash" or "backup/<name>"
    const auto row = [](const char *Name, const char *Registered, const char *Step,
                        const char *Result, const char *FileAfter) {
        QTest::newRow(Name) << QString::fromLatin1(Registered) << QString::fromLatin1(Step)
                            << QString::fromLatin1(Result) << QString::fromLatin1(FileAfter);
    };

    row("link, leave", "link", "leave", "1", "source");
    row("link, trash", "link", "trash", "1", "trash");
    row("link, backup", "link", "backup", "1", "backup/a.ttf");
    row("link, backup numbered", "link", "backup-numbered", "1", "backup/a(2).ttf");
    row("link, backup folder made", "link", "backup-new", "1", "backup/a.ttf");
    row("link, backup folder is a link", "link", "backup-link", "2", "source");
    row("link, trash fails", "link", "trash-blocked", "2", "source");
    row("fonts, leave", "fonts", "leave", "1", "source"); // on the list of rejected fonts
    row("fonts, trash", "fonts", "trash", "1", "trash");
    row("fonts, backup", "fonts", "backup", "1", "backup/a.ttf");
    row("fonts, backup folder is a link", "fonts", "backup-link", "0", "source");
    row("not registered", "none", "trash", "0", "source");
}

void TestGlyphdrop::uninstall() {
    QFETCH(QString, registered);
    QFETCH(QString, step);
    QFETCH(QString, result);
    QFETCH(QString, fileAfter);

    TSandbox box;
    const QString name = QStringLiteral("a.ttf");
    const QString source = registered == u"fonts"
                               ? box.Copy(DejaVu(Sans), QStringLiteral("data/fonts/") + name)
                               : box.Copy(DejaVu(Sans), QStringLiteral("src/") + name);
    const QString original = ReadAll(source);
    const QString fontsEntry = box.Fonts + u'/' + name;
    if (registered == u"link")
        QVERIFY(QFile::link(source, fontsEntry));

    QString folder;
    const QString backup = box.Path(QStringLiteral("backup"));
    const QString realBackup = box.MakeDir(QStringLiteral("real-backup"));
    if (step.startsWith(u"trash"))
        folder = QStringLiteral("-");
    else if (step.startsWith(u"backup"))
        folder = backup;
    if (step == u"backup" || step == u"backup-numbered")
        box.MakeDir(QStringLiteral("backup"));
    if (step == u"backup-numbered") {
        box.Write(QStringLiteral("backup/a.ttf"), "older");
        box.Write(QStringLiteral("backup/a(1).ttf"), "old");
    }
    if (step == u"backup-link")
        QVERIFY(QFile::link(realBackup, backup));
    if (step == u"trash-blocked")
        box.Write(QStringLiteral("data/Trash"), "not a folder");

    const TRun run = RunJob(box, QStringLiteral("uninstall"), folder,
                            OneLine(source, QStringLiteral("DejaVu Sans")));
    QVERIFY(run.Finished);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), result);
    QVERIFY(run.WorkingFolderEmpty); // a trash that cannot be had is no reason to write here

    // Where the font file is now, whole.
    QString now = source;
    if (fileAfter == u"trash")
        now = box.Data + QStringLiteral("/Trash/files/") + name;
    else if (fileAfter.startsWith(u"backup/"))
        now = box.Path(fileAfter);
    QCOMPARE(ReadAll(now), original);
    if (now != source)
        QVERIFY(!Exists(source));
    if (fileAfter == u"trash")
        QVERIFY(QFileInfo::exists(box.Data + QStringLiteral("/Trash/info/a.ttf.trashinfo")));
    if (step == u"backup-numbered") {
        QCOMPARE(ReadAll(box.Path(QStringLiteral("backup/a.ttf"))),
                 QString::fromLatin1(QByteArray("older").toHex()));
        QCOMPARE(ReadAll(box.Path(QStringLiteral("backup/a(1).ttf"))),
                 QString::fromLatin1(QByteArray("old").toHex()));
    }
    QVERIFY(QDir(realBackup).isEmpty()); // a backup folder that is a link is not followed

    const bool stillInstalled = result == u"0" && registered != u"none";
    const bool leftInFonts = now == fontsEntry; // uninstalled, its file left where it lies
    QCOMPARE(Exists(fontsEntry), stillInstalled || leftInFonts);
    if (!stillInstalled && !leftInFonts && registered != u"none")
        QVERIFY(box.CacheIsFresh());
    QCOMPARE(box.FcList().contains(fontsEntry), stillInstalled);
}

void TestGlyphdrop::uninstallType1_data() {
    QTest::addColumn<bool>("inFonts"); // copied into the fonts folder, else linked
    QTest::addColumn<QString>("step");

    QTest::newRow("fonts folder, trash") << true << "trash";
    QTest::newRow("fonts folder, backup") << true << "backup";
    QTest::newRow("linked, leave") << false << "leave";
    QTest::newRow("linked, backup") << false << "backup";
}

void TestGlyphdrop::uninstallType1() {
    QFETCH(bool, inFonts);
    QFETCH(QString, step);

    TSandbox box;
    const QString folder = inFonts ? QStringLiteral("data/fonts/") : QStringLiteral("src/");
    const QString pfm = box.Write(folder + QStringLiteral("Face.pfm"), BuildPfm({}));
    const QString pfb = box.Write(folder + QStringLiteral("Face.pfb"), BuildPfb());
    if (!inFonts) {
        QVERIFY(QFile::link(pfm, box.Fonts + QStringLiteral("/Face.pfm")));
        QVERIFY(QFile::link(pfb, box.Fonts + QStringLiteral("/Face.pfb")));
    }
    const QString backup = box.MakeDir(QStringLiteral("backup"));
    box.Write(QStringLiteral("backup/Face.pfb"), "an outline of another font");
    const QString arg = step == u"trash"    ? QStringLiteral("-")
                        : step == u"backup" ? backup
                                            : QString();

    const TRun run =
        RunJob(box, QStringLiteral("uninstall"), arg, OneLine(pfm, QStringLiteral("Test Face")));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1"));
    QVERIFY(QDir(box.Fonts).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    if (step == u"trash") {
        QVERIFY(IsPlainFile(box.Data + QStringLiteral("/Trash/files/Face.pfm")));
        QVERIFY(IsPlainFile(box.Data + QStringLiteral("/Trash/files/Face.pfb")));
    } else if (step == u"backup") {
        // The pair keeps one number: Face.pfb is taken, so both become Face(1).
        QVERIFY(IsPlainFile(backup + QStringLiteral("/Face(1).pfm")));
        QVERIFY(IsPlainFile(backup + QStringLiteral("/Face(1).pfb")));
        QVERIFY(!Exists(pfm) && !Exists(pfb));
    } else {
        QVERIFY(IsPlainFile(pfm) && IsPlainFile(pfb));
    }
}

// A font whose file lies in the fonts folder, uninstalled leaving its file: fontconfig's
// list no longer holds it (this program's list of rejected fonts), and the folder's
// other fonts stay; installing it again, in place or into the fonts folder, takes it
// off the list. A name fontconfig's globs cannot say exactly is refused.
void TestGlyphdrop::leaveInFontsFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("again"); // "fonts" into the fonts folder, "" in place
    QTest::addColumn<QString>("result");

    const auto row = [](const char *Name, const QString &File, const char *Again,
                        const char *Result) {
        QTest::newRow(Name) << File << QString::fromLatin1(Again) << QString::fromLatin1(Result);
    };
    row("installed again by copy", QStringLiteral("a.ttf"), "fonts", "1");
    row("installed again in place", QStringLiteral("a.ttf"), "", "1");
    row("XML characters in its name", QStringLiteral("R&D <1> \"x\" 'y'.ttf"), "fonts", "1");
    row("Type 1 pair", QStringLiteral("Face.pfm"), "fonts", "1");
    row("glob character in its name", QStringLiteral("a*.ttf"), "", "0");
}

void TestGlyphdrop::leaveInFontsFolder() {
    QFETCH(QString, name);
    QFETCH(QString, again);
    QFETCH(QString, result);

    TSandbox box;
    const QString path = box.FontPath(name);
    QString listed = path; // what fontconfig lists: for Type 1 the outline
    if (name.endsWith(u".pfm")) {
        if (Type1Outline().isEmpty())
            QSKIP("no Type 1 outline of gsfonts or fonts-urw-base35 installed");
        box.Write(QStringLiteral("data/fonts/") + name, BuildPfm({}));
        listed = box.CopyFont(Type1Outline(), QStringLiteral("Face.pfb"));
    } else {
        box.CopyFont(DejaVu(Sans), name);
    }
    const QString other = box.CopyFont(DejaVu(QStringLiteral("DejaVuSerif.ttf")), "Other.ttf");
    QVERIFY(box.FcList().contains(listed));
    const QString list = box.ConfD + QStringLiteral("/90-orvelfont-rejected.conf");

    TRun run = RunJob(box, QStringLiteral("uninstall"), QString(), OneLine(path, "Font"));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), result);
    QVERIFY(IsPlainFile(path) && IsPlainFile(listed));
    QStringList fcList = box.FcList();
    QCOMPARE(fcList.contains(listed), result == u"0");
    QVERIFY(fcList.contains(other));
    QCOMPARE(QFileInfo::exists(list), result == u"1");
    if (result == u"0")
        return;

    run = RunJob(box, QStringLiteral("install"), again == u"fonts" ? box.Fonts : QString(),
                 OneLine(path, "Font"));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1"));
    fcList = box.FcList();
    QVERIFY(fcList.contains(listed));
    QVERIFY(fcList.contains(other));
    QVERIFY(!QFileInfo::exists(list)); // the list went with its last entry
    QVERIFY(IsPlainFile(path));
}

// A sparse file copied stays sparse: 50 MB that hold a font's header take a few
// kilobytes in the fonts folder, not 50 MB.
void TestGlyphdrop::sparseCopy() {
    TSandbox box;
    const qint64 size = 50 * 1024 * 1024;
    const QString source = box.Path(QStringLiteral("src/Sparse.ttf"));
    QVERIFY(SparseFont(source, size));
    if (Allocated(source) > 1024 * 1024)
        QSKIP("the file system of the temporary folder keeps no holes");

    const TRun run = RunJob(box, QStringLiteral("install"), box.Fonts, OneLine(source, "Sparse"));
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1"));
    const QString copy = box.FontPath(QStringLiteral("Sparse.ttf"));
    QCOMPARE(QFileInfo(copy).size(), size);
    QVERIFY2(Allocated(copy) <= 1024 * 1024, qPrintable(QString::number(Allocated(copy))));
    QCOMPARE(ReadAll(copy).left(8192), ReadAll(source).left(8192));
}

// Runs that must not touch anything: the block keeps its bytes, the fonts folder stays
// empty, the exit code is the normal one.
void TestGlyphdrop::untouched_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("block"); // "%S" in it stands for the source font's path
    QTest::addColumn<bool>("openToOthers");

    const QStringList good = {
        QStringLiteral("install"),    QStringLiteral("%B"),     QString(),
        QStringLiteral("Installing"), QStringLiteral("Cancel"), QStringLiteral("0,0,800,600")};
    const auto text = [](const QString &Text) {
        QByteArray bytes(reinterpret_cast<const char *>(Text.utf16()),
                         Text.size() * qsizetype(sizeof(char16_t)));
        return bytes + QByteArray(2, '\0');
    };
    const QByteArray job = text(QStringLiteral("%S\tDejaVu Sans (TrueType)\r\n"));

    QTest::newRow("five arguments") << good.mid(0, 5) << job << false;
    QTest::newRow("seven arguments") << (good + QStringList{QStringLiteral("x")}) << job << false;
    QStringList capital = good;
    capital[0] = QStringLiteral("Install");
    QTest::newRow("verb with a capital") << capital << job << false;
    QStringList name = good;
    name[1] = QStringLiteral("/SomeOtherBlock");
    QTest::newRow("not a job block name") << name << job << false;
    QStringList missing = good;
    missing[1] = QStringLiteral("/OrvelFontMappedFile_1");
    QTest::newRow("no such block") << missing << QByteArray() << false;
    QTest::newRow("block open to others") << good << job << true;
    QTest::newRow("no NUL") << good << job.chopped(2) << false;
    QTest::newRow("last line without CR LF")
        << good << text(QStringLiteral("%S\tDejaVu Sans (TrueType)")) << false;
    QTest::newRow("LF alone") << good << text(QStringLiteral("%S\tDejaVu Sans\n")) << false;
    QTest::newRow("no TAB") << good << text(QStringLiteral("%S DejaVu Sans\r\n")) << false;
    QTest::newRow("two TABs") << good << text(QStringLiteral("%S\tDejaVu\tSans\r\n")) << false;
    QTest::newRow("lone surrogate")
        << good << text(QStringLiteral("%S\tDejaVu ") + QChar(0xD800) + QStringLiteral("\r\n"))
        << false;
    // "1" would not fit where the value was empty, and the block is no larger.
    QTest::newRow("results would not fit") << good << text(QStringLiteral("%S\t\r\n")) << false;
}

void TestGlyphdrop::untouched() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, block);
    QFETCH(bool, openToOthers);

    TSandbox box;
    const QString source = box.Copy(DejaVu(Sans), QStringLiteral("src/") + Sans);
    if (!block.isEmpty()) {
        // Put the path in, in UTF-16 as the rest.
        const QString marker = QStringLiteral("%S");
        const QByteArray from(reinterpret_cast<const char *>(marker.utf16()), 4);
        const QByteArray to(reinterpret_cast<const char *>(source.utf16()), source.size() * 2);
        block.replace(from, to);
    }

    // As glyphdrop would find a block that someone else may have written into.
    const auto openToAll = [](const QString &Name) {
        QFile::setPermissions(QStringLiteral("/dev/shm") + Name,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther);
    };
    const TRun run =
        RunGlyphdrop(box.Environment(), box.Path(QStringLiteral("cwd")), args, block,
                     openToOthers ? std::function<void(const QString &)>(openToAll) : nullptr);
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Block, block);
    QVERIFY(QDir(box.Fonts).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    QVERIFY(IsPlainFile(source));
}

// The job class on a fonts folder that cannot be had (as the registry key that cannot
// be opened): every line keeps its value. A fonts folder kept as a link is used.
void TestGlyphdrop::fontsFolder() {
    TSandbox box;
    const QString source = box.Copy(DejaVu(Sans), QStringLiteral("src/") + Sans);
    const QString blocker = box.Write(QStringLiteral("not-a-folder"), "x");
    QList<TOVInstallJobLine> lines{{source, QStringLiteral("DejaVu Sans (TrueType)")}};

    TOVFontInstaller nowhere(blocker + QStringLiteral("/fonts"));
    QVERIFY(!nowhere.InstallFonts(lines, QString()));
    QVERIFY(!nowhere.UninstallFonts(lines, QStringLiteral("-")));
    QCOMPARE(lines[0].Value, QStringLiteral("DejaVu Sans (TrueType)"));

    const QString link = box.Path(QStringLiteral("fonts-link"));
    QVERIFY(QFile::link(box.Fonts, link));
    TOVFontInstaller linked(link);
    QVERIFY(linked.InstallFonts(lines, link));
    QCOMPARE(lines[0].Value, QStringLiteral("1"));
    QVERIFY(IsPlainFile(box.Fonts + u'/' + Sans));
    lines[0] = {link + u'/' + Sans, QStringLiteral("DejaVu Sans")};
    QVERIFY(linked.UninstallFonts(lines, QStringLiteral("-")));
    QCOMPARE(lines[0].Value, QStringLiteral("1"));
    QVERIFY(!Exists(box.Fonts + u'/' + Sans));
}

void TestGlyphdrop::placement_data() {
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QPoint>("position");

    const int w = TfMain::ClientWidth;
    const int h = TfMain::ClientHeight;
    QTest::newRow("centred") << "10,20,800,600" << QPoint((800 - w) / 2 + 10, (600 - h) / 2 + 20);
    QTest::newRow("two numbers") << "10,20" << QPoint(100, 100);
    QTest::newRow("not numbers take defaults")
        << "x,y,800,600" << QPoint((800 - w) / 2 + 20, (600 - h) / 2 + 20);
    // (300 - 355) / 2 truncates towards zero: -27, not -28.
    QTest::newRow("caller smaller than the window") << "10,20,300,50" << QPoint(-17, -8);
}

void TestGlyphdrop::placement() {
    QFETCH(QString, placement);
    QFETCH(QPoint, position);

    const TfMain form({QStringLiteral("glyphdrop"), QStringLiteral("install"),
                       QStringLiteral("/OrvelFontMappedFile_1"), QString(),
                       QStringLiteral("Installing fonts"), QStringLiteral("Stop"), placement});
    QVERIFY(!form.IsInvalid());
    QCOMPARE(form.pos(), position);
    QCOMPARE(form.windowTitle(), QStringLiteral("Installing fonts"));
    QCOMPARE(form.btnCancel->text(), QStringLiteral("Stop"));
}

namespace {

// Three fonts to register in place in the process's own sandbox, and their block.
struct TWindowJob {
    std::unique_ptr<TOVSharedMemory> Block;
    QStringList Sources;
};

TWindowJob MakeWindowJob(const TSandbox &Box, const QString &Prefix) {
    TWindowJob w;
    TOVInstallJob job;
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("%1%2.ttf").arg(Prefix).arg(i);
        w.Sources << Box.Copy(DejaVu(Sans), QStringLiteral("src/") + name);
        job.Lines.append({w.Sources.last(), QStringLiteral("Font %1").arg(i)});
    }
    const QByteArray bytes = job.Block();
    w.Block = TOVSharedMemory::Create(NewBlockName(), bytes.size());
    if (w.Block && !w.Block->Write(bytes))
        w.Block.reset();
    return w;
}

QStringList WindowArgs(const TWindowJob &Job) {
    return {QStringLiteral("glyphdrop"),
            QStringLiteral("install"),
            Job.Block->Name(),
            QString(),
            QStringLiteral("Installing"),
            QStringLiteral("Cancel"),
            QStringLiteral("0,0,800,600")};
}

} // namespace

// Cancel during the first line: that line is finished, the others keep their values.
void TestGlyphdrop::cancel() {
    TWindowJob w = MakeWindowJob(FProcessBox, QStringLiteral("cancel"));
    QVERIFY(w.Block);
    TfMain form(WindowArgs(w));
    connect(form.ProgressBar, &QProgressBar::valueChanged, &form, [&](int Value) {
        if (Value == 1)
            QTest::mouseClick(form.btnCancel, Qt::LeftButton);
    });
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 30000);

    const QByteArray bytes = w.Block->Read().value_or(QByteArray());
    const auto job = TOVInstallJob::FromBlock(bytes.constData(), bytes.size());
    QVERIFY(job);
    QCOMPARE(Results(*job), QStringLiteral("1,Font 2,Font 3"));
    QVERIFY(IsLinkTo(FProcessBox.Fonts + QStringLiteral("/cancel1.ttf"), w.Sources[0]));
    QVERIFY(!Exists(FProcessBox.Fonts + QStringLiteral("/cancel2.ttf")));
}

// The close box while the job runs is refused; the job goes on to its end.
void TestGlyphdrop::closeBoxDoesNotStop() {
    TWindowJob w = MakeWindowJob(FProcessBox, QStringLiteral("close"));
    QVERIFY(w.Block);
    TfMain form(WindowArgs(w));
    bool refused = false;
    connect(form.ProgressBar, &QProgressBar::valueChanged, &form, [&](int Value) {
        if (Value == 1)
            refused = !form.close();
    });
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 30000);

    QVERIFY(refused);
    const QByteArray bytes = w.Block->Read().value_or(QByteArray());
    const auto job = TOVInstallJob::FromBlock(bytes.constData(), bytes.size());
    QVERIFY(job);
    QCOMPARE(Results(*job), QStringLiteral("1,1,1"));
}

// Started as pkexec starts it without a display (no DISPLAY, WAYLAND_DISPLAY or Qt
// platform), glyphdrop does the job without a window and ends normally.
void TestGlyphdrop::withoutDisplay_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("folder"); // "fonts": the fonts folder
    QTest::addColumn<bool>("registered");
    QTest::newRow("install") << QStringLiteral("install") << QStringLiteral("fonts") << false;
    QTest::newRow("uninstall") << QStringLiteral("uninstall") << QStringLiteral("-") << true;
}

void TestGlyphdrop::withoutDisplay() {
    QFETCH(QString, verb);
    QFETCH(QString, folder);
    QFETCH(bool, registered);

    TSandbox box;
    const QString source = box.Copy(DejaVu(Sans), QStringLiteral("src/") + Sans);
    const QString inFonts = box.Fonts + u'/' + Sans;
    if (registered)
        QVERIFY(QFile::link(source, inFonts));
    QProcessEnvironment env = box.Environment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));

    const TRun run =
        RunGlyphdrop(env, box.Path(QStringLiteral("cwd")),
                     JobArgs(verb, folder == u"fonts" ? box.Fonts : folder),
                     OneLine(source, QStringLiteral("DejaVu Sans (TrueType)")).Block());
    QVERIFY(run.Finished);
    QVERIFY(!run.Crashed);
    QCOMPARE(run.ExitCode, 0);
    QVERIFY(run.Job);
    QCOMPARE(Results(*run.Job), QStringLiteral("1"));
    QCOMPARE(box.FcList().contains(inFonts), !registered);
}

int main(int argc, char *argv[]) {
    // The window tests install into this process's own sandbox; it is in place before
    // anything reads the environment.
    TSandbox processBox;
    processBox.Apply();
    QApplication app(argc, argv);
    TestGlyphdrop test(processBox);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glyphdrop.moc"
