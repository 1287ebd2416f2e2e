// How the preview list draws its samples: the sample box and its history menu, the size
// box, the colours, the styles and smoothing, the sort order and what a row's title shows,
// with the View menu in step. The list holds the values while the program runs; they
// reach the settings when the window closes (SaveState), the title options at once.

#include "app/formmain.h"

#include "app/settings/setting.h"
#include "fontview/ovfontlistview.h"
#include "ui/desktopopen.h"
#include "ui/ovmenustyle.h"
#include "ui/ovsamplemenustyle.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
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
    QColorDialog dialog(Current, Owner);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // 24-bit colours, as the settings keep them, and comparable with the list's.
    const QColor chosen = dialog.selectedColor().toRgb();
    return QColor(chosen.red(), chosen.green(), chosen.blue());
}

void ToggleFontStyle(TOVFontListView &View, TFontStyle Member, QAction *Action) {
    TFontStyles style = View.FontStyle();
    style.setFlag(Member, !style.testFlag(Member));
    View.SetFontStyle(style);
    Action->setChecked(View.FontStyle().testFlag(Member));
}

QString SwatchSheet(const QColor &Color) {
    return QStringLiteral("background:%1;border:1px solid #666;").arg(Color.name());
}

// Caption without its access key: "&&" stays a literal "&".
QString WithoutAccessKey(const QString &Caption) {
    QString result;
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] != u'&') {
            result += Caption[i];
        } else if (i + 1 < Caption.size() && Caption[i + 1] == u'&') {
            result += u"&&"_qs;
            ++i;
        }
    }
    return result;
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
    for (QAction *item : std::as_const(SampleItems))
        connect(item, &QAction::triggered, this,
                [this, item] { ChooseSample(item->data().toInt()); });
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
        const QColor text = FontListView->FontColor();
        FontListView->SetFontColor(FontListView->BackColor());
        FontListView->SetBackColor(text);
        ShowColors();
    });

    // The sort commands' tags are the list's sort types.
    int tag = int(TOVFontSortType::fstName);
    for (QAction *sort : SortActions(*this))
        sort->setData(tag++);

    // The title options are kept in the settings as soon as they change.
    const auto titleOption = [this](QAction *Item, bool (TOVFontListView::*Get)() const,
                                    void (TOVFontListView::*Set)(bool),
                                    int TOrvelFontSetting::*Kept) {
        connect(Item, &QAction::triggered, this, [this, Item, Get, Set, Kept] {
            (FontListView->*Set)(!(FontListView->*Get)());
            OFSetting->*Kept = (FontListView->*Get)() ? 1 : 0;
            miShowFullPath->setEnabled(FontListView->ShowFileName());
        });
    };
    titleOption(miShowFileName, &TOVFontListView::ShowFileName, &TOVFontListView::SetShowFileName,
                &TOrvelFontSetting::ShowFileName);
    titleOption(miShowFullPath, &TOVFontListView::ShowFullPath, &TOVFontListView::SetShowFullPath,
                &TOrvelFontSetting::ShowFullPath);
    titleOption(miShowEngName, &TOVFontListView::ShowEngName, &TOVFontListView::SetShowEngName,
                &TOrvelFontSetting::ShowEngName);
    connect(pmView, &QMenu::aboutToShow, this, &TfMain::UpdateViewMenu);
    connect(pmEdit, &QMenu::aboutToShow, this, &TfMain::UpdateEditMenu);

    // The check column's menu.
    auto *selectAllItem = pmSelect->findChild<QAction *>(QStringLiteral("pmiSelectAll"));
    auto *deselectAllItem = pmSelect->findChild<QAction *>(QStringLiteral("pmiDeselectAll"));
    connect(selectAllItem, &QAction::triggered, this, &TfMain::acSelectAllExecute);
    connect(deselectAllItem, &QAction::triggered, this, &TfMain::acDeselectAllExecute);
    connect(pmSelect, &QMenu::aboutToShow, this, [this, deselectAllItem] {
        deselectAllItem->setEnabled(!FontListView->Selection().isEmpty());
    });

    // Ctrl+E, Ctrl alone held: the search box.
    auto *focusSearch = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    focusSearch->setObjectName(QStringLiteral("scFocusSearch"));
    connect(focusSearch, &QShortcut::activated, this, [this] {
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
    QString text = mSampleText->toPlainText(); // lines joined by line feeds
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.endsWith(u'\r'))
        text.chop(1);
    // An empty entry would not survive the history file, and the entry shown last would
    // then point at another text.
    if (text.isEmpty())
        return;
    QStringList &samples = OFSetting->Samples;
    for (qsizetype i = 0; i < samples.size(); ++i)
        if (samples[i].compare(text, Qt::CaseInsensitive) == 0) {
            OFSetting->LastTextIndex = int(i);
            return;
        }
    // The newest five roll over; the three oldest stay. A longer history of a
    // hand-edited file comes down to the same eight.
    constexpr int fifth = MaxSamples - KeptSamples - 1;
    while (samples.size() >= MaxSamples)
        samples.removeAt(fifth);
    samples.prepend(text);
    OFSetting->LastTextIndex = 0;
    ShowSampleItems();
}

void TfMain::ShowSampleItems() {
    const QStringList &samples = OFSetting->Samples;
    for (qsizetype i = 0; i < SampleItems.size(); ++i) {
        SampleItems[i]->setVisible(i < samples.size());
        if (i < samples.size())
            OVSetSampleEntry(SampleItems[i], samples[i]);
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
    ShowSampleText(OFSetting->Samples[Index]);
    OFSetting->LastTextIndex = Index;
}

void TfMain::ShowSampleText(const QString &Text) {
    FSampleLimit = std::max(OVMaxSampleLength, Text.size());
    mSampleText->setPlainText(Text);
}

void TfMain::ClearSampleHistory() {
    QStringList &samples = OFSetting->Samples;
    const qsizetype removed = std::max<qsizetype>(0, samples.size() - KeptSamples);
    samples.remove(0, removed);
    // The text shown stays in the box; when its entry went, the close records it anew.
    OFSetting->LastTextIndex = int(std::max<qsizetype>(0, OFSetting->LastTextIndex - removed));
    ShowSampleItems();
}

bool TfMain::SampleTextEvent(QEvent *Event) {
    if (Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Escape && held == Qt::NoModifier) {
            FontListView->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Down && held == Qt::AltModifier) {
            ShowSampleHistory();
            return true;
        }
    } else if (Event->type() == QEvent::FocusOut) {
        // Leaving the box for another control records the text; a menu opening over it
        // or another program taking the keyboard does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(Event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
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
        const auto *wheel = static_cast<QWheelEvent *>(Event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // A touchpad's start and end of a scroll carry no turn: they change nothing.
        if (const int turn = wheel->angleDelta().y())
            StepFontSize(turn > 0 ? +1 : -1);
        return true;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(Event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
            return false;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            GoToSelected(key->key() == Qt::Key_Down);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        // The font file opens in the desktop's handler of its kind.
        const auto *mouse = static_cast<QMouseEvent *>(Event);
        const QPoint at = mouse->position().toPoint() - FontListView->contentsRect().topLeft();
        const int row = FontListView->ItemAtPos(at.x(), at.y());
        if (mouse->button() == Qt::LeftButton && row >= 0)
            OVOpenOnDesktop(this, QUrl::fromLocalFile(FontListView->Fonts()[row]->FileName()));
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
    // What a screen reader tells of a swatch besides its name (its hint).
    sFontColor->setAccessibleDescription(FontListView->FontColor().name());
    sBackColor->setAccessibleDescription(FontListView->BackColor().name());
}

void TfMain::acFontColorExecute() {
    const QColor chosen = AskColor(this, FontListView->FontColor());
    if (chosen.isValid())
        FontListView->SetFontColor(chosen);
    ShowColors();
}

void TfMain::acBackColorExecute() {
    const QColor chosen = AskColor(this, FontListView->BackColor());
    if (chosen.isValid())
        FontListView->SetBackColor(chosen);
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
    for (QAction *sort : SortActions(*this))
        if (sort->isChecked())
            FontListView->Fonts().SetSortType(TOVFontSortType(sort->data().toInt()));
}

void TfMain::UpdateViewMenu() {
    const TFontStyles style = FontListView->FontStyle();
    acBold->setChecked(style.testFlag(TFontStyle::fsBold));
    acItalic->setChecked(style.testFlag(TFontStyle::fsItalic));
    acUnderline->setChecked(style.testFlag(TFontStyle::fsUnderline));
    acAntiAliasing->setChecked(FontListView->AntiAlias());
    miShowFileName->setChecked(FontListView->ShowFileName());
    miShowFullPath->setChecked(FontListView->ShowFullPath());
    miShowFullPath->setEnabled(FontListView->ShowFileName());
    miShowEngName->setChecked(FontListView->ShowEngName());
    const int sorted = int(FontListView->Fonts().SortType());
    for (QAction *sort : SortActions(*this))
        sort->setChecked(sort->data().toInt() == sorted);
}
