#include "app/versioncheck/versioncheck.h"

#include "ui/datafolder.h"

#include <QDir>
#include <QProcess>

QString OVUpdateAddress() {
    const QString address = qEnvironmentVariable(OVUpdateUrlVariable);
    return address.isEmpty() ? QString::fromLatin1(OVUpdateFileAddress) : address;
}

QString OVFreshpollPath() {
    return QDir(OVProgramFolder()).filePath(u"freshpoll"_qs);
}

QStringList VersionCheckArguments(bool Silent, const QString &Language) {
    QStringList arguments{QString::fromLatin1(OVProductName), QString::fromLatin1(OVBuildStamp),
                          QString::fromLatin1(OVVersionText), OVUpdateAddress(), Language};
    if (!Silent)
        arguments << u"showupdatemsg"_qs;
    return arguments;
}

bool StartVersionCheck(bool Silent, const QString &Language, const QString &Program) {
    return QProcess::startDetached(Program.isEmpty() ? OVFreshpollPath() : Program,
                                   VersionCheckArguments(Silent, Language));
}
