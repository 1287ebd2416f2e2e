#include "support/testdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TTestDir::TTestDir() = default;

QString TTestDir::Write(const QString &Relative, const QByteArray &Bytes) const {
    const QString path = Path(Relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
        return {};
    return path;
}

QString TTestDir::Copy(const QString &Source, const QString &Relative) const {
    const QString path = Path(Relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return QFile::copy(Source, path) ? path : QString();
}

QString TTestDir::MakeDir(const QString &Relative) const {
    const QString path = Path(Relative);
    QDir().mkpath(path);
    return path;
}

void CopyTree(const QString &From, const QString &To) {
    QDir().mkpath(To);
    for (const QFileInfo &entry :
         QDir(From).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(To).filePath(entry.fileName());
        if (entry.isDir())
            CopyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

QByteArray ReadTestFile(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QStringList FolderEntries(const QString &Folder) {
    return QDir(Folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}
