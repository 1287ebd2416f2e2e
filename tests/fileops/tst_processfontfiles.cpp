// Copy To, Move To and Delete on real font files: what the window is asked to do, the
// library's sets, the tags database and the private font table after each, the counts
// the notices give, and the recent destinations. The window's part is a small host that
// keeps a master list of its own.

#include "app/library/orvelfontdata.h"
#include "app/tags/ovtags.h"
#include "fileopstest.h"
#include "fontlib/ovfontlist.h"
#include "library/testchild.h"
#include "ops/processfontfiles.h"
#include "support/modalanswer.h"
#include "ui/langcount.h"
#include "ui/langkeys.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

class THost : public TOVFontFilesHost {
public:
    QWidget Owner;
    QString Kind = QStringLiteral("folder");
    QStringList Shown; // folders the shown item lists
    TOVFontList Master;
    QStringList Notices, Removed, Added;
    int Filters = 0, Recent = 0, Marks = 0, Counts = 0, TagChanges = 0, FontChanges = 0;

    THost() {
        Owner.setWindowTitle(QStringLiteral("OrvelFont"));
        Master.SetSortType(TOVFontSortType::fstNone);
    }
    QWidget *Window() override { return &Owner; }
    QString FocusedKind() override { return Kind; }
    bool ShowsFolder(const QString &Folder) override { return Shown.contains(Folder); }
    void RecentDestinationsChanged() override { ++Recent; }
    void ClearMarks() override { ++Marks; }
    void RemoveFont(const QString &FileName) override {
        Removed << FileName;
        for (int i = Master.IndexOfFileName(FileName); i >= 0; i = Master.IndexOfFileName(FileName))
            Master.Delete(i);
    }
    void AddFontFile(const QString &FileName) override {
        Added << FileName;
        try {
            Master.Add(FileName);
        } catch (const EOVFontError &) {
            // The window lists a file it cannot read among its failed files.
        }
    }
    void ApplyFilter() override { ++Filters; }
    void RefreshPaneCounts() override { ++Counts; }
    void TagsChanged() override { ++TagChanges; }
    void ShowNotice(const QString &Text) override { Notices << Text; }
    void NotifyFontChange() override { ++FontChanges; }

    // Reads Path into the master list, loaded as the window loads what it shows.
    TOVSelectedFont Show(const QString &Path, bool Installed = false) {
        TOVFontInfo *record = Master.Add(Path);
        record->SetInstalled(Installed);
        record->SetAutoUnload(true);
        record->LoadFont();
        return {record->FileName(), record};
    }
};

// A copy, move or delete with everything it keeps in step: the host, a library with a
// set, a tags database and the recent destinations.
struct TCommand {
    TTestDir Dir;
    THost Host;
    TOVOrvelFontLibrary Library;
    TOVTags Tags;
    QStringList FavDests;
    TScriptedAnswers Answers;
    TOVFontFileCommand Command{Host, Library, &Tags, FavDests};

    TCommand() {
        Library.Load(Dir.Path("library.xml"));
        Library.AddSet("Set");
        Tags.Load(Dir.Path("tags.list"));
        Command.Answerer = &Answers;
        Command.ShiftHeld = [] {
            return false;
        };
    }
    QStringList SetFonts() {
        QStringList fonts;
        Library.GetSetFonts("Set", &fonts);
        return fonts;
    }
    TOVProcessOutcome Run(TOVFileOpCode Operation, const QString &Destination,
                          const QList<TOVSelectedFont> &Selection) {
        return Command.ProcessFontFiles(Operation, Destination, Selection);
    }
};

// Answers the next message box with OK and keeps its text.
void AnswerBox(QString &Text) {
    WhenModal<QMessageBox>([&Text](QMessageBox *Box) {
        Text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

class TestProcessFontFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseLanguage(QStringLiteral("english")); }
    void cleanupTestCase() {
        delete OFLang;
        OFLang = nullptr;
    }

    void recentDestinations_data();
    void recentDestinations();
    void recentDestinationItems();
    void copyIntoSourceFolder();
    void declinedOverwrite();
    void type1Counts_data();
    void type1Counts();
    void installedFontsStay();
    void allInstalled();
    void skippedMoveLoadedAgain();
    void moveIntoShownSet();
    void deleteToTrash();
    void trashDeclined();
    void shiftDeletesForGood();
    void vanishedDestination();
    void fullDiskCountedTruthfully();
};

void TestProcessFontFiles::recentDestinations_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QStringList>("after");
    const QStringList six{"/f1", "/f2", "/f3", "/f4", "/f5", "/f6"};
    QTest::newRow("first") << QStringList() << "/a" << QStringList{"/a"};
    QTest::newRow("new on top") << QStringList{"/a"} << "/b" << QStringList{"/b", "/a"};
    QTest::newRow("seventh pushes the oldest out")
        << six << "/g" << QStringList{"/g", "/f1", "/f2", "/f3", "/f4", "/f5"};
    QTest::newRow("listed keeps its place") << six << "/f4" << six;
    QTest::newRow("same folder with a slash") << six << "/f2/" << six;
    QTest::newRow("letter case names another folder")
        << QStringList{"/a"} << "/A" << QStringList{"/A", "/a"};
}

void TestProcessFontFiles::recentDestinations() {
    QFETCH(QStringList, before);
    QFETCH(QString, destination);
    QFETCH(QStringList, after);
    QStringList list = before;
    QCOMPARE(OVAddRecentDestination(list, destination), after != before);
    QCOMPARE(list, after);
}

// Six items per menu, four menus: item k of each shows entry k while there is one.
void TestProcessFontFiles::recentDestinationItems() {
    QObject owner;
    QList<QAction *> items;
    for (int i = 0; i < 4 * OVMaxFavDests; ++i)
        items << new QAction(&owner);
    OVShowRecentDestinations(items, {"/fonts/A&B", "/b"});
    for (int i = 0; i < items.size(); ++i) {
        const int k = i % OVMaxFavDests;
        QCOMPARE(items[i]->isVisible(), k < 2);
        QCOMPARE(items[i]->isEnabled(), k < 2);
    }
    QCOMPARE(items[OVMaxFavDests]->text(), QString("/fonts/A&&B"));
    QCOMPARE(items[2 * OVMaxFavDests + 1]->text(), QString("/b"));
}

// Copying into the folder the font comes from: the copy is renamed, counted, tagged
// under its new name and shown, since the group shows that folder.
void TestProcessFontFiles::copyIntoSourceFolder() {
    TCommand c;
    const QString folder = c.Dir.MakeDir("fonts");
    const QString x = WriteSfnt(c.Dir, "fonts/x.ttf", "X Sans");
    c.Tags.AddEntry(x, "serif,old");
    c.Host.Kind = "group";
    c.Host.Shown = {folder};
    const TOVSelectedFont font = c.Host.Show(x);

    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foCopy, folder, {font});

    const QString copy = folder + "/x (2).ttf";
    QCOMPARE(outcome.Files, QStringList{x});
    QCOMPARE(outcome.NewPaths, QStringList{copy});
    QCOMPARE(c.Answers.Asked, QStringList());
    QCOMPARE(c.Host.Notices, QStringList{LangFormat(LK_COPY_DONE_ONE, {1})});
    QCOMPARE(c.Tags.GetTags(copy), QString("serif,old"));
    QCOMPARE(c.Tags.GetTags(x), QString("serif,old"));
    QCOMPARE(c.Host.Added, QStringList{copy});
    QCOMPARE(c.Host.Filters, 1);
    QCOMPARE(c.Host.Master.Count(), 2);
    QCOMPARE(c.FavDests, QStringList{folder});
    QCOMPARE(c.Host.Recent, 1);
    QCOMPARE(c.Host.FontChanges, 1);
    // Saved, so the copy's tags outlive the run.
    TOVTags reloaded;
    reloaded.Load(c.Dir.Path("tags.list"));
    QCOMPARE(reloaded.GetTags(copy), QString("serif,old"));
}

// A copy over a file of the same name that the user declines: nothing counted, no tags
// for the file that was there, nothing added to the view.
void TestProcessFontFiles::declinedOverwrite() {
    TCommand c;
    const QString x = WriteSfnt(c.Dir, "src/x.ttf", "X Sans");
    const QString there = c.Dir.Write("dest/x.ttf", "the file that was there");
    c.Tags.AddEntry(x, "serif");
    c.Host.Kind = "group";
    c.Host.Shown = {c.Dir.Path("dest")};
    c.Answers.Replies = {{TOVFileAnswer::faSkip, false}};

    const TOVProcessOutcome outcome =
        c.Run(TOVFileOpCode::foCopy, c.Dir.Path("dest"), {c.Host.Show(x)});

    QCOMPARE(c.Answers.Asked, QStringList{"replace x.ttf"});
    QCOMPARE(outcome.Files, QStringList());
    QCOMPARE(c.Host.Notices, QStringList{LangFormat(LK_COPY_DONE, {0})});
    QCOMPARE(c.Tags.GetTags(there), QString());
    QCOMPARE(Content(there), QByteArray("the file that was there"));
    QCOMPARE(c.Host.Added, QStringList());
}

void TestProcessFontFiles::type1Counts_data() {
    QTest::addColumn<TOVFileOpCode>("operation");
    QTest::addColumn<int>("count");
    QTest::newRow("copy counts the .pfm and the .pfb") << TOVFileOpCode::foCopy << 2;
    QTest::newRow("move counts the font") << TOVFileOpCode::foMove << 1;
}

// A Type 1 pair travels together; the set entry and the tags follow a move.
void TestProcessFontFiles::type1Counts() {
    QFETCH(TOVFileOpCode, operation);
    QFETCH(int, count);
    TCommand c;
    const QString pfm = WriteType1(c.Dir, "src/Face.pfm", "Face", false, false);
    const QString pfb = c.Dir.Path("src/Face.pfb");
    const QString dest = c.Dir.MakeDir("dest");
    c.Library.AddFontToSet("Set", pfm, "Face");
    c.Tags.AddEntry(pfm, "type1");
    const TOVSelectedFont font = c.Host.Show(pfm);
    QVERIFY(InFontTable(pfm + u'|' + pfb));

    const TOVProcessOutcome outcome = c.Run(operation, dest, {font});

    const bool move = operation == TOVFileOpCode::foMove;
    QCOMPARE(int(outcome.Files.size()), count);
    QCOMPARE(c.Host.Notices, QStringList{LangCount(move ? LK_MOVE_DONE : LK_COPY_DONE, count)});
    QCOMPARE(Entries(dest), QStringList({"Face.pfb", "Face.pfm"}));
    QCOMPARE(Entries(c.Dir.Path("src")),
             move ? QStringList() : QStringList({"Face.pfb", "Face.pfm"}));
    QCOMPARE(c.SetFonts(), QStringList{move ? dest + "/Face.pfm" : pfm});
    QCOMPARE(c.Tags.GetTags(dest + "/Face.pfm"), QString("type1"));
    QCOMPARE(c.Tags.GetTags(pfm), move ? QString() : QString("type1"));
    QCOMPARE(c.Host.Removed, move ? QStringList{pfm} : QStringList());
    // Moved away: no longer drawable from where it was.
    QCOMPARE(InFontTable(pfm + u'|' + pfb), !move);
}

// Installed fonts are never moved: of three, the two others move.
void TestProcessFontFiles::installedFontsStay() {
    TCommand c;
    const QString dest = c.Dir.MakeDir("dest");
    const QString a = WriteSfnt(c.Dir, "src/a.ttf", "A");
    const QString b = WriteSfnt(c.Dir, "src/b.ttf", "B");
    const QString i = WriteSfnt(c.Dir, "src/i.ttf", "Installed");
    const QList<TOVSelectedFont> selection{c.Host.Show(a), c.Host.Show(i, true), c.Host.Show(b)};

    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foMove, dest, selection);

    QCOMPARE(outcome.Files, QStringList({a, b}));
    QCOMPARE(outcome.NewPaths, QStringList({dest + "/a.ttf", dest + "/b.ttf"}));
    QCOMPARE(Entries(c.Dir.Path("src")), QStringList{"i.ttf"});
    QCOMPARE(c.Host.Notices, QStringList{LangFormat(LK_MOVE_DONE, {2})});
    QCOMPARE(c.Host.Master.Count(), 1);
}

void TestProcessFontFiles::allInstalled() {
    TCommand c;
    const QString dest = c.Dir.MakeDir("dest");
    QList<TOVSelectedFont> selection;
    for (const char *name : {"a", "b", "c"})
        selection << c.Host.Show(WriteSfnt(c.Dir, QStringLiteral("src/%1.ttf").arg(name), name),
                                 true);
    for (const TOVFileOpCode operation : {TOVFileOpCode::foMove, TOVFileOpCode::foDelete}) {
        QString text;
        AnswerBox(text);
        const TOVProcessOutcome outcome = c.Run(operation, dest, selection);
        QCOMPARE(text, LangStr(LK_NO_FILETOPROCESS));
        QVERIFY(!outcome.Ran);
    }
    QCOMPARE(Entries(c.Dir.Path("src")).size(), 3);
    QCOMPARE(c.Host.Notices, QStringList());
}

// A font whose move the user skipped is drawable again from where it stayed; the
// moved one is not, and only it is counted.
void TestProcessFontFiles::skippedMoveLoadedAgain() {
    TCommand c;
    const QString dest = c.Dir.MakeDir("dest");
    const QString a = WriteSfnt(c.Dir, "src/a.ttf", "A");
    const QString b = WriteSfnt(c.Dir, "src/b.ttf", "B");
    c.Dir.Write("dest/b.ttf", "taken");
    c.Answers.Replies = {{TOVFileAnswer::faSkip, false}};
    const QList<TOVSelectedFont> selection{c.Host.Show(a), c.Host.Show(b)};

    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foMove, dest, selection);

    QCOMPARE(outcome.Files, QStringList{a});
    QVERIFY(!InFontTable(a));
    QVERIFY(InFontTable(b));
    QCOMPARE(c.Host.Removed, QStringList{a});
    QCOMPARE(c.Host.Notices, QStringList{LangFormat(LK_MOVE_DONE_ONE, {1})});
}

// Moving fonts of the shown set: the set follows and the list shows them at their new
// place.
void TestProcessFontFiles::moveIntoShownSet() {
    TCommand c;
    const QString dest = c.Dir.MakeDir("dest");
    const QString a = WriteSfnt(c.Dir, "src/a.ttf", "A");
    c.Library.AddFontToSet("Set", a, "A");
    c.Host.Kind = "set";
    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foMove, dest, {c.Host.Show(a)});
    QCOMPARE(outcome.Files, QStringList{a});
    QCOMPARE(c.SetFonts(), QStringList{dest + "/a.ttf"});
    QCOMPARE(c.Host.Added, QStringList{dest + "/a.ttf"});
    QCOMPARE(c.Host.Filters, 1);
    QCOMPARE(c.Host.Master.Count(), 1);
    QCOMPARE(c.Host.Master[0]->FileName(), dest + "/a.ttf");
}

// Delete goes to the trash: the set entry and the tags go with the file, the record
// leaves the list; a font of the set that stayed keeps its entry.
void TestProcessFontFiles::deleteToTrash() {
    TCommand c;
    TTestDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    const QString a = WriteSfnt(c.Dir, "src/a.ttf", "A");
    const QString b = WriteSfnt(c.Dir, "src/b.ttf", "B");
    c.Library.AddFontToSet("Set", a, "A");
    c.Library.AddFontToSet("Set", b, "B");
    c.Tags.AddEntry(a, "gone soon");
    const TOVSelectedFont font = c.Host.Show(a);
    c.Host.Show(b);

    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foDelete, {}, {font});
    qputenv("XDG_DATA_HOME", oldData);

    QCOMPARE(c.Answers.Asked, QStringList{"trash 1"});
    QCOMPARE(outcome.Files, QStringList{a});
    QCOMPARE(Entries(data.Path("Trash/files")), QStringList{"a.ttf"});
    QCOMPARE(c.SetFonts(), QStringList{b});
    QCOMPARE(c.Tags.IndexOfFont(a), -1);
    QCOMPARE(c.Host.Removed, QStringList{a});
    QCOMPARE(c.Host.Master.Count(), 1);
    QCOMPARE(c.Host.Notices, QStringList{LangFormat(LK_DELETE_DONE_ONE, {1})});
    QCOMPARE(c.FavDests, QStringList());
}

// Declined, a delete asks once for all the files and leaves every one where it was,
// listed and drawable.
void TestProcessFontFiles::trashDeclined() {
    TCommand c;
    const QString a = WriteSfnt(c.Dir, "src/a.ttf", "A");
    const QString b = WriteSfnt(c.Dir, "src/b.ttf", "B");
    c.Answers.ConfirmAnswer = false;
    const TOVProcessOutcome outcome =
        c.Run(TOVFileOpCode::foDelete, {}, {c.Host.Show(a), c.Host.Show(b)});
    QCOMPARE(c.Answers.Asked, QStringList{"trash 2"});
    QVERIFY(!outcome.Ran);
    QCOMPARE(Entries(c.Dir.Path("src")), (QStringList{"a.ttf", "b.ttf"}));
    QVERIFY(InFontTable(a) && InFontTable(b));
    QCOMPARE(c.Host.Master.Count(), 2);
    QCOMPARE(c.Host.Notices, QStringList());
}

void TestProcessFontFiles::shiftDeletesForGood() {
    TCommand c;
    TTestDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.Path()));
    c.Command.ShiftHeld = [] {
        return true;
    };
    const QString a = WriteSfnt(c.Dir, "src/a.ttf", "A");
    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foDelete, {}, {c.Host.Show(a)});
    qputenv("XDG_DATA_HOME", oldData);
    QCOMPARE(c.Answers.Asked, QStringList{"confirm 1"});
    QCOMPARE(outcome.Files, QStringList{a});
    QVERIFY(!QFile::exists(a));
    QCOMPARE(Entries(data.Path()), QStringList());
}

// A recent destination that is gone: the user is told, nothing is unloaded or tried.
void TestProcessFontFiles::vanishedDestination() {
    TCommand c;
    const QString a = WriteSfnt(c.Dir, "src/a.ttf", "A");
    const TOVSelectedFont font = c.Host.Show(a);
    QString text;
    AnswerBox(text);
    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foMove, c.Dir.Path("gone"), {font});
    QCOMPARE(text, LangStr(LK_OVSTR_MSG_INVALIDPATH));
    QVERIFY(!outcome.Ran);
    QVERIFY(InFontTable(a));
    QCOMPARE(c.FavDests, QStringList());
}

// Copying onto a disk that fills up: no half file, the error notice, and the count of
// what was copied is what is on the disk.
void TestProcessFontFiles::fullDiskCountedTruthfully() {
    if (!OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    TCommand c;
    const QString dest = c.Dir.MakeDir("small");
    TTmpfs disk(dest, "size=64k,mode=0755");
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk.Error())));
    auto font = [&](const char *Name, int Padding) {
        QByteArray bytes = TSfntBuilder::Simple(QString::fromLatin1(Name)).Build();
        bytes.append(Padding, '\0');
        return c.Host.Show(c.Dir.Write(QStringLiteral("src/%1.ttf").arg(Name), bytes));
    };
    const QList<TOVSelectedFont> selection{font("big1", 40000), font("big2", 40000),
                                           font("small", 0)};
    for (const TOVSelectedFont &f : selection)
        c.Tags.AddEntry(f.FileName, "tag");
    c.Answers.Replies = {{TOVFileAnswer::faSkip, false}};

    const TOVProcessOutcome outcome = c.Run(TOVFileOpCode::foCopy, dest, selection);

    QCOMPARE(Entries(dest), QStringList({"big1.ttf", "small.ttf"}));
    QCOMPARE(outcome.Files, QStringList({selection[0].FileName, selection[2].FileName}));
    QCOMPARE(c.Host.Notices, QStringList{LangStr(LK_ERROR_OCCURRED)});
    QCOMPARE(c.Tags.GetTags(dest + "/big2.ttf"), QString());
    QCOMPARE(c.Tags.GetTags(dest + "/small.ttf"), QString("tag"));
}

QTEST_MAIN(TestProcessFontFiles)
#include "tst_processfontfiles.moc"
