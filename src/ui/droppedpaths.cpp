#include "ui/droppedpaths.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Plain text is taken only when it is nothing but file:// addresses, so that a dragged
// sentence that happens to name one is no drop of files.
QList<QUrl> PlainTextUrls(const QString &Text) {
    QList<QUrl> urls;
    for (const QString &line : Text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QUrl url(trimmed, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile())
            return {};
        urls << url;
    }
    return urls;
}

} // namespace

QStringList OVDroppedLocalPaths(const QMimeData &Data) {
    QList<QUrl> urls = Data.urls();
    if (urls.isEmpty() && Data.hasText())
        urls = PlainTextUrls(Data.text());
    QStringList paths;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

Qt::DropAction OVDropActionTaken(const QDropEvent &Event) {
    const Qt::DropAction proposed = Event.proposedAction();
    if (proposed == Qt::CopyAction || proposed == Qt::LinkAction)
        return proposed;
    if (Event.possibleActions() & Qt::CopyAction)
        return Qt::CopyAction;
    if (Event.possibleActions() & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}
