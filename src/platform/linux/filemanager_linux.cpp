#include "platform/filemanager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void OVShowFileInFolder(const QString &Path, std::function<void()> OnFailed) {
    const QString folder = QFileInfo(Path).absolutePath();
    const auto openFolder = [folder, OnFailed] {
        if (!OVOpenWithDesktop(folder) && OnFailed)
            OnFailed();
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(QFileInfo(Path).absoluteFilePath()).toString()}
         << QString(); // no start-up notification id
    // Not waited for: a file manager the bus has to start first may take seconds, and
    // the window stays responsive meanwhile.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openFolder](QDBusPendingCallWatcher *Watcher) {
                         if (Watcher->isError())
                             openFolder();
                         Watcher->deleteLater();
                     });
}

bool OVOpenWithDesktop(const QString &Path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}
