// The skin on the main window, and the web commands. The skin is read while the window is
// built and applied once the library is read: each element the skin has changes the
// controls it names, each part only where the skin sets it; everything else keeps the look
// built in (formmain_ui.cpp). The bars are painted with it at every paint, the search box
// swaps its picture with the focus, and tag buttons made later take its colours. On a dark
// palette the skin's dark one is read instead, and again when the palette turns.

#include "app/formmain.h"

#include "app/library/ovtreepanel.h"
#include "app/tags/ovtagbutton.h"
#include "app/versioncheck.h"
#include "fontview/ovfontlistview.h"
#include "ui/focusframe.h"
#include "ui/formabout.h"
#include "ui/mirrorplace.h"
#include "ui/ovfocuspicture.h"
#include "ui/ovmenubarskin.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/ovscrollbar.h"
#include "ui/skinlayout.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/themecolors.h"
#include "ui/webaddresses.h"
#include "ui/webcommands.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace X = OVSkinXml;

namespace {

bool IsSet(int Value) {
    return Value != TOVSkinElement::NotSet;
}

void SetPaletteColor(QWidget *Widget, QPalette::ColorRole Role, const QColor &Color) {
    if (!Color.isValid())
        return;
    QPalette pal = Widget->palette();
    pal.setColor(Role, Color);
    Widget->setPalette(pal);
}

// A button's looks from its element's strip. A strip of one frame gives only the normal
// look: the built-in others go, so that they are derived from the skin's picture.
void SkinButton(TOVPngButton &Button, const TOVSkinElement *Element, qreal Ratio,
                bool AlwaysHorizontal = false) {
    if (OVSkinButton(Button, Element, Ratio, AlwaysHorizontal) && Element->FrameCount == 1) {
        Button.SetImageOver({});
        Button.SetImageDown({});
        Button.SetImageDisabled({});
    }
}

// A label showing a picture at its size in the window's units.
void ShowPicture(QLabel &Label, const QImage &Picture) {
    Label.setFrameShape(QFrame::NoFrame);
    Label.setStyleSheet(QString());
    Label.setPixmap(QPixmap::fromImage(Picture));
}

// A click on a control runs a command; a double click runs it once, not twice. Tab reaches
// the control, and Space or Enter runs the command as well.
class TClickCommand : public QObject {
public:
    TClickCommand(QWidget *Control, std::function<void()> Command)
        : QObject(Control)
        , FCommand(std::move(Command)) {
        Control->setFocusPolicy(Qt::TabFocus);
        OVShowFocus(Control);
        Control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::KeyPress &&
            OVIsActivationKey(*static_cast<QKeyEvent *>(Event))) {
            FCommand();
            return true;
        }
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            // The second click of a double click is no click of its own.
            if (!std::exchange(FDoubleClicked, false))
                FCommand();
            return true;
        }
        if (Event->type() == QEvent::MouseButtonDblClick) {
            FDoubleClicked = true;
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FCommand;
    bool FDoubleClicked = false;
};

} // namespace

// --- Loading -----------------------------------------------------------------------------

void TfMain::LoadSkin() {
    FSkin = std::make_unique<TOVSkin>();
    FSkinForDark = OVIsDarkPalette(palette());
    FSkinProblems = OVLoadSkinFor(*FSkin, QDir(SkinFolder).filePath(X::FileName), FSkinForDark,
                                  devicePixelRatioF());
}

void TfMain::FollowPalette() {
    // Before the skin is read, and while the ground stays as it was, nothing changes.
    if (!FSkin || OVIsDarkPalette(palette()) == FSkinForDark)
        return;
    LoadSkin();
    ApplySkin();
    ShowSkinProblems();
}

void TfMain::ShowSkinProblems() {
    if (FSkinProblems.isEmpty())
        return;
    // Once the window is up, so that the message stands over it.
    QTimer::singleShot(0, this, [this] {
        QMessageBox::warning(this, windowTitle(), OVSkinProblemsText(FSkinProblems));
    });
}

// --- Applying ----------------------------------------------------------------------------

void TfMain::ApplySkin() {
    const TOVSkin &s = *FSkin;
    const qreal ratio = devicePixelRatioF();
    // The plain picture of an element, for the controls that lay themselves out by the
    // pictures' pixels (the library pane, the preview list's rows, the scroll bars); null
    // without one.
    const auto plainPicture = [&s](QLatin1StringView Name) {
        const TOVSkinElement *e = s.FindElement(Name);
        return e ? e->Picture(1.0) : QImage();
    };

    // 1. The library pane's pictures: indices 0 to 3 whichever of them the skin has.
    if (std::any_of(X::LibraryIcons.begin(), X::LibraryIcons.end(),
                    [&](QLatin1StringView Name) { return s.FindElement(Name); })) {
        pLibrary->Images().Clear();
        for (QLatin1StringView name : X::LibraryIcons)
            pLibrary->Images().Add(plainPicture(name));
        pLibrary->update();
    }

    // 2. The bars: tiled pictures, heights, the colour of their texts.
    const std::pair<TOVPaintPanel *, QLatin1StringView> bars[] = {
        {pToolbar, X::Toolbar}, {pListBar, X::ListBar}, {pBottom, X::StatusBar}};
    for (const auto &[panel, name] : bars) {
        const TOVSkinElement *e = s.FindElement(name);
        if (!e)
            continue;
        if (!e->Image.isNull()) {
            const QImage picture = e->Image;
            panel->OnPaint = [picture](TOVPaintPanel *, QPainter &Canvas, const QRect &Rect) {
                OVTileBar(Canvas, Rect, picture);
            };
            panel->update();
        }
        if (IsSet(e->Height))
            panel->setFixedHeight(e->Height);
        // The labels on the bar take it from the bar.
        SetPaletteColor(panel, QPalette::WindowText, e->Color);
    }
    if (const TOVSkinElement *e = s.FindElement(X::MainMenu)) {
        if (!FMenuBarSkin) {
            FMenuBarSkin = new TOVMenuBarSkin(tbMainMenu);
            const std::pair<QToolButton *, QMenu *> titles[] = {
                {tbFont, pmFont},   {tbEdit, pmEdit}, {tbView, pmView},
                {tbTools, pmTools}, {tbHelp, pmHelp}, {tbDonation, nullptr}};
            for (const auto &[title, menu] : titles)
                FMenuBarSkin->AddButton(title, menu);
        }
        FMenuBarSkin->SetPicture(e->Image);
        FMenuBarSkin->SetTextColor(e->Color);
        if (IsSet(e->Height))
            FMenuBarSkin->SetButtonHeight(e->Height);
    }

    // 3. The "+" button: its place and its strip, whose frames always lie side by side.
    if (const TOVSkinElement *e = s.FindElement(X::LibraryAdd)) {
        QRect bounds = OVLogicalGeometry(btnLibraryAdd);
        if (IsSet(e->Height))
            bounds.setHeight(e->Height);
        if (IsSet(e->Width))
            bounds.setWidth(e->Width);
        if (IsSet(e->Left))
            bounds.moveLeft(e->Left);
        if (IsSet(e->Top))
            bounds.moveTop(e->Top);
        OVPlace(btnLibraryAdd, bounds);
        SkinButton(*btnLibraryAdd, e, ratio, true);
    }

    // 4. The divider beside the tag buttons.
    if (const TOVSkinElement *e = s.FindElement(X::ListBarDivider)) {
        const QImage picture = e->Picture(ratio);
        QSize size = iDivider->size();
        if (!picture.isNull()) {
            ShowPicture(*iDivider, picture);
            size = picture.deviceIndependentSize().toSize();
        }
        if (IsSet(e->Width))
            size.setWidth(e->Width);
        iDivider->setFixedSize(size);
    }

    // 5-7. The search picture with the box on it, and the more-tags button; their places
    // come from ListBarGeometry whenever the list bar is laid out.
    const TOVSkinElement *search = s.FindElement(X::Search);
    const QImage searchPicture = search ? search->Picture(ratio) : QImage();
    if (!searchPicture.isNull()) {
        ShowPicture(*iSearch, searchPicture);
        iSearch->setScaledContents(true); // as wide and high as the skin places it
        const TOVSkinElement *focused = s.FindElement(X::SearchFocused);
        delete FSearchPicture;
        FSearchPicture = new TOVFocusPicture(eSearch, iSearch, searchPicture,
                                             focused ? focused->Picture(ratio) : QImage());
    }
    if (const TOVSkinElement *e = s.FindElement(X::SearchInput)) {
        if (e->Color.isValid() || e->BackgroundColor.isValid())
            eSearch->setStyleSheet(QString()); // the palette's colours count
        SetPaletteColor(eSearch, QPalette::Text, e->Color);
        SetPaletteColor(eSearch, QPalette::Base, e->BackgroundColor);
        if (const int height = ListBarGeometry().InputFontHeight; height > 0)
            eSearch->setFont(OVFontForHeight(eSearch->font(), height));
    }
    SkinButton(*btnMoreTags, s.FindElement(X::MoreTags), ratio);

    // 8. The preview list's row icons.
    for (size_t i = 0; i < X::ListIcons.size(); ++i)
        if (const QImage icon = plainPicture(X::ListIcons[i]); !icon.isNull())
            FontListView->SetIcon(TOVListIcon(i), icon);
    FontListView->update();

    // 9-10. The sample box in its frame, and the history button right of it.
    const TOVSampleTextGeometry sample = OVSampleTextGeometry(
        s, {OVLogicalGeometry(pSampleText), mSampleText->geometry(), OVLogicalGeometry(btnSamples)},
        ratio);
    OVPlace(pSampleText, sample.Frame);
    mSampleText->setGeometry(sample.TextBox);
    OVPlace(btnSamples, sample.Button);
    FSampleWidth = sample.Frame.width();
    for (auto &[control, designedX] : FRightOfSample)
        if (control == btnSamples)
            designedX = sample.Button.x();
    if (const TOVSkinElement *e = s.FindElement(X::SampleTextInput)) {
        if (e->BorderColor.isValid())
            pSampleText->setStyleSheet(
                QStringLiteral("#pSampleText { background: %1; }").arg(e->BorderColor.name()));
        SetPaletteColor(mSampleText, QPalette::Text, e->Color);
        SetPaletteColor(mSampleText, QPalette::Base, e->BackgroundColor);
    }
    SkinButton(*btnSamples, s.FindElement(X::SampleTextButton), ratio);

    // 11. The tag buttons, and those made later.
    FTagLook = OVTagButtonLook(s);
    SkinTagButton(tbSelected);
    SkinTagButton(tbAll);
    for (const TTagEntry &entry : TagButtons)
        if (entry.Button)
            SkinTagButton(entry.Button);

    // 12. The tool and style buttons.
    const std::pair<TOVPngButton *, QLatin1StringView> buttons[] = {
        {btnPrint, X::ToolBtnPrint},
        {btnInstall, X::ToolBtnInstall},
        {btnUninstall, X::ToolBtnUninstall},
        {btnCharMap, X::ToolBtnCharMap},
        {btnProperties, X::ToolBtnProperties},
        {btnTrash, X::ToolBtnTrash},
        {btnBold, X::StyleBold},
        {btnItalic, X::StyleItalic},
        {btnUnderline, X::StyleUnderline},
        {btnAntiAlias, X::StyleAntialias}};
    for (const auto &[button, name] : buttons)
        SkinButton(*button, s.FindElement(name), ratio);

    // 13. The small colour pictures (the default colours' one is this program's own).
    const std::pair<QToolButton *, QLatin1StringView> colours[] = {{iExcColor, X::SwitchColors},
                                                                   {iDefColor, X::DefaultColors}};
    for (const auto &[button, name] : colours)
        if (const TOVSkinElement *e = s.FindElement(name))
            if (const QImage picture = e->Picture(ratio); !picture.isNull()) {
                button->setArrowType(Qt::NoArrow);
                button->setIcon(QPixmap::fromImage(picture));
                button->setIconSize(picture.deviceIndependentSize().toSize());
            }

    // 14. Both scroll bars, as wide as the track's picture.
    const QImage track = plainPicture(X::ScrollBarBg);
    const QImage arrows = plainPicture(X::ScrollBarButton);
    const QImage thumb = plainPicture(X::ScrollBarThumb);
    // The bars' controls where the skin put them, mirrored right to left.
    for (QWidget *bar : {static_cast<QWidget *>(pToolbar), static_cast<QWidget *>(pListBar),
                         static_cast<QWidget *>(pBottom)})
        OVPlaceAgain(bar);

    for (TOVScrollBar *bar : {pLibrary->ScrollBar(), FontListView->ScrollBar()}) {
        if (!bar)
            continue;
        if (!track.isNull()) {
            bar->SetImageBackground(track);
            bar->resize(track.width(), bar->height());
        }
        if (!arrows.isNull())
            bar->SetImageButton(arrows);
        if (!thumb.isNull())
            bar->SetImageThumb(thumb);
    }
}

TOVListBarGeometry TfMain::ListBarGeometry() const {
    // As designed: the search field 180 wide, 6 from the bar's right edge, the box inside
    // it, the more-tags button 10 pixels before it.
    const int w = pListBar->width(), h = pListBar->height();
    const QRect search(w - 180 - 6, 3, 180, h - 6);
    const TOVListBarGeometry designed{
        search, QRect(search.x() + 8, search.y() + 1, 180 - 12, search.height() - 2),
        QRect(search.x() - 20 - 10, 3, 20, 20)};
    return OVListBarGeometry(*FSkin, w, designed, devicePixelRatioF());
}

void TfMain::SkinTagButton(TOVTagButton *Button) const {
    // A light shadow lifts dark captions off a light bar; on a dark one it would blur them.
    Button->SetTextShadowColor(OVIsDarkPalette(palette()) ? palette().color(QPalette::Shadow)
                                                          : QColor(Qt::white));
    if (!FTagLook.FontName.isEmpty()) {
        QFont font = Button->font();
        font.setFamily(FTagLook.FontName);
        Button->setFont(font);
    }
    if (FTagLook.FontColor.isValid())
        Button->SetFontColor(FTagLook.FontColor);
    if (FTagLook.CheckedTextColor.isValid())
        Button->SetCheckedTextColor(FTagLook.CheckedTextColor);
    if (FTagLook.Color.isValid())
        Button->SetColor(FTagLook.Color);
}

// --- Web commands and the about window ------------------------------------------------------

void TfMain::CreateWebCommands() {
    // The status bar's right-hand label names the homepage and opens it.
    lDeveloper->setText(QString::fromLatin1(OVHomepageCaption));
    lDeveloper->setCursor(Qt::PointingHandCursor);
    new TClickCommand(lDeveloper, [this] { acHomepage->trigger(); });
}

void TfMain::ShowWebCaptions() {
    acEmail->setText(OVEmailCaption());
}

void TfMain::acHelpExecute() {
    OVOpenHelp(this);
}

void TfMain::acHomepageExecute() {
    OVOpenHomepage(this);
}

void TfMain::acEmailExecute() {
    OVOpenEmail(this);
}

void TfMain::miDonateClick() {
    OVOpenDonation(this);
}

void TfMain::acAboutExecute() {
    OVShowAbout(this, OVAboutVersionLine(QString::fromLatin1(OVVersionText),
                                         QString::fromLatin1(OVBuildStamp)));
}
