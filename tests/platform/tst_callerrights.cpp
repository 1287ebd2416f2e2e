// Acting with a caller's rights, as glyphdrop elevated does for the user named by
// PKEXEC_UID: inside the switch files are opened and made as that user (its user, group
// and supplementary groups, none of root's), afterwards as root again; a caller that
// cannot be known switches nothing and may do nothing; scopes nest for one caller only;
// and only one thread ever switches. Runs as root (else skips), in this process.

#include "platform/caller.h"
#include "support/testdir.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t Nobody = 65534;       // the caller; its group is "nogroup", 65534
constexpr uid_t Daemon = 1;           // owns folders that are neither root's nor the caller's
constexpr gid_t RootsOwnGroup = 4242; // a supplementary group root is given for the test

bool MakeFolder(const QString &Path, mode_t Mode, uid_t Owner, gid_t Group) {
    const QByteArray path = QFile::encodeName(Path);
    return ::mkdir(path.constData(), Mode) == 0 && ::chmod(path.constData(), Mode) == 0 &&
           ::chown(path.constData(), Owner, Group) == 0;
}

// Whether a new file can be made in Folder; its owner and group when it could.
bool CanMake(const QString &Folder, uid_t *Owner = nullptr, gid_t *Group = nullptr) {
    static int n = 0;
    const QByteArray path = QFile::encodeName(Folder + QStringLiteral("/made%1").arg(++n));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    if (Owner)
        *Owner = st.st_uid;
    if (Group)
        *Group = st.st_gid;
    return true;
}

// The caller PKEXEC_UID names, as an elevated run sees it.
TOVCaller CallerNamed(const QByteArray &PkexecUid) {
    const QByteArray saved = qgetenv("PKEXEC_UID");
    const auto restore = qScopeGuard([&] { qputenv("PKEXEC_UID", saved); });
    qputenv("PKEXEC_UID", PkexecUid);
    return TOVCaller::OfThisProcess();
}

} // namespace

class TestCallerRights : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void callerOfPkexecUid_data();
    void callerOfPkexecUid();
    void actsAsCallerThenAsItself();
    void plainCallerChangesNothing();
    void nestsForOneCallerOnly();
    void oneThreadSwitches();

private:
    // The test's folders: root's own (0700), one open to all, one of root's extra
    // group only, one of the caller's group only.
    TTestDir FDir;
    QString FRootOnly, FOpen, FRootsGroup, FCallersGroup;
    std::vector<gid_t> FOwnGroups;
};

void TestCallerRights::initTestCase() {
    if (geteuid() != 0)
        QSKIP("switching to a caller's rights needs root; this test does not run as root");
    // Root belongs to a group of its own for the test, so that keeping root's groups shows.
    const int count = getgroups(0, nullptr);
    FOwnGroups.resize(size_t(qMax(count, 0)));
    QCOMPARE(getgroups(count, FOwnGroups.data()), count);
    std::vector<gid_t> groups = FOwnGroups;
    groups.push_back(RootsOwnGroup);
    QCOMPARE(setgroups(groups.size(), groups.data()), 0);

    QVERIFY(::chmod(QFile::encodeName(FDir.Path()).constData(), 0755) == 0);
    FRootOnly = FDir.Path(QStringLiteral("root"));
    FOpen = FDir.Path(QStringLiteral("open"));
    FRootsGroup = FDir.Path(QStringLiteral("rootsgroup"));
    FCallersGroup = FDir.Path(QStringLiteral("callersgroup"));
    QVERIFY(MakeFolder(FRootOnly, 0700, 0, 0));
    QVERIFY(MakeFolder(FOpen, 0777, 0, 0));
    QVERIFY(MakeFolder(FRootsGroup, 0070, Daemon, RootsOwnGroup));
    QVERIFY(MakeFolder(FCallersGroup, 0070, Daemon, Nobody));
}

void TestCallerRights::init() {
    // Every test leaves this process as it found it.
    QCOMPARE(setfsuid(uid_t(-1)), 0);
    QCOMPARE(setfsgid(gid_t(-1)), 0);
}

void TestCallerRights::cleanupTestCase() {
    if (geteuid() == 0 && !FOwnGroups.empty())
        setgroups(FOwnGroups.size(), FOwnGroups.data());
}

void TestCallerRights::callerOfPkexecUid_data() {
    QTest::addColumn<QByteArray>("pkexecUid");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a user id") << QByteArray("65534") << true;
    QTest::newRow("root") << QByteArray("0") << true;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("a name") << QByteArray("nobody") << false;
    QTest::newRow("negative") << QByteArray("-1") << false;
    QTest::newRow("the id that means none") << QByteArray("4294967295") << false;
    QTest::newRow("beyond the ids") << QByteArray("99999999999") << false;
    QTest::newRow("a blank") << QByteArray(" 65534") << false;
}

// An elevated run works for the user PKEXEC_UID names, or, when it names none, for no
// one: then nothing may be done at all.
void TestCallerRights::callerOfPkexecUid() {
    QFETCH(QByteArray, pkexecUid);
    QFETCH(bool, valid);
    const TOVCaller caller = CallerNamed(pkexecUid);
    QVERIFY(caller.IsElevated());
    QCOMPARE(caller.IsValid(), valid);
    const TOVCallerRights rights(&caller);
    QCOMPARE(rights.Ok(), valid);
    if (valid)
        QCOMPARE(caller.Uid(), pkexecUid.toUInt());
    else
        QVERIFY(CanMake(FRootOnly)); // nothing switched
}

void TestCallerRights::actsAsCallerThenAsItself() {
    const TOVCaller caller = CallerNamed("65534");
    QCOMPARE(caller.Gid(), Nobody);
    {
        const TOVCallerRights rights(&caller);
        QVERIFY(rights.Ok());
        uid_t owner = 0;
        gid_t group = 0;
        QVERIFY(CanMake(FOpen, &owner, &group));
        QCOMPARE(owner, Nobody);
        QCOMPARE(group, gid_t(Nobody));
        QVERIFY(!CanMake(FRootOnly));
        // Root's groups are not the caller's; the caller's own group is.
        QVERIFY(!CanMake(FRootsGroup));
        QVERIFY(CanMake(FCallersGroup));
    }
    uid_t owner = Nobody;
    gid_t group = Nobody;
    QVERIFY(CanMake(FOpen, &owner, &group));
    QCOMPARE(owner, uid_t(0));
    QCOMPARE(group, gid_t(0));
    QVERIFY(CanMake(FRootOnly));
    QVERIFY(CanMake(FRootsGroup)); // root's groups are back
}

void TestCallerRights::plainCallerChangesNothing() {
    const TOVCaller self = TOVCaller::Self();
    QVERIFY(!self.IsElevated());
    for (const TOVCaller *caller : {&self, static_cast<const TOVCaller *>(nullptr)}) {
        const TOVCallerRights rights(caller);
        QVERIFY(rights.Ok());
        uid_t owner = Nobody;
        QVERIFY(CanMake(FOpen, &owner));
        QCOMPARE(owner, uid_t(0));
    }
}

void TestCallerRights::nestsForOneCallerOnly() {
    const TOVCaller caller = CallerNamed("65534");
    const TOVCaller other = CallerNamed("65533");
    const TOVCallerRights outer(&caller);
    QVERIFY(outer.Ok());
    {
        const TOVCallerRights same(&caller);
        QVERIFY(same.Ok());
        const TOVCallerRights another(&other);
        QVERIFY(!another.Ok());
    }
    // The inner scopes' end leaves the outer one's identity in force.
    uid_t owner = 0;
    QVERIFY(CanMake(FOpen, &owner));
    QCOMPARE(owner, Nobody);
}

void TestCallerRights::oneThreadSwitches() {
    const TOVCaller caller = CallerNamed("65534");
    {
        const TOVCallerRights rights(&caller);
        QVERIFY(rights.Ok());
    }
    bool otherOk = true;
    uid_t otherOwner = Nobody;
    std::thread other([&] {
        const TOVCallerRights rights(&caller);
        otherOk = rights.Ok();
        CanMake(FOpen, &otherOwner);
    });
    other.join();
    QVERIFY(!otherOk);
    QCOMPARE(otherOwner, uid_t(0));
    // This thread still switches.
    const TOVCallerRights again(&caller);
    QVERIFY(again.Ok());
}

QTEST_GUILESS_MAIN(TestCallerRights)
#include "tst_callerrights.moc"
