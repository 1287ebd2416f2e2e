#include "library/testchild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr char ChildMark[] = "OV_TEST_CHILD";

} // namespace

bool OVInTestChild() {
    return qEnvironmentVariableIsSet(ChildMark);
}

void OVRunInTestChild(const QStringList &Wrapper, std::optional<uid_t> AsUser) {
    QString Test = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        Test += u':' + QString::fromUtf8(QTest::currentDataTag());
    QStringList Command = Wrapper;
    Command << QCoreApplication::applicationFilePath() << Test;

    QProcess Child;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
    if (AsUser) {
        // The user may not enter the parent's own temporary folder.
        Env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
        const uid_t Uid = *AsUser;
        Child.setChildProcessModifier([Uid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(Uid)) != 0 || ::setuid(Uid) != 0)
                ::_exit(126);
        });
    }
    Child.setProcessEnvironment(Env);
    Child.setProcessChannelMode(QProcess::MergedChannels);
    Child.start(Command.takeFirst(), Command);
    if (!Child.waitForStarted())
        QSKIP(qPrintable(QStringLiteral("cannot start %1: %2")
                             .arg(Wrapper.value(0, Test), Child.errorString())));
    Child.waitForFinished(-1);
    const QString Output = QString::fromLocal8Bit(Child.readAll());
    if (Child.exitStatus() == QProcess::NormalExit && Child.exitCode() == 0) {
        const QRegularExpressionMatch Skip =
            QRegularExpression(QStringLiteral("SKIP   : \\S+ (.*)")).match(Output);
        if (Skip.hasMatch())
            QSKIP(qPrintable(u"in the child: "_qs + Skip.captured(1)));
        return;
    }
    // The wrapper itself refused (unshare without the right to): nothing was tested.
    if (!Output.contains(QLatin1String("Start testing of")))
        QSKIP(qPrintable(u"the child did not run: "_qs + Output.trimmed()));
    QFAIL(qPrintable(u"the child failed:\n"_qs + Output));
}
