// The window's side of Copy To, Move To and Delete, Open Folder and Open System Font
// Folder, and Find Duplicates. The file work and what follows from it is
// TOVFontFileCommand's (ops/processfontfiles.h); the window lends it its lists, its pane
// and its notices through a host.

#include "app/formmain.h"

#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtags.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "ops/explorefolder.h"
#include "ops/formfindduplicate.h"
#include "ops/processfontfiles.h"
#include "platform/textcompare.h"
#include "ui/browsefolder.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/ovmenustyle.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

namespace {

// What the file commands ask of the main window.
class TMainWindowFiles : public TOVFontFilesHost {
public:
    explicit TMainWindowFiles(TfMain &Main)
        : FMain(Main) {}

    QWidget *Window() override { return &FMain; }
    QString FocusedKind() override { return OVItemKindName(FMain.FocusedKind()); }
    bool ShowsFolder(const QString &Folder) override {
        const TOVLibraryItem item = FMain.LibraryItem(FMain.pLibrary->FocusedItem());
        if (item.Kind == TOVItemKind::ikGroup)
            return FMain.Library->GroupHasFolder(item.Name, Folder);
        if (item.Kind != TOVItemKind::ikFolder)
            return false;
        const QDomElement shown = FMain.Library->GetFolder(item.Name, item.Folder);
        return !shown.isNull() &&
               OVSameFileName(QDir::cleanPath(shown.text()), QDir::cleanPath(Folder));
    }
    void RecentDestinationsChanged() override { FMain.ShowRecentDestinations(); }
    void ClearMarks() override { FMain.FontListView->ClearSelection(); }
    void RemoveFont(const QString &FileName) override {
        TOVFontList &master = FMain.Fill().MasterFonts();
        const int index = master.IndexOfFileName(FileName);
        if (index >= 0)
            FMain.RemoveFont(index, master);
    }
    void AddFontFile(const QString &FileName) override {
        FMain.Fill().AddFontFile(FileName, FMain.Fill().MasterFonts());
        // A copy that cannot be read is one of the failed files now.
        FMain.lLoadFailed->setVisible(!FMain.Fill().FailedFiles().isEmpty());
    }
    void ApplyFilter() override { FMain.ApplyFilter(true, false); }
    void RefreshPaneCounts() override { FMain.RefreshPaneCounts(); }
    void TagsChanged() override { FMain.FontTagsChanged(); }
    void ShowNotice(const QString &Text) override { FMain.ShowNotice(Text); }
    void NotifyFontChange() override { FMain.NotifyFontChange(); }

private:
    TfMain &FMain;
};

} // namespace

void TfMain::ProcessFontFiles(TOVFileOpCode Operation, const QString &Destination) {
    QList<TOVSelectedFont> selection;
    for (const TOVMarkedFont &entry : std::as_const(SelectedFiles))
        selection << TOVSelectedFont{entry.FileName, SelectedRecord(entry)};
    TMainWindowFiles host(*this);
    TOVFontFileCommand command(host, *Library, TagsDatabase.get(), OFSetting->FavDests);
    command.ProcessFontFiles(Operation, Destination, selection);
}

void TfMain::ShowRecentDestinations() {
    const QStringList &favDests = OFSetting->FavDests;
    OVShowRecentDestinations(FavDestItems, favDests);
    // The menus draw such an item by its folder, whatever a language file calls it.
    for (int i = 0; i < FavDestItems.size(); ++i)
        if (i % OVMaxFavDests < favDests.size())
            OVSetMenuDestination(FavDestItems[i], favDests[i % OVMaxFavDests]);
}

void TfMain::FontTagsChanged() {
    // The rows show the tags they have now, and the bar lists the tags of the shown fonts.
    ApplyFilter(true, false);
    RebuildTagBar();
}

void TfMain::DropDeletedFiles(const QStringList &Files) {
    if (Files.isEmpty())
        return;
    TOVFontList &master = Fill().MasterFonts();
    bool tagsDropped = false;
    for (const QString &file : Files) {
        const int index = master.IndexOfFileName(file);
        if (index >= 0)
            RemoveFont(index, master);
        if (TagsDatabase)
            tagsDropped = TagsDatabase->ClearTags(file) || tagsDropped;
    }
    Library->UpdateSetFonts(TOVOrvelFontLibrary::umDeleted, Files, {});
    if (tagsDropped) {
        try {
            TagsDatabase->Save();
        } catch (const EOVFileError &e) {
            QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
        }
    }
    RefreshPaneCounts();
    FontTagsChanged();
}

// --- Commands ------------------------------------------------------------------------------

namespace {

// Each file command works on the working selection; with none there is only the notice.
// It runs once no fill reads files, so the lists it changes are the ones it was given.
template <class TWork> void OnSelection(TfMain &Main, TWork Work) {
    Main.Fill().Request(TOVFillRequest::frCommand, [&Main, Work] {
        if (Main.GatherSelectedFonts() == 0) {
            Main.ShowNotice(LangStr(LK_NO_SELECTED));
            return;
        }
        Work();
    });
}

} // namespace

void TfMain::miCopyToDestClick(int Entry) {
    OnSelection(*this, [this, Entry] {
        ProcessFontFiles(TOVFileOpCode::foCopy, OFSetting->FavDests.value(Entry));
    });
}

void TfMain::miMoveToDestClick(int Entry) {
    OnSelection(*this, [this, Entry] {
        ProcessFontFiles(TOVFileOpCode::foMove, OFSetting->FavDests.value(Entry));
    });
}

void TfMain::acCopyToSelectExecute() {
    OnSelection(*this, [this] {
        ProcessFontFiles(TOVFileOpCode::foCopy, BrowseForFolder(this, OVDialogCopyMove));
    });
}

void TfMain::acMoveToSelectExecute() {
    OnSelection(*this, [this] {
        ProcessFontFiles(TOVFileOpCode::foMove, BrowseForFolder(this, OVDialogCopyMove));
    });
}

void TfMain::acDeleteExecute() {
    // Shift is read as the files go: held then, they skip the trash.
    OnSelection(*this, [this] { ProcessFontFiles(TOVFileOpCode::foDelete, {}); });
}

void TfMain::acExploreFontFolderExecute() {
    // The current font only; the marks do not matter.
    const int row = FontListView->ItemIndex();
    if (row >= 0 && row < FontListView->Fonts().Count())
        OVExploreFontFolder(FontListView->Fonts()[row]->FileName(), this);
}

void TfMain::acExploreSysFolderExecute() {
    OVExploreSystemFontFolder(this);
}

void TfMain::acFindDuplicateExecute() {
    Fill().Request(TOVFillRequest::frCommand, [this] {
        // What the finder deleted is shown nowhere any more.
        DropDeletedFiles(OVFindDuplicates(this, OFSetting->FindDuplicateFolders, ProgramFolder));
    });
}

void TfMain::FontListMenuShowing() {
    const bool installed = FocusedKind() == TOVItemKind::ikInstalled;
    pmiMoveTo->menuAction()->setEnabled(!installed);
    SetCommandEnabled(acDelete, !installed);
}

void TfMain::FontListMenuHidden() {
    // The Edit menu, the tool button and the keys delete again (an installed font is
    // then only told to be nothing to delete).
    SetCommandEnabled(acDelete, true);
}
