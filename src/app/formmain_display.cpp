// How the preview list draws its samples: the sample box and its history menu, the size
// box, the colours, the styles and smoothing, the sort order and what a row's title shows,
// with the View menu in step. The list holds the values while the program runs; they
// reach the settings when the window closes (SaveState), the title options at once.

#include "app/formmain.h"

#include "app/settings/setting.h"
#include "fontview/ovfontlistview.h"
#include "ui/ovmenustyle.h"
#include "ui/ovsamplemenustyle.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace {

// The platform's colour dialog preset with Current; an invalid colour when cancelled.
QColor AskColor(QWidget *Owner, const QColor &Current) {
    QColorDialog Dialog(Current, Owner);
    Dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (Dialog.exec() != QDialog::Accepted)
        return {};
    // 24-bit colours, as the settings keep them, and comparable with the list's.
    const QColor Chosen = Dialog.selectedColor().toRgb();
    return QColor(Chosen.red(), Chosen.green(), Chosen.blue());
}

void ToggleFontStyle(TOVFontListView &View, TFontStyle Member, QAction *Action) {
    TFontStyles Style = View.FontStyle();
    Style.setFlag(Member, !Style.testFlag(Member));
    View.SetFontStyle(Style);
    Action->setChecked(View.FontStyle().testFlag(Member));
}

QString SwatchSheet(const QColor &Color) {
    return QStringLiteral("background:%1;border:1px solid #666;").arg(Color.name());
}

// Caption without its access key: "&&" stays a literal "&".
QString WithoutAccessKey(const QString &Caption) {
    QString Result;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] != u'&') {
            Result += Caption[i];
        } else if (i + 1 < Caption.size() && Caption[i + 1] == u'&') {
            Result += u"&&"_qs;
            ++i;
        }
    }
    return Result;
}

std::array<QAction *, 5> SortActions(const TfMain &Main) {
    return {Main.acSortByName, Main.acSortByFile, Main.acSortByPath, Main.acSortBySize,
            Main.acSortByType};
}

} // namespace

void TfMain::CreateDisplayCommands() {
    // The history menu draws whole sample texts (after the common look reached it).
    TOVSampleMenuStyle::Instance()->Apply(pmSamples);
    OVSetSampleCommand(mClearHistory);
    for (QAction *Item : std::as_const(SampleItems))
        connect(Item, &QAction::triggered, this,
                [this, Item] { ChooseSample(Item->data().toInt()); });
    connect(mClearHistory, &QAction::triggered, this, &TfMain::ClearSampleHistory);
    connect(pmSamples, &QMenu::aboutToShow, this,
            [this] { mClearHistory->setEnabled(OFSetting->Samples.size() > KeptSamples); });
    // The button drops the history down as the keys do: at the frame's bottom-left corner.
    btnSamples->SetDropDownMenu(pmSamples);
    btnSamples->OnDropDown = [this](TOVPngButton *, QPoint &Position, Qt::Alignment &) {
        pmSamples->setMinimumWidth(pSampleText->width());
        Position = pSampleText->mapToGlobal(QPoint(0, pSampleText->height()));
    };
    mSampleText->installEventFilter(this);

    connect(iDefColor, &QToolButton::clicked, this, [this] {
        FontListView->SetFontColor(Qt::black);
        FontListView->SetBackColor(Qt::white);
        ShowColors();
    });
    connect(iExcColor, &QToolButton::clicked, this, [this] {
        const QColor Text = FontListView->FontColor();
        FontListView->SetFontColor(FontListView->BackColor());
        FontListView->SetBackColor(Text);
        ShowColors();
    });

    // The sort commands' tags are the list's sort types.
    int Tag = int(TOVFontSortType::fstName);
    for (QAction *Sort : SortActions(*this))
        Sort->setData(Tag++);

    // The title options are kept in the settings as soon as they change.
    const auto TitleOption = [this](QAction *Item, bool (TOVFontListView::*Get)() const,
                                    void (TOVFontListView::*Set)(bool),
                                    int TOrvelFontSetting::*Kept) {
        connect(Item, &QAction::triggered, this, [this, Item, Get, Set, Kept] {
            (FontListView->*Set)(!(FontListView->*Get)());
            OFSetting->*Kept = (FontListView->*Get)() ? 1 : 0;
            miShowFullPath->setEnabled(FontListView->ShowFileName());
        });
    };
    TitleOption(miShowFileName, &TOVFontListView::ShowFileName, &TOVFontListView::SetShowFileName,
                &TOrvelFontSetting::ShowFileName);
    TitleOption(miShowFullPath, &TOVFontListView::ShowFullPath, &TOVFontListView::SetShowFullPath,
                &TOrvelFontSetting::ShowFullPath);
    TitleOption(miShowEngName, &TOVFontListView::ShowEngName, &TOVFontListView::SetShowEngName,
                &TOrvelFontSetting::ShowEngName);
    connect(pmView, &QMenu::aboutToShow, this, &TfMain::UpdateViewMenu);
    connect(pmEdit, &QMenu::aboutToShow, this, &TfMain::UpdateEditMenu);

    // The check column's menu.
    auto *SelectAllItem = pmSelect->findChild<QAction *>(QStringLiteral("pmiSelectAll"));
    auto *DeselectAllItem = pmSelect->findChild<QAction *>(QStringLiteral("pmiDeselectAll"));
    connect(SelectAllItem, &QAction::triggered, this, &TfMain::acSelectAllExecute);
    connect(DeselectAllItem, &QAction::triggered, this, &TfMain::acDeselectAllExecute);
    connect(pmSelect, &QMenu::aboutToShow, this, [this, DeselectAllItem] {
        DeselectAllItem->setEnabled(!FontListView->Selection().isEmpty());
    });

    // Ctrl+E, Ctrl alone held: the search box.
    auto *FocusSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    FocusSearch->setObjectName(QStringLiteral("scFocusSearch"));
    connect(FocusSearch, &QShortcut::activated, this, [this] {
        eSearch->setFocus(Qt::ShortcutFocusReason);
        eSearch->selectAll();
    });

    acFindNext->setEnabled(false); // until there is a find text
}

void TfMain::DropDonationAccessKey() {
    // Alt+D focuses the sample box: the donation page is opened far less often than a
    // sample is typed, and a mnemonic on the title would make the key ambiguous, so that
    // neither would answer it.
    tbDonation->setText(WithoutAccessKey(tbDonation->text()));
}

// --- Sample text and its history -----------------------------------------------------------

void TfMain::CommitSampleText() {
    QString Text = mSampleText->toPlainText(); // lines joined by line feeds
    if (Text.endsWith(u'\n'))
        Text.chop(1);
    if (Text.endsWith(u'\r'))
        Text.chop(1);
    // An empty entry would not survive the history file, and the entry shown last would
    // then point at another text.
    if (Text.isEmpty())
        return;
    QStringList &Samples = OFSetting->Samples;
    for (qsizetype i = 0; i < Samples.size(); ++i)
        if (Samples[i].compare(Text, Qt::CaseInsensitive) == 0) {
            OFSetting->LastTextIndex = int(i);
            return;
        }
    // The newest five roll over; the three oldest stay. A longer history of a
    // hand-edited file comes down to the same eight.
    constexpr int Fifth = MaxSamples - KeptSamples - 1;
    while (Samples.size() >= MaxSamples)
        Samples.removeAt(Fifth);
    Samples.prepend(Text);
    OFSetting->LastTextIndex = 0;
    ShowSampleItems();
}

void TfMain::ShowSampleItems() {
    const QStringList &Samples = OFSetting->Samples;
    for (qsizetype i = 0; i < SampleItems.size(); ++i) {
        SampleItems[i]->setVisible(i < Samples.size());
        if (i < Samples.size())
            OVSetSampleEntry(SampleItems[i], Samples[i]);
    }
}

void TfMain::ShowSampleHistory() {
    // At least as wide as the sample box, at its bottom-left corner.
    pmSamples->setMinimumWidth(pSampleText->width());
    pmSamples->popup(pSampleText->mapToGlobal(QPoint(0, pSampleText->height())));
}

void TfMain::ChooseSample(int Index) {
    if (Index < 0 || Index >= OFSetting->Samples.size())
        return;
    mSampleText->setPlainText(OFSetting->Samples[Index]);
    OFSetting->LastTextIndex = Index;
}

void TfMain::ClearSampleHistory() {
    QStringList &Samples = OFSetting->Samples;
    const qsizetype Removed = std::max<qsizetype>(0, Samples.size() - KeptSamples);
    Samples.remove(0, Removed);
    // The text shown stays in the box; when its entry went, the close records it anew.
    OFSetting->LastTextIndex = int(std::max<qsizetype>(0, OFSetting->LastTextIndex - Removed));
    ShowSampleItems();
}

bool TfMain::SampleTextEvent(QEvent *Event) {
    if (Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        const Qt::KeyboardModifiers Held = Key->modifiers() & ~Qt::KeypadModifier;
        if (Key->key() == Qt::Key_Escape && Held == Qt::NoModifier) {
            FontListView->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (Key->key() == Qt::Key_Down && Held == Qt::AltModifier) {
            ShowSampleHistory();
            return true;
        }
    } else if (Event->type() == QEvent::FocusOut) {
        // Leaving the box for another control records the text; a menu opening over it
        // or another program taking the keyboard does not.
        const Qt::FocusReason Reason = static_cast<QFocusEvent *>(Event)->reason();
        if (Reason != Qt::PopupFocusReason && Reason != Qt::ActiveWindowFocusReason)
            CommitSampleText();
    }
    return false;
}

void TfMain::acFocusSampleTextExecute() {
    mSampleText->setFocus(Qt::ShortcutFocusReason);
    mSampleText->selectAll();
}

// --- Size --------------------------------------------------------------------------------

void TfMain::StepFontSize(int Delta) {
    FontListView->SetFontSize(FontListView->FontSize() + Delta);
    FollowFontSize();
}

void TfMain::acFontSizeExecute() {
    cbFontSize->setFocus(Qt::ShortcutFocusReason);
    cbFontSize->lineEdit()->selectAll();
}

void TfMain::acIncFontSizeExecute() {
    StepFontSize(+1);
}

void TfMain::acDecFontSizeExecute() {
    StepFontSize(-1);
}

bool TfMain::FontListViewEvent(QEvent *Event) {
    switch (Event->type()) {
    case QEvent::Wheel: {
        const auto *Wheel = static_cast<QWheelEvent *>(Event);
        if (!(Wheel->modifiers() & Qt::ControlModifier))
            return false;
        // A touchpad's start and end of a scroll carry no turn: they change nothing.
        if (const int Turn = Wheel->angleDelta().y())
            StepFontSize(Turn > 0 ? +1 : -1);
        return true;
    }
    case QEvent::KeyPress: {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        if ((Key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
            return false;
        if (Key->key() == Qt::Key_Up || Key->key() == Qt::Key_Down) {
            GoToSelected(Key->key() == Qt::Key_Down);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        // The font file opens in the desktop's handler of its kind.
        const auto *Mouse = static_cast<QMouseEvent *>(Event);
        const QPoint At = Mouse->position().toPoint() - FontListView->contentsRect().topLeft();
        const int Row = FontListView->ItemAtPos(At.x(), At.y());
        if (Mouse->button() == Qt::LeftButton && Row >= 0)
            QDesktopServices::openUrl(QUrl::fromLocalFile(FontListView->Fonts()[Row]->FileName()));
        return false;
    }
    default:
        return false;
    }
}

// --- Colours and styles ------------------------------------------------------------------

void TfMain::ShowColors() {
    sFontColor->setStyleSheet(SwatchSheet(FontListView->FontColor()));
    sBackColor->setStyleSheet(SwatchSheet(FontListView->BackColor()));
}

void TfMain::acFontColorExecute() {
    const QColor Chosen = AskColor(this, FontListView->FontColor());
    if (Chosen.isValid())
        FontListView->SetFontColor(Chosen);
    ShowColors();
}

void TfMain::acBackColorExecute() {
    const QColor Chosen = AskColor(this, FontListView->BackColor());
    if (Chosen.isValid())
        FontListView->SetBackColor(Chosen);
    ShowColors();
}

void TfMain::acBoldExecute() {
    ToggleFontStyle(*FontListView, TFontStyle::fsBold, acBold);
}

void TfMain::acItalicExecute() {
    ToggleFontStyle(*FontListView, TFontStyle::fsItalic, acItalic);
}

void TfMain::acUnderlineExecute() {
    ToggleFontStyle(*FontListView, TFontStyle::fsUnderline, acUnderline);
}

void TfMain::acAntiAliasingExecute() {
    FontListView->SetAntiAlias(!FontListView->AntiAlias());
    acAntiAliasing->setChecked(FontListView->AntiAlias());
}

// --- Sort and the View menu -----------------------------------------------------------------

void TfMain::acSortExecute() {
    for (QAction *Sort : SortActions(*this))
        if (Sort->isChecked())
            FontListView->Fonts().SetSortType(TOVFontSortType(Sort->data().toInt()));
}

void TfMain::UpdateViewMenu() {
    const TFontStyles Style = FontListView->FontStyle();
    acBold->setChecked(Style.testFlag(TFontStyle::fsBold));
    acItalic->setChecked(Style.testFlag(TFontStyle::fsItalic));
    acUnderline->setChecked(Style.testFlag(TFontStyle::fsUnderline));
    acAntiAliasing->setChecked(FontListView->AntiAlias());
    miShowFileName->setChecked(FontListView->ShowFileName());
    miShowFullPath->setChecked(FontListView->ShowFullPath());
    miShowFullPath->setEnabled(FontListView->ShowFileName());
    miShowEngName->setChecked(FontListView->ShowEngName());
    const int Sorted = int(FontListView->Fonts().SortType());
    for (QAction *Sort : SortActions(*this))
        Sort->setChecked(Sort->data().toInt() == Sorted);
}
