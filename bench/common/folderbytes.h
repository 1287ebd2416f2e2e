#pragma once
// The I/O floor of the benchmarks that read a folder of small files: the bytes of every
// file directly in it, each opened, read whole and closed.

#include <QDir>
#include <QFile>
#include <QStringList>

inline qint64 OVReadFolderBytes(const QDir &Folder, const QStringList &Names) {
    qint64 Bytes = 0;
    for (const QString &Name : Names) {
        QFile File(Folder.filePath(Name));
        if (File.open(QIODevice::ReadOnly))
            Bytes += File.readAll().size();
    }
    return Bytes;
}
