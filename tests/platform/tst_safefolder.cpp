// The safe folder's moves on real folders: a move never replaces what stands at the new
// name, on one file system or across two; a trash keeps its stale entries and takes the
// next free name; a trash folder another user made, or a link in its place, is not used;
// and a path with a link in any of its elements is not opened where links are refused.
// Cases on a second file system run in a private mount namespace as root, else skip.

#include "library/testchild.h"
#include "platform/caller.h"
#include "platform/safefolder.h"
#include "support/testdir.h"
#include "support/tmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class TStanding { sNothing, sFile, sDanglingLink, sLinkToFile, sFolder };

// A trash at the top of another file system, as a test sets it up.
enum class TTopTrash { tOwn, tMissing, tForeign, tLink, tNotSticky, tBothForeign };

constexpr uid_t Stranger = 65534;

bool MakeFolder(const QString &Path, mode_t Mode, uid_t Owner = 0) {
    const QByteArray path = QFile::encodeName(Path);
    return ::mkdir(path.constData(), Mode) == 0 && ::chmod(path.constData(), Mode) == 0 &&
           ::lchown(path.constData(), Owner, Owner) == 0;
}

// XDG_DATA_HOME pointed at a folder of the test's, so the home trash lies there.
class TDataHome {
public:
    explicit TDataHome(const QString &Folder)
        : FOld(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(Folder));
    }
    ~TDataHome() { qputenv("XDG_DATA_HOME", FOld); }

private:
    QByteArray FOld;
};

} // namespace

Q_DECLARE_METATYPE(TStanding)
Q_DECLARE_METATYPE(TTopTrash)
Q_DECLARE_METATYPE(TOVLinks)

class TestSafeFolder : public QObject {
    Q_OBJECT

private slots:
    void moveNeverReplaces_data();
    void moveNeverReplaces();
    void staleTrashEntries_data();
    void staleTrashEntries();
    void trashOfAnotherFileSystem_data();
    void trashOfAnotherFileSystem();
    void linkInEachElement_data();
    void linkInEachElement();
};

void TestSafeFolder::moveNeverReplaces_data() {
    QTest::addColumn<TStanding>("standing");
    QTest::addColumn<bool>("across"); // the destination on a file system of its own
    for (const bool across : {false, true}) {
        const QByteArray way = across ? "across, " : "within, ";
        QTest::newRow(way + "free name") << TStanding::sNothing << across;
        QTest::newRow(way + "a file") << TStanding::sFile << across;
        QTest::newRow(way + "a dangling link") << TStanding::sDanglingLink << across;
        QTest::newRow(way + "a link to a file") << TStanding::sLinkToFile << across;
        QTest::newRow(way + "a folder") << TStanding::sFolder << across;
    }
}

void TestSafeFolder::moveNeverReplaces() {
    QFETCH(TStanding, standing);
    QFETCH(bool, across);
    if (across && !OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    TTestDir dir;
    dir.Write(QStringLiteral("src/a.ttf"), "source");
    const QString dest = dir.MakeDir(QStringLiteral("dest"));
    std::optional<TTmpfs> disk;
    if (across) {
        disk.emplace(dest, "size=1m,mode=0755");
        if (!disk->Mounted())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk->Error())));
    }
    const QString target = dest + QStringLiteral("/b.ttf");
    const QString other = dir.Write(QStringLiteral("other.ttf"), "someone's");
    switch (standing) {
    case TStanding::sNothing:
        break;
    case TStanding::sFile:
        dir.Write(QStringLiteral("dest/b.ttf"), "target");
        break;
    case TStanding::sDanglingLink:
        QVERIFY(QFile::link(dir.Path(QStringLiteral("nowhere")), target));
        break;
    case TStanding::sLinkToFile:
        QVERIFY(QFile::link(other, target));
        break;
    case TStanding::sFolder:
        dir.MakeDir(QStringLiteral("dest/b.ttf"));
        break;
    }
    const QStringList before = FolderEntries(dest);

    TOVSafeFolder from, to;
    QVERIFY(from.Open(dir.Path(QStringLiteral("src")), TOVLinks::lkFollow));
    QVERIFY(to.Open(dest, TOVLinks::lkFollow));
    const bool moved = from.MoveTo(QStringLiteral("a.ttf"), to, QStringLiteral("b.ttf"));

    QCOMPARE(moved, standing == TStanding::sNothing);
    if (moved) {
        QVERIFY(!QFileInfo::exists(dir.Path(QStringLiteral("src/a.ttf"))));
        QCOMPARE(ReadTestFile(target), QByteArray("source"));
        return;
    }
    QCOMPARE(from.LastError(), EEXIST);
    QCOMPARE(ReadTestFile(dir.Path(QStringLiteral("src/a.ttf"))), QByteArray("source"));
    QCOMPARE(FolderEntries(dest), before); // nothing left behind by a copy either
    QCOMPARE(ReadTestFile(other), QByteArray("someone's"));
    if (standing == TStanding::sFile)
        QCOMPARE(ReadTestFile(target), QByteArray("target"));
    if (standing == TStanding::sDanglingLink || standing == TStanding::sLinkToFile)
        QVERIFY(QFileInfo(target).isSymLink());
    if (standing == TStanding::sFolder)
        QVERIFY(QFileInfo(target).isDir());
}

void TestSafeFolder::staleTrashEntries_data() {
    QTest::addColumn<QStringList>("stale"); // in the home trash
    QTest::addColumn<QString>("name");      // the name the file gets there
    QTest::newRow("information without its file")
        << QStringList{"info/a.ttf.trashinfo"} << QStringLiteral("a.2.ttf");
    QTest::newRow("a file without its information")
        << QStringList{"files/a.ttf"} << QStringLiteral("a.2.ttf");
    QTest::newRow("a file trashed before, and the second name")
        << QStringList{"files/a.ttf", "info/a.ttf.trashinfo", "files/a.2.ttf"}
        << QStringLiteral("a.3.ttf");
}

// What stands in the trash stays as it is: the file takes the next name both parts have
// free.
void TestSafeFolder::staleTrashEntries() {
    QFETCH(QStringList, stale);
    QFETCH(QString, name);
    TTestDir home;
    const TDataHome data(home.Path());
    home.MakeDir(QStringLiteral("Trash/files"));
    home.MakeDir(QStringLiteral("Trash/info"));
    for (const QString &entry : stale)
        home.Write(QStringLiteral("Trash/") + entry, "stale");
    TTestDir dir;
    dir.Write(QStringLiteral("a.ttf"), "font");

    TOVSafeFolder folder;
    QVERIFY(folder.Open(dir.Path(), TOVLinks::lkFollow));
    QVERIFY(folder.MoveToTrash(QStringLiteral("a.ttf"), TOVCaller::Self()));

    QVERIFY(!QFileInfo::exists(dir.Path(QStringLiteral("a.ttf"))));
    QCOMPARE(ReadTestFile(home.Path(QStringLiteral("Trash/files/") + name)), QByteArray("font"));
    const QByteArray info =
        ReadTestFile(home.Path(QStringLiteral("Trash/info/") + name + ".trashinfo"));
    QVERIFY2(info.startsWith("[Trash Info]\nPath=" +
                             QUrl::toPercentEncoding(dir.Path(QStringLiteral("a.ttf")), "/") +
                             "\nDeletionDate="),
             info);
    for (const QString &entry : stale)
        QCOMPARE(ReadTestFile(home.Path(QStringLiteral("Trash/") + entry)), QByteArray("stale"));
}

void TestSafeFolder::trashOfAnotherFileSystem_data() {
    QTest::addColumn<TTopTrash>("setup");
    QTest::addColumn<QString>("lands"); // the trash folder used, empty: none
    QTest::newRow("the user's own .Trash/$uid") << TTopTrash::tOwn << QStringLiteral(".Trash/0");
    QTest::newRow(".Trash/$uid made when missing")
        << TTopTrash::tMissing << QStringLiteral(".Trash/0");
    QTest::newRow(".Trash/$uid of another user")
        << TTopTrash::tForeign << QStringLiteral(".Trash-0");
    QTest::newRow(".Trash/$uid a link") << TTopTrash::tLink << QStringLiteral(".Trash-0");
    QTest::newRow(".Trash not sticky") << TTopTrash::tNotSticky << QStringLiteral(".Trash-0");
    QTest::newRow(".Trash-$uid of another user as well") << TTopTrash::tBothForeign << QString();
}

// The top of another file system: .Trash/$uid only when it is the user's own folder,
// else .Trash-$uid when that is; otherwise no trash, and the file stays.
void TestSafeFolder::trashOfAnotherFileSystem() {
    QFETCH(TTopTrash, setup);
    QFETCH(QString, lands);
    if (!OVInTestChild()) {
        OVRunInTestChild({QStringLiteral("unshare"), QStringLiteral("-m")});
        return;
    }
    if (getuid() != 0)
        QSKIP("folders of another user are made as root; this test does not run as root");
    TTestDir dir;
    const TDataHome data(dir.MakeDir(QStringLiteral("home")));
    const QString top = dir.MakeDir(QStringLiteral("disk"));
    TTmpfs disk(top, "size=1m,mode=0755");
    if (!disk.Mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(disk.Error())));
    const QString shared = top + QStringLiteral("/.Trash");
    const QString mine = shared + QStringLiteral("/0");
    const QString elsewhere = top + QStringLiteral("/elsewhere");
    QVERIFY(MakeFolder(shared, setup == TTopTrash::tNotSticky ? 0777 : 01777));
    QVERIFY(MakeFolder(elsewhere, 0700));
    switch (setup) {
    case TTopTrash::tOwn:
        QVERIFY(MakeFolder(mine, 0700));
        break;
    case TTopTrash::tMissing:
    case TTopTrash::tNotSticky:
        break;
    case TTopTrash::tForeign:
        QVERIFY(MakeFolder(mine, 0777, Stranger));
        break;
    case TTopTrash::tLink:
        QVERIFY(QFile::link(elsewhere, mine));
        break;
    case TTopTrash::tBothForeign:
        QVERIFY(MakeFolder(mine, 0777, Stranger));
        QVERIFY(MakeFolder(top + QStringLiteral("/.Trash-0"), 0777, Stranger));
        break;
    }
    QVERIFY(!dir.Write(QStringLiteral("disk/a.ttf"), "font").isEmpty());

    TOVSafeFolder folder;
    QVERIFY(folder.Open(top, TOVLinks::lkFollow));
    const bool trashed = folder.MoveToTrash(QStringLiteral("a.ttf"), TOVCaller::Self());

    QCOMPARE(trashed, !lands.isEmpty());
    if (trashed) {
        QCOMPARE(ReadTestFile(top + u'/' + lands + QStringLiteral("/files/a.ttf")),
                 QByteArray("font"));
        QVERIFY(ReadTestFile(top + u'/' + lands + QStringLiteral("/info/a.ttf.trashinfo"))
                    .contains("\nPath=a.ttf\n"));
    } else {
        QCOMPARE(ReadTestFile(top + QStringLiteral("/a.ttf")), QByteArray("font"));
    }
    // Nothing lands where another user could read or change it.
    QCOMPARE(FolderEntries(elsewhere), QStringList());
    if (setup == TTopTrash::tForeign || setup == TTopTrash::tBothForeign)
        QCOMPARE(FolderEntries(mine), QStringList());
    if (setup == TTopTrash::tBothForeign)
        QCOMPARE(FolderEntries(top + QStringLiteral("/.Trash-0")), QStringList());
}

void TestSafeFolder::linkInEachElement_data() {
    QTest::addColumn<int>("linkAt"); // the element of a/b/c that is a link, -1: none
    QTest::addColumn<TOVLinks>("links");
    QTest::addColumn<bool>("opens");
    const std::pair<TOVLinks, const char *> kinds[] = {{TOVLinks::lkFollow, "follow"},
                                                       {TOVLinks::lkRefuseLast, "refuse last"},
                                                       {TOVLinks::lkRefuseAny, "refuse any"}};
    for (const auto &[links, name] : kinds)
        for (const int at : {-1, 0, 1, 2}) {
            const bool opens = at < 0 || links == TOVLinks::lkFollow ||
                               (links == TOVLinks::lkRefuseLast && at != 2);
            QTest::newRow(qPrintable(QStringLiteral("%1, link at %2").arg(name).arg(at)))
                << at << links << opens;
        }
}

void TestSafeFolder::linkInEachElement() {
    QFETCH(int, linkAt);
    QFETCH(TOVLinks, links);
    QFETCH(bool, opens);
    TTestDir dir;
    // Every folder above is real, so only the link made here counts.
    const QString base = QFileInfo(dir.Path()).canonicalFilePath();
    const QStringList parts{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QString real = base, shown = base;
    for (int i = 0; i < parts.size(); ++i) {
        shown += u'/' + parts[i];
        if (i == linkAt) {
            real = base + QStringLiteral("/real");
            QVERIFY(QDir().mkpath(real));
            QVERIFY(QFile::link(real, shown));
        } else {
            real += u'/' + parts[i];
            QVERIFY(QDir().mkpath(real));
        }
    }
    QFile marker(real + QStringLiteral("/marker"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();

    TOVSafeFolder folder;
    QCOMPARE(folder.Open(shown, links), opens);
    if (opens)
        QCOMPARE(folder.Kind(QStringLiteral("marker")), TOVEntryKind::ekFile);
    else
        QVERIFY(folder.LastError() == ELOOP || folder.LastError() == ENOTDIR);
}

QTEST_GUILESS_MAIN(TestSafeFolder)
#include "tst_safefolder.moc"
