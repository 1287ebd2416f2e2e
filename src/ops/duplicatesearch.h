#pragma once
// The search for duplicate TrueType font files, without widgets: the Find Duplicates
// window and the "duplicates" command-line verb run it.
//
// Two files are duplicates when they have the same size and the same full name, unique
// identifier and version (name IDs 4, 3 and 5 of the default naming group) without regard
// to case. Groups are listed under headers by display name; files are read once, then
// grouped through a hash of those four values, so comparing takes time linear in the
// files. The result is exactly the one of comparing every pair in scan order:
//
//   for i = 0 .. n-1, unless file i is in a group already:
//     for j = i+1 .. n-1, unless file j is in a group already:
//       if i and j are duplicates:
//         the header whose text equals i's display name (case ignored), else a new one
//         at the end; i's path right after the header unless listed anywhere, then j's
//         path right after the header unless listed; j is in a group now
//
// so under each header the newest file comes first and the first one scanned last, and
// two groups with one display name (but another size or version) share a header.
// A file the font reader rejects is listed apart as unreadable.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class TOVFontInfo;

// What the search compares of one file.
struct TOVFDFontInfo {
    QString Name;         // display name (TOVFontInfo::GetName)
    quint64 FileSize = 0; // bytes
    QString FullName;     // name ID 4 of the default naming group
    QString UniqueID;     // name ID 3
    QString Version;      // name ID 5
    bool operator==(const TOVFDFontInfo &) const = default;
};

// The record's values; the three texts stay empty without a default naming group.
TOVFDFontInfo OVFDFontInfo(TOVFontInfo &Record);

// True when A and B have one size and their full names, unique identifiers and versions
// are equal without regard to case; Out then takes A's values. Name takes no part.
bool IsDuplicateFont(const TOVFDFontInfo &A, const TOVFDFontInfo &B, TOVFDFontInfo &Out);

// Appends the .ttf files (any letter case) of Folder to List in the order the file
// system gives them; with Recursive each subfolder that may be entered is searched where
// it is met. Visited holds the folders searched so far (their real paths): a folder
// reached again, through a link that loops or from an overlapping folder of the list, is
// searched once. A folder that cannot be listed or entered is passed over, and added to
// Unreadable when that is given.
void ScanFolder(const QString &Folder, QStringList &List, bool Recursive, QSet<QString> &Visited,
                QStringList *Unreadable = nullptr);
// ScanFolder on each of Folders in order, one Visited for all.
QStringList OVScanFolders(const QStringList &Folders, bool Recursive,
                          QStringList *Unreadable = nullptr);

// One header and its file lines, in list order.
struct TOVDuplicateGroup {
    TOVFDFontInfo Header;
    QStringList Files;
};

// Takes the files of Deleted out of Groups, as deleting them one after another would:
// a file's line alone from a group of more than two files, else the whole group, so a
// group goes once at most one of its files is left. Returns the paths taken out.
QStringList OVRemoveDuplicateFiles(QList<TOVDuplicateGroup> &Groups, const QSet<QString> &Deleted);

class TOVDuplicateSearch {
public:
    enum class TPhase : quint8 { phRead, phCompare };

    // Called before each file is read and before each file is compared (Index of Count
    // files); a watcher may let events run there and set Stop, which ends the search
    // before that file. Groups found until then stay.
    std::function<void(TPhase Phase, int Index, int Count)> OnStep;
    bool Stop = false;

    // Reads Files (a file the reader rejects goes to Unreadable), then, unless stopped,
    // compares what was read.
    void Run(const QStringList &Files);
    void Read(const QStringList &Files);
    void Compare();

    // The files read, in order, and their values.
    const QStringList &Files() const { return FFiles; }
    const QList<TOVFDFontInfo> &Records() const { return FRecords; }
    const QStringList &Unreadable() const { return FUnreadable; }
    const QList<TOVDuplicateGroup> &Groups() const { return FGroups; }

    // The progress bar's position (0 to 120) before Index of Count: the read phase fills
    // 0 to 20, the pairs compared 20 to 120.
    static int Progress(TPhase Phase, int Index, int Count);

private:
    QStringList FFiles;
    QList<TOVFDFontInfo> FRecords;
    QStringList FUnreadable;
    QList<TOVDuplicateGroup> FGroups;
};
