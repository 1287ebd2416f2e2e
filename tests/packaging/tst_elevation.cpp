// The command line glyphdrop is started with elevated: through the installed polkit
// action when there is one, so that pkexec shows the program's own message, else through
// plain pkexec with the display carried over.

#include "platform/elevation.h"
#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A policy file as the install writes it; %1 is the program path, %2 the action id.
const char PolicyTemplate[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE policyconfig PUBLIC \"-//freedesktop//DTD PolicyKit Policy Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/PolicyKit/1/policyconfig.dtd\">\n"
    "<policyconfig>\n"
    "  <vendor>OrvelFont</vendor>\n"
    "  <action id=\"%2\">\n"
    "    <description>Install or remove fonts for all users</description>\n"
    "    <defaults><allow_active>auth_admin_keep</allow_active></defaults>\n"
    "    <annotate key=\"org.freedesktop.policykit.exec.allow_gui\">true</annotate>\n"
    "    <annotate key=\"org.freedesktop.policykit.exec.path\">%1</annotate>\n"
    "  </action>\n"
    "</policyconfig>\n";

const QStringList JobArguments = {u"install"_qs, u"/OrvelFontMappedFile_7"_qs,
                                  QString(),     u"Installing fonts"_qs,
                                  u"Cancel"_qs,  u"10,20,300,200"_qs};

void SetOrUnset(const char *Name, const QByteArray &Value) {
    Value.isNull() ? qunsetenv(Name) : qputenv(Name, Value);
}

} // namespace

class TestElevation : public QObject {
    Q_OBJECT

private slots:
    void init() {
        FDisplay = qgetenv("DISPLAY");
        FXauthority = qgetenv("XAUTHORITY");
    }
    void cleanup() {
        SetOrUnset("DISPLAY", FDisplay);
        SetOrUnset("XAUTHORITY", FXauthority);
    }

    // Whether the action counts as installed decides between the two command lines.
    void installedAction_data() {
        QTest::addColumn<QString>(
            "policy"); // the file's text, "%P" the test's glyphdrop; empty: no file
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("ownCopy"); // the glyphdrop started is the installed one
        QTest::addColumn<bool>("viaAction");

        const QString policy = QString::fromUtf8(PolicyTemplate);
        const QString ours = OVInstallFontsActionId();
        QTest::newRow("installed") << policy.arg(u"%P"_qs, ours) << true << true << true;
        // A build tree beside an installed package runs its own glyphdrop.
        QTest::newRow("installed, another copy runs")
            << policy.arg(u"%P"_qs, ours) << true << false << false;
        QTest::newRow("no action file") << QString() << true << true << false;
        QTest::newRow("another program's action")
            << policy.arg(u"%P"_qs, u"org.example.Other.install-fonts"_qs) << true << true << false;
        QTest::newRow("no exec.path")
            << policy.arg(u"%P"_qs, ours).replace(u"policykit.exec.path"_qs, u"x"_qs) << true
            << true << false;
        QTest::newRow("program gone")
            << policy.arg(u"/nonexistent/bin/glyphdrop"_qs, ours) << true << true << false;
        QTest::newRow("program not executable")
            << policy.arg(u"%P"_qs, ours) << false << true << false;
        QTest::newRow("relative path")
            << policy.arg(u"bin/glyphdrop"_qs, ours) << true << true << false;
        // Cut off after the annotation: what was read so far must not count.
        QTest::newRow("cut short")
            << policy.arg(u"%P"_qs, ours).section(u"</action>"_qs, 0, 0) << true << true << false;
    }
    void installedAction() {
        QFETCH(QString, policy);
        QFETCH(bool, executable);
        QFETCH(bool, ownCopy);
        QFETCH(bool, viaAction);
        TTestDir dir;
        const QString installed = dir.Write(u"usr/bin/glyphdrop"_qs, "#!/bin/sh\n");
        QVERIFY(QFile::setPermissions(
            installed, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  : QFile::ReadOwner | QFile::WriteOwner));
        const QString actions = dir.MakeDir(u"actions"_qs);
        if (!policy.isEmpty())
            QVERIFY(!dir.Write(u"actions/"_qs + OVPolicyFileName(),
                               policy.replace(u"%P"_qs, installed).toUtf8())
                         .isEmpty());
        qputenv("DISPLAY", ":5");
        qunsetenv("XAUTHORITY");
        const QString beside =
            ownCopy ? installed : dir.Write(u"build/bin/glyphdrop"_qs, "#!/bin/sh\n");

        const TOVElevatedCommand command =
            OVElevatedGlyphdropCommand(beside, JobArguments, actions, u"/usr/bin/pkexec"_qs);
        // The action is found whenever it is well formed; it is used for its own program.
        QCOMPARE(OVInstalledGlyphdrop(actions), viaAction || !ownCopy ? installed : QString());
        const QStringList expected =
            viaAction ? QStringList{installed} + JobArguments
                      : QStringList{u"/usr/bin/env"_qs, u"DISPLAY=:5"_qs, beside} + JobArguments;
        QCOMPARE(command, (TOVElevatedCommand{u"/usr/bin/pkexec"_qs, expected}));
    }

    // pkexec clears the display; without the action's allow_gui, env hands it on, and
    // glyphdrop is named by an absolute path, which pkexec requires.
    void fallbackCarriesTheDisplay_data() {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("xauthority");
        QTest::addColumn<QStringList>("prefix");
        QTest::newRow("X11") << QByteArray(":0") << QByteArray("/run/user/1000/xauth_Ab c")
                             << QStringList{u"/usr/bin/env"_qs, u"DISPLAY=:0"_qs,
                                            u"XAUTHORITY=/run/user/1000/xauth_Ab c"_qs};
        QTest::newRow("display only") << QByteArray(":1") << QByteArray()
                                      << QStringList{u"/usr/bin/env"_qs, u"DISPLAY=:1"_qs};
        QTest::newRow("none") << QByteArray() << QByteArray() << QStringList();
    }
    void fallbackCarriesTheDisplay() {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, xauthority);
        QFETCH(QStringList, prefix);
        SetOrUnset("DISPLAY", display.isEmpty() ? QByteArray() : display);
        SetOrUnset("XAUTHORITY", xauthority.isEmpty() ? QByteArray() : xauthority);
        TTestDir dir;
        const QDir here = QDir::current();
        QDir::setCurrent(dir.Path());
        const TOVElevatedCommand command =
            OVElevatedGlyphdropCommand(u"bin/glyphdrop"_qs, JobArguments, dir.Path(u"none"_qs));
        QDir::setCurrent(here.path());
        QCOMPARE(command.Program, QString::fromLatin1(OVPkexecPath));
        QCOMPARE(command.Arguments,
                 prefix + QStringList{dir.Path(u"bin/glyphdrop"_qs)} + JobArguments);
    }

private:
    QByteArray FDisplay;
    QByteArray FXauthority;
};

QTEST_GUILESS_MAIN(TestElevation)
#include "tst_elevation.moc"
