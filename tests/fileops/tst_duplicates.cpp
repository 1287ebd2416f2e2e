// Finding duplicate fonts: the rule, the folder scan, the grouping against the pairwise
// loop it replaces (same headers, same order, same files under each, also when stopped
// half-way), the Find Duplicates window on real files in a sandbox (selecting, deleting to
// the trash, installed and protected files kept, closing during a search), and the
// "duplicates" command-line verb.

#include "fileopstest.h"
#include "fontlib/installedfonts.h"
#include "ops/duplicatesearch.h"
#include "ops/formdelwarning.h"
#include "ops/formfindduplicate.h"
#include "support/modalanswer.h"
#include "support/sandbox.h"
#include "ui/langkeys.h"
#include "ui/ovlabel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <random>

namespace {

// A TrueType fixture with the three names that make duplicates, Padding bytes longer.
QByteArray Font(const QString &FullName, const QString &UniqueID, const QString &Version,
                int Padding = 0) {
    TSfntBuilder b = TSfntBuilder::Simple(FullName);
    b.Names << WinName(3, UniqueID) << WinName(5, Version);
    QByteArray bytes = b.Build();
    bytes.append(Padding, '\0');
    return bytes;
}

// One row of the result as the window lists it: "# Name" for a header, the path else.
using TRows = QStringList;

TRows Flatten(const QList<TOVDuplicateGroup> &Groups) {
    TRows rows;
    for (const TOVDuplicateGroup &g : Groups) {
        rows << u"# "_qs + g.Header.Name;
        rows << g.Files;
    }
    return rows;
}

// The comparison as it was first written: every pair in order, headers looked up by
// display name through the list itself, paths put right after their header. Stops
// before file StopAt.
TRows Pairwise(const QStringList &Files, const QList<TOVFDFontInfo> &Records, int StopAt) {
    struct TItem {
        bool Header;
        QString Text;
    };
    QList<TItem> list;
    const int n = int(Files.size());
    QList<bool> grouped(n, false);
    auto findHeader = [&](const QString &Name) {
        for (qsizetype k = 0; k < list.size(); ++k)
            if (list[k].Header && list[k].Text.compare(Name, Qt::CaseInsensitive) == 0)
                return k;
        return qsizetype(-1);
    };
    auto listed = [&](const QString &Path) {
        return std::any_of(list.begin(), list.end(),
                           [&](const TItem &I) { return !I.Header && I.Text == Path; });
    };
    for (int i = 0; i < n && i != StopAt; ++i) {
        if (grouped[i])
            continue;
        for (int j = i + 1; j < n; ++j) {
            TOVFDFontInfo temp;
            if (grouped[j] || !IsDuplicateFont(Records[i], Records[j], temp))
                continue;
            qsizetype h = findHeader(temp.Name);
            if (h < 0) {
                list.append({true, temp.Name});
                h = list.size() - 1;
            }
            if (!listed(Files[i]))
                list.insert(h + 1, {false, Files[i]});
            if (!listed(Files[j]))
                list.insert(h + 1, {false, Files[j]});
            grouped[j] = true;
        }
    }
    TRows rows;
    for (const TItem &item : list)
        rows << (item.Header ? u"# "_qs + item.Text : item.Text);
    return rows;
}

// A folder of several groups: two of them (and a third of another size) share the
// display name "Alpha", names that differ in letter case only group together, and near
// misses (one byte more, another unique identifier) do not.
void WriteGroups(const TTestDir &Dir, const QString &Folder) {
    auto put = [&](const char *Name, const QByteArray &Bytes) {
        Dir.Write(Folder + u'/' + QString::fromLatin1(Name), Bytes);
    };
    for (const char *name : {"alpha1.ttf", "alpha2.ttf", "alpha3.ttf"})
        put(name, Font("Alpha", "A-1", "1.0"));
    for (const char *name : {"alpha-v2-1.ttf", "alpha-v2-2.ttf"})
        put(name, Font("Alpha", "A-1", "2.0"));
    for (const char *name : {"alpha-big1.ttf", "alpha-big2.ttf"})
        put(name, Font("Alpha", "A-1", "1.0", 1));
    put("beta1.ttf", Font("Beta", "b", "1.0"));
    put("beta2.TTF", Font("BETA", "B", "1.0"));
    put("emile1.ttf", Font(u"Émile"_qs, "e", "1.0"));
    put("emile2.ttf", Font(u"ÉMILE"_qs, "e", "1.0"));
    put("gamma1.ttf", Font("Gamma", "g", "1.0"));
    put("gamma2.ttf", Font("Gamma", "g", "1.0", 1));
    put("delta1.ttf", Font("Delta", "d1", "1.0"));
    put("delta2.ttf", Font("Delta", "d2", "1.0"));
    for (const char *name : {"zeta1.ttf", "zeta2.ttf", "zeta3.ttf", "zeta4.ttf"})
        put(name, Font("Zeta", "z", "3.1"));
    put("broken.ttf", "not a font at all");
}

QListWidgetItem *Row(TfFindDuplicate &Dialog, const QString &Path) {
    for (int i = 0; i < Dialog.clbFound->count(); ++i)
        if (Dialog.clbFound->item(i)->data(Qt::UserRole + 1).toString() == Path)
            return Dialog.clbFound->item(i);
    return nullptr;
}

QStringList Checked(TfFindDuplicate &Dialog) {
    QStringList checked;
    for (int i = 0; i < Dialog.clbFound->count(); ++i)
        if (Dialog.clbFound->item(i)->checkState() == Qt::Checked)
            checked << Dialog.clbFound->item(i)->data(Qt::UserRole + 1).toString();
    return checked;
}

TRows Rows(TfFindDuplicate &Dialog) {
    TRows rows;
    for (int i = 0; i < Dialog.clbFound->count(); ++i) {
        const QListWidgetItem *item = Dialog.clbFound->item(i);
        const int kind = item->data(Qt::UserRole).toInt();
        rows << (kind == TfFindDuplicate::rkFile || kind == TfFindDuplicate::rkUnreadableFile
                     ? item->data(Qt::UserRole + 1).toString()
                     : u"# "_qs + item->text());
    }
    return rows;
}

// Answers the delete confirmation, keeping its message.
void AnswerDelWarning(bool Yes, QString &Message) {
    WhenModal<TfDelWarning>([Yes, &Message](TfDelWarning *Dialog) {
        Message = Dialog->lMsg->Caption();
        QTest::mouseClick(Yes ? Dialog->btnYes : Dialog->btnNo, Qt::LeftButton);
    });
}

} // namespace

class TestDuplicates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void duplicateRule_data();
    void duplicateRule();
    void foldAgreesWithComparison_data();
    void foldAgreesWithComparison();
    void threeCopiesNewestFirst();
    void oneByteMore();
    void onlyTrueTypeFiles();
    void scanVisitsEachFolderOnce();
    void matchesPairwiseLoop_data();
    void matchesPairwiseLoop();
    void unreadableListedApart();
    void removeDeletedFiles_data();
    void removeDeletedFiles();

    void windowFindsAndSelects();
    void windowDeletesFromGroups();
    void declinedDeletionLoadsAgain();
    void installedAndProtectedKept();
    void stopKeepsGroupsFound();
    void closingStopsTheSearch();
    void folderListAndDrops();
    void fewerThanTwoFiles();

    void commandLine();

private:
    std::unique_ptr<TSandbox> FSandbox;
    TTestDir FProgram; // protected.lst lives here
};

void TestDuplicates::initTestCase() {
    FSandbox = std::make_unique<TSandbox>();
    FSandbox->Apply();
    UseLanguage(QStringLiteral("english"));
}

void TestDuplicates::cleanupTestCase() {
    delete OFLang;
    OFLang = nullptr;
    FSandbox.reset();
}

void TestDuplicates::duplicateRule_data() {
    QTest::addColumn<TOVFDFontInfo>("b");
    QTest::addColumn<bool>("duplicate");
    const TOVFDFontInfo a{"Shown", 1000, "Full", "Id", "1.0"};
    QTest::newRow("same") << a << true;
    QTest::newRow("display name takes no part")
        << TOVFDFontInfo{"Other", 1000, "Full", "Id", "1.0"} << true;
    QTest::newRow("letter case") << TOVFDFontInfo{"Shown", 1000, "FULL", "iD", "1.0"} << true;
    QTest::newRow("one byte more") << TOVFDFontInfo{"Shown", 1001, "Full", "Id", "1.0"} << false;
    QTest::newRow("full name") << TOVFDFontInfo{"Shown", 1000, "Fuller", "Id", "1.0"} << false;
    QTest::newRow("unique id") << TOVFDFontInfo{"Shown", 1000, "Full", "Id2", "1.0"} << false;
    QTest::newRow("version") << TOVFDFontInfo{"Shown", 1000, "Full", "Id", "1.1"} << false;
}

void TestDuplicates::duplicateRule() {
    QFETCH(TOVFDFontInfo, b);
    QFETCH(bool, duplicate);
    const TOVFDFontInfo a{"Shown", 1000, "Full", "Id", "1.0"};
    TOVFDFontInfo out;
    QCOMPARE(IsDuplicateFont(a, b, out), duplicate);
    QCOMPARE(IsDuplicateFont(b, a, out), duplicate);
    if (duplicate)
        QCOMPARE(out, b); // the first one's values
}

// Three copies a, b, c in scan order: one header, then c, b, a.
void TestDuplicates::foldAgreesWithComparison_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("ascii") << "Serif Bold"
                           << "SERIF bold";
    QTest::newRow("accents") << u"Émile Çà"_qs << u"éMILE çÀ"_qs;
    QTest::newRow("sharp s stays one letter") << u"Straße"_qs << u"STRASSE"_qs;
    QTest::newRow("long s") << u"ſans"_qs << u"Sans"_qs;
    QTest::newRow("kelvin sign") << u"\u212A"_qs << u"k"_qs;
    QTest::newRow("dotted capital i") << u"\u0130"_qs << u"i"_qs;
    QTest::newRow("greek final sigma") << u"ς"_qs << u"Σ"_qs;
    QTest::newRow("cherokee") << u"\uAB70"_qs << u"\u13A0"_qs;
    QTest::newRow("deseret, beyond 16 bits") << u"\U00010428"_qs << u"\U00010400"_qs;
    QTest::newRow("korean") << u"나눔고딕"_qs << u"나눔고딕"_qs;
}

// The hash keys (folded texts) and the rule (QString's comparison ignoring case) must
// agree, or the grouping would differ from the pairwise loop.
void TestDuplicates::foldAgreesWithComparison() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    TOVFDFontInfo x{"x", 1, a, a, a}, y{"y", 1, b, b, b}, out;
    QCOMPARE(IsDuplicateFont(x, y, out), a.toCaseFolded() == b.toCaseFolded());
}

void TestDuplicates::threeCopiesNewestFirst() {
    TTestDir dir;
    QStringList files;
    for (const char *name : {"a.ttf", "b.ttf", "c.ttf"})
        files << dir.Write(QString::fromLatin1(name), Font("Same", "s", "1"));
    TOVDuplicateSearch search;
    search.Run(files);
    QCOMPARE(Flatten(search.Groups()), TRows({"# Same", files[2], files[1], files[0]}));
    QCOMPARE(search.Groups().first().Header.Version, QString("1"));
}

void TestDuplicates::oneByteMore() {
    TTestDir dir;
    const QStringList files{dir.Write("a.ttf", Font("Same", "s", "1")),
                            dir.Write("b.ttf", Font("Same", "s", "1", 1))};
    TOVDuplicateSearch search;
    search.Run(files);
    QCOMPARE(search.Groups().size(), 0);
    QCOMPARE(search.Unreadable(), QStringList());
}

// Only .ttf files are looked at, in any letter case; other formats, however alike, never.
void TestDuplicates::onlyTrueTypeFiles() {
    TTestDir dir;
    dir.Write("a.otf", Font("Same", "s", "1"));
    dir.Write("b.otf", Font("Same", "s", "1"));
    dir.Write("c.ttc", BuildCollection({TSfntBuilder::Simple("Same")}));
    dir.Write("d.ttc", BuildCollection({TSfntBuilder::Simple("Same")}));
    WriteType1(dir, "e.pfm", "Same", false, false);
    WriteType1(dir, "f.pfm", "Same", false, false);
    const QString upper = dir.Write("g.TTF", Font("Same", "s", "1"));
    QCOMPARE(OVScanFolders({dir.Path()}, true), QStringList{upper});
}

// Folders reached again (a link that loops back, a listed folder inside another) are
// searched once, so no file is listed twice; without Recursive subfolders are left out.
void TestDuplicates::scanVisitsEachFolderOnce() {
    TTestDir dir;
    const QString top = dir.Write("top/a.ttf", "a");
    const QString inner = dir.Write("top/sub/b.ttf", "b");
    QVERIFY(QFile::link(dir.Path("top"), dir.Path("top/sub/loop")));
    // Through the loop, a.ttf is met from the subfolder first.
    QStringList found = OVScanFolders({dir.Path("top/sub"), dir.Path("top")}, true);
    found.sort();
    QCOMPARE(found, QStringList({dir.Path("top/sub/b.ttf"), dir.Path("top/sub/loop/a.ttf")}));
    QCOMPARE(OVScanFolders({dir.Path("top")}, false), QStringList{top});
    found = OVScanFolders({dir.Path("top"), dir.Path("top/sub")}, true);
    found.sort();
    QCOMPARE(found, QStringList({top, inner}));
}

void TestDuplicates::matchesPairwiseLoop_data() {
    QTest::addColumn<int>("order"); // 0 as scanned, 1 reversed, 2 shuffled
    QTest::addColumn<int>("stop");  // -1 never, else a fraction of the files in tenths
    for (int order = 0; order < 3; ++order) {
        const char *orders[] = {"scanned", "reversed", "shuffled"};
        QTest::addRow("%s, to the end", orders[order]) << order << -1;
        QTest::addRow("%s, stopped half-way", orders[order]) << order << 5;
        QTest::addRow("%s, stopped after one", orders[order]) << order << 0;
        QTest::addRow("%s, stopped before the last", orders[order]) << order << 10;
    }
}

// The grouping by hash gives what the pairwise loop gives: the same headers in the same
// order, the same files under each in the same order, stopped or not.
void TestDuplicates::matchesPairwiseLoop() {
    QFETCH(int, order);
    QFETCH(int, stop);
    TTestDir dir;
    WriteGroups(dir, "fonts");
    QStringList files = OVScanFolders({dir.Path("fonts")}, false);
    if (order == 1)
        std::reverse(files.begin(), files.end());
    if (order == 2)
        std::shuffle(files.begin(), files.end(), std::mt19937(20240501));

    TOVDuplicateSearch search;
    search.Read(files);
    const int n = int(search.Files().size());
    const int stopAt = stop < 0 ? -1 : stop == 0 ? 1 : stop == 10 ? n - 1 : n * stop / 10;
    search.OnStep = [&](TOVDuplicateSearch::TPhase Phase, int Index, int) {
        if (Phase == TOVDuplicateSearch::TPhase::phCompare && Index == stopAt)
            search.Stop = true;
    };
    search.Compare();

    const TRows expected = Pairwise(search.Files(), search.Records(), stopAt);
    QCOMPARE(Flatten(search.Groups()), expected);
    if (stop < 0) {
        // The fixture's groups: three sharing "Alpha", one for the case pairs each, Zeta.
        QCOMPARE(search.Groups().size(), 4);
        QCOMPARE(std::count(expected.begin(), expected.end(), QString("# Alpha")), 1);
    }
}

void TestDuplicates::unreadableListedApart() {
    TTestDir dir;
    const QStringList files{dir.Write("a.ttf", Font("Same", "s", "1")),
                            dir.Write("bad.ttf", "not a font"),
                            dir.Write("b.ttf", Font("Same", "s", "1"))};
    TOVDuplicateSearch search;
    search.Run(files);
    QCOMPARE(search.Unreadable(), QStringList{files[1]});
    QCOMPARE(Flatten(search.Groups()), TRows({"# Same", files[2], files[0]}));
}

void TestDuplicates::removeDeletedFiles_data() {
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<TRows>("left");
    QTest::newRow("one of three") << QStringList{"/d"}
                                  << TRows({"# Two", "/a", "/b", "# Three", "/c", "/e"});
    QTest::newRow("one of two") << QStringList{"/a"} << TRows({"# Three", "/c", "/d", "/e"});
    QTest::newRow("two of three: the last has no duplicate left")
        << QStringList{"/c", "/e"} << TRows({"# Two", "/a", "/b"});
    QTest::newRow("both of two, one of three, one unknown")
        << QStringList{"/a", "/b", "/c", "/x"} << TRows({"# Three", "/d", "/e"});
}

// What deleting files one after another does to the groups.
void TestDuplicates::removeDeletedFiles() {
    QFETCH(QStringList, deleted);
    QFETCH(TRows, left);
    QList<TOVDuplicateGroup> groups{{{"Two", 1, {}, {}, {}}, {"/a", "/b"}},
                                    {{"Three", 1, {}, {}, {}}, {"/c", "/d", "/e"}}};
    const QStringList removed =
        OVRemoveDuplicateFiles(groups, QSet<QString>(deleted.begin(), deleted.end()));
    QCOMPARE(Flatten(groups), left);
    QCOMPARE(removed.contains("/x"), false);
    QCOMPARE(removed.size(), deleted.size() - deleted.contains("/x"));
}

// The window lists what the search found, the unreadable file apart and not checkable,
// and Select All checks every file but the first under each header.
void TestDuplicates::windowFindsAndSelects() {
    TTestDir dir;
    WriteGroups(dir, "fonts");
    QStringList folders{dir.Path("fonts")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    dialog.show();
    QTest::mouseClick(dialog.btnFind, Qt::LeftButton);

    TOVDuplicateSearch search;
    search.Run(OVScanFolders(folders, true));
    TRows expected = Flatten(search.Groups());
    expected << LangFormat(LK_OVSTR_FD_UNREADABLE, {1}).prepend("# ")
             << dir.Path("fonts/broken.ttf");
    QCOMPARE(Rows(dialog), expected);
    QCOMPARE(dialog.lResult->text(), LangFormat(LK_OVSTR_DLG_FOUNDRESULT, {4}));
    QVERIFY(!(Row(dialog, dir.Path("fonts/broken.ttf"))->flags() & Qt::ItemIsUserCheckable));

    QTest::mouseClick(dialog.btnSelectAll, Qt::LeftButton);
    QStringList unchecked;
    for (const TOVDuplicateGroup &g : search.Groups())
        unchecked << g.Files.first();
    QStringList all;
    for (const TOVDuplicateGroup &g : search.Groups())
        all << g.Files;
    const QStringList checked = Checked(dialog);
    QCOMPARE(checked.size(), all.size() - search.Groups().size());
    for (const QString &path : unchecked)
        QVERIFY2(!checked.contains(path), qPrintable(path));
    QTest::mouseClick(dialog.btnDeselectAll, Qt::LeftButton);
    QCOMPARE(Checked(dialog), QStringList());
}

// Deleting one file of a group of two takes the group away and lowers the count; one of
// a group of three takes only its line. The files go to the trash.
void TestDuplicates::windowDeletesFromGroups() {
    TTestDir dir;
    const QString two1 = dir.Write("f/two1.ttf", Font("Two", "t", "1"));
    const QString two2 = dir.Write("f/two2.ttf", Font("Two", "t", "1"));
    const QString three1 = dir.Write("f/three1.ttf", Font("Three", "t", "1"));
    dir.Write("f/three2.ttf", Font("Three", "t", "1"));
    dir.Write("f/three3.ttf", Font("Three", "t", "1"));
    QStringList folders{dir.Path("f")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    dialog.show();
    QTest::mouseClick(dialog.btnFind, Qt::LeftButton);
    QCOMPARE(dialog.Groups().size(), 2);

    Row(dialog, two1)->setCheckState(Qt::Checked);
    Row(dialog, three1)->setCheckState(Qt::Checked);
    QString message;
    AnswerDelWarning(true, message);
    QTest::mouseClick(dialog.btnDeleteSelected, Qt::LeftButton);

    QCOMPARE(message, LangStr(LK_OVSTR_MSG_DELWARNING2));
    QCOMPARE(dialog.Groups().size(), 1);
    QCOMPARE(dialog.Groups().first().Header.Name, QString("Three"));
    QCOMPARE(dialog.Groups().first().Files.size(), 2);
    QVERIFY(!Row(dialog, three1));
    QVERIFY(!Row(dialog, two2));
    QCOMPARE(dialog.lResult->text(), LangFormat(LK_OVSTR_DLG_FOUNDRESULT, {1}));
    QCOMPARE(Entries(FSandbox->Data + "/Trash/files"), QStringList({"three1.ttf", "two1.ttf"}));
    QStringList deleted = dialog.DeletedFiles();
    deleted.sort();
    QCOMPARE(deleted, QStringList({three1, two1}));
    QDir(FSandbox->Data + "/Trash").removeRecursively();
}

// One file checked: the confirmation names it. Declined, the file stays and is drawable
// again as it was before the command.
void TestDuplicates::declinedDeletionLoadsAgain() {
    TTestDir dir;
    const QString a = dir.Write("f/a.ttf", Font("Same", "s", "1"));
    const QString b = dir.Write("f/b.ttf", Font("Same", "s", "1"));
    QVERIFY(OVAddFontResource(a) > 0);
    QStringList folders{dir.Path("f")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    dialog.show();
    QTest::mouseClick(dialog.btnFind, Qt::LeftButton);
    Row(dialog, a)->setCheckState(Qt::Checked);
    Row(dialog, b)->setCheckState(Qt::Unchecked);

    QString message;
    AnswerDelWarning(false, message);
    QTest::mouseClick(dialog.btnDeleteSelected, Qt::LeftButton);

    QCOMPARE(message, LangFormat(LK_OVSTR_MSG_DELWARNING1, {"a.ttf"}));
    QVERIFY(QFile::exists(a));
    QVERIFY(InFontTable(a));
    QVERIFY(!InFontTable(b)); // what was not loaded is not loaded now
    QCOMPARE(dialog.Groups().size(), 1);
    OVRemoveFontResource(a);
}

// An installed font (listed by the font configuration) and a file protected.lst names
// are never deleted, even checked; with nothing else checked the confirmation still
// comes and deletes nothing.
void TestDuplicates::installedAndProtectedKept() {
    const QString dejavu = DejaVuSans();
    if (dejavu.isEmpty())
        QSKIP("needs fonts-dejavu-core");
    TTestDir dir;
    const QString installed = FSandbox->CopyFont(dejavu, "DejaVuSans.ttf");
    const QString copy = dir.Copy(dejavu, "f/DejaVuSans-copy.ttf");
    const QString prot = FSandbox->Write("data/fonts/prot.ttf", Font("Kept", "k", "1"));
    const QString protCopy = dir.Write("f/prot-copy.ttf", Font("Kept", "k", "1"));
    FProgram.Write("protected.lst", "prot.ttf\r\n");
    FSandbox->Activate();
    QStringList installedFonts;
    EnumInstalledFonts(installedFonts);
    QVERIFY2(installedFonts.contains(installed), qPrintable(installedFonts.join(',')));
    QVERIFY2(!installedFonts.contains(prot), "the protected fixture must not be installed");

    QStringList folders{FSandbox->Fonts, dir.Path("f")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    dialog.show();
    QTest::mouseClick(dialog.btnFind, Qt::LeftButton);
    QCOMPARE(dialog.Groups().size(), 2);

    for (const QString &path : {installed, prot})
        Row(dialog, path)->setCheckState(Qt::Checked);
    QString message;
    AnswerDelWarning(true, message);
    QTest::mouseClick(dialog.btnDeleteSelected, Qt::LeftButton);
    QCOMPARE(message, LangStr(LK_OVSTR_MSG_DELWARNING2));
    QVERIFY(QFile::exists(installed) && QFile::exists(prot));
    QCOMPARE(dialog.Groups().size(), 2);

    for (const QString &path : {copy, protCopy})
        Row(dialog, path)->setCheckState(Qt::Checked);
    AnswerDelWarning(true, message);
    QTest::mouseClick(dialog.btnDeleteSelected, Qt::LeftButton);
    QVERIFY(QFile::exists(installed) && QFile::exists(prot));
    QVERIFY(!QFile::exists(copy) && !QFile::exists(protCopy));
    QCOMPARE(dialog.Groups().size(), 0);
    QCOMPARE(dialog.lResult->text(), LangStr(LK_OVSTR_MSG_FD_NOTHING_FOUND));

    FSandbox->Deactivate();
    QFile::remove(installed);
    QFile::remove(prot);
    QFile::remove(FProgram.Path("protected.lst"));
    QDir(FSandbox->Data + "/Trash").removeRecursively();
}

// Find during a search stops it: the groups found so far stay, as the search stopped at
// that file would leave them.
void TestDuplicates::stopKeepsGroupsFound() {
    TTestDir dir;
    WriteGroups(dir, "fonts");
    QStringList folders{dir.Path("fonts")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    dialog.show();
    int stoppedAt = -1;
    dialog.OnSearchStep = [&](TOVDuplicateSearch::TPhase Phase, int Index, int) {
        if (Phase == TOVDuplicateSearch::TPhase::phCompare && Index == 1 && stoppedAt < 0) {
            stoppedAt = Index;
            QCOMPARE(dialog.btnFind->text(), LangStr(LK_OVSTR_BTN_STOP));
            QVERIFY(!dialog.btnDeleteSelected->isEnabled());
            QTest::mouseClick(dialog.btnFind, Qt::LeftButton);
        }
    };
    QTest::mouseClick(dialog.btnFind, Qt::LeftButton);

    QVERIFY(stoppedAt > 0);
    TOVDuplicateSearch search;
    search.OnStep = [&](TOVDuplicateSearch::TPhase Phase, int Index, int) {
        search.Stop = Phase == TOVDuplicateSearch::TPhase::phCompare && Index == stoppedAt;
    };
    search.Run(OVScanFolders(folders, true));
    QCOMPARE(Flatten(dialog.Groups()), Flatten(search.Groups()));
    QVERIFY(dialog.Groups().size() <= 1);
    QCOMPARE(dialog.btnFind->text(), LangStr(LK_OVSTR_BTN_FIND));
    QVERIFY(dialog.btnDeleteSelected->isEnabled());
    QVERIFY(!dialog.Searching());
}

// The close box during a search stops it, and the window closes once it has stopped,
// writing its folders back.
void TestDuplicates::closingStopsTheSearch() {
    TTestDir dir;
    for (int i = 0; i < 40; ++i)
        dir.Write(QStringLiteral("f/%1.ttf").arg(i), Font("Same", "s", "1"));
    QStringList folders{dir.Path("f")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    int last = -1;
    dialog.OnSearchStep = [&](TOVDuplicateSearch::TPhase Phase, int Index, int) {
        if (Phase == TOVDuplicateSearch::TPhase::phRead)
            last = Index;
        if (Phase == TOVDuplicateSearch::TPhase::phRead && Index == 5)
            dialog.close();
    };
    const QString added = dir.MakeDir("g");
    QTimer::singleShot(0, &dialog, [&] {
        dialog.AddFolder(added);
        QTest::mouseClick(dialog.btnFind, Qt::LeftButton);
    });
    dialog.exec();
    QCOMPARE(last, 5);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.Searching());
    QCOMPARE(folders, QStringList({dir.Path("f"), added}));
}

// The folder list: the setting's folders that still exist, folders dropped from the file
// manager (files and folders listed already passed over), and the list written back.
void TestDuplicates::folderListAndDrops() {
    TTestDir dir;
    const QString a = dir.MakeDir("a");
    const QString b = dir.MakeDir("b");
    const QString file = dir.Write("c.ttf", "c");
    QStringList folders{a, dir.Path("gone")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    dialog.show();
    QCOMPARE(dialog.lbFolderList->count(), 1);

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(file), QUrl::fromLocalFile(a)});
    QWidget *target = dialog.lbFolderList->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());

    dialog.lbFolderList->setCurrentRow(0);
    QTest::mouseClick(dialog.btnDeleteFolder, Qt::LeftButton);
    dialog.reject();
    QCOMPARE(folders, QStringList{b});
}

void TestDuplicates::fewerThanTwoFiles() {
    TTestDir dir;
    dir.Write("f/only.ttf", Font("Only", "o", "1"));
    QStringList folders{dir.Path("f")};
    TfFindDuplicate dialog(nullptr, folders, FProgram.Path());
    dialog.show();
    QString text = "unset";
    WhenModal<QMessageBox>([&text](QMessageBox *Box) {
        text = Box->text();
        Box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(dialog.btnFind, Qt::LeftButton);
    QCOMPARE(text, LangStr(LK_OVSTR_MSG_FD_NOFILETOCOMPARE));
    QCOMPARE(dialog.btnFind->text(), QString("&Find"));
    QVERIFY(!dialog.Searching());
}

// The verb prints the search's groups in list order and the unreadable files as one
// JSON object, names those files on standard error too and then ends with status 1; a
// command line it does not understand gives status 2.
void TestDuplicates::commandLine() {
    TTestDir dir;
    WriteGroups(dir, "fonts/sub");
    const QString program = QStringLiteral(OV_PROGRAM_DIR "/orvelfont");
    QProcess run;
    run.start(program, {"duplicates", "--recursive", dir.Path("fonts")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(run.readAllStandardError()),
             dir.Path("fonts/sub/broken.ttf") + "\tcannot be read\n");
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.readAllStandardOutput(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    TOVDuplicateSearch search;
    search.Run(OVScanFolders({dir.Path("fonts")}, true));
    const QJsonArray groups = json.value("groups").toArray();
    QCOMPARE(groups.size(), search.Groups().size());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QJsonObject group = groups[g].toObject();
        const TOVDuplicateGroup &expected = search.Groups()[g];
        QCOMPARE(group.keys(), QStringList({"fileSize", "files", "name", "version"}));
        QCOMPARE(group.value("name").toString(), expected.Header.Name);
        QCOMPARE(group.value("fileSize").toInteger(), qint64(expected.Header.FileSize));
        QCOMPARE(group.value("version").toString(), expected.Header.Version);
        QStringList files;
        for (const QJsonValue &f : group.value("files").toArray())
            files << f.toString();
        QCOMPARE(files, expected.Files);
    }
    QCOMPARE(json.value("unreadable").toArray(), QJsonArray{dir.Path("fonts/sub/broken.ttf")});

    // Without --recursive the subfolder is not searched.
    run.start(program, {"duplicates", dir.Path("fonts")});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(QJsonDocument::fromJson(run.readAllStandardOutput()).object().value("groups"),
             QJsonValue(QJsonArray()));

    for (const QStringList &args : {QStringList{"duplicates"}, {"duplicates", "--deep", "x"}}) {
        run.start(program, args);
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 2);
    }
}

QTEST_MAIN(TestDuplicates)
#include "tst_duplicates.moc"
