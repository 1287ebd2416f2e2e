// Small commands on the preview list's rows: finding a font by part of its name, marking
// rows and moving between marked ones, and copying the names or file names of the working
// selection to the clipboard. The Edit menu enables them as the list stands.

#include "app/formmain.h"

#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// The texts of the working selection, one per font, CR LF between them.
QString SelectionText(TfMain &Main, bool FileNames) {
    QStringList lines;
    Main.GatherSelectedFonts();
    for (const TOVMarkedFont &entry : std::as_const(Main.SelectedFiles))
        if (TOVFontInfo *record = Main.SelectedRecord(entry))
            // A Type 1 font's file is its .pfm.
            lines << (FileNames ? QFileInfo(record->FileName()).fileName() : record->GetName());
    return lines.join(u"\r\n"_qs);
}

void CopyToClipboard(TfMain &Main, const QString &Text) {
    if (Text.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(Text);
    // Qt tells no failure: a clipboard that did not take the text says so by not holding it.
    if (clipboard->text() != Text)
        return;
    QMessageBox::information(&Main, Main.windowTitle(), LangStr(LK_OVSTR_MSG_COPYTOCLIPBOARD));
}

} // namespace

// --- Find ---------------------------------------------------------------------------------

void TfMain::acFindExecute() {
    if (FontListView->Fonts().Count() == 0)
        return;
    QString text = FindText;
    if (!InputText(this, LangStr(LK_OVSTR_TITLE_FIND), LangStr(LK_OVSTR_MSG_FIND), text, false) ||
        text.isEmpty())
        return;
    FindText = text;
    acFindNext->setEnabled(true);
    acFindNextExecute();
}

void TfMain::acFindNextExecute() {
    if (FindText.isEmpty())
        return;
    const TOVFontList &rows = FontListView->Fonts();
    const int current = FontListView->ItemIndex();
    // After the current row to the end, then from the top up to the row before it; the
    // current row itself is never the answer.
    for (int step = 1; step < rows.Count(); ++step) {
        const int row = (current + step) % rows.Count();
        if (rows[row]->GetName().contains(FindText, Qt::CaseInsensitive)) {
            FontListView->SetItemIndex(row);
            return;
        }
    }
    ShowNotice(LangStr(LK_OVSTR_MSG_FIND_FAILED), 1500);
}

// --- Marks --------------------------------------------------------------------------------

void TfMain::acSelectExecute() {
    const int current = FontListView->ItemIndex();
    if (current >= 0 && current < FontListView->Fonts().Count())
        FontListView->Select(current, !FontListView->Fonts()[current]->Selected(), true);
}

void TfMain::acSelectAllExecute() {
    FontListView->SelectAll();
}

void TfMain::acDeselectAllExecute() {
    FontListView->ClearSelection();
}

void TfMain::GoToSelected(bool Forward) {
    const TOVFontList &rows = FontListView->Fonts();
    const int step = Forward ? 1 : -1;
    for (int row = FontListView->ItemIndex() + step; row >= 0 && row < rows.Count(); row += step)
        if (rows[row]->Selected()) {
            FontListView->SetItemIndex(row);
            return;
        }
}

void TfMain::acPrevSelectedExecute() {
    GoToSelected(false);
}

void TfMain::acNextSelectedExecute() {
    GoToSelected(true);
}

void TfMain::UpdateEditMenu() {
    const bool several = FontListView->Selection().size() > 1;
    acPrevSelected->setEnabled(several);
    acNextSelected->setEnabled(several);
    acFindNext->setEnabled(!FindText.isEmpty());
}

// --- Copy names ---------------------------------------------------------------------------

void TfMain::acCopyFontNameExecute() {
    CopyToClipboard(*this, SelectionText(*this, false));
}

void TfMain::acCopyFileNameExecute() {
    CopyToClipboard(*this, SelectionText(*this, true));
}
