#pragma once
// A temporary folder that holds exactly the files a test writes into it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TTestDir {
public:
    TTestDir();
    bool IsValid() const { return FDir.isValid(); }
    QString Path() const { return FDir.path(); }
    QString Path(const QString &Relative) const { return FDir.filePath(Relative); }
    // Writes Bytes to Relative (folders made as needed); returns the full path.
    QString Write(const QString &Relative, const QByteArray &Bytes) const;
    // Copies a file in; returns the full path, empty when the source is missing.
    QString Copy(const QString &Source, const QString &Relative) const;
    QString MakeDir(const QString &Relative) const;

private:
    QTemporaryDir FDir;
};

// Copies the folder From with everything below it to To (made as needed).
void CopyTree(const QString &From, const QString &To);

// The whole content of the file at Path; "<none>" when it cannot be read, so that a
// missing file never passes for an empty one.
QByteArray ReadTestFile(const QString &Path);
// Every entry of Folder, hidden ones too, sorted by name.
QStringList FolderEntries(const QString &Folder);
