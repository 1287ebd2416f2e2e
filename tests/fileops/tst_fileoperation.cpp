// The file operation on real files in temporary folders: the answers to a name that is
// taken, copies into their own folder, Type 1 pairs that stay together, Cancel and a full
// disk leaving no half file, moves to another file system, the trash of a sandboxed
// XDG_DATA_HOME, deleting for good, and media without a trash. Cases that need a file
// system of their own run in a private mount namespace and are skipped where none can
// be made.

#include "fileopstest.h"
#include "library/testchild.h"
#include "ops/formfileprogress.h"
#include "ops/formfilequestion.h"
#include "support/modalanswer.h"
#include "ui/langkeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

using TReplies = QList<TOVFileReply>;

TOVFileReply Reply(TOVFileAnswer Answer, bool All = false) {
    return {Answer, All};
}

QList<TOVFileState> States(const TOVFileOpResult &Result) {
    QList<TOVFileState> states;
    for (const TOVFileOutcome &file : Result.Files)
        states << file.State;
    return states;
}

// Runs an operation with the scripted answers and no progress window.
TOVFileOpResult Run(TOVFileOpCode Operation, const QList<TOVFileOpSource> &Sources,
                    const QString &Destination, TScriptedAnswers &Answers) {
    TOVFileOperation op(nullptr, Operation);
    op.Answerer = &Answers;
    op.Sources = Sources;
    op.Destination = Destination;
    return op.Execute();
}

// The trash a test's XDG_DATA_HOME gets.
class TTrashHome {
public:
    TTrashHome()
        : FOld(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.Path()));
    }
    ~TTrashHome() { qputenv("XDG_DATA_HOME", FOld); }
    QString Files() const { return FDir.Path(QStringLiteral("Trash/files")); }
    QString Info() const { return FDir.Path(QStringLiteral("Trash/info")); }

private:
    TTestDir FDir;
    QByteArray FOld;
};

} // namespace

Q_DECLARE_METATYPE(TReplies)

class TestFileOperation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseLanguage(QStringLiteral("english")); }
    void cleanupTestCase() {
        delete OFLang;
        OFLang = nullptr;
    }

    void numberedName_data();
    void numberedName();
    void copyIntoOwnFolder();
    void takenNames_data();
    void takenNames();
    void questionWindow();
    void moveType1PairKeepingBoth();
    void pairStaysTogether();
    void moveIntoOwnFolderDoesNothing();
    void missingDestination();
    void vanishedSource();
    void cancelLeavesNoHalfFile();
    void moveToAnotherFileSystem();
    void fullDisk();
    void deleteToTrash();
    void deleteForGood_data();
    void deleteForGood();
    void mediumWithoutTrash_data();
    void mediumWithoutTrash();
};

void TestFileOperation::numberedName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << "a.ttf" << 2 << "a (2).ttf";
    QTest::newRow("next") << "a.ttf" << 3 << "a (3).ttf";
    QTest::newRow("counts on") << "a (2).ttf" << 2 << "a (3).ttf";
    QTest::newRow("not a count") << "a (x).ttf" << 2 << "a (x) (2).ttf";
    QTest::newRow("dots and case") << "My.Font.TTF" << 2 << "My.Font (2).TTF";
    QTest::newRow("no extension") << "font" << 2 << "font (2)";
}

void TestFileOperation::numberedName() {
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(TOVFileOperation::NumberedName(name, number), expected);
}

// A copy into the folder it comes from keeps both without a question: the copy gets the
// next free name (a Type 1 pair one stem), keeps its time, and the mapping says so.
void TestFileOperation::copyIntoOwnFolder() {
    TTestDir dir;
    const QString ttf = WriteDated(dir, "x.ttf", "ttf bytes");
    WriteDated(dir, "x (2).ttf", "taken");
    const QString pfm = WriteDated(dir, "p.pfm", "pfm bytes");
    const QString pfb = WriteDated(dir, "p.pfb", "pfb bytes");
    WriteDated(dir, "p (2).pfb", "half a pair takes the stem too");

    TScriptedAnswers answers;
    const TOVFileOpResult result =
        Run(TOVFileOpCode::foCopy, {{ttf, {}}, {pfm, pfb}}, dir.Path(), answers);

    QCOMPARE(result.Code, OVFileOpDone);
    QVERIFY2(answers.Asked.isEmpty(), qPrintable(answers.Asked.join(',')));
    const QList<TOVNameMapping> expected{
        {ttf, dir.Path("x (3).ttf")}, {pfm, dir.Path("p (3).pfm")}, {pfb, dir.Path("p (3).pfb")}};
    QCOMPARE(result.Mappings, expected);
    for (const TOVNameMapping &m : expected) {
        QCOMPARE(Content(m.NewPath), Content(m.OldPath));
        QVERIFY(HasTime(m.NewPath, FixtureTime));
        QCOMPARE(result.Find(m.OldPath)->Target, m.NewPath);
    }
    QCOMPARE(Entries(dir.Path()), QStringList({"p (2).pfb", "p (3).pfb", "p (3).pfm", "p.pfb",
                                               "p.pfm", "x (2).ttf", "x (3).ttf", "x.ttf"}));
}

// Two files whose names are taken in the destination, answered in turn: the destination
// afterwards, each file's state, and how many questions came.
void TestFileOperation::takenNames_data() {
    QTest::addColumn<TOVFileOpCode>("operation");
    QTest::addColumn<TReplies>("replies");
    QTest::addColumn<QStringList>("destination");
    QTest::addColumn<QList<TOVFileState>>("states");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("code");
    const auto copy = TOVFileOpCode::foCopy, move = TOVFileOpCode::foMove;
    const auto done = TOVFileState::fsDone, skipped = TOVFileState::fsSkipped,
               notReached = TOVFileState::fsNotReached;
    using A = TOVFileAnswer;
    QTest::newRow("replace each") << copy << TReplies{Reply(A::faReplace), Reply(A::faReplace)}
                                  << QStringList{"a.ttf=new a", "b.ttf=new b"} << QList{done, done}
                                  << 2 << OVFileOpDone;
    QTest::newRow("replace all") << copy << TReplies{Reply(A::faReplace, true)}
                                 << QStringList{"a.ttf=new a", "b.ttf=new b"} << QList{done, done}
                                 << 1 << OVFileOpDone;
    QTest::newRow("skip each") << copy << TReplies{Reply(A::faSkip), Reply(A::faSkip)}
                               << QStringList{"a.ttf=old a", "b.ttf=old b"}
                               << QList{skipped, skipped} << 2 << OVFileOpDone;
    QTest::newRow("replace then skip")
        << copy << TReplies{Reply(A::faReplace), Reply(A::faSkip)}
        << QStringList{"a.ttf=new a", "b.ttf=old b"} << QList{done, skipped} << 2 << OVFileOpDone;
    QTest::newRow("keep both, all")
        << copy << TReplies{Reply(A::faKeepBoth, true)}
        << QStringList{"a (2).ttf=new a", "a.ttf=old a", "b (2).ttf=new b", "b.ttf=old b"}
        << QList{done, done} << 1 << OVFileOpDone;
    QTest::newRow("cancel") << copy << TReplies{Reply(A::faCancel, true)}
                            << QStringList{"a.ttf=old a", "b.ttf=old b"}
                            << QList{notReached, notReached} << 1 << OVFileOpCancelled;
    QTest::newRow("move: replace all")
        << move << TReplies{Reply(A::faReplace, true)} << QStringList{"a.ttf=new a", "b.ttf=new b"}
        << QList{done, done} << 1 << OVFileOpDone;
    QTest::newRow("move: skip all")
        << move << TReplies{Reply(A::faSkip, true)} << QStringList{"a.ttf=old a", "b.ttf=old b"}
        << QList{skipped, skipped} << 1 << OVFileOpDone;
}

void TestFileOperation::takenNames() {
    QFETCH(TOVFileOpCode, operation);
    QFETCH(TReplies, replies);
    QFETCH(QStringList, destination);
    QFETCH(QList<TOVFileState>, states);
    QFETCH(int, questions);
    QFETCH(int, code);
    TTestDir dir;
    const QString a = WriteDated(dir, "src/a.ttf", "new a");
    const QString b = WriteDated(dir, "src/b.ttf", "new b");
    dir.Write("dest/a.ttf", "old a");
    dir.Write("dest/b.ttf", "old b");

    TScriptedAnswers answers;
    answers.Replies = replies;
    const TOVFileOpResult result = Run(operation, {{a, {}}, {b, {}}}, dir.Path("dest"), answers);

    QCOMPARE(result.Code, code);
    QCOMPARE(States(result), states);
    QCOMPARE(answers.Asked.size(), questions);
    QStringList found;
    for (const QString &name : Entries(dir.Path("dest")))
        found << name + u'=' + QString::fromLatin1(Content(dir.Path("dest/" + name)));
    QCOMPARE(found, destination);
    // A moved file left its folder; one that stayed is whole.
    for (int i = 0; i < 2; ++i) {
        const QString source = result.Files[i].Source;
        const bool gone = operation == TOVFileOpCode::foMove && states[i] == TOVFileState::fsDone;
        QCOMPARE(QFile::exists(source), !gone);
    }
}

// The real question window: the buttons a taken name offers, and "apply to all" with
// Keep Both answering both files.
void TestFileOperation::questionWindow() {
    TTestDir dir;
    const QString a = WriteDated(dir, "src/a.ttf", "new a");
    const QString b = WriteDated(dir, "src/b.ttf", "new b");
    dir.Write("dest/a.ttf", "old a");
    dir.Write("dest/b.ttf", "old b");

    QStringList shown;
    QString message;
    WhenModal<TfFileQuestion>([&](TfFileQuestion *Question) {
        for (QPushButton *button : Question->findChildren<QPushButton *>())
            if (button->isVisible())
                shown << button->objectName();
        message = Question->lMsg->text();
        Question->chkApplyToAll->setChecked(true);
        QTest::mouseClick(Question->btnKeepBoth, Qt::LeftButton);
    });
    QWidget owner;
    owner.setWindowTitle("Owner");
    TOVFileOperation op(&owner, TOVFileOpCode::foCopy);
    op.Sources = {{a, {}}, {b, {}}};
    op.Destination = dir.Path("dest");
    // Work shorter than the delay shows no progress window.
    op.ShowDelay = 60000;
    bool progressShown = false;
    op.OnStep = [&](const QString &, qint64) {
        progressShown |= op.ProgressWindow() != nullptr;
    };
    const TOVFileOpResult result = op.Execute();
    QVERIFY(!progressShown);

    shown.sort();
    QCOMPARE(shown, QStringList({"btnCancel", "btnKeepBoth", "btnReplace", "btnSkip"}));
    QVERIFY2(message.startsWith(LangFormat(LK_OVSTR_MSG_FILE_EXISTS, {"a.ttf", dir.Path("dest")})),
             qPrintable(message));
    QCOMPARE(result.Code, OVFileOpDone);
    QCOMPARE(result.Mappings.size(), 2);
    QCOMPARE(Content(dir.Path("dest/b (2).ttf")), QByteArray("new b"));
}

// A Type 1 pair moved onto a taken name and kept beside it: both files take one new
// stem, so the metrics file still finds its outline.
void TestFileOperation::moveType1PairKeepingBoth() {
    TTestDir dir;
    const QString pfm = WriteType1(dir, "src/Face.pfm", "Face", false, false);
    const QString pfb = dir.Path("src/Face.pfb");
    const QByteArray pfmBytes = Content(pfm), pfbBytes = Content(pfb);
    dir.Write("dest/Face.pfm", "old metrics");

    TScriptedAnswers answers;
    answers.Replies = {Reply(TOVFileAnswer::faKeepBoth)};
    const TOVFileOpResult result =
        Run(TOVFileOpCode::foMove, {{pfm, pfb}}, dir.Path("dest"), answers);

    QCOMPARE(result.Code, OVFileOpDone);
    QCOMPARE(answers.Asked, QStringList{"replace Face.pfm"});
    QCOMPARE(Entries(dir.Path("src")), QStringList());
    QCOMPARE(Entries(dir.Path("dest")), QStringList({"Face (2).pfb", "Face (2).pfm", "Face.pfm"}));
    QCOMPARE(Content(dir.Path("dest/Face (2).pfm")), pfmBytes);
    QCOMPARE(Content(dir.Path("dest/Face (2).pfb")), pfbBytes);
    QCOMPARE(result.Mappings.size(), 2);
}

// When the outline file cannot follow, the metrics file goes back: neither is moved.
void TestFileOperation::pairStaysTogether() {
    TTestDir dir;
    const QString pfm = WriteType1(dir, "src/Face.pfm", "Face", false, false);
    const QString pfb = dir.Path("src/Face.pfb");
    QFile::remove(pfb); // gone between the listing and the move
    dir.MakeDir("dest");

    TScriptedAnswers answers;
    answers.Replies = {Reply(TOVFileAnswer::faSkip)};
    const TOVFileOpResult result =
        Run(TOVFileOpCode::foMove, {{pfm, pfb}}, dir.Path("dest"), answers);

    QCOMPARE(result.Code, ENOENT);
    QCOMPARE(States(result), QList({TOVFileState::fsFailed, TOVFileState::fsFailed}));
    QCOMPARE(answers.Asked, QStringList{QStringLiteral("skip Face.pfm %1").arg(ENOENT)});
    QVERIFY(QFile::exists(pfm));
    QCOMPARE(Entries(dir.Path("dest")), QStringList());
}

void TestFileOperation::moveIntoOwnFolderDoesNothing() {
    TTestDir dir;
    const QString a = WriteDated(dir, "a.ttf", "a");
    TScriptedAnswers answers;
    const TOVFileOpResult result = Run(TOVFileOpCode::foMove, {{a, {}}}, dir.Path(), answers);
    QCOMPARE(result.Code, OVFileOpDone);
    QCOMPARE(States(result), QList{TOVFileState::fsSkipped});
    QCOMPARE(answers.Asked, QStringList());
    QCOMPARE(Content(a), QByteArray("a"));
}

void TestFileOperation::missingDestination() {
    TTestDir dir;
    const QString a = WriteDated(dir, "a.ttf", "a");
    TScriptedAnswers answers;
    const TOVFileOpResult result = Run(TOVFileOpCode::foMove, {{a, {}}}, dir.Path("gone"), answers);
    QCOMPARE(result.Code, ENOENT);
    QCOMPARE(States(result), QList{TOVFileState::fsFailed});
    QCOMPARE(answers.Asked, QStringList());
    QVERIFY(QFile::exists(a));
}

// A source gone since it was chosen: the user is told, skips it, and the rest is done.
void TestFileOperation::vanishedSource() {
    TTestDir dir;
    const QString gone = dir.Path("gone.ttf");
    const QString b = WriteDated(dir, "b.ttf", "b");
    dir.MakeDir("dest");
    TScriptedAnswers answers;
    answers.Replies = {Reply(TOVFileAnswer::faSkip)};
    const TOVFileOpResult result =
        Run(TOVFileOpCode::foCopy, {{gone, {}}, {b, {}}}, dir.Path("dest"), answers);
    QCOMPARE(result.Code, ENOENT);
    QCOMPARE(States(result), QList({TOVFileState::fsFailed, TOVFileState::fsDone}));
    QCOMPARE(answers.Asked, QStringList{QStringLiteral("skip gone.ttf %1").arg(ENOENT)});
    QCOMPARE(Entries(dir.Path("dest")), QStringList{"b.ttf"});
}

// Cancel in the progress window half-way through a copy: the copy in the making goes,
// the files after it are not tried, the sources stay.
void TestFileOperation::cancelLeavesNoHalfFile() {
    TTestDir dir;
    const QString big = WriteDated(dir, "src/big.ttf", QByteArray(3 << 20, 'x'));
    const QString small = WriteDated(dir, "src/small.ttf", "small");
    dir.MakeDir("dest");

    TOVFileOperation op(nullptr, TOVFileOpCode::foCopy);
    op.ShowDelay = 0;
    op.Sources = {{big, {}}, {small, {}}};
    op.Destination = dir.Path("dest");
    bool clicked = false;
    QStringList duringCopy;
    op.OnStep = [&](const QString &File, qint64 Done) {
        if (clicked || File != big || Done == 0)
            return;
        // A piece is written: the copy is on its way.
        duringCopy = Entries(dir.Path("dest"));
        QVERIFY(op.ProgressWindow() && op.ProgressWindow()->isVisible());
        QTest::mouseClick(op.ProgressWindow()->btnCancel, Qt::LeftButton);
        clicked = true;
    };
    const TOVFileOpResult result = op.Execute();

    QVERIFY(clicked);
    QCOMPARE(duringCopy.size(), 1); // the hidden copy in the making
    QVERIFY2(duringCopy.first().startsWith(u'.'), qPrintable(duringCopy.first()));
    QCOMPARE(result.Code, OVFileOpCancelled);
    QCOMPARE(States(result), QList({TOVFileState::fsNotReached, TOVFileState::fsNotReached}));
    QCOMPARE(Entries(dir.Path("dest")), QStringList());
    QCOMPARE(Content(big).size(), 3 << 20);
    QVERIFY(!op.ProgressWindow());
}

// A move onto a tmpfs is a copy and a delete: the files arrive whole with their time,
// the pair together, and the sources go.
void TestFileOperation::moveToAnotherFileSystem() {
    if (!OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    TTestDir dir;
    const QString dest = dir.MakeDir("other");
    TTmpfs disk(dest, "size=4m,mode=0755");
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk.Error())));
    const QString ttf = WriteDated(dir, "src/x.ttf", QByteArray(100000, 'x'));
    const QString pfm = WriteType1(dir, "src/Face.pfm", "Face", true, false);
    const QString pfb = dir.Path("src/Face.pfb");
    const QByteArray pfbBytes = Content(pfb);

    TScriptedAnswers answers;
    const TOVFileOpResult result =
        Run(TOVFileOpCode::foMove, {{ttf, {}}, {pfm, pfb}}, dest, answers);

    QCOMPARE(result.Code, OVFileOpDone);
    QCOMPARE(answers.Asked, QStringList());
    QCOMPARE(Entries(dir.Path("src")), QStringList());
    QCOMPARE(Entries(dest), QStringList({"Face.pfb", "Face.pfm", "x.ttf"}));
    QCOMPARE(Content(dest + "/x.ttf"), QByteArray(100000, 'x'));
    QVERIFY(HasTime(dest + "/x.ttf", FixtureTime));
    QCOMPARE(Content(dest + "/Face.pfb"), pfbBytes);
}

// A disk that fills up: the file that does not fit leaves nothing behind, the user skips
// it, the one after it still fits, and the result says which were copied.
void TestFileOperation::fullDisk() {
    if (!OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    TTestDir dir;
    const QString dest = dir.MakeDir("small");
    TTmpfs disk(dest, "size=64k,mode=0755");
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk.Error())));
    const QString first = WriteDated(dir, "src/first.ttf", QByteArray(40000, '1'));
    const QString second = WriteDated(dir, "src/second.ttf", QByteArray(40000, '2'));
    const QString third = WriteDated(dir, "src/third.ttf", QByteArray(8000, '3'));

    TScriptedAnswers answers;
    answers.Replies = {Reply(TOVFileAnswer::faSkip)};
    const TOVFileOpResult result =
        Run(TOVFileOpCode::foCopy, {{first, {}}, {second, {}}, {third, {}}}, dest, answers);

    QCOMPARE(result.Code, ENOSPC);
    QCOMPARE(States(result),
             QList({TOVFileState::fsDone, TOVFileState::fsFailed, TOVFileState::fsDone}));
    QCOMPARE(answers.Asked, QStringList{QStringLiteral("skip second.ttf %1").arg(ENOSPC)});
    QCOMPARE(Entries(dest), QStringList({"first.ttf", "third.ttf"}));
    QCOMPARE(Content(dest + "/first.ttf"), Content(first));
    QCOMPARE(Content(dest + "/third.ttf"), Content(third));
}

// Deleting goes to the freedesktop trash of XDG_DATA_HOME, with the information file
// that puts a file back, and nowhere else.
void TestFileOperation::deleteToTrash() {
    TTrashHome home;
    TTestDir dir;
    const QString ttf = WriteDated(dir, "x.ttf", "x");
    const QString pfm = WriteType1(dir, "Face.pfm", "Face", false, true);
    const QString pfb = dir.Path("Face.pfb");

    TScriptedAnswers answers;
    const TOVFileOpResult result =
        Run(TOVFileOpCode::foDelete, {{ttf, {}}, {pfm, pfb}}, {}, answers);

    QCOMPARE(result.Code, OVFileOpDone);
    QCOMPARE(answers.Asked, QStringList());
    QCOMPARE(Entries(dir.Path()), QStringList());
    QCOMPARE(Entries(home.Files()), QStringList({"Face.pfb", "Face.pfm", "x.ttf"}));
    const QByteArray info = Content(home.Info() + "/x.ttf.trashinfo");
    QVERIFY2(info.contains("Path=" + QUrl::toPercentEncoding(ttf, "/")), info.constData());
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(".Trash")));
}

void TestFileOperation::deleteForGood_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

// Without undo, the files go for good once the user said yes to all of them, in the
// message box; no answers nothing.
void TestFileOperation::deleteForGood() {
    QFETCH(bool, yes);
    TTrashHome home;
    TTestDir dir;
    const QString a = WriteDated(dir, "a.ttf", "a");
    const QString b = WriteDated(dir, "b.ttf", "b");

    QString text;
    WhenModal<QMessageBox>([&](QMessageBox *Box) {
        text = Box->text();
        Box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    TOVFileOperation op(nullptr, TOVFileOpCode::foDelete);
    op.AllowUndo = false;
    op.Sources = {{a, {}}, {b, {}}};
    const TOVFileOpResult result = op.Execute();

    QCOMPARE(text, LangFormat(LK_OVSTR_MSG_DELETE_FOR_GOOD2, {2}));
    QCOMPARE(result.Code, yes ? OVFileOpDone : OVFileOpCancelled);
    QCOMPARE(Entries(dir.Path()), yes ? QStringList() : QStringList({"a.ttf", "b.ttf"}));
    QCOMPARE(Entries(home.Files()), QStringList());
}

void TestFileOperation::mediumWithoutTrash_data() {
    QTest::addColumn<TOVFileAnswer>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("code");
    QTest::newRow("delete for good")
        << TOVFileAnswer::faDelete << QStringList{".Trash-0"} << OVFileOpDone;
    QTest::newRow("skip") << TOVFileAnswer::faSkip << QStringList({".Trash-0", "a.ttf"})
                          << OVFileOpDone;
    QTest::newRow("cancel") << TOVFileAnswer::faCancel << QStringList({".Trash-0", "a.ttf"})
                            << OVFileOpCancelled;
}

// A file system whose top has no trash to offer (a file stands where the trash folder
// would be made) and that is not the home trash's: the user is asked before the file is
// deleted for good.
void TestFileOperation::mediumWithoutTrash() {
    QFETCH(TOVFileAnswer, answer);
    QFETCH(QStringList, left);
    QFETCH(int, code);
    if (!OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    TTrashHome home;
    TTestDir dir;
    const QString stick = dir.MakeDir("stick");
    TTmpfs disk(stick, "size=1m,mode=0755");
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk.Error())));
    if (getuid() != 0)
        QSKIP("the trash folder names the user's id; this case is written for root");
    dir.Write("stick/.Trash-0", "no folder can be made here");
    const QString a = dir.Write("stick/a.ttf", "a");

    TScriptedAnswers answers;
    answers.Replies = {Reply(answer)};
    const TOVFileOpResult result = Run(TOVFileOpCode::foDelete, {{a, {}}}, {}, answers);

    QCOMPARE(answers.Asked, QStringList{"notrash a.ttf"});
    QCOMPARE(result.Code, code);
    QCOMPARE(Entries(stick), left);
    QCOMPARE(Entries(home.Files()), QStringList());
}

QTEST_MAIN(TestFileOperation)
#include "tst_fileoperation.moc"
