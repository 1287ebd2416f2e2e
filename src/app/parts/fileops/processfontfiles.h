#pragma once
// Copy To, Move To and Delete on the selected fonts: ProcessFontFiles runs one file
// operation (fileoperation.h) and keeps everything else in step with what it really did:
// the recent destinations, the private font table (fonts are unloaded before their files
// move or go and loaded again when they stay), the library's sets, the tags database,
// the shown list and the notices. Installed fonts are copied but never moved or deleted.
//
// What belongs to the main window is asked through TOVFontFilesHost; the library and the
// tags database are used directly.
//
//     TOVFontFileCommand Command(Host, *Library, Tags, OFSetting->FavDests);
//     Command.ProcessFontFiles(TOVFileOpCode::foCopy, Folder, Selection);

#include "ops/fileoperation.h"
#include "ops/installjobs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;
class TOVOrvelFontLibrary;
class TOVTags;

// The recent destinations the copy-to and move-to menus offer.
inline constexpr int OVMaxFavDests = 6;

// Puts Destination at the top of FavDests unless it is listed already (then it keeps its
// place); the oldest entry goes first when the list is full. True when the list changed.
bool OVAddRecentDestination(QStringList &FavDests, const QString &Destination);

// The recent-destination items of the menus: OVMaxFavDests items per menu, the menus one
// after another. Item k of each menu shows entry k and is visible (and enabled) while the
// list has more than k entries.
void OVShowRecentDestinations(const QList<QAction *> &Items, const QStringList &FavDests);

// The files of an operation on Selection, in order: for a copy every font, for a move
// or a delete only fonts that are not installed; a Type 1 font's .pfb goes with it.
QList<TOVFileOpSource> OVFontFileSources(TOVFileOpCode Operation,
                                         const QList<TOVSelectedFont> &Selection);

// The main window's part of a copy, move or delete.
class TOVFontFilesHost {
public:
    virtual ~TOVFontFilesHost() = default;
    // The window the operation's windows belong to (its caption titles the messages).
    virtual QWidget *Window() = 0;
    // "installed", "group", "folder", "set", or empty (TfMain::FocusedKind).
    virtual QString FocusedKind() = 0;
    // True when the shown item lists the fonts lying in Folder: a group holding it
    // (GroupHasFolder) or that folder itself.
    virtual bool ShowsFolder(const QString &Folder) = 0;
    // The recent destinations changed (OVShowRecentDestinations on the menus).
    virtual void RecentDestinationsChanged() = 0;
    // Unmarks every font of the preview list.
    virtual void ClearMarks() = 0;
    // Removes every record of the file from the master list and the preview list
    // (RemoveFont of its index: all faces of a collection go together).
    virtual void RemoveFont(const QString &FileName) = 0;
    // Loads a font file into the master list (AddFontFile).
    virtual void AddFontFile(const QString &FileName) = 0;
    // The opened files follow files that moved (to NewPaths) or went (NewPaths empty);
    // true when the opened files are shown, whose list then takes the moved files as a
    // set's list does.
    virtual bool FollowOpened(const QStringList &Files, const QStringList &NewPaths) {
        Q_UNUSED(Files);
        Q_UNUSED(NewPaths);
        return false;
    }
    // Rebuilds the preview list from the master list, keeping the current font.
    virtual void ApplyFilter() = 0;
    virtual void RefreshPaneCounts() = 0;
    // Fonts or their tags changed: the tags database's distinct tags and the tag bar's
    // list (from the master list) are built again.
    virtual void TagsChanged() = 0;
    virtual void ShowNotice(const QString &Text) = 0;
    virtual void NotifyFontChange() = 0;
};

// What a ProcessFontFiles did.
struct TOVProcessOutcome {
    bool Ran = false; // a file operation ran
    int Code = OVFileOpDone;
    // The files really copied, moved or deleted (a copied Type 1 font gives its .pfm
    // and its .pfb, a moved or deleted one its .pfm), and for a copy or move where each
    // one is now.
    QStringList Files;
    QStringList NewPaths;
};

class TOVFontFileCommand {
public:
    // Tags may be null (no tags database): tags are then left alone.
    TOVFontFileCommand(TOVFontFilesHost &Host, TOVOrvelFontLibrary &Library, TOVTags *Tags,
                       QStringList &FavDests);

    // Null: the dialogs ask.
    TOVFileOpAnswerer *Answerer = nullptr;
    // Whether Shift is held at the moment of the operation (a delete then skips the
    // trash); the keyboard's state unless replaced.
    std::function<bool()> ShiftHeld;
    // Passed on to the file operation.
    int ShowDelay = 500;
    std::function<void(const QString &File, qint64 Done)> OnStep;

    // Copies or moves Selection into Destination, or deletes it (Destination unused).
    // An empty Destination for a copy or move (a cancelled folder choice) does nothing.
    TOVProcessOutcome ProcessFontFiles(TOVFileOpCode Operation, const QString &Destination,
                                       const QList<TOVSelectedFont> &Selection);

private:
    void MoveTags(TOVFileOpCode Operation, const QStringList &Files, const QStringList &NewPaths);
    void Message(int Icon, const QString &Text);

    TOVFontFilesHost &FHost;
    TOVOrvelFontLibrary &FLibrary;
    TOVTags *FTags;
    QStringList &FFavDests;
};
