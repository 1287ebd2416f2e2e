// The tags database against real files: "tags.list" read and written byte for byte, the
// tags texts both ways, the path index after every kind of change, and files that cannot
// be read or written.

#include "app/tags/delimitedtext.h"
#include "app/tags/ovhashedstringlist.h"
#include "app/tags/ovtags.h"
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
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
    } catch (const EOVFileError &e) {
        return e.FileName;
    }
    return QStringLiteral("nothing thrown");
}

// Every position IndexOfName must give, found the slow way: the last line of that name.
int SlowIndexOfName(const TOVHashedStringList &List, const QString &Name) {
    for (int i = List.Count() - 1; i >= 0; --i) {
        const QString &line = List[i];
        const qsizetype sep = line.indexOf(List.NameValueSeparator());
        if (sep >= 0 && QStringView(line).left(sep).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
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
    void pathsCompareExactly_data();
    void pathsCompareExactly();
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
    TTestDir dir;
    const QString font = dir.Path("fonts/a.ttf");
    const QByteArray bytes = Bom + font.toUtf8() + '\t' + text.toUtf8() + "\r\n";

    // Writing: the tags become exactly that line.
    QCOMPARE(OVJoinDelimited(tags), text);
    TOVTags written;
    written.Load(dir.Path("tags.list"));
    QCOMPARE(written.AddEntry(font, OVJoinDelimited(tags)), text);
    written.Save();
    QCOMPARE(ReadAll(dir.Path("tags.list")), bytes);

    // Reading: the line gives the tags back, and saving it again changes no byte.
    TOVTags read;
    read.Load(dir.Write("other.list", bytes));
    QCOMPARE(read.GetTags(font), text);
    QCOMPARE(OVSplitTags(read.GetTags(font)), tags);
    read.Save();
    QCOMPARE(ReadAll(dir.Path("other.list")), bytes);
}

void TestTags::lineEnds_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray a = "/f/a.ttf\tserif", b = "/f/b.ttf\t\"x,y\"";
    QTest::newRow("BOM, CR LF") << Bom + a + "\r\n" + b + "\r\n";
    QTest::newRow("no BOM") << a + "\r\n" + b + "\r\n";
    QTest::newRow("LF") << Bom + a + "\n" + b + "\n";
    QTest::newRow("CR") << a + "\r" + b + "\r";
    QTest::newRow("last line unended") << Bom + a + "\r\n" + b;
}

// However the lines were ended, they are read alike and written back the one way.
void TestTags::lineEnds() {
    QFETCH(QByteArray, file);
    TTestDir dir;
    TOVTags tags;
    tags.Load(dir.Write("tags.list", file));
    QCOMPARE(tags.Entries().Count(), 2);
    QCOMPARE(tags.GetTags("/f/a.ttf"), "serif");
    QCOMPARE(OVSplitTags(tags.GetTags("/f/b.ttf")), QStringList{"x,y"});
    tags.Save();
    QCOMPARE(ReadAll(tags.FileName()), Bom + "/f/a.ttf\tserif\r\n/f/b.ttf\t\"x,y\"\r\n");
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

    TOVTags tags;
    QCOMPARE(tags.AddEntry("/f/a.ttf", typed), stored);
    QCOMPARE(tags.GetTags("/f/a.ttf"), stored);
    QCOMPARE(tags.IndexOfFont("/f/a.ttf"), stored.isEmpty() ? -1 : 0);

    // The same text replacing other tags; with no tag at all the line goes.
    TOVTags other;
    other.AddEntry("/f/b.ttf", "old");
    QCOMPARE(other.SetTags("/f/b.ttf", typed), stored);
    QCOMPARE(other.IndexOfFont("/f/b.ttf"), stored.isEmpty() ? -1 : 0);
    QCOMPARE(other.Dirty(), stored.isEmpty());
}

// Every change of the lines leaves each path pointing at its own line.
void TestTags::indexFollowsChanges() {
    TOVTags tags;
    for (const char *name : {"a", "b", "c", "d", "e"})
        tags.AddEntry(QStringLiteral("/f/%1.ttf").arg(QLatin1String(name)), name);
    const auto expect = [&](const QStringList &Names) {
        for (const char *name : {"a", "b", "c", "d", "e", "x"}) {
            const QString path = QStringLiteral("/f/%1.ttf").arg(QLatin1String(name));
            const int at = int(Names.indexOf(QLatin1String(name)));
            QCOMPARE(tags.IndexOfFont(path), at);
            if (at >= 0)
                QVERIFY(tags.Entries()[at].startsWith(path + u'\t'));
        }
    };
    QVERIFY(tags.ClearTags("/f/b.ttf")); // from the middle: c, d and e move up
    expect({"a", "c", "d", "e"});
    QCOMPARE(tags.SetTags("/f/d.ttf", "new"), "new");
    expect({"a", "c", "d", "e"});
    QCOMPARE(tags.GetTags("/f/d.ttf"), "new");
    QCOMPARE(tags.AddEntry("/f/x.ttf", "x"), "x");
    expect({"a", "c", "d", "e", "x"});
    QCOMPARE(tags.SetTags("/f/c.ttf", ""), ""); // clearing through SetTags
    expect({"a", "d", "e", "x"});
    QVERIFY(!tags.ClearTags("/f/c.ttf"));
    QVERIFY(tags.ClearTags("/f/a.ttf")); // the first
    QVERIFY(tags.ClearTags("/f/x.ttf")); // the last
    expect({"d", "e"});
    QCOMPARE(tags.SetTags("/f/none.ttf", "y"), ""); // no line: nothing is added
    QCOMPARE(tags.Entries().Count(), 2);
}

// The list on its own, driven through random changes with few names (so that names
// repeat, in different letter cases) and lines without a name, each lookup checked
// against a search through all lines.
void TestTags::indexAgainstSlowLookup() {
    const QStringList names{"a", "A", "b", "é", "É", "ß", "ẞ", "long/path/font.ttf"};
    const QStringList queries{"a", "b", "é", "ß", "LONG/PATH/FONT.TTF", "missing"};
    QRandomGenerator random(20240611);
    const auto randomLine = [&]() -> QString {
        if (random.bounded(6) == 0)
            return QStringLiteral("no separator %1").arg(random.bounded(100));
        return names[random.bounded(int(names.size()))] + u'\t' +
               QString::number(random.bounded(100));
    };
    TOVHashedStringList list(u'\t');
    // Phases of growing and shrinking, so that names also vanish and come back.
    bool growing = true;
    for (int step = 0; step < 4000; ++step) {
        const int n = list.Count();
        if (n == 0 || n > 60)
            growing = n == 0;
        const int op = n == 0 ? 0 : int(random.bounded(10));
        if (op < (growing ? 3 : 1))
            list.Add(randomLine());
        else if (op < (growing ? 6 : 2))
            list.Insert(int(random.bounded(n + 1)), randomLine());
        else if (op < (growing ? 8 : 4))
            list.Put(int(random.bounded(n)), randomLine());
        else if (op < 9 || random.bounded(10) > 0)
            list.Delete(int(random.bounded(n)));
        else
            list.DeleteIf([](const QString &Line) { return Line.endsWith(u'7'); });
        for (const QString &query : queries)
            QCOMPARE(list.IndexOfName(query), SlowIndexOfName(list, query));
    }
    QVERIFY_THROWS_EXCEPTION(EOVRangeError, list.Delete(list.Count()));
    QVERIFY_THROWS_EXCEPTION(EOVRangeError, list.Put(-1, "x"));
}

void TestTags::pathsCompareExactly_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::newRow("ASCII") << "/Fonts/Serif.TTF"
                           << "/fonts/serif.ttf";
    QTest::newRow("Latin accents") << "/Schriften/ÄÖÜ.otf"
                                   << "/schriften/äöü.OTF";
    QTest::newRow("Greek") << "/Γραμματοσειρές/Σ.ttf"
                           << "/γραμματοσειρές/σ.ttf";
}

// Paths compare exactly: two names that differ only in letter case are two files here,
// and tagging one never touches the other's tags.
void TestTags::pathsCompareExactly() {
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    TOVTags tags;
    tags.AddEntry("/other.ttf", "o");
    tags.AddEntry(stored, "x");
    QCOMPARE(tags.IndexOfFont(asked), -1);
    QCOMPARE(tags.GetTags(asked), "");
    QCOMPARE(tags.SetTags(asked, "y"), "");
    QVERIFY(!tags.ClearTags(asked));
    QCOMPARE(tags.AddEntry(asked, "y"), "y");
    QCOMPARE(tags.GetTags(stored), "x");
    QCOMPARE(tags.GetTags(asked), "y");
    QVERIFY(tags.ClearTags(stored));
    QCOMPARE(tags.Entries().Lines(), QStringList({"/other.ttf\to", asked + "\ty"}));
}

// A path can get a second line (AddEntry does not look for the first, a hand-edited file
// may repeat a path): the newest answers, and clearing leaves none behind.
void TestTags::newestLineAnswers() {
    TTestDir dir;
    TOVTags tags;
    tags.Load(dir.Write("tags.list", Bom + "/f/a.ttf\told\r\n/f/b.ttf\tb\r\n/f/a.ttf\t\r\n"));
    QCOMPARE(tags.GetTags("/f/a.ttf"), ""); // the last line of a.ttf has no tags
    QCOMPARE(tags.AddEntry("/f/a.ttf", "new"), "new");
    QCOMPARE(tags.GetTags("/f/a.ttf"), "new");
    QCOMPARE(tags.IndexOfFont("/f/a.ttf"), 3);
    QVERIFY(tags.ClearTags("/f/a.ttf"));
    QCOMPARE(tags.GetTags("/f/a.ttf"), "");
    QCOMPARE(tags.Entries().Lines(), QStringList{"/f/b.ttf\tb"});
}

// Lines the program cannot make sense of are the user's: they survive edits and saves
// in their place; only lines with an empty tags text go, once something was removed.
void TestTags::badLinesSurviveSave() {
    TTestDir dir;
    const QByteArray file = Bom + "no tab on this line\r\n"
                                  "\r\n"
                                  "/f/a.ttf\t\"quote left open\r\n"
                                  "\tno path\r\n"
                                  "/f/empty.ttf\t\r\n"
                                  "/f/b.ttf\tb\r\n"
                                  "\xC3\xA9t\xC3\xA9\r\n";
    TOVTags tags;
    tags.Load(dir.Write("tags.list", file));
    QCOMPARE(tags.GetTags("/f/a.ttf"), "\"quote left open");
    QCOMPARE(OVSplitTags(tags.GetTags("/f/a.ttf")), QStringList{"quote left open"});

    // Nothing removed yet: the file is written back as it was.
    tags.Save();
    QCOMPARE(ReadAll(tags.FileName()), file);

    QVERIFY(tags.ClearTags("/f/b.ttf"));
    QCOMPARE(tags.AddEntry("/f/c.ttf", "c"), "c");
    QVERIFY(tags.Dirty());
    tags.Save();
    QVERIFY(!tags.Dirty());
    QCOMPARE(ReadAll(tags.FileName()), Bom + "no tab on this line\r\n"
                                             "\r\n"
                                             "/f/a.ttf\t\"quote left open\r\n"
                                             "\tno path\r\n"
                                             "\xC3\xA9t\xC3\xA9\r\n"
                                             "/f/c.ttf\tc\r\n");

    // A path that would break its line is never stored.
    QCOMPARE(tags.AddEntry("/f/tab\there.ttf", "x"), "");
    QCOMPARE(tags.AddEntry("/f/line\nbreak.ttf", "x"), "");
    QCOMPARE(tags.Entries().Count(), 6);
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
    TTestDir dir;
    QVERIFY(chmod(QFile::encodeName(dir.Path()).constData(), 0755) == 0);
    const QByteArray old = Bom + "/f/a.ttf\ta\r\n";
    const QString path = folder ? dir.MakeDir("tags.list") : dir.Write("tags.list", old);
    if (!folder)
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0) == 0);

    TOVTags tags;
    {
        TEffectiveUser user(Nobody);
        if (!user.Ok())
            QSKIP("running as root without the right to act as another user");
        QCOMPARE(FileErrorOf([&] { tags.Load(path); }), path);
    }
    QCOMPARE(tags.FileName(), path);
    QCOMPARE(tags.Entries().Count(), 0);
    QCOMPARE(tags.AddEntry("/f/b.ttf", "b"), "b");
    QCOMPARE(FileErrorOf([&] { tags.Save(); }), path);
    if (folder) {
        QVERIFY(QFileInfo(path).isDir());
    } else {
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QCOMPARE(ReadAll(path), old);
    }
    // Elsewhere it may still be written.
    tags.Save(dir.Path("copy.list"));
    QCOMPARE(ReadAll(dir.Path("copy.list")), Bom + "/f/b.ttf\tb\r\n");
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
    TTestDir dir;
    QVERIFY(chmod(QFile::encodeName(dir.Path()).constData(), 0755) == 0);
    const QByteArray old = Bom + "/f/a.ttf\ta\r\n";
    const QString data = dir.MakeDir("data");
    const QString path = dir.Write("data/tags.list", old);
    TOVTags tags;
    tags.Load(path);
    QVERIFY(tags.ClearTags("/f/a.ttf"));
    QCOMPARE(tags.AddEntry("/f/b.ttf", "b"), "b");

    QString target = path;
    if (readOnlyFolder)
        QVERIFY(chmod(QFile::encodeName(data).constData(), 0555) == 0);
    else
        target = dir.MakeDir("data/elsewhere.list");
    {
        TEffectiveUser user(Nobody);
        if (!user.Ok())
            QSKIP("running as root without the right to act as another user");
        QCOMPARE(FileErrorOf([&] { tags.Save(readOnlyFolder ? QString() : target); }), target);
    }
    QVERIFY(chmod(QFile::encodeName(data).constData(), 0755) == 0);
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(QDir(data).entryList(QDir::Files), QStringList{"tags.list"});

    tags.Save();
    QCOMPARE(ReadAll(path), Bom + "/f/b.ttf\tb\r\n");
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
    TTestDir dir;
    const QString old = dir.Path("media/OLD/Fonts/a.ttf");
    const QString rerooted = dir.Path("media/NEW/Fonts/a.ttf");
    if (onOldMedium)
        dir.Write("media/OLD/Fonts/a.ttf", "font");
    if (onNewMedium)
        dir.Write("media/NEW/Fonts/a.ttf", "font");
    const QString list = dir.Write("tags.list", Bom + old.toUtf8() + "\tserif\r\nno tab\r\n");
    const auto mover = [&](const QString &Path) {
        return Path.startsWith(dir.Path("media/OLD/"))
                   ? dir.Path("media/NEW/") + Path.mid(dir.Path("media/OLD/").size())
                   : QString();
    };
    TOVTags tags;
    tags.Load(list, mover, TOVDriveType(driveType));

    const QString expected = moved ? rerooted : old;
    QCOMPARE(tags.Entries().Lines(), (QStringList{expected + "\tserif", "no tab"}));
    QCOMPARE(tags.GetTags(expected), "serif");
    QCOMPARE(tags.IndexOfFont(moved ? old : rerooted), -1);
    tags.Save();
    QCOMPARE(ReadAll(list), Bom + expected.toUtf8() + "\tserif\r\nno tab\r\n");
}

QTEST_GUILESS_MAIN(TestTags)
#include "tst_tags.moc"
