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
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        test += u':' + QString::fromUtf8(QTest::currentDataTag());
    QStringList command = Wrapper;
    command << QCoreApplication::applicationFilePath() << test;

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
    if (AsUser) {
        // The user may not enter the parent's own temporary folder.
        env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
        const uid_t uid = *AsUser;
        child.setChildProcessModifier([uid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(uid)) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(command.takeFirst(), command);
    if (!child.waitForStarted())
        QSKIP(qPrintable(QStringLiteral("cannot start %1: %2")
                             .arg(Wrapper.value(0, test), child.errorString())));
    child.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) {
        const QRegularExpressionMatch skip =
            QRegularExpression(QStringLiteral("SKIP   : \\S+ (.*)")).match(output);
        if (skip.hasMatch())
            QSKIP(qPrintable(u"in the child: "_qs + skip.captured(1)));
        return;
    }
    // The wrapper itself refused (unshare without the right to): nothing was tested.
    if (!output.contains(QLatin1String("Start testing of")))
        QSKIP(qPrintable(u"the child did not run: "_qs + output.trimmed()));
    QFAIL(qPrintable(u"the child failed:\n"_qs + output));
}
