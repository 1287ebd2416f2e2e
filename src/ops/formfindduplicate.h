#pragma once
// TfFindDuplicate: the Find Duplicates window. The user lists folders (Add Folder, or
// drop them from the file manager), searches them for duplicate TrueType files
// (duplicatesearch.h) with a progress bar and Stop, checks files in the groups found and
// deletes them to the trash. Installed fonts (every file the font configuration lists,
// the system's own among them) and the files protected.lst names are never deleted.
//
// The folder list comes from and goes back to the setting FindDuplicateFolders. The
// search runs in this thread with events running between files; closing the window
// during a search stops it and closes the window once it has stopped.
//
//     const QStringList Deleted =
//         OVFindDuplicates(this, OFSetting->FindDuplicateFolders, ProgramFolder);

#include "ops/duplicatesearch.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class TOVFileOpAnswerer;

class TfFindDuplicate : public QDialog {
    Q_OBJECT
public:
    // The kinds of rows of clbFound (Qt::UserRole of each item).
    enum TRowKind { rkHeader = 1, rkFile, rkUnreadableHeader, rkUnreadableFile };

    // Folders: the setting the folder list is read from when shown and written back to
    // when closed. ProgramFolder holds protected.lst.
    TfFindDuplicate(QWidget *Owner, QStringList &Folders, const QString &ProgramFolder);
    ~TfFindDuplicate() override;

    QLabel *lMsg = nullptr;
    QListWidget *lbFolderList = nullptr;
    QPushButton *btnAddFolder = nullptr;
    QPushButton *btnDeleteFolder = nullptr;
    QCheckBox *chkRecursive = nullptr;
    QPushButton *btnFind = nullptr;
    QProgressBar *pbProgress = nullptr;
    QLabel *lResult = nullptr;
    QListWidget *clbFound = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnDeleteSelected = nullptr;
    QPushButton *btnCancel = nullptr;

    // Who answers the questions of a deletion; null: the dialogs.
    TOVFileOpAnswerer *Answerer = nullptr;
    // Called at every step of a search, after events ran (a watcher, a test).
    std::function<void(TOVDuplicateSearch::TPhase Phase, int Index, int Count)> OnSearchStep;

    bool Searching() const { return FSearching; }
    const QList<TOVDuplicateGroup> &Groups() const { return FGroups; }
    const QStringList &Unreadable() const { return FUnreadable; }
    // Files this window deleted, for the main window to drop from its lists.
    const QStringList &DeletedFiles() const { return FDeleted; }

    // Adds Folder unless it is listed already or is no folder; true when added.
    bool AddFolder(const QString &Folder);

    void btnFindClick();
    void btnAddFolderClick();
    void btnDeleteFolderClick();
    void btnSelectAllClick();
    void btnDeselectAllClick();
    void btnDeleteSelectedClick();
    void clbFoundDblClick(QListWidgetItem *Item);

    void reject() override;

protected:
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Builds clbFound from the groups, keeping the checks of files still listed.
    void ShowGroups();
    void ShowResultCount();
    QStringList CheckedFiles() const;

    QStringList &FFolders;
    QString FProgramFolder;
    QList<TOVDuplicateGroup> FGroups;
    QStringList FUnreadable;
    QStringList FDeleted;
    bool FSearching = false;
    bool FStop = false;
    bool FCloseAfterSearch = false;
    bool FShownOnce = false;
};

// Runs the window modally; the files it deleted.
QStringList OVFindDuplicates(QWidget *Owner, QStringList &Folders, const QString &ProgramFolder);
