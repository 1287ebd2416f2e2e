#pragma once
// What the file operation suites share: answers given in order, files with a known
// modification time, the listing of a folder with its hidden entries (where a half copy
// would hide), and a tmpfs mounted inside the suite's private mount namespace.

#include "ops/fileoperation.h"
#include "ops/fontfixtures.h"
#include "platform/fonttable.h"
#include "support/tmpfs.h"
#include "ui/langmanager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

// A fixed time every fixture file is given, so a kept time is told from a new one.
inline const QDateTime FixtureTime = QDateTime::fromSecsSinceEpoch(1300000000);

inline void UseLanguage(const QString &Name) {
    delete OFLang;
    OFLang = new TOVLangManager(Name, QStringLiteral(OV_PROGRAM_DIR));
}

inline QByteArray Content(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry of Folder, hidden ones too, sorted.
inline QStringList Entries(const QString &Folder) {
    return QDir(Folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

inline bool HasTime(const QString &Path, const QDateTime &Time) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) &&
           f.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch() ==
               Time.toSecsSinceEpoch();
}

// Writes Bytes to Relative with the fixture time.
inline QString WriteDated(const TTestDir &Dir, const QString &Relative, const QByteArray &Bytes) {
    const QString path = Dir.Write(Relative, Bytes);
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(FixtureTime, QFileDevice::FileModificationTime);
    return path;
}

inline bool InFontTable(const QString &ResourceName) {
    return TOVFontTable::Instance().Find(ResourceName).has_value();
}

// Gives the scripted replies in order (faCancel once they run out) and notes each
// question: "replace <source name>", "skip <source name> <error>", "notrash <name>",
// "confirm <count>", "trash <count>".
class TScriptedAnswers : public TOVFileOpAnswerer {
public:
    QList<TOVFileReply> Replies;
    bool ConfirmAnswer = true;
    QStringList Asked;

    TOVFileReply AskReplace(TOVFileOpCode, const QString &Source, const QString &) override {
        Asked << u"replace "_qs + QFileInfo(Source).fileName();
        return Next();
    }
    TOVFileReply AskSkip(TOVFileOpCode, const QString &Source, int Error) override {
        Asked << QStringLiteral("skip %1 %2").arg(QFileInfo(Source).fileName()).arg(Error);
        return Next();
    }
    TOVFileReply AskDeleteForGood(const QString &Path) override {
        Asked << u"notrash "_qs + QFileInfo(Path).fileName();
        return Next();
    }
    bool ConfirmDeleteForGood(const QStringList &Paths) override {
        Asked << QStringLiteral("confirm %1").arg(Paths.size());
        return ConfirmAnswer;
    }
    bool ConfirmTrash(const QStringList &Paths) override {
        Asked << QStringLiteral("trash %1").arg(Paths.size());
        return ConfirmAnswer;
    }

private:
    TOVFileReply Next() { return Replies.isEmpty() ? TOVFileReply{} : Replies.takeFirst(); }
};
