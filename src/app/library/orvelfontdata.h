#pragma once
// TOVOrvelFontLibrary: the user's library, "library.xml" in the user data folder.
//
// Groups are named lists of folders (a folder shows the font files lying directly in
// it); sets are named lists of font files. The document is the one source of truth: the
// library pane mirrors it, and every change the program makes goes through this class.
// Beside the XML it caches the list of installed font files, which the main window asks
// for the same way it asks for a group.
//
// Positions count elements of one kind under one parent from 0 ("group" elements under
// "groups", "folder" elements under one "group"). Group and set names compare exactly,
// and so do folder and font paths: Linux file systems tell "One.ttf" from "one.ttf".
//
// Groups and sets are looked up by name and position through an index of each list, so
// loading a library and walking all its groups is linear in their number. The index
// follows every change made through this class; the elements it hands out (FindGroup,
// GetFolder, GetDocument) are for reading.
//
// Saving (at every library command and at shut-down) reports failure to its caller, who
// tells the user; the file on disk is then still the last one saved:
//
//     if (!Library->Save())
//         QMessageBox::warning(this, windowTitle(), Library->LastError());

#include "app/library/libraryfile.h"
#include "app/library/librarymedia.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A set's name with the number of "font" elements it holds.
struct TOVSetEntry {
    QString Name;
    int FontCount = 0;
};

class TOVOrvelFontLibrary {
public:
    // Fills the list with the full paths of the installed font files.
    using TInstalledSource = std::function<void(QStringList &List)>;

    // What UpdateSetFonts is told happened to the files.
    static constexpr int umMoved = 1;
    static constexpr int umDeleted = 3;

    TOVOrvelFontLibrary();
    ~TOVOrvelFontLibrary();
    TOVOrvelFontLibrary(const TOVOrvelFontLibrary &) = delete;
    TOVOrvelFontLibrary &operator=(const TOVOrvelFontLibrary &) = delete;

    // --- Persistence ------------------------------------------------------------------
    // Reads Path when a file is there and returns true; otherwise builds the starter
    // document (one folded group "SAMPLE_GROUP", one set "SAMPLE_SET") in memory and
    // returns false. Nothing is written. Raises EOVLibraryError (libraryfile.h) for a file
    // that cannot be read or parsed; then no file name is kept, so a later Save cannot
    // overwrite it.
    bool Load(const QString &Path);
    // Writes the whole document to Path or to the loaded file name when Path is empty,
    // replacing the file only once all of it is on the disk. False when there is no
    // target or the write failed; the old file then stays byte for byte as it was, and
    // LastError says why, naming the file ("Cannot write file: No space left on device:
    // /home/ann/.local/share/OrvelFont/library.xml"). LastError is empty after a success.
    bool Save(const QString &Path = {});
    // The document exactly as Save writes it; empty when it holds text that XML cannot
    // carry (see IsStorable), which Save then refuses to write.
    QByteArray ToXml() const;
    QString GetFileName() const { return FFileName; }
    QString LastError() const { return FLastError; }
    const QDomDocument &GetDocument() const { return FDocument; }

    // --- Groups and folders -------------------------------------------------------------
    int GetGroupNames(QStringList &List) const;
    int GroupCount() const;
    QDomElement FindGroup(const QString &Name) const;
    // -1 when the document has no "groups".
    int AddGroup(const QString &Name);
    bool DeleteGroup(int Position);
    // False when no group has OldName or one already has NewName.
    bool RenameGroup(const QString &OldName, const QString &NewName);
    // Appends the group's folder paths; vanished folders are moved onto the program's
    // medium or dropped (see TOVLibraryMedia); a folder on a medium that is not attached
    // is kept and listed. Returns the list's count.
    int GetGroupFolders(int Position, QStringList &List);
    QDomElement GetFolder(const QString &GroupName, int FolderPosition);
    // The stored path of that folder as it stands, nothing looked at on the disk (empty when
    // there is no such folder): for whoever must not wait on a folder that does not answer.
    QString FolderPath(const QString &GroupName, int FolderPosition) const;
    // Position of the new folder; -1 no such group; -2 the group holds that path already.
    int AddFolder(const QString &GroupName, const QString &Path);
    bool RemoveFolder(const QString &GroupName, int FolderPosition);
    bool GroupHasFolder(const QString &GroupName, const QString &Path) const;
    // The stored "expanded" of a group: absent when the group or the attribute is.
    std::optional<bool> GetGroupExpanded(const QString &Name) const;
    bool SetGroupExpanded(const QString &Name, bool Expanded);

    // --- Sets ---------------------------------------------------------------------------
    int GetSets(QList<TOVSetEntry> &List) const;
    int SetCount() const;
    QDomElement FindSet(const QString &Name) const;
    int AddSet(const QString &Name);
    bool DeleteSet(int Position);
    bool RenameSet(const QString &OldName, const QString &NewName);
    bool AddFontToSet(const QString &SetName, const QString &Path, const QString &FontName);
    bool RemoveFontFromSet(const QString &SetName, const QString &Path);
    // Counts (and lists, when List is given) the set's font files, cleaning vanished
    // entries as GetGroupFolders does. A file on a medium that is not attached is kept
    // but neither listed nor counted. 0 when the set does not exist.
    int GetSetFonts(const QString &SetName, QStringList *List = nullptr);
    // After files were moved (umMoved) or deleted (umDeleted): every set entry whose path
    // equals one of Files follows. The new path of Files[i] is NewPaths[i] when given and
    // not empty, else DestFolder joined with its file name.
    void UpdateSetFonts(int Mode, const QStringList &Files, const QString &DestFolder,
                        const QStringList &NewPaths = {});

    // --- Installed fonts ------------------------------------------------------------------
    // Sorted without regard to case (paths that differ only in case by their exact
    // text), no path twice; filled on first use.
    const QStringList &GetInstalled();
    void RefreshInstalled();
    bool IsInstalled(const QString &Path);
    // Where the installed list comes from; EnumInstalledFonts unless replaced.
    void SetInstalledSource(TInstalledSource Source);

    // --- Media ----------------------------------------------------------------------------
    void SetMedia(std::unique_ptr<TOVLibraryMedia> Media);
    const TOVLibraryMedia &GetMedia() const { return *FMedia; }

    // --- The previous version's lists -------------------------------------------------------
    // Neither saves. Both return false when the file cannot be read.
    bool ImportFolderList(const QString &FileName);
    bool ImportFavoriteList(const QString &FileName);
    // "Import Old Settings": a file name holding "fontfolder" is a folder list, anything
    // else a favourite list.
    bool ImportOldSettings(const QString &FileName);
    // First start: imports "fontfolder.list" and "favorite.list" from Folder when there.
    void ImportFromFolder(const QString &Folder);

    // Last path component, as folder entries are named and shown.
    static QString PathLastComponent(const QString &Path);
    // Whether Text, as a name or a path, is written into the file and read back the same:
    // it holds no character XML 1.0 cannot carry (control characters other than tab and
    // line feed, unpaired surrogates, U+FFFE, U+FFFF) and no carriage return, which a
    // reader turns into a line feed.
    static bool IsStorable(const QString &Text);
    // Text without the characters IsStorable refuses (for the informational names).
    static QString StorableText(const QString &Text);

private:
    enum class TPathState { psPresent, psRerooted, psAbsent, psGone };
    // Groups and sets have one shape: a list element of named items, each holding
    // entries whose text is a path. What differs is named by the kind (in the .cpp).
    struct TListKind;
    // The items of one list in document order and the first position of each name.
    struct TItemIndex {
        bool Valid = false;
        QList<QDomElement> Items;
        QHash<QString, int> FirstByName;
    };
    static const TListKind GroupKind;
    static const TListKind SetKind;

    // Decides what a stored path stands for now; a re-rooted path is written into the
    // element's text.
    TPathState CheckPath(QDomElement &Element) const;
    QDomElement ListElement(const TListKind &Kind) const;
    const TItemIndex &Index(const TListKind &Kind) const;
    void Invalidate(const TListKind &Kind);
    void InvalidateAll();
    QStringList ItemNames(const TListKind &Kind) const;
    QDomElement FindItem(const TListKind &Kind, const QString &Name) const;
    QDomElement ItemAt(const TListKind &Kind, int Position) const;
    int AddItem(const TListKind &Kind, const QString &Name);
    bool DeleteItem(const TListKind &Kind, int Position);
    bool RenameItem(const TListKind &Kind, const QString &OldName, const QString &NewName);
    QString UniqueName(const TListKind &Kind, const QString &Base) const;
    QDomElement FindEntry(const QDomElement &Item, const TListKind &Kind,
                          const QString &Path) const;
    static QDomElement EntryAt(const QDomElement &Item, const TListKind &Kind, int Position);
    static int EntryCount(const QDomElement &Item, const TListKind &Kind);
    void AppendEntry(QDomElement &Item, const TListKind &Kind, const QString &Name,
                     const QString &Path);
    // Calls Visit with each kept entry's path and state, in order; entries whose path is
    // gone are removed from the document first.
    void CleanEntries(const QDomElement &Item, const TListKind &Kind,
                      const std::function<void(const QString &, TPathState)> &Visit);
    void BuildStarter();
    void FillInstalled();

    QDomDocument FDocument;
    mutable TItemIndex FIndexes[2]; // groups, sets
    QStringList FInstalledFonts;
    bool FInstalledFilled = false;
    TInstalledSource FInstalledSource;
    std::unique_ptr<TOVLibraryMedia> FMedia;
    QString FFileName;
    QString FLastError;
};
