// Open Folder and Open System Font Folder on a session bus of the test's own: a file
// manager that answers ShowItems gets the file, and without one the folder goes to the
// desktop's handler, which the test stands in for.

#include "ops/explorefolder.h"
#include "support/testdir.h"
#include "support/urlcatcher.h"

#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QUrl>

namespace {

// The file manager's side of the call.
class TFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList Shown;
public slots:
    void ShowItems(const QStringList &Uris, const QString &) { Shown << Uris; }
};

} // namespace

class TestExploreFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutFileManager();
    void fileManagerSelectsTheFile();
    void systemFontFolder();

private:
    QProcess FBus;
    QString FAddress;
    TUrlCatcher FHandler{{QStringLiteral("file")}}; // the desktop's handler of files
    TTestDir FDir;
};

void TestExploreFolder::initTestCase() {
    FBus.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!FBus.waitForStarted() || !FBus.waitForReadyRead(10000))
        QSKIP("needs dbus-daemon for a session bus of the test's own");
    FAddress = QString::fromLatin1(FBus.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", FAddress.toLatin1());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestExploreFolder::cleanupTestCase() {
    FBus.kill();
    FBus.waitForFinished();
}

void TestExploreFolder::withoutFileManager() {
    const QString font = FDir.Write("fonts/a b.ttf", "a");
    FHandler.Opened.clear();
    OVExploreFontFolder(font);
    QTRY_COMPARE(FHandler.Opened, QList{QUrl::fromLocalFile(FDir.Path("fonts"))});
    FHandler.Opened.clear();
    OVExploreFontFolder({}); // no current font: nothing
    QTest::qWait(0);
    QCOMPARE(FHandler.Opened, QList<QUrl>());
}

void TestExploreFolder::fileManagerSelectsTheFile() {
    QDBusConnection fm = QDBusConnection::connectToBus(FAddress, "filemanager");
    TFileManager manager;
    QVERIFY(fm.registerObject("/org/freedesktop/FileManager1", &manager,
                              QDBusConnection::ExportAllSlots));
    QVERIFY(fm.registerService("org.freedesktop.FileManager1"));
    const QString font = FDir.Write("fonts/b.ttf", "b");
    FHandler.Opened.clear();
    OVExploreFontFolder(font);
    QTRY_COMPARE(manager.Shown, QStringList{QUrl::fromLocalFile(font).toString()});
    QCOMPARE(FHandler.Opened, QList<QUrl>());
    fm.unregisterService("org.freedesktop.FileManager1");
    QDBusConnection::disconnectFromBus("filemanager");
}

// The user's fonts folder, made when missing. A font configuration that reads no
// folder, so that even as root the system-wide folder is not the one installed into.
void TestExploreFolder::systemFontFolder() {
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConf = qgetenv("FONTCONFIG_FILE");
    qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.Path("data")));
    qputenv("FONTCONFIG_FILE", QFile::encodeName(FDir.Write(
                                   "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig/>\n")));
    FHandler.Opened.clear();
    QVERIFY(OVExploreSystemFontFolder());
    qputenv("XDG_DATA_HOME", old);
    qputenv("FONTCONFIG_FILE", oldConf);
    QCOMPARE(FHandler.Opened, QList{QUrl::fromLocalFile(FDir.Path("data/fonts"))});
    QVERIFY(QFileInfo(FDir.Path("data/fonts")).isDir());
}

QTEST_MAIN(TestExploreFolder)
#include "tst_explorefolder.moc"
