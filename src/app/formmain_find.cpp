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
    QStringList Lines;
    Main.GatherSelectedFonts();
    for (const TOVMarkedFont &Entry : std::as_const(Main.SelectedFiles))
        if (TOVFontInfo *Record = Main.SelectedRecord(Entry))
            // A Type 1 font's file is its .pfm.
            Lines << (FileNames ? QFileInfo(Record->FileName()).fileName() : Record->GetName());
    return Lines.join(u"\r\n"_qs);
}

void CopyToClipboard(TfMain &Main, const QString &Text) {
    if (Text.isEmpty())
        return;
    QClipboard *Clipboard = QGuiApplication::clipboard();
    if (!Clipboard)
        return;
    Clipboard->setText(Text);
    // Qt tells no failure: a clipboard that did not take the text says so by not holding it.
    if (Clipboard->text() != Text)
        return;
    QMessageBox::information(&Main, Main.windowTitle(), LangStr(LK_OVSTR_MSG_COPYTOCLIPBOARD));
}

} // namespace

// --- Find ---------------------------------------------------------------------------------

void TfMain::acFindExecute() {
    if (FontListView->Fonts().Count() == 0)
        return;
    QString Text = FindText;
    if (!InputText(this, LangStr(LK_OVSTR_TITLE_FIND), LangStr(LK_OVSTR_MSG_FIND), Text, false) ||
        Text.isEmpty())
        return;
    FindText = Text;
    acFindNext->setEnabled(true);
    acFindNextExecute();
}

void TfMain::acFindNextExecute() {
    if (FindText.isEmpty())
        return;
    const TOVFontList &Rows = FontListView->Fonts();
    const int Current = FontListView->ItemIndex();
    // After the current row to the end, then from the top up to the row before it; the
    // current row itself is never the answer.
    for (int Step = 1; Step < Rows.Count(); ++Step) {
        const int Row = (Current + Step) % Rows.Count();
        if (Rows[Row]->GetName().contains(FindText, Qt::CaseInsensitive)) {
            FontListView->SetItemIndex(Row);
            return;
        }
    }
    ShowNotice(LangStr(LK_OVSTR_MSG_FIND_FAILED), 1500);
}

// --- Marks --------------------------------------------------------------------------------

void TfMain::acSelectExecute() {
    const int Current = FontListView->ItemIndex();
    if (Current >= 0 && Current < FontListView->Fonts().Count())
        FontListView->Select(Current, !FontListView->Fonts()[Current]->Selected(), true);
}

void TfMain::acSelectAllExecute() {
    FontListView->SelectAll();
}

void TfMain::acDeselectAllExecute() {
    FontListView->ClearSelection();
}

void TfMain::GoToSelected(bool Forward) {
    const TOVFontList &Rows = FontListView->Fonts();
    const int Step = Forward ? 1 : -1;
    for (int Row = FontListView->ItemIndex() + Step; Row >= 0 && Row < Rows.Count(); Row += Step)
        if (Rows[Row]->Selected()) {
            FontListView->SetItemIndex(Row);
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
    const bool Several = FontListView->Selection().size() > 1;
    acPrevSelected->setEnabled(Several);
    acNextSelected->setEnabled(Several);
    acFindNext->setEnabled(!FindText.isEmpty());
}

// --- Copy names ---------------------------------------------------------------------------

void TfMain::acCopyFontNameExecute() {
    CopyToClipboard(*this, SelectionText(*this, false));
}

void TfMain::acCopyFileNameExecute() {
    CopyToClipboard(*this, SelectionText(*this, true));
}
