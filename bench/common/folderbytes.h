#pragma once
// The I/O floor of the benchmarks that read a folder of small files: the bytes of every
// file directly in it, each opened, read whole and closed.

#include <QDir>
#include <QFile>
#include <QStringList>

inline qint64 OVReadFolderBytes(const QDir &Folder, const QStringList &Names) {
    qint64 bytes = 0;
    for (const QString &name : Names) {
        QFile file(Folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll().size();
    }
    return bytes;
}
