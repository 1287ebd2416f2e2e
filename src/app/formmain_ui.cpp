// The controls of the main window and where they sit. Positions are the designed ones and
// the looks built in: plain bars in the palette's colours, and pictures drawn here for the
// buttons. The skin (formmain_skin.cpp) replaces what it gives.

#include "app/formmain.h"

#include "app/library/ovtreepanel.h"
#include "app/settings/setting.h"
#include "app/tags/ovtagbutton.h"
#include "fontview/ovfontlistview.h"
#include "ui/focusframe.h"
#include "ui/mirrorplace.h"
#include "ui/ovaccessible.h"
#include "ui/ovlabel.h"
#include "ui/ovmenubar.h"
#include "ui/ovmenustyle.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/ovsplitter.h"
#include "ui/skinlayout.h"
#include "ui/skinpaint.h"
#include "ui/themecolors.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How long typing in the size box pauses before the list takes the size, in ms.
constexpr int FontSizeTypingPause = 400;

// A bar with its own children placed by hand, painted by the window: the palette's flat
// background until the skin tiles a picture over it.
TOVPaintPanel *NewBar(QWidget *Parent, const char *Name, int Height) {
    auto *bar = new TOVPaintPanel(Parent);
    bar->setObjectName(QString::fromLatin1(Name));
    bar->setFixedHeight(Height);
    bar->SetCustomDraw(true);
    return bar;
}

// A picture button at its designed place; the skin's pictures are centred in it.
TOVPngButton *NewPngButton(QWidget *Parent, const char *Name, const QRect &Bounds) {
    auto *button = new TOVPngButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->SetAutoSize(false);
    button->setGeometry(Bounds);
    // Without a picture of its own for the mouse over it, a button is tinted blue.
    button->SetHighlightColor(QColor(0x4a, 0x78, 0xc2));
    button->SetHighlightIntense(90);
    return button;
}

// A small button of the tool bar: Tab reaches it (a click leaves the keyboard where it was)
// and shows the focus with a frame.
QToolButton *NewToolButton(QWidget *Parent, const char *Name, const QRect &Bounds) {
    auto *button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(Bounds);
    OVShowFocus(button);
    return button;
}

QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Text = {}) {
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QString::fromLatin1(Name));
    return label;
}

// The built-in picture of a drop-down button: the style's arrow in a box of Size.
QImage ArrowPicture(const QWidget *Owner, QSize Size, qreal Ratio) {
    QImage picture(Size * Ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(Ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOption option;
    option.initFrom(Owner);
    option.rect = QRect(QPoint(0, 0), Size);
    option.state = QStyle::State_Enabled;
    Owner->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, Owner);
    return picture;
}

// Picture centred on a transparent one of Size (in the window's units), over Field, a
// light blue rounded field, when asked: the built-in looks of a style button, off and on.
QImage Centred(const QImage &Picture, QSize Size, bool Field = false) {
    const qreal ratio = Picture.devicePixelRatio();
    QImage result(Size * ratio, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    if (Field) {
        const QPalette palette = QGuiApplication::palette();
        const QColor highlight = palette.color(QPalette::Highlight);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(OVToneColor(palette, QColor(0x8d, 0xa2, 0xc4), QPalette::Highlight));
        painter.setBrush(OVIsDarkPalette(palette)
                             ? OVMix(highlight, palette.color(QPalette::Window), 35)
                             : QColor(0xdc, 0xe6, 0xf5));
        painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), QSizeF(Size) - QSizeF(1, 1)), 4, 4);
    }
    const QSize inset = (QSizeF(Size) - Picture.deviceIndependentSize()).toSize() / 2;
    painter.drawImage(QPoint(inset.width(), inset.height()), Picture);
    return result;
}

} // namespace

void TfMain::CreateControls() {
    CreateActions();

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    CreateMenuBar();
    main->addWidget(tbMainMenu);
    CreateToolbar();
    main->addWidget(pToolbar);

    Splitter1 = new TOVSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(1);
    Splitter1->setChildrenCollapsible(false);
    pLeftPane = new QWidget(Splitter1);
    pLeftPane->setObjectName(QStringLiteral("pLeftPane"));
    pLeftPane->setMinimumWidth(180);
    auto *leftLayout = new QVBoxLayout(pLeftPane);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    pLibrary = new TOVTreePanel(pLeftPane);
    pLibrary->setObjectName(QStringLiteral("pLibrary"));
    leftLayout->addWidget(pLibrary);
    CreateListFrame();
    Splitter1->addWidget(pLeftPane);
    Splitter1->addWidget(pListFrame);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({237, 760});
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { LayoutStatusBar(); });
    main->addWidget(Splitter1, 1);

    CreateStatusBar();
    main->addWidget(pBottom);

    // Controls of Qt's own that show no name: screen readers name them by their hints, the
    // size box by its label (on Linux a combo box's name is its text).
    for (QWidget *control : std::initializer_list<QWidget *>{mSampleText, eSearch, lLoadFailed})
        OVNameFromHint(control);
    lSize->setBuddy(cbFontSize);

    CreateMenus();
    OVApplyMenuStyle(this);
    CreateDisplayCommands();
    CreateWebCommands();
    SetTabOrder();
}

void TfMain::SetTabOrder() {
    // Reading order: the tool bar from its left, the search box, the tag bar, the pane, the
    // list, and the status bar's controls. The menu bar's titles are not in it.
    QList<QWidget *> order{btnPrint,     btnInstall, btnUninstall, btnCharMap, btnProperties,
                           mSampleText,  btnSamples, sFontColor,   sBackColor, iDefColor,
                           iExcColor,    cbFontSize, btnBold,      btnItalic,  btnUnderline,
                           btnAntiAlias, btnTrash,   eSearch,      tbSelected, tbAll};
    for (const TTagEntry &entry : TagButtons)
        if (entry.Button)
            order << entry.Button;
    order << btnMoreTags << pLibrary << FontListView << btnLibraryAdd << lLoadFailed << lDeveloper;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfMain::CreateMenuBar() {
    // The skin tiles its picture under the buttons as the bar paints.
    tbMainMenu = new TOVMenuBar(this);
    tbMainMenu->setObjectName(QStringLiteral("tbMainMenu"));
    tbMainMenu->setFixedHeight(21);
    tbMainMenu->setAutoFillBackground(true);
    auto *row = new QHBoxLayout(tbMainMenu);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto newMenuButton = [&](QToolButton *&Button, const char *Name, const char *Caption) {
        Button = new QToolButton(tbMainMenu);
        Button->setObjectName(QString::fromLatin1(Name));
        Button->setText(QStringLiteral(" %1 ").arg(QString::fromUtf8(Caption)));
        Button->setAutoRaise(true);
        Button->setFocusPolicy(Qt::NoFocus);
        Button->setPopupMode(QToolButton::InstantPopup);
        Button->setMinimumSize(50, 21);
        Button->setFixedHeight(21);
        // The designed flat look: no arrow, in the text colour when open or under the mouse
        // (black on a light palette).
        Button->setStyleSheet(QStringLiteral(
            "QToolButton { border: none; padding: 0 6px; color: palette(window-text); }"
            "QToolButton:hover, QToolButton:pressed, QToolButton:open {"
            " background: palette(window-text); color: palette(window); }"
            "QToolButton:disabled { color: palette(mid); }"
            "QToolButton::menu-indicator { image: none; width: 0; }"));
        row->addWidget(Button);
    };
    newMenuButton(tbFont, "tbFont", "&Font");
    newMenuButton(tbEdit, "tbEdit", "&Edit");
    newMenuButton(tbView, "tbView", "&View");
    newMenuButton(tbTools, "tbTools", "&Tools");
    newMenuButton(tbHelp, "tbHelp", "&Help");
    newMenuButton(tbDonation, "tbDonation", "&Donation");
    tbDonation->setPopupMode(QToolButton::DelayedPopup);
    row->addStretch();
}

void TfMain::CreateToolbar() {
    pToolbar = NewBar(this, "pToolbar", 74);
    const qreal ratio = devicePixelRatioF();
    // The buttons carry pictures; the actions' captions stay in the menus.
    auto big = [&](TOVPngButton *&Button, const char *Name, int X, QAction *Action,
                   QStyle::StandardPixmap Fallback, const char *Theme, const char *Glyph) {
        Button = NewPngButton(pToolbar, Name, QRect(X, 9, 40, 40));
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(Theme));
        if (icon.isNull())
            icon = style()->standardIcon(Fallback);
        QImage picture;
        if (!icon.availableSizes().isEmpty() || !icon.pixmap(28).isNull())
            picture = icon.pixmap(QSize(28, 28), ratio).toImage();
        if (picture.isNull())
            picture = OVGlyphPicture(QString::fromUtf8(Glyph), 28, font(), ratio);
        Button->SetImageNormal(picture);
        Button->SetAction(Action);
    };
    big(btnPrint, "btnPrint", 8, acPrint, QStyle::SP_FileDialogDetailedView, "document-print", "P");
    btnPrint->setToolTip(QStringLiteral("Print"));
    big(btnInstall, "btnInstall", 53, acInstall, QStyle::SP_DialogApplyButton, "list-add", "+");
    btnInstall->setToolTip(QStringLiteral("Install"));
    big(btnUninstall, "btnUninstall", 98, acUninstall, QStyle::SP_DialogCancelButton, "list-remove",
        "-");
    btnUninstall->setToolTip(QStringLiteral("Uninstall"));
    big(btnCharMap, "btnCharMap", 143, acCharMap, QStyle::SP_CustomBase,
        "accessories-character-map", "\u03a9");
    btnCharMap->setToolTip(QStringLiteral("Character Map"));
    big(btnProperties, "btnProperties", 188, acProperties, QStyle::SP_FileDialogInfoView,
        "document-properties", "i");
    btnProperties->setToolTip(QStringLiteral("Properties"));
    big(btnTrash, "btnTrash", 900, acDelete, QStyle::SP_TrashIcon, "user-trash", "x");
    btnTrash->setToolTip(QStringLiteral("Delete Fonts"));

    pSampleText = new QFrame(pToolbar);
    pSampleText->setObjectName(QStringLiteral("pSampleText"));
    pSampleText->setGeometry(244, 8, 363, 42);
    pSampleText->setStyleSheet(QStringLiteral("#pSampleText { background: palette(dark); }"));
    mSampleText = new QPlainTextEdit(pSampleText);
    mSampleText->setObjectName(QStringLiteral("mSampleText"));
    mSampleText->setGeometry(1, 1, 361, 40);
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
        FontListView->SetText(text);
    });
    btnSamples = NewPngButton(pToolbar, "btnSamples", QRect(608, 8, 12, 43));
    btnSamples->SetImageNormal(ArrowPicture(this, QSize(12, 12), ratio));

    lColor = NewLabel(pToolbar, "lColor", QStringLiteral("Color"));
    lColor->move(633, 6);
    lSize = NewLabel(pToolbar, "lSize", QStringLiteral("Size"));
    lSize->move(677, 6);
    lStyles = NewLabel(pToolbar, "lStyles", QStringLiteral("Styles"));
    lStyles->move(733, 6);

    // The swatches show colours, not captions: they follow their actions by hand.
    auto swatch = [&](QToolButton *&Button, const char *Name, const QRect &Bounds, QAction *Action,
                      const QString &Hint) {
        Button = NewToolButton(pToolbar, Name, Bounds);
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
    iDefColor = NewToolButton(pToolbar, "iDefColor", QRect(633, 54, 11, 11));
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
    iExcColor = NewToolButton(pToolbar, "iExcColor", QRect(652, 54, 11, 11));
    iExcColor->setToolTip(QStringLiteral("Switch Foreground and Background Colors"));
    iExcColor->setArrowType(Qt::RightArrow);

    cbFontSize = new QComboBox(pToolbar);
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
            FontListView->SetFontSize(size);
    });
    connect(cbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this, typing] {
        typing->stop();
        if (cbFontSize->lineEdit()->isModified())
            ApplyFontSizeText();
    });
    connect(cbFontSize, &QComboBox::activated, this, &TfMain::ApplyFontSizeText);
    // Keys reach the box itself, which hands them to its line edit without filters.
    cbFontSize->installEventFilter(this);
    cbFontSize->lineEdit()->installEventFilter(this);

    // Toggles that show the list's styles: each follows its action (checked, enabled) and a
    // click runs it. Built in, each shows its own face letter on the pressed field when on.
    auto style = [&](TOVPngButton *&Button, const char *Name, int X, QAction *Action,
                     const char *Face, void (QFont::*Styled)(bool)) {
        Button = NewPngButton(pToolbar, Name, QRect(X, 25, 26, 26));
        QFont letter = font();
        (letter.*Styled)(true);
        const QString glyph = QString::fromUtf8(Face);
        // Two letters need a smaller face to fit.
        const QImage letters = OVGlyphPicture(glyph, glyph.size() > 1 ? 18 : 24, letter, ratio);
        Button->SetImageNormal(Centred(letters, Button->size()));
        Button->SetImageDown(Centred(letters, Button->size(), true));
        Button->SetCheckButton(true);
        Button->SetAction(Action);
    };
    style(btnBold, "btnBold", 733, acBold, "B", &QFont::setBold);
    style(btnItalic, "btnItalic", 760, acItalic, "I", &QFont::setItalic);
    style(btnUnderline, "btnUnderline", 787, acUnderline, "U", &QFont::setUnderline);
    style(btnAntiAlias, "btnAntiAlias", 814, acAntiAliasing, "AA", &QFont::setBold);
    btnBold->setToolTip(QStringLiteral("Bold (Ctrl+B)"));
    btnItalic->setToolTip(QStringLiteral("Italic (Ctrl+I)"));
    btnUnderline->setToolTip(QStringLiteral("Underline (Ctrl+L)"));
    btnAntiAlias->setToolTip(QStringLiteral("AntiAlias (Ctrl+T)"));

    for (QWidget *control : pToolbar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control != btnTrash && control->x() > pSampleText->geometry().right())
            FRightOfSample.emplace_back(control, control->x());
    pToolbar->installEventFilter(this);
}

void TfMain::CreateListFrame() {
    pListFrame = new QWidget(Splitter1);
    pListFrame->setObjectName(QStringLiteral("pListFrame"));
    auto *column = new QVBoxLayout(pListFrame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pListBar = NewBar(pListFrame, "pListBar", 26);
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
    iSearch->setStyleSheet(
        QStringLiteral("#iSearch { background: palette(base);"
                       " border: 1px solid palette(mid); border-radius: 9px; }"));
    eSearch = new QLineEdit(iSearch);
    eSearch->setObjectName(QStringLiteral("eSearch"));
    eSearch->setFrame(false);
    eSearch->setPlaceholderText(QStringLiteral("Search"));
    eSearch->setFocusPolicy(Qt::StrongFocus);
    eSearch->setClearButtonEnabled(true);
    eSearch->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(eSearch, &QLineEdit::textChanged, this, [this] { ApplyFilter(true, false); });
    pListBar->installEventFilter(this);
    column->addWidget(pListBar);

    FontListView = new TOVFontListView(pListFrame);
    FontListView->setObjectName(QStringLiteral("FontListView"));
    FontListView->OnChange = [this](TOVFontListView *) {
        UpdateFontCount();
        UpdateFontCommands();
    };
    FontListView->OnSelectChange = [this](TOVFontListView *) {
        UpdateSelectionInfo();
        UpdateFontCommands();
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
    column->addWidget(FontListView, 1);
}

void TfMain::CreateStatusBar() {
    pBottom = NewBar(this, "pBottom", 26);
    btnLibraryAdd = NewPngButton(pBottom, "btnLibraryAdd", QRect(4, 4, 19, 20));
    btnLibraryAdd->SetImageNormal(
        OVGlyphPicture(QStringLiteral("+"), 16, font(), devicePixelRatioF()));
    lLoadFailed = NewLabel(pBottom, "lLoadFailed", QStringLiteral("!"));
    QFont mark(QStringLiteral("Arial"));
    mark.setBold(true);
    mark.setPixelSize(15);
    lLoadFailed->setFont(mark);
    lLoadFailed->setStyleSheet(QStringLiteral("color: red;"));
    lLoadFailed->setCursor(Qt::PointingHandCursor);
    lLoadFailed->setToolTip(QStringLiteral("Some font files could not be loaded"));
    lLoadFailed->setVisible(false);
    lLoadFailed->setFocusPolicy(Qt::TabFocus); // Space or Enter lists the files
    OVShowFocus(lLoadFailed);
    lLoadFailed->installEventFilter(this);
    lFontCount = new TOVLabel(pBottom);
    lFontCount->setObjectName(QStringLiteral("lFontCount"));
    lFontCount->SetCaption(QString());
    lFontCount->SetTransparent(true);
    lSelInfo2 = NewLabel(pBottom, "lSelInfo2");
    lSelInfo2->setTextFormat(Qt::RichText);
    lQuickSearch = NewLabel(pBottom, "lQuickSearch");
    QFont bold = lQuickSearch->font();
    bold.setBold(true);
    lQuickSearch->setFont(bold);
    lDeveloper = NewLabel(pBottom, "lDeveloper");
    pBottom->installEventFilter(this);
}

// The bars' controls are placed in reading order (ui/mirrorplace.h): right to left the
// bars show them mirrored.
void TfMain::LayoutToolbar() {
    OVMove(btnTrash, {pToolbar->width() - TrashSpace, 9});
    // Narrower than designed, the sample box gives up width and what lies right of it
    // moves along, so that nothing slides under the delete button.
    const int shrink = std::clamp(DesignedToolbarWidth - pToolbar->width(), 0,
                                  std::max(0, FSampleWidth - MinSampleWidth));
    pSampleText->resize(FSampleWidth - shrink, pSampleText->height());
    mSampleText->resize(pSampleText->width() - 2, mSampleText->height());
    for (const auto &[control, designedX] : FRightOfSample)
        OVMove(control, {designedX - shrink, control->y()});
    OVPlaceAgain(pToolbar);
}

void TfMain::LayoutListBar() {
    const int h = pListBar->height();
    // The tag buttons size themselves to their captions.
    OVMove(tbSelected, {4, (h - tbSelected->height()) / 2});
    OVMove(iDivider, {OVLogicalGeometry(tbSelected).right() + 3, (h - iDivider->height()) / 2});
    OVMove(tbAll, {OVLogicalGeometry(iDivider).right() + 3, (h - tbAll->height()) / 2});
    const TOVListBarGeometry places = ListBarGeometry();
    OVPlace(iSearch, places.Search);
    eSearch->setGeometry(places.SearchInput.translated(-places.Search.topLeft()));
    OVPlace(btnMoreTags, places.MoreTags);
    LayoutTagBar();
}

void TfMain::LayoutStatusBar() {
    if (!pBottom)
        return;
    const int h = pBottom->height();
    // The mark sits at the splitter's edge, the count 6 pixels after it.
    const int splitterLeft = pLeftPane->isHidden() ? 30 : pLeftPane->width();
    lLoadFailed->adjustSize();
    OVMove(lLoadFailed, {splitterLeft, (h - lLoadFailed->height()) / 2});
    lFontCount->adjustSize();
    OVMove(lFontCount,
           {OVLogicalGeometry(lLoadFailed).right() + 1 + 6, (h - lFontCount->height()) / 2});
    lSelInfo2->adjustSize();
    OVMove(lSelInfo2,
           {OVLogicalGeometry(lFontCount).right() + 1 + 30, (h - lSelInfo2->height()) / 2});
    lDeveloper->adjustSize();
    OVMove(lDeveloper,
           {pBottom->width() - lDeveloper->width() - 8, (h - lDeveloper->height()) / 2});
    lQuickSearch->adjustSize();
    OVMove(lQuickSearch, {OVLogicalGeometry(lDeveloper).x() - lQuickSearch->width() - 12,
                          (h - lQuickSearch->height()) / 2});
    OVPlaceAgain(pBottom);
}

bool TfMain::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutDirectionChange) {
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
    } else if (Watched == lLoadFailed && Event->type() == QEvent::KeyPress &&
               OVIsActivationKey(*static_cast<QKeyEvent *>(Event))) {
        if (!FFill->FailedFiles().isEmpty())
            ShowFailedFiles();
        return true;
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
        const auto *menu = static_cast<QContextMenuEvent *>(Event);
        QMenu *popup =
            menu->reason() == QContextMenuEvent::Mouse && FontListView->IsCheckColumn(menu->pos())
                ? pmSelect
                : pmFontList;
        popup->popup(menu->globalPos());
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TfMain::ApplyFontSizeText() {
    bool ok = false;
    const int size = cbFontSize->currentText().toInt(&ok);
    if (ok)
        FontListView->SetFontSize(size); // the list keeps its size for one it does not take
    cbFontSize->lineEdit()->setModified(false);
    FollowFontSize();
}

void TfMain::FollowFontSize() {
    const QString held = QString::number(FontListView->FontSize());
    if (cbFontSize->currentText() == held)
        return;
    const QSignalBlocker block(cbFontSize);
    // The list's own item when there is one, so that the arrow keys step from it.
    const int item = cbFontSize->findText(held);
    if (item >= 0)
        cbFontSize->setCurrentIndex(item);
    cbFontSize->setEditText(held);
}
