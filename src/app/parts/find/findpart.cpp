#include "app/parts/find/findpart.h"

#include "app/parts/preview/previewpart.h"
#include "fontview/ovfontlistview.h"
#include "ops/formgettext.h"
#include "ui/actiontable.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/windowcontrols.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

TOVFindPart::TOVFindPart(QWidget &Window, TOVPreviewPart &Preview)
    : QObject(&Window)
    , FWindow(Window)
    , FPreview(Preview) {
    setObjectName(QStringLiteral("FindPart"));
    TOVFontListView &view = Preview.View();
    OVCreateActions(Window, *this,
                    {
                        {&acSelect,
                         "acSelect",
                         "&Select\tSpacebar",
                         {},
                         [this] {
                             acSelectExecute();
                         }},
                        {&acSelectAll,
                         "acSelectAll",
                         "Select &All",
                         {QKeySequence(Qt::CTRL | Qt::Key_A)},
                         [&view] {
                             view.SelectAll();
                         }},
                        {&acDeselectAll,
                         "acDeselectAll",
                         "Deselect All(&U)",
                         {QKeySequence(Qt::CTRL | Qt::Key_U)},
                         [&view] {
                             view.ClearSelection();
                         }},
                        {&acCopyFontName,
                         "acCopyFontName",
                         "Copy Font &Name",
                         {},
                         [this] {
                             CopyNames(false);
                         }},
                        {&acCopyFileName,
                         "acCopyFileName",
                         "Copy Fil&e Name",
                         {},
                         [this] {
                             CopyNames(true);
                         }},
                        {&acFind,
                         "acFind",
                         "&Find",
                         {QKeySequence(Qt::CTRL | Qt::Key_F)},
                         [this] {
                             acFindExecute();
                         }},
                        {&acFindNext,
                         "acFindNext",
                         "Find Nex&t",
                         {QKeySequence(Qt::Key_F3)},
                         [this] {
                             acFindNextExecute();
                         }},
                        {&acPrevSelected,
                         "acPrevSelected",
                         "&Previous Selected\tAlt+Up",
                         {},
                         [this] {
                             GoToSelected(false);
                         }},
                        {&acNextSelected,
                         "acNextSelected",
                         "Ne&xt Selected\tAlt+Down",
                         {},
                         [this] {
                             GoToSelected(true);
                         }},
                    });
    acFindNext->setEnabled(false); // until there is a find text

    // The check column's menu.
    pmSelect = OVNewMenu(&Window, QStringLiteral("pmSelect"));
    QAction *selectAllItem =
        OVNewMenuItem(pmSelect, QStringLiteral("pmiSelectAll"), QStringLiteral("Select All"));
    QAction *deselectAllItem =
        OVNewMenuItem(pmSelect, QStringLiteral("pmiDeselectAll"), QStringLiteral("Deselect All"));
    pmSelect->addActions({selectAllItem, deselectAllItem});
    connect(selectAllItem, &QAction::triggered, this, [&view] { view.SelectAll(); });
    connect(deselectAllItem, &QAction::triggered, this, [&view] { view.ClearSelection(); });
    connect(pmSelect, &QMenu::aboutToShow, this,
            [&view, deselectAllItem] { deselectAllItem->setEnabled(!view.Selection().isEmpty()); });
    view.installEventFilter(this);
}

TOVFindPart::~TOVFindPart() = default;

bool TOVFindPart::eventFilter(QObject *Watched, QEvent *Event) {
    // Alt+Up and Alt+Down in the list move between the marked rows.
    if (Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            GoToSelected(key->key() == Qt::Key_Down);
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

// --- Find -----------------------------------------------------------------------------------

void TOVFindPart::acFindExecute() {
    if (FPreview.View().Fonts().Count() == 0)
        return;
    QString text = FFindText;
    if (!InputText(&FWindow, LangStr(LK_OVSTR_TITLE_FIND), LangStr(LK_OVSTR_MSG_FIND), text,
                   false) ||
        text.isEmpty())
        return;
    FFindText = text;
    acFindNext->setEnabled(true);
    acFindNextExecute();
}

void TOVFindPart::acFindNextExecute() {
    if (FFindText.isEmpty())
        return;
    TOVFontListView &view = FPreview.View();
    const TOVFontList &rows = view.Fonts();
    const int current = view.ItemIndex();
    // After the current row to the end, then from the top up to the row before it; the
    // current row itself is never the answer.
    for (int step = 1; step < rows.Count(); ++step) {
        const int row = (current + step) % rows.Count();
        if (rows[row]->GetName().contains(FFindText, Qt::CaseInsensitive)) {
            view.SetItemIndex(row);
            return;
        }
    }
    ShowWindowNotice(FWindow, LangStr(LK_OVSTR_MSG_FIND_FAILED));
}

// --- Marks ----------------------------------------------------------------------------------

void TOVFindPart::acSelectExecute() {
    TOVFontListView &view = FPreview.View();
    const int current = view.ItemIndex();
    if (current >= 0 && current < view.Fonts().Count())
        view.Select(current, !view.Fonts()[current]->Selected(), true);
}

void TOVFindPart::GoToSelected(bool Forward) {
    TOVFontListView &view = FPreview.View();
    const TOVFontList &rows = view.Fonts();
    const int step = Forward ? 1 : -1;
    for (int row = view.ItemIndex() + step; row >= 0 && row < rows.Count(); row += step)
        if (rows[row]->Selected()) {
            view.SetItemIndex(row);
            return;
        }
}

void TOVFindPart::UpdateEditMenu() {
    const bool several = FPreview.View().Selection().size() > 1;
    acPrevSelected->setEnabled(several);
    acNextSelected->setEnabled(several);
    acFindNext->setEnabled(!FFindText.isEmpty());
}

// --- Copy names -----------------------------------------------------------------------------

void TOVFindPart::CopyNames(bool FileNames) {
    QStringList lines;
    FPreview.GatherSelectedFonts();
    for (const TOVMarkedFont &entry : FPreview.SelectedFiles())
        if (TOVFontInfo *record = FPreview.SelectedRecord(entry))
            // A Type 1 font's file is its .pfm.
            lines << (FileNames ? QFileInfo(record->FileName()).fileName() : record->GetName());
    const QString text = lines.join(u"\r\n"_qs);
    if (text.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->setText(text);
    // Qt tells no failure: a clipboard that did not take the text says so by not holding it.
    if (clipboard->text() != text)
        return;
    QMessageBox::information(&FWindow, FWindow.windowTitle(),
                             LangStr(LK_OVSTR_MSG_COPYTOCLIPBOARD));
}
