#pragma once
// TOVFileOpsPart: Copy To, Move To and Delete on the working selection (with the recent
// destinations of their menus and the tool bar's delete button), Open Folder and Open
// System Font Folder, and Find Duplicates. The file work and what follows from it is
// TOVFontFileCommand's (processfontfiles.h); this part lends it the preview list, the
// pane and the notices.
//
//     TOVFileOpsPart FileOps(Window, *pToolbar, Preview, LibraryPart, Tags, ProgramFolder);
//     FileOps.ShowRecentDestinations();     // once the settings are read

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TOVLibraryPart;
class TOVPngButton;
class TOVPreviewPart;
class TOVSkin;
class TOVTags;
enum class TOVFileOpCode : quint8;

class TOVFileOpsPart : public QObject {
    Q_OBJECT
public:
    // The delete button goes on Toolbar, at its right end; Tags may be null (the tags are
    // then left alone).
    TOVFileOpsPart(QWidget &Window, QWidget &Toolbar, TOVPreviewPart &Preview,
                   TOVLibraryPart &Library, TOVTags *Tags, const QString &ProgramFolder);
    ~TOVFileOpsPart() override;

    // The recent-destination items of the four copy-to and move-to menus, from FavDests.
    void ShowRecentDestinations();
    // Files deleted outside the list's own commands (the duplicate finder) leave the
    // master list, the preview list, the tags and the sets.
    void DropDeletedFiles(const QStringList &Files);
    // The font list's menu: Move To and Delete are not offered while the installed fonts
    // are shown (they are never moved or deleted); Delete comes back once it closes.
    void FontMenuShowing();
    void FontMenuHidden();

    void ApplySkin(const TOVSkin &Skin, qreal Ratio);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Copies or moves the working selection into Destination, or deletes it; an empty
    // Destination for a copy or move (a cancelled folder choice) does nothing. The
    // library's sets, the tags, the shown list and the recent destinations follow what
    // was really done.
    void ProcessFontFiles(TOVFileOpCode Operation, const QString &Destination);
    // Runs Work on the working selection once no fill reads files; with none selected
    // there is only the notice.
    void OnSelection(std::function<void()> Work);
    // Four menus of six recent destinations each, then Browse.
    QMenu *NewDestinationMenu(const char *Name, const QString &Title, const char *Prefix,
                              QAction *Browse, TOVFileOpCode Operation);
    void acExploreFontFolderExecute();
    void acFindDuplicateExecute();

    QWidget &FWindow;
    QWidget &FToolbar;
    TOVPreviewPart &FPreview;
    TOVLibraryPart &FLibrary;
    TOVTags *FTags;
    const QString FProgramFolder;
    TOVPngButton *btnTrash = nullptr;
    QMenu *miCopyTo = nullptr, *miMoveTo = nullptr, *pmiCopyTo = nullptr, *pmiMoveTo = nullptr;
    QList<QAction *> FFavDestItems; // six per copy-to and move-to menu, four menus
    QAction *acCopyToFolder = nullptr, *acMoveToFolder = nullptr, *acDelete = nullptr,
            *acExploreFolder = nullptr, *acExploreSysFolder = nullptr, *acFindDuplicate = nullptr;
};
