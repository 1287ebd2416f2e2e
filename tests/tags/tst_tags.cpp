// The tags database against real files: "tags.list" read and written byte for byte, the
// tags texts both ways, the path index after every kind of change, and files that cannot
// be read or written.

#include "app/tags/delimitedtext.h"
#include "app/tags/ovhashedstringlist.h"
#include "app/tags/ovtags.h"
#include "fontlib/common.h"
#include "fontlib/ovfonterror.h"
#include "fontlib/textfile.h"
#include "platform/drives.h"
#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Bom = "\xEF\xBB\xBF";

QByteArray ReadAll(const QString &Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Runs a part of a test as another user, then switches back: root writes and reads
// whatever the permission bits say, an ordinary user does not.
class TEffectiveUser {
public:
    explicit TEffectiveUser(uid_t User)
        : FOld(geteuid())
        , FOk(FOld != 0 || seteuid(User) == 0) {}
    ~TEffectiveUser() {
        if (FOk && FOld == 0)
            (void)seteuid(0);
    }
    bool Ok() const { return FOk; }

private:
    uid_t FOld;
    bool FOk;
};

constexpr uid_t Nobody = 65534;

// The file named by the EOVFileError that Operation throws; "nothing thrown" when none.
template <typename TOperation> QString FileErrorOf(TOperation &&Operation) {
    try {
        Operation();
    } catch (const EOVFileError &E) {
        return E.FileName;
    }
    return QStringLiteral("nothing thrown");
}

// Every position IndexOfName must give, found the slow way: the last line of that name.
int SlowIndexOfName(const TOVHashedStringList &List, const QString &Name) {
    for (int I = List.Count() - 1; I >= 0; --I) {
        const QString &Line = List[I];
        const qsizetype Sep = Line.indexOf(List.NameValueSeparator());
        if (Sep >= 0 && QStringView(Line).left(Sep).compare(Name, Qt::CaseInsensitive) == 0)
            return I;
    }
    return -1;
}

} // namespace

class TestTags : public QObject {
    Q_OBJECT

private slots:
    void tagsTextBothWays_data();
    void tagsTextBothWays();
    void lineEnds_data();
    void lineEnds();
    void normalize_data();
    void normalize();
    void indexFollowsChanges();
    void indexAgainstSlowLookup();
    void pathsIgnoreCase_data();
    void pathsIgnoreCase();
    void newestLineAnswers();
    void badLinesSurviveSave();
    void unreadableFileIsNeverReplaced_data();
    void unreadableFileIsNeverReplaced();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void vanishedPathsFollowTheProgramMedium_data();
    void vanishedPathsFollowTheProgramMedium();
};

// One font's tags and the tags text of its line in the file.
void TestTags::tagsTextBothWays_data() {
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << QStringList{"serif"} << "serif";
    QTest::newRow("several") << QStringList{"serif", "sans", "ACME"} << "serif,sans,ACME";
    QTest::newRow("blank inside a tag") << QStringList{"hand writing"} << "hand writing";
    QTest::newRow("comma inside a tag") << QStringList{"a,b", "c"} << "\"a,b\",c";
    QTest::newRow("quotes inside a tag")
        << QStringList{"say \"hi\"", "x"} << "\"say \"\"hi\"\"\",x";
    QTest::newRow("a tag of one quote") << QStringList{"\""} << "\"\"\"\"";
    QTest::newRow("a tag of two quotes") << QStringList{"\"\""} << "\"\"\"\"\"\"";
    QTest::newRow("one empty tag") << QStringList{""} << "\"\"";
    QTest::newRow("empty tags around one") << QStringList{"", "a", ""} << ",a,";
    QTest::newRow("two empty tags") << QStringList{"", ""} << ",";
    QTest::newRow("not ASCII") << QStringList{"한글", "손글씨"} << "한글,손글씨";
    QTest::newRow("tab inside a tag") << QStringList{"a\tb"} << "a\tb";
}

void TestTags::tagsTextBothWays() {
    QFETCH(QStringList, tags);
    QFETCH(QString, text);
    TTestDir Dir;
    const QString Font = Dir.Path("fonts/a.ttf");
    const QByteArray Bytes = Bom + Font.toUtf8() + '\t' + text.toUtf8() + "\r\n";

    // Writing: the tags become exactly that line.
    QCOMPARE(OVJoinDelimited(tags), text);
    TOVTags Written;
    Written.Load(Dir.Path("tags.list"));
    QCOMPARE(Written.AddEntry(Font, OVJoinDelimited(tags)), text);
    Written.Save();
    QCOMPARE(ReadAll(Dir.Path("tags.list")), Bytes);

    // Reading: the line gives the tags back, and saving it again changes no byte.
    TOVTags Read;
    Read.Load(Dir.Write("other.list", Bytes));
    QCOMPARE(Read.GetTags(Font), text);
    QCOMPARE(OVSplitTags(Read.GetTags(Font)), tags);
    Read.Save();
    QCOMPARE(ReadAll(Dir.Path("other.list")), Bytes);
}

void TestTags::lineEnds_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray A = "/f/a.ttf\tserif", B = "/f/b.ttf\t\"x,y\"";
    QTest::newRow("BOM, CR LF") << Bom + A + "\r\n" + B + "\r\n";
    QTest::newRow("no BOM") << A + "\r\n" + B + "\r\n";
    QTest::newRow("LF") << Bom + A + "\n" + B + "\n";
    QTest::newRow("CR") << A + "\r" + B + "\r";
    QTest::newRow("last line unended") << Bom + A + "\r\n" + B;
}

// However the lines were ended, they are read alike and written back the one way.
void TestTags::lineEnds() {
    QFETCH(QByteArray, file);
    TTestDir Dir;
    TOVTags Tags;
    Tags.Load(Dir.Write("tags.list", file));
    QCOMPARE(Tags.Entries().Count(), 2);
    QCOMPARE(Tags.GetTags("/f/a.ttf"), "serif");
    QCOMPARE(OVSplitTags(Tags.GetTags("/f/b.ttf")), QStringList{"x,y"});
    Tags.Save();
    QCOMPARE(ReadAll(Tags.FileName()), Bom + "/f/a.ttf\tserif\r\n/f/b.ttf\t\"x,y\"\r\n");
}

// What the user types and what is stored.
void TestTags::normalize_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blanks around tags") << " serif , sans "
                                        << "serif,sans";
    QTest::newRow("ideographic spaces") << "\u3000serif\u3000,\tsans"
                                        << "serif,sans";
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("only blanks: one empty tag") << "  "
                                                << "\"\"";
    QTest::newRow("quoted comma") << "\"a,b\",c"
                                  << "\"a,b\",c";
    // Delimiting is strict: quotes count only right after a comma, and a blank after the
    // closing quote is a tag of its own.
    QTest::newRow("blank before the quote") << " \"a,b\",c"
                                            << "\"\"\"a\",\"b\"\"\",c";
    QTest::newRow("blank after the quote") << "\"a,b\" ,c"
                                           << "\"a,b\",,c";
    QTest::newRow("a quote inside") << "a\"b"
                                    << "\"a\"\"b\"";
    QTest::newRow("quote left open") << "\"open, still"
                                     << "\"open, still\"";
    QTest::newRow("text after the closing quote") << "\"a\"b,c"
                                                  << "a,b,c";
    QTest::newRow("trailing comma") << "a,"
                                    << "a,";
    QTest::newRow("line breaks inside") << "hand\r\nwriting,\nx\n"
                                        << "hand  writing,x";
}

void TestTags::normalize() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(TOVTags::NormalizeTags(typed), stored);

    TOVTags Tags;
    QCOMPARE(Tags.AddEntry("/f/a.ttf", typed), stored);
    QCOMPARE(Tags.GetTags("/f/a.ttf"), stored);
    QCOMPARE(Tags.IndexOfFont("/f/a.ttf"), stored.isEmpty() ? -1 : 0);

    // The same text replacing other tags; with no tag at all the line goes.
    TOVTags Other;
    Other.AddEntry("/f/b.ttf", "old");
    QCOMPARE(Other.SetTags("/f/b.ttf", typed), stored);
    QCOMPARE(Other.IndexOfFont("/f/b.ttf"), stored.isEmpty() ? -1 : 0);
    QCOMPARE(Other.Dirty(), stored.isEmpty());
}

// Every change of the lines leaves each path pointing at its own line.
void TestTags::indexFollowsChanges() {
    TOVTags Tags;
    for (const char *Name : {"a", "b", "c", "d", "e"})
        Tags.AddEntry(QStringLiteral("/f/%1.ttf").arg(QLatin1String(Name)), Name);
    const auto Expect = [&](const QStringList &Names) {
        for (const char *Name : {"a", "b", "c", "d", "e", "x"}) {
            const QString Path = QStringLiteral("/f/%1.ttf").arg(QLatin1String(Name));
            const int At = int(Names.indexOf(QLatin1String(Name)));
            QCOMPARE(Tags.IndexOfFont(Path), At);
            if (At >= 0)
                QVERIFY(Tags.Entries()[At].startsWith(Path + u'\t'));
        }
    };
    QVERIFY(Tags.ClearTags("/f/b.ttf")); // from the middle: c, d and e move up
    Expect({"a", "c", "d", "e"});
    QCOMPARE(Tags.SetTags("/f/d.ttf", "new"), "new");
    Expect({"a", "c", "d", "e"});
    QCOMPARE(Tags.GetTags("/f/d.ttf"), "new");
    QCOMPARE(Tags.AddEntry("/f/x.ttf", "x"), "x");
    Expect({"a", "c", "d", "e", "x"});
    QCOMPARE(Tags.SetTags("/f/c.ttf", ""), ""); // clearing through SetTags
    Expect({"a", "d", "e", "x"});
    QVERIFY(!Tags.ClearTags("/f/c.ttf"));
    QVERIFY(Tags.ClearTags("/f/a.ttf")); // the first
    QVERIFY(Tags.ClearTags("/f/x.ttf")); // the last
    Expect({"d", "e"});
    QCOMPARE(Tags.SetTags("/f/none.ttf", "y"), ""); // no line: nothing is added
    QCOMPARE(Tags.Entries().Count(), 2);
}

// The list on its own, driven through random changes with few names (so that names
// repeat, in different letter cases) and lines without a name, each lookup checked
// against a search through all lines.
void TestTags::indexAgainstSlowLookup() {
    const QStringList Names{"a", "A", "b", "é", "É", "ß", "ẞ", "long/path/font.ttf"};
    const QStringList Queries{"a", "b", "é", "ß", "LONG/PATH/FONT.TTF", "missing"};
    QRandomGenerator Random(20240611);
    const auto RandomLine = [&]() -> QString {
        if (Random.bounded(6) == 0)
            return QStringLiteral("no separator %1").arg(Random.bounded(100));
        return Names[Random.bounded(int(Names.size()))] + u'\t' +
               QString::number(Random.bounded(100));
    };
    TOVHashedStringList List(u'\t');
    // Phases of growing and shrinking, so that names also vanish and come back.
    bool Growing = true;
    for (int Step = 0; Step < 4000; ++Step) {
        const int N = List.Count();
        if (N == 0 || N > 60)
            Growing = N == 0;
        const int Op = N == 0 ? 0 : int(Random.bounded(10));
        if (Op < (Growing ? 3 : 1))
            List.Add(RandomLine());
        else if (Op < (Growing ? 6 : 2))
            List.Insert(int(Random.bounded(N + 1)), RandomLine());
        else if (Op < (Growing ? 8 : 4))
            List.Put(int(Random.bounded(N)), RandomLine());
        else if (Op < 9 || Random.bounded(10) > 0)
            List.Delete(int(Random.bounded(N)));
        else
            List.DeleteIf([](const QString &Line) { return Line.endsWith(u'7'); });
        for (const QString &Query : Queries)
            QCOMPARE(List.IndexOfName(Query), SlowIndexOfName(List, Query));
    }
    QVERIFY_THROWS_EXCEPTION(EOVRangeError, List.Delete(List.Count()));
    QVERIFY_THROWS_EXCEPTION(EOVRangeError, List.Put(-1, "x"));
}

void TestTags::pathsIgnoreCase_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::newRow("ASCII") << "/Fonts/Serif.TTF"
                           << "/fonts/serif.ttf";
    QTest::newRow("Latin accents") << "/Schriften/ÄÖÜ.otf"
                                   << "/schriften/äöü.OTF";
    QTest::newRow("Greek") << "/Γραμματοσειρές/Σ.ttf"
                           << "/γραμματοσειρές/σ.ttf";
}

// Paths compare without regard to letter case; the stored spelling stays.
void TestTags::pathsIgnoreCase() {
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    TOVTags Tags;
    Tags.AddEntry("/other.ttf", "o");
    Tags.AddEntry(stored, "x");
    QCOMPARE(Tags.IndexOfFont(asked), 1);
    QCOMPARE(Tags.GetTags(asked), "x");
    QCOMPARE(Tags.SetTags(asked, "y"), "y");
    QCOMPARE(Tags.Entries()[1], stored + "\ty");
    QVERIFY(Tags.ClearTags(asked));
    QCOMPARE(Tags.Entries().Lines(), QStringList{"/other.ttf\to"});
}

// A path can get a second line (AddEntry does not look for the first, a hand-edited file
// may repeat a path): the newest answers, and clearing leaves none behind.
void TestTags::newestLineAnswers() {
    TTestDir Dir;
    TOVTags Tags;
    Tags.Load(Dir.Write("tags.list", Bom + "/f/a.ttf\told\r\n/f/b.ttf\tb\r\n/F/A.TTF\t\r\n"));
    QCOMPARE(Tags.GetTags("/f/a.ttf"), ""); // the last line of a.ttf has no tags
    QCOMPARE(Tags.AddEntry("/f/a.ttf", "new"), "new");
    QCOMPARE(Tags.GetTags("/f/a.ttf"), "new");
    QCOMPARE(Tags.IndexOfFont("/f/a.ttf"), 3);
    QVERIFY(Tags.ClearTags("/f/a.ttf"));
    QCOMPARE(Tags.GetTags("/f/a.ttf"), "");
    QCOMPARE(Tags.Entries().Lines(), QStringList{"/f/b.ttf\tb"});
}

// Lines the program cannot make sense of are the user's: they survive edits and saves
// in their place; only lines with an empty tags text go, once something was removed.
void TestTags::badLinesSurviveSave() {
    TTestDir Dir;
    const QByteArray File = Bom + "no tab on this line\r\n"
                                  "\r\n"
                                  "/f/a.ttf\t\"quote left open\r\n"
                                  "\tno path\r\n"
                                  "/f/empty.ttf\t\r\n"
                                  "/f/b.ttf\tb\r\n"
                                  "\xC3\xA9t\xC3\xA9\r\n";
    TOVTags Tags;
    Tags.Load(Dir.Write("tags.list", File));
    QCOMPARE(Tags.GetTags("/f/a.ttf"), "\"quote left open");
    QCOMPARE(OVSplitTags(Tags.GetTags("/f/a.ttf")), QStringList{"quote left open"});

    // Nothing removed yet: the file is written back as it was.
    Tags.Save();
    QCOMPARE(ReadAll(Tags.FileName()), File);

    QVERIFY(Tags.ClearTags("/f/b.ttf"));
    QCOMPARE(Tags.AddEntry("/f/c.ttf", "c"), "c");
    QVERIFY(Tags.Dirty());
    Tags.Save();
    QVERIFY(!Tags.Dirty());
    QCOMPARE(ReadAll(Tags.FileName()), Bom + "no tab on this line\r\n"
                                             "\r\n"
                                             "/f/a.ttf\t\"quote left open\r\n"
                                             "\tno path\r\n"
                                             "\xC3\xA9t\xC3\xA9\r\n"
                                             "/f/c.ttf\tc\r\n");

    // A path that would break its line is never stored.
    QCOMPARE(Tags.AddEntry("/f/tab\there.ttf", "x"), "");
    QCOMPARE(Tags.AddEntry("/f/line\nbreak.ttf", "x"), "");
    QCOMPARE(Tags.Entries().Count(), 6);
}

void TestTags::unreadableFileIsNeverReplaced_data() {
    QTest::addColumn<bool>("folder"); // a folder in the file's place, else no read right
    QTest::newRow("a folder named tags.list") << true;
    QTest::newRow("no right to read it") << false;
}

// A file that is there but cannot be read gives an error, and no later save writes an
// empty or partial database over it.
void TestTags::unreadableFileIsNeverReplaced() {
    QFETCH(bool, folder);
    TTestDir Dir;
    QVERIFY(chmod(QFile::encodeName(Dir.Path()).constData(), 0755) == 0);
    const QByteArray Old = Bom + "/f/a.ttf\ta\r\n";
    const QString Path = folder ? Dir.MakeDir("tags.list") : Dir.Write("tags.list", Old);
    if (!folder)
        QVERIFY(chmod(QFile::encodeName(Path).constData(), 0) == 0);

    TOVTags Tags;
    {
        TEffectiveUser User(Nobody);
        if (!User.Ok())
            QSKIP("running as root without the right to act as another user");
        QCOMPARE(FileErrorOf([&] { Tags.Load(Path); }), Path);
    }
    QCOMPARE(Tags.FileName(), Path);
    QCOMPARE(Tags.Entries().Count(), 0);
    QCOMPARE(Tags.AddEntry("/f/b.ttf", "b"), "b");
    QCOMPARE(FileErrorOf([&] { Tags.Save(); }), Path);
    if (folder) {
        QVERIFY(QFileInfo(Path).isDir());
    } else {
        QVERIFY(chmod(QFile::encodeName(Path).constData(), 0644) == 0);
        QCOMPARE(ReadAll(Path), Old);
    }
    // Elsewhere it may still be written.
    Tags.Save(Dir.Path("copy.list"));
    QCOMPARE(ReadAll(Dir.Path("copy.list")), Bom + "/f/b.ttf\tb\r\n");
}

void TestTags::failedWriteKeepsOldFile_data() {
    QTest::addColumn<bool>("readOnlyFolder"); // else a folder stands where the file goes
    QTest::newRow("read-only data folder") << true;
    QTest::newRow("target is a folder") << false;
}

// A save that cannot be written says so, naming the file, and changes nothing on disk;
// the tags stay in memory and go out with the next save that can be written.
void TestTags::failedWriteKeepsOldFile() {
    QFETCH(bool, readOnlyFolder);
    TTestDir Dir;
    QVERIFY(chmod(QFile::encodeName(Dir.Path()).constData(), 0755) == 0);
    const QByteArray Old = Bom + "/f/a.ttf\ta\r\n";
    const QString Data = Dir.MakeDir("data");
    const QString Path = Dir.Write("data/tags.list", Old);
    TOVTags Tags;
    Tags.Load(Path);
    QVERIFY(Tags.ClearTags("/f/a.ttf"));
    QCOMPARE(Tags.AddEntry("/f/b.ttf", "b"), "b");

    QString Target = Path;
    if (readOnlyFolder)
        QVERIFY(chmod(QFile::encodeName(Data).constData(), 0555) == 0);
    else
        Target = Dir.MakeDir("data/elsewhere.list");
    {
        TEffectiveUser User(Nobody);
        if (!User.Ok())
            QSKIP("running as root without the right to act as another user");
        QCOMPARE(FileErrorOf([&] { Tags.Save(readOnlyFolder ? QString() : Target); }), Target);
    }
    QVERIFY(chmod(QFile::encodeName(Data).constData(), 0755) == 0);
    QCOMPARE(ReadAll(Path), Old);
    QCOMPARE(QDir(Data).entryList(QDir::Files), QStringList{"tags.list"});

    Tags.Save();
    QCOMPARE(ReadAll(Path), Bom + "/f/b.ttf\tb\r\n");
}

void TestTags::vanishedPathsFollowTheProgramMedium_data() {
    QTest::addColumn<int>("driveType");
    QTest::addColumn<bool>("onOldMedium"); // the file is still where the line says
    QTest::addColumn<bool>("onNewMedium"); // a file lies at the moved path
    QTest::addColumn<bool>("moved");
    QTest::newRow("stick, found on the new one") << int(dtRemovable) << false << true << true;
    QTest::newRow("optical disc, found") << int(dtCDRom) << false << true << true;
    QTest::newRow("stick, not there either") << int(dtRemovable) << false << false << false;
    QTest::newRow("stick, still where it was") << int(dtRemovable) << true << true << false;
    QTest::newRow("fixed disk") << int(dtFixed) << false << true << false;
    QTest::newRow("network share") << int(dtRemote) << false << true << false;
}

// A program on a memory stick finds its stick under another mount point: lines whose
// files are gone move to the program's medium when the files are there, and go to the
// file with the next save.
void TestTags::vanishedPathsFollowTheProgramMedium() {
    QFETCH(int, driveType);
    QFETCH(bool, onOldMedium);
    QFETCH(bool, onNewMedium);
    QFETCH(bool, moved);
    TTestDir Dir;
    const QString Old = Dir.Path("media/OLD/Fonts/a.ttf");
    const QString New = Dir.Path("media/NEW/Fonts/a.ttf");
    if (onOldMedium)
        Dir.Write("media/OLD/Fonts/a.ttf", "font");
    if (onNewMedium)
        Dir.Write("media/NEW/Fonts/a.ttf", "font");
    const QString List = Dir.Write("tags.list", Bom + Old.toUtf8() + "\tserif\r\nno tab\r\n");
    const auto Mover = [&](const QString &Path) {
        return Path.startsWith(Dir.Path("media/OLD/"))
                   ? Dir.Path("media/NEW/") + Path.mid(Dir.Path("media/OLD/").size())
                   : QString();
    };
    const int SavedType = ProgramDriveType;
    ProgramDriveType = driveType;
    TOVTags Tags;
    Tags.Load(List, Mover);
    ProgramDriveType = SavedType;

    const QString Expected = moved ? New : Old;
    QCOMPARE(Tags.Entries().Lines(), (QStringList{Expected + "\tserif", "no tab"}));
    QCOMPARE(Tags.GetTags(Expected), "serif");
    QCOMPARE(Tags.IndexOfFont(moved ? Old : New), -1);
    Tags.Save();
    QCOMPARE(ReadAll(List), Bom + Expected.toUtf8() + "\tserif\r\nno tab\r\n");
}

QTEST_GUILESS_MAIN(TestTags)
#include "tst_tags.moc"
