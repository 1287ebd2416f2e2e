#include "app/parts/display/displaypart.h"

#include "app/settings/setting.h"
#include "fontview/ovfontlistview.h"
#include "ui/actiontable.h"
#include "ui/mirrorplace.h"
#include "ui/ovaccessible.h"
#include "ui/ovmenustyle.h"
#include "ui/ovpngbutton.h"
#include "ui/ovsamplemenustyle.h"
#include "ui/ovskin.h"
#include "ui/settingcolor.h"
#include "ui/skinlayout.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace X = OVSkinXml;

namespace {

// How long typing in the size box pauses before the list takes the size, in ms.
constexpr int FontSizeTypingPause = 400;

QString SwatchSheet(const QColor &Color) {
    return QStringLiteral("background:%1;border:1px solid #666;").arg(Color.name());
}

} // namespace

TOVDisplayPart::TOVDisplayPart(QWidget &Window, QWidget &Toolbar, TOVFontListView &View)
    : QObject(&Window)
    , FWindow(Window)
    , FToolbar(Toolbar)
    , FView(View)
    , FSampleLimit(OVMaxSampleLength) {
    setObjectName(QStringLiteral("DisplayPart"));
    CreateActions();
    CreateToolbar();
    CreateMenus();
    FToolbar.installEventFilter(this);
    FView.installEventFilter(this);
}

TOVDisplayPart::~TOVDisplayPart() = default;

void TOVDisplayPart::CreateActions() {
    using K = QKeySequence;
    const auto ctrl = [](Qt::Key Key) {
        return K(Qt::CTRL | Key);
    };
    const auto ctrlAlt = [](Qt::Key Key) {
        return K(Qt::CTRL | Qt::ALT | Key);
    };
    const auto sort = [this] {
        acSortExecute();
    };
    OVCreateActions(
        FWindow, *this,
        {
            {&acBold,
             "acBold",
             "&Bold",
             {ctrl(Qt::Key_B)},
             [this] { ToggleStyle(int(TFontStyle::fsBold), acBold); },
             true},
            {&acItalic,
             "acItalic",
             "&Italic",
             {ctrl(Qt::Key_I)},
             [this] { ToggleStyle(int(TFontStyle::fsItalic), acItalic); },
             true},
            {&acUnderline,
             "acUnderline",
             "&Underline",
             {ctrl(Qt::Key_L)},
             [this] { ToggleStyle(int(TFontStyle::fsUnderline), acUnderline); },
             true},
            {&acAntiAliasing,
             "acAntiAliasing",
             "&Anti-Aliasing",
             {ctrl(Qt::Key_T)},
             [this] {
                 FView.SetAntiAlias(!FView.AntiAlias());
                 acAntiAliasing->setChecked(FView.AntiAlias());
             },
             true},
            {&acFontColor,
             "acFontColor",
             "Font &Color",
             {K(Qt::Key_F6)},
             [this] {
                 AskColor(false);
             }},
            {&acBackColor,
             "acBackColor",
             "Back&ground Color",
             {K(Qt::Key_F7)},
             [this] {
                 AskColor(true);
             }},
            {&acFontSize,
             "acFontSize",
             "Font Size",
             {K(Qt::Key_F8), K(Qt::ALT | Qt::Key_S)},
             [this] {
                 cbFontSize->setFocus(Qt::ShortcutFocusReason);
                 cbFontSize->lineEdit()->selectAll();
             }},
            {&acIncFontSize,
             "acIncFontSize",
             "Increase Font Size",
             {ctrl(Qt::Key_Up)},
             [this] {
                 StepFontSize(+1);
             }},
            {&acDecFontSize,
             "acDecFontSize",
             "Decrease Font Size",
             {ctrl(Qt::Key_Down)},
             [this] {
                 StepFontSize(-1);
             }},
            {&acFocusSampleText,
             "acFocusSampleText",
             "",
             {K(Qt::ALT | Qt::Key_D)},
             [this] {
                 mSampleText->setFocus(Qt::ShortcutFocusReason);
                 mSampleText->selectAll();
             }},
            {&acSortByName, "acSortByName", "N&ame", {ctrlAlt(Qt::Key_N)}, sort, true},
            {&acSortByFile, "acSortByFile", "&Filename", {ctrlAlt(Qt::Key_F)}, sort, true},
            {&acSortByPath, "acSortByPath", "&Path", {ctrlAlt(Qt::Key_P)}, sort, true},
            // Ctrl+Alt+S stays the system font folder's, as the first action of the list
            // holding the key always had it: whoever knows the key expects the folder, and
            // sorting by size is one menu pick away.
            {&acSortBySize, "acSortBySize", "File &Size", {}, sort, true},
            {&acSortByType, "acSortByType", "Font &Type", {ctrlAlt(Qt::Key_T)}, sort, true},
        });
}

void TOVDisplayPart::CreateToolbar() {
    const qreal ratio = FWindow.devicePixelRatioF();
    pSampleText = new QFrame(&FToolbar);
    pSampleText->setObjectName(QStringLiteral("pSampleText"));
    pSampleText->setGeometry(244, 8, DesignedSampleWidth, 42);
    pSampleText->setStyleSheet(QStringLiteral("#pSampleText { background: palette(dark); }"));
    mSampleText = new QPlainTextEdit(pSampleText);
    mSampleText->setObjectName(QStringLiteral("mSampleText"));
    mSampleText->setGeometry(1, 1, DesignedSampleWidth - 2, 40);
    mSampleText->setFrameShape(QFrame::NoFrame);
    mSampleText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mSampleText->setToolTip(QStringLiteral("Alt+D"));
    mSampleText->setTabChangesFocus(true);
    // At most 255 characters as typed; a longer entry chosen from the history stays whole
    // (ShowSampleText).
    connect(mSampleText, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = mSampleText->toPlainText();
        if (text.size() > FSampleLimit) {
            QTextCursor cursor = mSampleText->textCursor();
            mSampleText->setPlainText(OVCutText(text, FSampleLimit));
            cursor.movePosition(QTextCursor::End);
            mSampleText->setTextCursor(cursor);
            return;
        }
        FView.SetText(text);
    });
    mSampleText->installEventFilter(this);
    btnSamples = OVNewPngButton(&FToolbar, "btnSamples", QRect(608, 8, 12, 43));
    btnSamples->SetImageNormal(OVArrowPicture(&FWindow, QSize(12, 12), ratio));

    lColor = OVNewLabel(&FToolbar, "lColor", QStringLiteral("Color"));
    lColor->move(633, 6);
    lSize = OVNewLabel(&FToolbar, "lSize", QStringLiteral("Size"));
    lSize->move(677, 6);
    lStyles = OVNewLabel(&FToolbar, "lStyles", QStringLiteral("Styles"));
    lStyles->move(733, 6);

    // The swatches show colours, not captions: they follow their actions by hand.
    auto swatch = [&](QToolButton *&Button, const char *Name, const QRect &Bounds, QAction *Action,
                      const QString &Hint) {
        Button = OVNewToolButton(&FToolbar, Name, Bounds);
        Button->setAutoRaise(false);
        Button->setToolTip(Hint);
        Button->setEnabled(Action->isEnabled());
        connect(Button, &QToolButton::clicked, Action, &QAction::trigger);
        connect(Action, &QAction::enabledChanged, Button, &QWidget::setEnabled);
    };
    swatch(sBackColor, "sBackColor", QRect(645, 34, 18, 18), acBackColor,
           QStringLiteral("Background Color (F7)"));
    swatch(sFontColor, "sFontColor", QRect(633, 24, 18, 18), acFontColor,
           QStringLiteral("Font Color (F6)"));
    iDefColor = OVNewToolButton(&FToolbar, "iDefColor", QRect(633, 54, 11, 11));
    iDefColor->setToolTip(QStringLiteral("Default Colors"));
    {
        // Until a skin gives it its picture: the default pair, black over white.
        QPixmap pair(11, 11);
        pair.fill(Qt::transparent);
        QPainter painter(&pair);
        painter.fillRect(4, 4, 7, 7, Qt::white);
        painter.setPen(QColor(0x66, 0x66, 0x66));
        painter.drawRect(4, 4, 6, 6);
        painter.fillRect(0, 0, 7, 7, Qt::black);
        iDefColor->setIcon(QIcon(pair));
        iDefColor->setIconSize(pair.size());
    }
    connect(iDefColor, &QToolButton::clicked, this, [this] {
        FView.SetFontColor(Qt::black);
        FView.SetBackColor(Qt::white);
        ShowColors();
    });
    iExcColor = OVNewToolButton(&FToolbar, "iExcColor", QRect(652, 54, 11, 11));
    iExcColor->setToolTip(QStringLiteral("Switch Foreground and Background Colors"));
    iExcColor->setArrowType(Qt::RightArrow);
    connect(iExcColor, &QToolButton::clicked, this, [this] {
        const QColor text = FView.FontColor();
        FView.SetFontColor(FView.BackColor());
        FView.SetBackColor(text);
        ShowColors();
    });

    cbFontSize = new QComboBox(&FToolbar);
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    cbFontSize->setGeometry(677, 28, 44, 21);
    cbFontSize->setEditable(true);
    cbFontSize->setFocusPolicy(Qt::StrongFocus);
    cbFontSize->setMaxVisibleItems(20);
    cbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cbFontSize->setToolTip(QStringLiteral("Font Size (F8)"));
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cbFontSize->addItem(QString::number(size));
    // A typed size is taken once typing pauses, so that a quickly typed "48" never draws
    // at 4 first, and at once when typing ends (Enter, leaving the box) or an item is
    // chosen; digits only, three at most.
    cbFontSize->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}")), cbFontSize));
    auto *typing = new QTimer(cbFontSize);
    typing->setObjectName(QStringLiteral("FontSizeTypingTimer"));
    typing->setSingleShot(true);
    typing->setInterval(FontSizeTypingPause);
    connect(cbFontSize->lineEdit(), &QLineEdit::textEdited, typing, qOverload<>(&QTimer::start));
    connect(typing, &QTimer::timeout, this, [this] {
        // The box keeps what is being typed; it shows the list's size once typing ends.
        bool ok = false;
        const int size = cbFontSize->currentText().toInt(&ok);
        if (ok)
            FView.SetFontSize(size);
    });
    connect(cbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this, typing] {
        typing->stop();
        if (cbFontSize->lineEdit()->isModified())
            ApplyFontSizeText();
    });
    connect(cbFontSize, &QComboBox::activated, this, &TOVDisplayPart::ApplyFontSizeText);
    // Keys reach the box itself, which hands them to its line edit without filters.
    cbFontSize->installEventFilter(this);
    cbFontSize->lineEdit()->installEventFilter(this);

    // Toggles that show the list's styles: each follows its action (checked, enabled) and a
    // click runs it. Built in, each shows its own face letter on the pressed field when on.
    auto style = [&](TOVPngButton *&Button, const char *Name, int X, QAction *Action,
                     const char *Face, void (QFont::*Styled)(bool), const QString &Hint) {
        Button = OVNewPngButton(&FToolbar, Name, QRect(X, 25, 26, 26));
        QFont letter = FWindow.font();
        (letter.*Styled)(true);
        const QString glyph = QString::fromUtf8(Face);
        // Two letters need a smaller face to fit.
        const QImage letters = OVGlyphPicture(glyph, glyph.size() > 1 ? 18 : 24, letter, ratio);
        Button->SetImageNormal(OVCentredPicture(letters, Button->size()));
        Button->SetImageDown(OVCentredPicture(letters, Button->size(), true));
        Button->SetCheckButton(true);
        Button->SetAction(Action);
        Button->setToolTip(Hint);
    };
    style(btnBold, "btnBold", 733, acBold, "B", &QFont::setBold, QStringLiteral("Bold (Ctrl+B)"));
    style(btnItalic, "btnItalic", 760, acItalic, "I", &QFont::setItalic,
          QStringLiteral("Italic (Ctrl+I)"));
    style(btnUnderline, "btnUnderline", 787, acUnderline, "U", &QFont::setUnderline,
          QStringLiteral("Underline (Ctrl+L)"));
    style(btnAntiAlias, "btnAntiAlias", 814, acAntiAliasing, "AA", &QFont::setBold,
          QStringLiteral("AntiAlias (Ctrl+T)"));

    // Controls of Qt's own that show no name: screen readers name the sample box by its
    // hint, the size box by its label (on Linux a combo box's name is its text).
    OVNameFromHint(mSampleText);
    lSize->setBuddy(cbFontSize);
}

void TOVDisplayPart::CreateMenus() {
    // Sample history: eight entries and "Clear History", opened by its button, drawing
    // whole sample texts: the common look first, so that the window's later pass over its
    // menus leaves this one's own.
    pmSamples = OVNewMenu(&FWindow, QStringLiteral("pmSamples"));
    for (int i = 0; i < MaxSamples; ++i) {
        QAction *item = OVNewMenuItem(pmSamples, QStringLiteral("mSample%1").arg(i + 1), QString());
        item->setData(i);
        item->setVisible(false);
        pmSamples->addAction(item);
        FSampleItems << item;
        connect(item, &QAction::triggered, this, [this, i] { ChooseSample(i); });
    }
    pmSamples->addSeparator();
    mClearHistory =
        OVNewMenuItem(pmSamples, QStringLiteral("mClearHistory"), QStringLiteral("Clear History"));
    mClearHistory->setData(9);
    mClearHistory->setEnabled(false);
    pmSamples->addAction(mClearHistory);
    TOVMenuStyle::Instance()->Apply(pmSamples);
    TOVSampleMenuStyle::Instance()->Apply(pmSamples);
    OVSetSampleCommand(mClearHistory);
    connect(mClearHistory, &QAction::triggered, this, &TOVDisplayPart::ClearSampleHistory);
    connect(pmSamples, &QMenu::aboutToShow, this,
            [this] { mClearHistory->setEnabled(OFSetting->Samples.size() > KeptSamples); });
    // The button drops the history down as the keys do: at the frame's bottom-left corner.
    btnSamples->SetDropDownMenu(pmSamples);
    btnSamples->OnDropDown = [this](TOVPngButton *, QPoint &Position, Qt::Alignment &) {
        pmSamples->setMinimumWidth(pSampleText->width());
        Position = pSampleText->mapToGlobal(QPoint(0, pSampleText->height()));
    };

    // The View menu's items of this part; the sort commands' tags are the list's sort
    // types.
    miShowFileName =
        OVNewMenuItem(this, QStringLiteral("miShowFileName"), QStringLiteral("Show File Name"));
    miShowFullPath =
        OVNewMenuItem(this, QStringLiteral("miShowFullPath"), QStringLiteral("Show Full Path"));
    miShowEngName = OVNewMenuItem(this, QStringLiteral("miShowEngName"),
                                  QStringLiteral("Show Font Name In English"));
    miSortBy = OVNewMenu(&FWindow, QStringLiteral("miSortBy"), QStringLiteral("S&ort By"));
    auto *sortGroup = new QActionGroup(miSortBy);
    int tag = int(TOVFontSortType::fstName);
    for (QAction *sort : {acSortByName, acSortByFile, acSortByPath, acSortBySize, acSortByType}) {
        sortGroup->addAction(sort);
        miSortBy->addAction(sort);
        sort->setData(tag++);
    }
    acSortByName->setChecked(true);

    // The title options are kept in the settings as soon as they change.
    const auto titleOption = [this](QAction *Item, bool (TOVFontListView::*Get)() const,
                                    void (TOVFontListView::*Set)(bool),
                                    int TOrvelFontSetting::*Kept) {
        Item->setCheckable(true);
        connect(Item, &QAction::triggered, this, [this, Get, Set, Kept] {
            (FView.*Set)(!(FView.*Get)());
            OFSetting->*Kept = (FView.*Get)() ? 1 : 0;
            miShowFullPath->setEnabled(FView.ShowFileName());
        });
    };
    titleOption(miShowFileName, &TOVFontListView::ShowFileName, &TOVFontListView::SetShowFileName,
                &TOrvelFontSetting::ShowFileName);
    titleOption(miShowFullPath, &TOVFontListView::ShowFullPath, &TOVFontListView::SetShowFullPath,
                &TOrvelFontSetting::ShowFullPath);
    titleOption(miShowEngName, &TOVFontListView::ShowEngName, &TOVFontListView::SetShowEngName,
                &TOrvelFontSetting::ShowEngName);
}

// --- Settings -------------------------------------------------------------------------------

void TOVDisplayPart::ShowTitleOptions() {
    FView.SetShowFileName(OFSetting->ShowFileName != 0);
    FView.SetShowFullPath(OFSetting->ShowFullPath != 0);
    FView.SetShowEngName(OFSetting->ShowEngName != 0);
}

void TOVDisplayPart::ShowSettings() {
    const TOrvelFontSetting &s = *OFSetting;
    FView.SetFontColor(OVColorFromInt(s.FontColor));
    FView.SetBackColor(OVColorFromInt(s.BackColor));
    FView.SetFontSize(s.FontSize);
    FView.SetFontStyle(s.FontStyle);
    FView.SetAntiAlias(s.AntiAlias != 0);
    ShowColors();
    FollowFontSize();
    acBold->setChecked(s.FontStyle.testFlag(TFontStyle::fsBold));
    acItalic->setChecked(s.FontStyle.testFlag(TFontStyle::fsItalic));
    acUnderline->setChecked(s.FontStyle.testFlag(TFontStyle::fsUnderline));
    acAntiAliasing->setChecked(s.AntiAlias != 0);
    if (s.LastTextIndex >= 0 && s.LastTextIndex < s.Samples.size())
        ShowSampleText(s.Samples[s.LastTextIndex]);
    FView.SetText(mSampleText->toPlainText());
    ShowSampleItems();
}

void TOVDisplayPart::StoreSettings() {
    TOrvelFontSetting &s = *OFSetting;
    if (cbFontSize->lineEdit()->isModified())
        ApplyFontSizeText();
    CommitSampleText();
    s.FontColor = OVColorToInt(FView.FontColor());
    s.BackColor = OVColorToInt(FView.BackColor());
    s.FontSize = FView.FontSize();
    s.FontStyle =
        FView.FontStyle() & (TFontStyle::fsBold | TFontStyle::fsItalic | TFontStyle::fsUnderline);
    s.AntiAlias = FView.AntiAlias() ? 1 : 0;
}

// --- Sample text and its history ------------------------------------------------------------

void TOVDisplayPart::CommitSampleText() {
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

void TOVDisplayPart::ShowSampleItems() {
    const QStringList &samples = OFSetting->Samples;
    for (qsizetype i = 0; i < FSampleItems.size(); ++i) {
        FSampleItems[i]->setVisible(i < samples.size());
        if (i < samples.size())
            OVSetSampleEntry(FSampleItems[i], samples[i]);
    }
}

void TOVDisplayPart::ShowSampleHistory() {
    // At least as wide as the sample box, at its bottom-left corner.
    pmSamples->setMinimumWidth(pSampleText->width());
    pmSamples->popup(pSampleText->mapToGlobal(QPoint(0, pSampleText->height())));
}

void TOVDisplayPart::ChooseSample(int Index) {
    if (Index < 0 || Index >= OFSetting->Samples.size())
        return;
    ShowSampleText(OFSetting->Samples[Index]);
    OFSetting->LastTextIndex = Index;
}

void TOVDisplayPart::ShowSampleText(const QString &Text) {
    FSampleLimit = std::max(OVMaxSampleLength, Text.size());
    mSampleText->setPlainText(Text);
}

void TOVDisplayPart::ClearSampleHistory() {
    QStringList &samples = OFSetting->Samples;
    const qsizetype removed = std::max<qsizetype>(0, samples.size() - KeptSamples);
    samples.remove(0, removed);
    // The text shown stays in the box; when its entry went, the close records it anew.
    OFSetting->LastTextIndex = int(std::max<qsizetype>(0, OFSetting->LastTextIndex - removed));
    ShowSampleItems();
}

QString TOVDisplayPart::SampleText() const {
    return mSampleText->toPlainText();
}

int TOVDisplayPart::SampleLines() const {
    return mSampleText->document()->blockCount();
}

QString TOVDisplayPart::SizeText() const {
    return cbFontSize->currentText();
}

bool TOVDisplayPart::SampleTextEvent(QEvent *Event) {
    if (Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Escape && held == Qt::NoModifier) {
            FView.setFocus(Qt::OtherFocusReason);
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

// --- Size -----------------------------------------------------------------------------------

void TOVDisplayPart::StepFontSize(int Delta) {
    FView.SetFontSize(FView.FontSize() + Delta);
    FollowFontSize();
}

void TOVDisplayPart::ApplyFontSizeText() {
    bool ok = false;
    const int size = cbFontSize->currentText().toInt(&ok);
    if (ok)
        FView.SetFontSize(size); // the list keeps its size for one it does not take
    cbFontSize->lineEdit()->setModified(false);
    FollowFontSize();
}

void TOVDisplayPart::FollowFontSize() {
    const QString held = QString::number(FView.FontSize());
    if (cbFontSize->currentText() == held)
        return;
    const QSignalBlocker block(cbFontSize);
    // The list's own item when there is one, so that the arrow keys step from it.
    const int item = cbFontSize->findText(held);
    if (item >= 0)
        cbFontSize->setCurrentIndex(item);
    cbFontSize->setEditText(held);
}

bool TOVDisplayPart::ListEvent(QEvent *Event) {
    if (Event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(Event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A touchpad's start and end of a scroll carry no turn: they change nothing.
            if (const int turn = wheel->angleDelta().y())
                StepFontSize(turn > 0 ? +1 : -1);
            return true;
        }
    }
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::Wheel)
        // The list changes its size itself (the keypad's + and -): the box follows once
        // the list has handled the event.
        QMetaObject::invokeMethod(this, &TOVDisplayPart::FollowFontSize, Qt::QueuedConnection);
    return false;
}

// --- Colours and styles ---------------------------------------------------------------------

void TOVDisplayPart::ShowColors() {
    sFontColor->setStyleSheet(SwatchSheet(FView.FontColor()));
    sBackColor->setStyleSheet(SwatchSheet(FView.BackColor()));
    // What a screen reader tells of a swatch besides its name (its hint).
    sFontColor->setAccessibleDescription(FView.FontColor().name());
    sBackColor->setAccessibleDescription(FView.BackColor().name());
}

void TOVDisplayPart::AskColor(bool Background) {
    // The platform's colour dialog, preset with the list's colour.
    QColorDialog dialog(Background ? FView.BackColor() : FView.FontColor(), &FWindow);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() == QDialog::Accepted) {
        // 24-bit colours, as the settings keep them, and comparable with the list's.
        const QColor chosen = dialog.selectedColor().toRgb();
        const QColor colour(chosen.red(), chosen.green(), chosen.blue());
        if (Background)
            FView.SetBackColor(colour);
        else
            FView.SetFontColor(colour);
    }
    ShowColors();
}

void TOVDisplayPart::ToggleStyle(int Member, QAction *Action) {
    const auto member = TFontStyle(Member);
    TFontStyles style = FView.FontStyle();
    style.setFlag(member, !style.testFlag(member));
    FView.SetFontStyle(style);
    Action->setChecked(FView.FontStyle().testFlag(member));
}

// --- Sort and the View menu -----------------------------------------------------------------

void TOVDisplayPart::acSortExecute() {
    for (QAction *sort : {acSortByName, acSortByFile, acSortByPath, acSortBySize, acSortByType})
        if (sort->isChecked())
            FView.Fonts().SetSortType(TOVFontSortType(sort->data().toInt()));
}

void TOVDisplayPart::UpdateViewMenu() {
    const TFontStyles style = FView.FontStyle();
    acBold->setChecked(style.testFlag(TFontStyle::fsBold));
    acItalic->setChecked(style.testFlag(TFontStyle::fsItalic));
    acUnderline->setChecked(style.testFlag(TFontStyle::fsUnderline));
    acAntiAliasing->setChecked(FView.AntiAlias());
    miShowFileName->setChecked(FView.ShowFileName());
    miShowFullPath->setChecked(FView.ShowFullPath());
    miShowFullPath->setEnabled(FView.ShowFileName());
    miShowEngName->setChecked(FView.ShowEngName());
    const int sorted = int(FView.Fonts().SortType());
    for (QAction *sort : {acSortByName, acSortByFile, acSortByPath, acSortBySize, acSortByType})
        sort->setChecked(sort->data().toInt() == sorted);
}

// --- The tool bar ---------------------------------------------------------------------------

void TOVDisplayPart::FitToolbar() {
    if (FRightOfSample.empty()) {
        // Whatever the parts placed between the sample box and the delete button's room, in
        // the bar's reading order (ui/mirrorplace.h).
        const int room = DesignedToolbarWidth - OVToolbarEndSpace;
        const int sampleRight = OVLogicalGeometry(pSampleText).right();
        for (QWidget *control : FToolbar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (const int x = OVLogicalGeometry(control).x(); x > sampleRight && x < room)
                FRightOfSample.emplace_back(control, x);
    }
    // Narrower than designed, the sample box gives up width and what lies right of it
    // moves along, so that nothing slides under the delete button.
    const int shrink = std::clamp(DesignedToolbarWidth - FToolbar.width(), 0,
                                  std::max(0, FSampleWidth - MinSampleWidth));
    pSampleText->resize(FSampleWidth - shrink, pSampleText->height());
    mSampleText->resize(pSampleText->width() - 2, mSampleText->height());
    for (const auto &[control, designedX] : FRightOfSample)
        OVMove(control, {designedX - shrink, control->y()});
    OVPlaceAgain(&FToolbar);
}

bool TOVDisplayPart::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == &FToolbar) {
        if (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutDirectionChange)
            FitToolbar();
    } else if ((Watched == cbFontSize || Watched == cbFontSize->lineEdit()) &&
               Event->type() == QEvent::KeyPress) {
        // Enter takes the size, Escape keeps the list's; both give the list the keyboard.
        const auto *key = static_cast<QKeyEvent *>(Event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if ((enter || key->key() == Qt::Key_Escape) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (enter)
                ApplyFontSizeText();
            else
                FollowFontSize();
            FView.setFocus();
            return true;
        }
    } else if (Watched == mSampleText) {
        if (SampleTextEvent(Event))
            return true;
    } else if (Watched == &FView) {
        if (ListEvent(Event))
            return true;
    }
    return QObject::eventFilter(Watched, Event);
}

// --- Skin -----------------------------------------------------------------------------------

void TOVDisplayPart::ApplySkin(const TOVSkin &Skin, qreal Ratio) {
    // The sample box in its frame, and the history button right of it.
    const TOVSampleTextGeometry sample = OVSampleTextGeometry(
        Skin,
        {OVLogicalGeometry(pSampleText), mSampleText->geometry(), OVLogicalGeometry(btnSamples)},
        Ratio);
    OVPlace(pSampleText, sample.Frame);
    mSampleText->setGeometry(sample.TextBox);
    OVPlace(btnSamples, sample.Button);
    FSampleWidth = sample.Frame.width();
    for (auto &[control, designedX] : FRightOfSample)
        if (control == btnSamples)
            designedX = sample.Button.x();
    if (const TOVSkinElement *e = Skin.FindElement(X::SampleTextInput)) {
        if (e->BorderColor.isValid())
            pSampleText->setStyleSheet(
                QStringLiteral("#pSampleText { background: %1; }").arg(e->BorderColor.name()));
        OVSetSkinColor(*mSampleText, QPalette::Text, e->Color);
        OVSetSkinColor(*mSampleText, QPalette::Base, e->BackgroundColor);
    }
    OVSkinControlButton(*btnSamples, Skin.FindElement(X::SampleTextButton), Ratio);

    // The style buttons.
    const std::pair<TOVPngButton *, QLatin1StringView> buttons[] = {
        {btnBold, X::StyleBold},
        {btnItalic, X::StyleItalic},
        {btnUnderline, X::StyleUnderline},
        {btnAntiAlias, X::StyleAntialias}};
    for (const auto &[button, name] : buttons)
        OVSkinControlButton(*button, Skin.FindElement(name), Ratio);

    // The small colour pictures (the default colours' one is this program's own).
    const std::pair<QToolButton *, QLatin1StringView> colours[] = {{iExcColor, X::SwitchColors},
                                                                   {iDefColor, X::DefaultColors}};
    for (const auto &[button, name] : colours)
        if (const TOVSkinElement *e = Skin.FindElement(name))
            if (const QImage picture = e->Picture(Ratio); !picture.isNull()) {
                button->setArrowType(Qt::NoArrow);
                button->setIcon(QPixmap::fromImage(picture));
                button->setIconSize(picture.deviceIndependentSize().toSize());
            }
}
