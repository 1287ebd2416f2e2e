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
