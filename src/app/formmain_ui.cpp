// The controls of the main window and where they sit. Positions are the designed ones and
// the looks built in: plain bars in colours close to the designed look, and pictures drawn
// here for the buttons. The skin (formmain_skin.cpp) replaces what it gives.

#include "app/formmain.h"

#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtagbutton.h"
#include "fontview/ovfontlistview.h"
#include "ui/ovlabel.h"
#include "ui/ovmenustyle.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/skinlayout.h"
#include "ui/skinpaint.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A bar with its own children placed by hand, painted by the window: a flat background
// until the skin tiles a picture over it.
TOVPaintPanel *NewBar(QWidget *Parent, const char *Name, int Height, const char *Background) {
    auto *Bar = new TOVPaintPanel(Parent);
    Bar->setObjectName(QString::fromLatin1(Name));
    Bar->setFixedHeight(Height);
    Bar->SetCustomDraw(true);
    Bar->SetColor(QColor(QString::fromLatin1(Background)));
    return Bar;
}

// A picture button at its designed place; the skin's pictures are centred in it.
TOVPngButton *NewPngButton(QWidget *Parent, const char *Name, const QRect &Bounds) {
    auto *Button = new TOVPngButton(Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->SetAutoSize(false);
    Button->setGeometry(Bounds);
    // Without a picture of its own for the mouse over it, a button is tinted blue.
    Button->SetHighlightColor(QColor(0x4a, 0x78, 0xc2));
    Button->SetHighlightIntense(90);
    return Button;
}

QToolButton *NewToolButton(QWidget *Parent, const char *Name, const QRect &Bounds) {
    auto *Button = new QToolButton(Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setAutoRaise(true);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setGeometry(Bounds);
    return Button;
}

QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Text = {}) {
    auto *Label = new QLabel(Text, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    return Label;
}

// The built-in picture of a drop-down button: the style's arrow in a box of Size.
QImage ArrowPicture(const QWidget *Owner, QSize Size, qreal Ratio) {
    QImage Picture(Size * Ratio, QImage::Format_ARGB32_Premultiplied);
    Picture.setDevicePixelRatio(Ratio);
    Picture.fill(Qt::transparent);
    QPainter Painter(&Picture);
    QStyleOption Option;
    Option.initFrom(Owner);
    Option.rect = QRect(QPoint(0, 0), Size);
    Option.state = QStyle::State_Enabled;
    Owner->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &Option, &Painter, Owner);
    return Picture;
}

// Picture centred on a transparent one of Size (in the window's units), over Field, a
// light blue rounded field, when asked: the built-in looks of a style button, off and on.
QImage Centred(const QImage &Picture, QSize Size, bool Field = false) {
    const qreal Ratio = Picture.devicePixelRatio();
    QImage Result(Size * Ratio, QImage::Format_ARGB32_Premultiplied);
    Result.setDevicePixelRatio(Ratio);
    Result.fill(Qt::transparent);
    QPainter Painter(&Result);
    if (Field) {
        Painter.setRenderHint(QPainter::Antialiasing);
        Painter.setPen(QColor(0x8d, 0xa2, 0xc4));
        Painter.setBrush(QColor(0xdc, 0xe6, 0xf5));
        Painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), QSizeF(Size) - QSizeF(1, 1)), 4, 4);
    }
    const QSize Inset = (QSizeF(Size) - Picture.deviceIndependentSize()).toSize() / 2;
    Painter.drawImage(QPoint(Inset.width(), Inset.height()), Picture);
    return Result;
}

} // namespace

void TfMain::CreateControls() {
    CreateActions();

    auto *Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);

    CreateMenuBar();
    Main->addWidget(tbMainMenu);
    CreateToolbar();
    Main->addWidget(pToolbar);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(1);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: silver; }"));
    pLeftPane = new QWidget(Splitter1);
    pLeftPane->setObjectName(QStringLiteral("pLeftPane"));
    pLeftPane->setMinimumWidth(180);
    auto *LeftLayout = new QVBoxLayout(pLeftPane);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    pLibrary = new TOVTreePanel(pLeftPane);
    pLibrary->setObjectName(QStringLiteral("pLibrary"));
    pLibrary->SetColor(QColor(0xF4, 0xF4, 0xF4));
    LeftLayout->addWidget(pLibrary);
    CreateListFrame();
    Splitter1->addWidget(pLeftPane);
    Splitter1->addWidget(pListFrame);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({237, 760});
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { LayoutStatusBar(); });
    Main->addWidget(Splitter1, 1);

    CreateStatusBar();
    Main->addWidget(pBottom);

    CreateMenus();
    OVApplyMenuStyle(this);
    CreateDisplayCommands();
    CreateWebCommands();
}

void TfMain::CreateMenuBar() {
    // A plain widget: the skin tiles its picture under the buttons as the bar paints.
    tbMainMenu = new QWidget(this);
    tbMainMenu->setObjectName(QStringLiteral("tbMainMenu"));
    tbMainMenu->setFixedHeight(21);
    tbMainMenu->setAutoFillBackground(true);
    QPalette Plain = tbMainMenu->palette();
    Plain.setColor(QPalette::Window, QColor(0xf3, 0xf3, 0xf3));
    tbMainMenu->setPalette(Plain);
    auto *Row = new QHBoxLayout(tbMainMenu);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);
    auto NewMenuButton = [&](QToolButton *&Button, const char *Name, const char *Caption) {
        Button = new QToolButton(tbMainMenu);
        Button->setObjectName(QString::fromLatin1(Name));
        Button->setText(QStringLiteral(" %1 ").arg(QString::fromUtf8(Caption)));
        Button->setAutoRaise(true);
        Button->setFocusPolicy(Qt::NoFocus);
        Button->setPopupMode(QToolButton::InstantPopup);
        Button->setMinimumSize(50, 21);
        Button->setFixedHeight(21);
        // The designed flat look: no arrow, black when open or under the mouse.
        Button->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; padding: 0 6px; color: #222; }"
            "QToolButton:hover, QToolButton:pressed, QToolButton:open { background: black;"
            " color: white; }"
            "QToolButton:disabled { color: #999; }"
            "QToolButton::menu-indicator { image: none; width: 0; }"));
        Row->addWidget(Button);
    };
    NewMenuButton(tbFont, "tbFont", "&Font");
    NewMenuButton(tbEdit, "tbEdit", "&Edit");
    NewMenuButton(tbView, "tbView", "&View");
    NewMenuButton(tbTools, "tbTools", "&Tools");
    NewMenuButton(tbHelp, "tbHelp", "&Help");
    NewMenuButton(tbDonation, "tbDonation", "&Donation");
    tbDonation->setPopupMode(QToolButton::DelayedPopup);
    Row->addStretch();
}

void TfMain::CreateToolbar() {
    pToolbar = NewBar(this, "pToolbar", 74, "#e9e9e9");
    const qreal Ratio = devicePixelRatioF();
    // The buttons carry pictures; the actions' captions stay in the menus.
    auto Big = [&](TOVPngButton *&Button, const char *Name, int X, QAction *Action,
                   QStyle::StandardPixmap Fallback, const char *Theme, const char *Glyph) {
        Button = NewPngButton(pToolbar, Name, QRect(X, 9, 40, 40));
        QIcon Icon = QIcon::fromTheme(QString::fromLatin1(Theme));
        if (Icon.isNull())
            Icon = style()->standardIcon(Fallback);
        QImage Picture;
        if (!Icon.availableSizes().isEmpty() || !Icon.pixmap(28).isNull())
            Picture = Icon.pixmap(QSize(28, 28), Ratio).toImage();
        if (Picture.isNull())
            Picture = OVGlyphPicture(QString::fromUtf8(Glyph), 28, font(), Ratio);
        Button->SetImageNormal(Picture);
        Button->SetAction(Action);
    };
    Big(btnPrint, "btnPrint", 8, acPrint, QStyle::SP_FileDialogDetailedView, "document-print", "P");
    btnPrint->setToolTip(QStringLiteral("Print"));
    Big(btnInstall, "btnInstall", 53, acInstall, QStyle::SP_DialogApplyButton, "list-add", "+");
    btnInstall->setToolTip(QStringLiteral("Install"));
    Big(btnUninstall, "btnUninstall", 98, acUninstall, QStyle::SP_DialogCancelButton, "list-remove",
        "-");
    btnUninstall->setToolTip(QStringLiteral("Uninstall"));
    Big(btnCharMap, "btnCharMap", 143, acCharMap, QStyle::SP_CustomBase,
        "accessories-character-map", "\u03a9");
    btnCharMap->setToolTip(QStringLiteral("Character Map"));
    Big(btnProperties, "btnProperties", 188, acProperties, QStyle::SP_FileDialogInfoView,
        "document-properties", "i");
    btnProperties->setToolTip(QStringLiteral("Properties"));
    Big(btnTrash, "btnTrash", 900, acDelete, QStyle::SP_TrashIcon, "user-trash", "x");
    btnTrash->setToolTip(QStringLiteral("Delete Fonts"));

    pSampleText = new QFrame(pToolbar);
    pSampleText->setObjectName(QStringLiteral("pSampleText"));
    pSampleText->setGeometry(244, 8, 363, 42);
    pSampleText->setStyleSheet(QStringLiteral("#pSampleText { background: #7f7f7f; }"));
    mSampleText = new QPlainTextEdit(pSampleText);
    mSampleText->setObjectName(QStringLiteral("mSampleText"));
    mSampleText->setGeometry(1, 1, 361, 40);
    mSampleText->setFrameShape(QFrame::NoFrame);
    mSampleText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mSampleText->setToolTip(QStringLiteral("Alt+D"));
    mSampleText->setTabChangesFocus(true);
    // At most 255 characters, as the settings and the history keep them.
    connect(mSampleText, &QPlainTextEdit::textChanged, this, [this] {
        const QString Text = mSampleText->toPlainText();
        if (Text.size() > OVMaxSampleLength) {
            QTextCursor Cursor = mSampleText->textCursor();
            // Never half of a surrogate pair (an emoji) at the cut.
            QString Kept = Text.left(OVMaxSampleLength);
            if (Kept.back().isHighSurrogate())
                Kept.chop(1);
            mSampleText->setPlainText(Kept);
            Cursor.movePosition(QTextCursor::End);
            mSampleText->setTextCursor(Cursor);
            return;
        }
        FontListView->SetText(Text);
    });
    btnSamples = NewPngButton(pToolbar, "btnSamples", QRect(608, 8, 12, 43));
    btnSamples->SetImageNormal(ArrowPicture(this, QSize(12, 12), Ratio));

    lColor = NewLabel(pToolbar, "lColor", QStringLiteral("Color"));
    lColor->move(633, 6);
    lSize = NewLabel(pToolbar, "lSize", QStringLiteral("Size"));
    lSize->move(677, 6);
    lStyles = NewLabel(pToolbar, "lStyles", QStringLiteral("Styles"));
    lStyles->move(733, 6);

    // The swatches show colours, not captions: they follow their actions by hand.
    auto Swatch = [&](QToolButton *&Button, const char *Name, const QRect &Bounds, QAction *Action,
                      const QString &Hint) {
        Button = NewToolButton(pToolbar, Name, Bounds);
        Button->setAutoRaise(false);
        Button->setToolTip(Hint);
        Button->setEnabled(Action->isEnabled());
        connect(Button, &QToolButton::clicked, Action, &QAction::trigger);
        connect(Action, &QAction::enabledChanged, Button, &QWidget::setEnabled);
    };
    Swatch(sBackColor, "sBackColor", QRect(645, 34, 18, 18), acBackColor,
           QStringLiteral("Background Color (F7)"));
    Swatch(sFontColor, "sFontColor", QRect(633, 24, 18, 18), acFontColor,
           QStringLiteral("Font Color (F6)"));
    iDefColor = NewToolButton(pToolbar, "iDefColor", QRect(633, 54, 11, 11));
    iDefColor->setToolTip(QStringLiteral("Default Colors"));
    {
        // Until a skin gives it its picture: the default pair, black over white.
        QPixmap Pair(11, 11);
        Pair.fill(Qt::transparent);
        QPainter Painter(&Pair);
        Painter.fillRect(4, 4, 7, 7, Qt::white);
        Painter.setPen(QColor(0x66, 0x66, 0x66));
        Painter.drawRect(4, 4, 6, 6);
        Painter.fillRect(0, 0, 7, 7, Qt::black);
        iDefColor->setIcon(QIcon(Pair));
        iDefColor->setIconSize(Pair.size());
    }
    iExcColor = NewToolButton(pToolbar, "iExcColor", QRect(652, 54, 11, 11));
    iExcColor->setToolTip(QStringLiteral("Switch Foreground and Background Colors"));
    iExcColor->setArrowType(Qt::RightArrow);

    cbFontSize = new QComboBox(pToolbar);
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    cbFontSize->setGeometry(677, 28, 44, 21);
    cbFontSize->setEditable(true);
    cbFontSize->setFocusPolicy(Qt::ClickFocus);
    cbFontSize->setMaxVisibleItems(20);
    cbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cbFontSize->setToolTip(QStringLiteral("Font Size (F8)"));
    for (int Size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cbFontSize->addItem(QString::number(Size));
    // A size is taken when typing ends (Enter, leaving the box) or an item is chosen, so
    // that a half-typed "4" of "48" never reaches the list; digits only, three at most.
    cbFontSize->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}")), cbFontSize));
    connect(cbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cbFontSize->lineEdit()->isModified())
            ApplyFontSizeText();
    });
    connect(cbFontSize, &QComboBox::activated, this, &TfMain::ApplyFontSizeText);
    cbFontSize->lineEdit()->installEventFilter(this);

    // Toggles that show the list's styles: each follows its action (checked, enabled) and a
    // click runs it. Built in, each shows its own face letter on the pressed field when on.
    auto Style = [&](TOVPngButton *&Button, const char *Name, int X, QAction *Action,
                     const char *Face, void (QFont::*Styled)(bool)) {
        Button = NewPngButton(pToolbar, Name, QRect(X, 25, 26, 26));
        QFont Letter = font();
        (Letter.*Styled)(true);
        const QString Glyph = QString::fromUtf8(Face);
        // Two letters need a smaller face to fit.
        const QImage Letters = OVGlyphPicture(Glyph, Glyph.size() > 1 ? 18 : 24, Letter, Ratio);
        Button->SetImageNormal(Centred(Letters, Button->size()));
        Button->SetImageDown(Centred(Letters, Button->size(), true));
        Button->SetCheckButton(true);
        Button->SetAction(Action);
    };
    Style(btnBold, "btnBold", 733, acBold, "B", &QFont::setBold);
    Style(btnItalic, "btnItalic", 760, acItalic, "I", &QFont::setItalic);
    Style(btnUnderline, "btnUnderline", 787, acUnderline, "U", &QFont::setUnderline);
    Style(btnAntiAlias, "btnAntiAlias", 814, acAntiAliasing, "AA", &QFont::setBold);
    btnBold->setToolTip(QStringLiteral("Bold (Ctrl+B)"));
    btnItalic->setToolTip(QStringLiteral("Italic (Ctrl+I)"));
    btnUnderline->setToolTip(QStringLiteral("Underline (Ctrl+L)"));
    btnAntiAlias->setToolTip(QStringLiteral("AntiAlias (Ctrl+T)"));

    for (QWidget *Control : pToolbar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (Control != btnTrash && Control->x() > pSampleText->geometry().right())
            FRightOfSample.emplace_back(Control, Control->x());
    pToolbar->installEventFilter(this);
}

void TfMain::CreateListFrame() {
    pListFrame = new QWidget(Splitter1);
    pListFrame->setObjectName(QStringLiteral("pListFrame"));
    auto *Column = new QVBoxLayout(pListFrame);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);

    pListBar = NewBar(pListFrame, "pListBar", 26, "#dedede");
    CreateTagBar(); // "Selected" and "All"
    iDivider = new QLabel(pListBar);
    iDivider->setObjectName(QStringLiteral("iDivider"));
    iDivider->setFrameShape(QFrame::VLine);
    iDivider->setFrameShadow(QFrame::Sunken);
    iDivider->setFixedSize(2, 16);
    btnMoreTags = NewPngButton(pListBar, "btnMoreTags", QRect(0, 3, 20, 20));
    btnMoreTags->SetImageNormal(ArrowPicture(this, QSize(12, 12), devicePixelRatioF()));
    btnMoreTags->setVisible(false); // shown only when tags do not fit
    iSearch = new QLabel(pListBar);
    iSearch->setObjectName(QStringLiteral("iSearch"));
    iSearch->setStyleSheet(QStringLiteral(
        "#iSearch { background: white; border: 1px solid #aaa; border-radius: 9px; }"));
    eSearch = new QLineEdit(iSearch);
    eSearch->setObjectName(QStringLiteral("eSearch"));
    eSearch->setFrame(false);
    eSearch->setPlaceholderText(QStringLiteral("Search"));
    eSearch->setFocusPolicy(Qt::ClickFocus);
    eSearch->setClearButtonEnabled(true);
    eSearch->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(eSearch, &QLineEdit::textChanged, this, [this] { ApplyFilter(true, false); });
    pListBar->installEventFilter(this);
    Column->addWidget(pListBar);

    FontListView = new TOVFontListView(pListFrame);
    FontListView->setObjectName(QStringLiteral("FontListView"));
    FontListView->OnChange = [this](TOVFontListView *) {
        UpdateFontCount();
    };
    FontListView->OnSelectChange = [this](TOVFontListView *) {
        UpdateSelectionInfo();
    };
    FontListView->OnQuickSearchChange = [this](TOVFontListView *Sender) {
        lQuickSearch->setText(Sender->SearchText().toLower());
        LayoutStatusBar();
    };
    FontListView->OnFaceFailed = [this](TOVFontListView *, const QString &FileName) {
        FFill->FaceFailed(FileName);
        lLoadFailed->setVisible(true);
    };
    FontListView->setContextMenuPolicy(Qt::DefaultContextMenu);
    FontListView->installEventFilter(this);
    Column->addWidget(FontListView, 1);
}

void TfMain::CreateStatusBar() {
    pBottom = NewBar(this, "pBottom", 26, "#e4e4e4");
    btnLibraryAdd = NewPngButton(pBottom, "btnLibraryAdd", QRect(4, 4, 19, 20));
    btnLibraryAdd->SetImageNormal(
        OVGlyphPicture(QStringLiteral("+"), 16, font(), devicePixelRatioF()));
    lLoadFailed = NewLabel(pBottom, "lLoadFailed", QStringLiteral("!"));
    QFont Mark(QStringLiteral("Arial"));
    Mark.setBold(true);
    Mark.setPixelSize(15);
    lLoadFailed->setFont(Mark);
    lLoadFailed->setStyleSheet(QStringLiteral("color: red;"));
    lLoadFailed->setCursor(Qt::PointingHandCursor);
    lLoadFailed->setToolTip(QStringLiteral("Some font files could not be loaded"));
    lLoadFailed->setVisible(false);
    lLoadFailed->installEventFilter(this);
    lFontCount = new TOVLabel(pBottom);
    lFontCount->setObjectName(QStringLiteral("lFontCount"));
    lFontCount->SetCaption(QString());
    lFontCount->SetTransparent(true);
    lSelInfo2 = NewLabel(pBottom, "lSelInfo2");
    lSelInfo2->setTextFormat(Qt::RichText);
    lQuickSearch = NewLabel(pBottom, "lQuickSearch");
    QFont Bold = lQuickSearch->font();
    Bold.setBold(true);
    lQuickSearch->setFont(Bold);
    lWebLink = NewLabel(pBottom, "lWebLink");
    pBottom->installEventFilter(this);
}

void TfMain::LayoutToolbar() {
    btnTrash->move(pToolbar->width() - TrashSpace, 9);
    // Narrower than designed, the sample box gives up width and what lies right of it
    // moves along, so that nothing slides under the delete button.
    const int Shrink = std::clamp(DesignedToolbarWidth - pToolbar->width(), 0,
                                  std::max(0, FSampleWidth - MinSampleWidth));
    pSampleText->resize(FSampleWidth - Shrink, pSampleText->height());
    mSampleText->resize(pSampleText->width() - 2, mSampleText->height());
    for (const auto &[Control, DesignedX] : FRightOfSample)
        Control->move(DesignedX - Shrink, Control->y());
}

void TfMain::LayoutListBar() {
    const int H = pListBar->height();
    // The tag buttons size themselves to their captions.
    tbSelected->move(4, (H - tbSelected->height()) / 2);
    iDivider->move(tbSelected->geometry().right() + 3, (H - iDivider->height()) / 2);
    tbAll->move(iDivider->geometry().right() + 3, (H - tbAll->height()) / 2);
    const TOVListBarGeometry Places = ListBarGeometry();
    iSearch->setGeometry(Places.Search);
    eSearch->setGeometry(Places.SearchInput.translated(-Places.Search.topLeft()));
    btnMoreTags->setGeometry(Places.MoreTags);
    LayoutTagBar();
}

void TfMain::LayoutStatusBar() {
    if (!pBottom)
        return;
    const int H = pBottom->height();
    // The mark sits at the splitter's left edge, the count 6 pixels after it.
    const int SplitterLeft = pLeftPane->isHidden() ? 30 : pLeftPane->width();
    lLoadFailed->adjustSize();
    lLoadFailed->move(SplitterLeft, (H - lLoadFailed->height()) / 2);
    lFontCount->adjustSize();
    lFontCount->move(lLoadFailed->geometry().right() + 1 + 6, (H - lFontCount->height()) / 2);
    lSelInfo2->adjustSize();
    lSelInfo2->move(lFontCount->geometry().right() + 1 + 30, (H - lSelInfo2->height()) / 2);
    lWebLink->adjustSize();
    lWebLink->move(pBottom->width() - lWebLink->width() - 8, (H - lWebLink->height()) / 2);
    lQuickSearch->adjustSize();
    lQuickSearch->move(lWebLink->x() - lQuickSearch->width() - 12,
                       (H - lQuickSearch->height()) / 2);
}

bool TfMain::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::Resize) {
        if (Watched == pToolbar)
            LayoutToolbar();
        else if (Watched == pListBar || Watched == tbSelected || Watched == tbAll)
            LayoutListBar(); // also when a caption (another language) resized a fixed button
        else if (Watched == pBottom)
            LayoutStatusBar();
    } else if (Watched == lLoadFailed && Event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton &&
            !FFill->FailedFiles().isEmpty())
            ShowFailedFiles();
        return true;
    } else if (Watched == cbFontSize->lineEdit() && Event->type() == QEvent::KeyPress) {
        // Enter takes the size, Escape keeps the list's; both give the list the keyboard.
        const auto *Key = static_cast<QKeyEvent *>(Event);
        const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
        if ((Enter || Key->key() == Qt::Key_Escape) &&
            (Key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (Enter)
                ApplyFontSizeText();
            else
                FollowFontSize();
            FontListView->setFocus();
            return true;
        }
    } else if (Watched == mSampleText && SampleTextEvent(Event)) {
        return true;
    } else if (Watched == FontListView && FontListViewEvent(Event)) {
        return true;
    } else if (Watched == FontListView &&
               (Event->type() == QEvent::KeyPress || Event->type() == QEvent::Wheel)) {
        // The list changes its size itself (the keypad's + and -): the box follows once
        // the list has handled the event.
        QMetaObject::invokeMethod(this, &TfMain::FollowFontSize, Qt::QueuedConnection);
    } else if (Watched == FontListView && Event->type() == QEvent::ContextMenu) {
        // A right click in the check column offers marking; elsewhere, or from the menu
        // key, the font menu.
        const auto *Menu = static_cast<QContextMenuEvent *>(Event);
        QMenu *Popup = Menu->reason() == QContextMenuEvent::Mouse &&
                               Menu->pos().x() < TOVFontListView::CheckAreaWidth
                           ? pmSelect
                           : pmFontList;
        Popup->popup(Menu->globalPos());
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TfMain::ApplyFontSizeText() {
    bool Ok = false;
    const int Size = cbFontSize->currentText().toInt(&Ok);
    if (Ok)
        FontListView->SetFontSize(Size); // the list keeps its size for one it does not take
    cbFontSize->lineEdit()->setModified(false);
    FollowFontSize();
}

void TfMain::FollowFontSize() {
    const QString Held = QString::number(FontListView->FontSize());
    if (cbFontSize->currentText() == Held)
        return;
    const QSignalBlocker Block(cbFontSize);
    // The list's own item when there is one, so that the arrow keys step from it.
    const int Item = cbFontSize->findText(Held);
    if (Item >= 0)
        cbFontSize->setCurrentIndex(Item);
    cbFontSize->setEditText(Held);
}
