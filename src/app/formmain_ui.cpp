// The frame of the main window and the parts in it. The window lays out its bars and the
// splitter between the library pane and the list frame; each part makes its own controls
// on the bar or in the place it is given, at their designed positions, and the window
// wires the parts to one another: what one part's change means for another is decided
// here.

#include "app/formmain.h"

#include "app/library/orvelfontdata.h"
#include "app/library/ovtreepanel.h"
#include "app/parts/display/displaypart.h"
#include "app/parts/fileops/fileopspart.h"
#include "app/parts/find/findpart.h"
#include "app/parts/install/installpart.h"
#include "app/parts/library/librarypart.h"
#include "app/parts/preview/previewpart.h"
#include "app/parts/skin/skinpart.h"
#include "app/parts/tagbar/tagbarpart.h"
#include "app/parts/tools/toolspart.h"
#include "app/parts/web/webpart.h"
#include "app/tags/ovtagbutton.h"
#include "app/tags/ovtags.h"
#include "ui/mirrorplace.h"
#include "ui/ovmenubar.h"
#include "ui/ovmenustyle.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovsplitter.h"
#include "ui/windowcontrols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

void TfMain::CreateControls() {
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    CreateMenuBar();
    main->addWidget(tbMainMenu);
    pToolbar = OVNewBar(this, "pToolbar", 74);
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
    pListFrame = new QWidget(Splitter1);
    pListFrame->setObjectName(QStringLiteral("pListFrame"));
    auto *column = new QVBoxLayout(pListFrame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pListBar = OVNewBar(pListFrame, "pListBar", 26);
    column->addWidget(pListBar);
    Splitter1->addWidget(pLeftPane);
    Splitter1->addWidget(pListFrame);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({237, 760});
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { LayoutStatusBar(); });
    main->addWidget(Splitter1, 1);

    pBottom = OVNewBar(this, "pBottom", 26);
    pBottom->installEventFilter(this);
    main->addWidget(pBottom);

    CreateParts();
    column->addWidget(&FPreview->View(), 1);
    CreateActions();
    CreateMenus();
    OVApplyMenuStyle(this);
    CreateSkinPart();
    SetTabOrder();
}

void TfMain::SetTabOrder() {
    // Reading order: the tool bar from its left, the search box, the tag bar, the pane, the
    // list, and the status bar's controls. The menu bar's titles are not in it.
    QList<QWidget *> order;
    for (const char *name :
         {"btnPrint",     "btnInstall", "btnUninstall", "btnCharMap", "btnProperties",
          "mSampleText",  "btnSamples", "sFontColor",   "sBackColor", "iDefColor",
          "iExcColor",    "cbFontSize", "btnBold",      "btnItalic",  "btnUnderline",
          "btnAntiAlias", "btnTrash",   "eSearch",      "tbSelected", "tbAll"})
        order << findChild<QWidget *>(QString::fromLatin1(name));
    for (const TOVTagBarPart::TTagEntry &entry : FTagBar->TagButtons())
        if (entry.Button)
            order << entry.Button;
    for (const char *name :
         {"btnMoreTags", "pLibrary", "FontListView", "btnLibraryAdd", "lLoadFailed", "lDeveloper"})
        order << findChild<QWidget *>(QString::fromLatin1(name));
    order.removeAll(nullptr);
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

void TfMain::CreateParts() {
    // In the order they use one another, the list first: every command takes its fonts
    // from it. A new part is made here after the parts it uses, places its controls in the
    // frame it is given, names its commands in the menus (CreateMenus) and, when the skin
    // dresses it, adds itself as a skin target (CreateSkinPart).
    FPreview =
        std::make_unique<TOVPreviewPart>(*this, *pListFrame, *pBottom, *FLibrary, FTags.get());
    FLibraryPart =
        std::make_unique<TOVLibraryPart>(*this, *pLeftPane, *pBottom, *FLibrary, *FPreview);
    FTagBar = std::make_unique<TOVTagBarPart>(*this, *pListBar, *FTags, *FPreview);
    FDisplay = std::make_unique<TOVDisplayPart>(*this, *pToolbar, FPreview->View());
    FFind = std::make_unique<TOVFindPart>(*this, *FPreview);
    FInstall = std::make_unique<TOVInstallPart>(*this, *pToolbar, *FPreview, *FLibraryPart, *FTags,
                                                FProgramFolder, FDataFolder);
    FFileOps = std::make_unique<TOVFileOpsPart>(*this, *pToolbar, *FPreview, *FLibraryPart,
                                                FTags.get(), FProgramFolder);
    FTools = std::make_unique<TOVToolsPart>(*this, *pToolbar, *FPreview, *FDisplay);
    FWeb = std::make_unique<TOVWebPart>(*this, *pBottom);

    connect(FLibraryPart.get(), &TOVLibraryPart::ItemChanged, this, &TfMain::LibraryItemChanged);
    // Fonts dropped on the list are opened as the command line opens them.
    connect(FPreview.get(), &TOVPreviewPart::FilesDropped, this, &TfMain::OpenFiles);
    // The tag bar's buttons come and go with the shown fonts: Tab follows them.
    connect(FTagBar.get(), &TOVTagBarPart::ButtonsChanged, this, &TfMain::SetTabOrder);
    connect(tbDonation, &QToolButton::clicked, FWeb.get(), &TOVWebPart::OpenDonation);
}

void TfMain::CreateSkinPart() {
    // The bars and the menu bar are the window's; every part dresses its own controls.
    TOVSkinPart::TFrame frame{pToolbar,
                              pListBar,
                              pBottom,
                              tbMainMenu,
                              {{tbFont, pmFont},
                               {tbEdit, pmEdit},
                               {tbView, pmView},
                               {tbTools, pmTools},
                               {tbHelp, pmHelp},
                               {tbDonation, nullptr}}};
    FSkin = std::make_unique<TOVSkinPart>(*this, std::move(frame));
    FSkin->AddTarget([this](const TOVSkin &S, qreal R) { FLibraryPart->ApplySkin(S, R); });
    FSkin->AddTarget([this](const TOVSkin &S, qreal R) { FTagBar->ApplySkin(S, R); });
    FSkin->AddTarget([this](const TOVSkin &S, qreal) { FPreview->ApplySkin(S); });
    FSkin->AddTarget([this](const TOVSkin &S, qreal R) { FDisplay->ApplySkin(S, R); });
    FSkin->AddTarget([this](const TOVSkin &S, qreal R) { FTools->ApplySkin(S, R); });
    FSkin->AddTarget([this](const TOVSkin &S, qreal R) { FInstall->ApplySkin(S, R); });
    FSkin->AddTarget([this](const TOVSkin &S, qreal R) { FFileOps->ApplySkin(S, R); });
}

void TfMain::LayoutStatusBar() {
    if (!FPreview)
        return;
    // The homepage at the right; the list's texts from the splitter's left edge up to it.
    // In reading order (ui/mirrorplace.h): right to left the bar shows them mirrored.
    QLabel &link = FWeb->HomepageLabel();
    link.adjustSize();
    OVMove(&link, {pBottom->width() - link.width() - 8, (pBottom->height() - link.height()) / 2});
    FPreview->PlaceStatus(pLeftPane->isHidden() ? 30 : pLeftPane->width(),
                          OVLogicalGeometry(&link).x() - 12);
    OVPlaceAgain(pBottom);
}

bool TfMain::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == pBottom &&
        (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutDirectionChange))
        LayoutStatusBar();
    return QWidget::eventFilter(Watched, Event);
}

void TfMain::DropDonationAccessKey() {
    // Alt+D focuses the sample box: the donation page is opened far less often than a
    // sample is typed, and a mnemonic on the title would make the key ambiguous, so that
    // neither would answer it.
    QString caption;
    const QString text = tbDonation->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            caption += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            caption += u"&&"_qs; // "&&" stays a literal "&"
            ++i;
        }
    }
    tbDonation->setText(caption);
}
