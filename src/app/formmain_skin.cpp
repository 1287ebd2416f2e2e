// The skin on the main window, and the web commands. The skin is read once while the
// window is built and applied once the library is read: each element the skin has changes
// the controls it names, each part only where the skin sets it; everything else keeps the
// look built in (formmain_ui.cpp). The bars are painted with it at every paint, the search
// box swaps its picture with the focus, and tag buttons made later take its colours.

#include "app/formmain.h"

#include "app/library/ovtreepanel.h"
#include "app/tags/ovtagbutton.h"
#include "app/versioncheck.h"
#include "fontview/ovfontlistview.h"
#include "ui/formabout.h"
#include "ui/ovfocuspicture.h"
#include "ui/ovmenubarskin.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/ovscrollbar.h"
#include "ui/skinlayout.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/webaddresses.h"
#include "ui/webcommands.h"

#include <QAction>
#include <QDir>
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
    QPalette Pal = Widget->palette();
    Pal.setColor(Role, Color);
    Widget->setPalette(Pal);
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

// A click on a control runs a command; a double click runs it once, not twice.
class TClickCommand : public QObject {
public:
    TClickCommand(QWidget *Control, std::function<void()> Command)
        : QObject(Control)
        , FCommand(std::move(Command)) {
        Control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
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
    FSkinProblems = FSkin->LoadSkin(QDir(SkinFolder).filePath(X::FileName), devicePixelRatioF());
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
    const TOVSkin &S = *FSkin;
    const qreal Ratio = devicePixelRatioF();
    // The plain picture of an element, for the controls that lay themselves out by the
    // pictures' pixels (the library pane, the preview list's rows, the scroll bars); null
    // without one.
    const auto PlainPicture = [&S](QLatin1StringView Name) {
        const TOVSkinElement *E = S.FindElement(Name);
        return E ? E->Picture(1.0) : QImage();
    };

    // 1. The library pane's pictures: indices 0 to 3 whichever of them the skin has.
    if (std::any_of(X::LibraryIcons.begin(), X::LibraryIcons.end(),
                    [&](QLatin1StringView Name) { return S.FindElement(Name); })) {
        pLibrary->Images().Clear();
        for (QLatin1StringView Name : X::LibraryIcons)
            pLibrary->Images().Add(PlainPicture(Name));
        pLibrary->update();
    }

    // 2. The bars: tiled pictures, heights, the colour of their texts.
    const std::pair<TOVPaintPanel *, QLatin1StringView> Bars[] = {
        {pToolbar, X::Toolbar}, {pListBar, X::ListBar}, {pBottom, X::StatusBar}};
    for (const auto &[Bar, Name] : Bars) {
        const TOVSkinElement *E = S.FindElement(Name);
        if (!E)
            continue;
        if (!E->Image.isNull()) {
            const QImage Picture = E->Image;
            Bar->OnPaint = [Picture](TOVPaintPanel *, QPainter &Canvas, const QRect &Rect) {
                OVTileBar(Canvas, Rect, Picture);
            };
            Bar->update();
        }
        if (IsSet(E->Height))
            Bar->setFixedHeight(E->Height);
        // The labels on the bar take it from the bar.
        SetPaletteColor(Bar, QPalette::WindowText, E->Color);
    }
    if (const TOVSkinElement *E = S.FindElement(X::MainMenu)) {
        delete FMenuBarSkin;
        FMenuBarSkin = new TOVMenuBarSkin(tbMainMenu);
        const std::pair<QToolButton *, QMenu *> Titles[] = {
            {tbFont, pmFont},   {tbEdit, pmEdit}, {tbView, pmView},
            {tbTools, pmTools}, {tbHelp, pmHelp}, {tbDonation, nullptr}};
        for (const auto &[Title, Menu] : Titles)
            FMenuBarSkin->AddButton(Title, Menu);
        FMenuBarSkin->SetPicture(E->Image);
        FMenuBarSkin->SetTextColor(E->Color);
        if (IsSet(E->Height))
            FMenuBarSkin->SetButtonHeight(E->Height);
    }

    // 3. The "+" button: its place and its strip, whose frames always lie side by side.
    if (const TOVSkinElement *E = S.FindElement(X::LibraryAdd)) {
        QRect Bounds = btnLibraryAdd->geometry();
        if (IsSet(E->Height))
            Bounds.setHeight(E->Height);
        if (IsSet(E->Width))
            Bounds.setWidth(E->Width);
        if (IsSet(E->Left))
            Bounds.moveLeft(E->Left);
        if (IsSet(E->Top))
            Bounds.moveTop(E->Top);
        btnLibraryAdd->setGeometry(Bounds);
        SkinButton(*btnLibraryAdd, E, Ratio, true);
    }

    // 4. The divider beside the tag buttons.
    if (const TOVSkinElement *E = S.FindElement(X::ListBarDivider)) {
        const QImage Picture = E->Picture(Ratio);
        QSize Size = iDivider->size();
        if (!Picture.isNull()) {
            ShowPicture(*iDivider, Picture);
            Size = Picture.deviceIndependentSize().toSize();
        }
        if (IsSet(E->Width))
            Size.setWidth(E->Width);
        iDivider->setFixedSize(Size);
    }

    // 5-7. The search picture with the box on it, and the more-tags button; their places
    // come from ListBarGeometry whenever the list bar is laid out.
    const TOVSkinElement *Search = S.FindElement(X::Search);
    const QImage SearchPicture = Search ? Search->Picture(Ratio) : QImage();
    if (!SearchPicture.isNull()) {
        ShowPicture(*iSearch, SearchPicture);
        iSearch->setScaledContents(true); // as wide and high as the skin places it
        const TOVSkinElement *Focused = S.FindElement(X::SearchFocused);
        delete FSearchPicture;
        FSearchPicture = new TOVFocusPicture(eSearch, iSearch, SearchPicture,
                                             Focused ? Focused->Picture(Ratio) : QImage());
    }
    if (const TOVSkinElement *E = S.FindElement(X::SearchInput)) {
        if (E->Color.isValid() || E->BackgroundColor.isValid())
            eSearch->setStyleSheet(QString()); // the palette's colours count
        SetPaletteColor(eSearch, QPalette::Text, E->Color);
        SetPaletteColor(eSearch, QPalette::Base, E->BackgroundColor);
        if (const int Height = ListBarGeometry().InputFontHeight; Height > 0)
            eSearch->setFont(OVFontForHeight(eSearch->font(), Height));
    }
    SkinButton(*btnMoreTags, S.FindElement(X::MoreTags), Ratio);

    // 8. The preview list's row icons.
    for (size_t I = 0; I < X::ListIcons.size(); ++I)
        if (const QImage Icon = PlainPicture(X::ListIcons[I]); !Icon.isNull())
            FontListView->SetIcon(TOVListIcon(I), Icon);
    FontListView->update();

    // 9-10. The sample box in its frame, and the history button right of it.
    const TOVSampleTextGeometry Sample = OVSampleTextGeometry(
        S, {pSampleText->geometry(), mSampleText->geometry(), btnSamples->geometry()}, Ratio);
    pSampleText->setGeometry(Sample.Frame);
    mSampleText->setGeometry(Sample.TextBox);
    btnSamples->setGeometry(Sample.Button);
    FSampleWidth = Sample.Frame.width();
    for (auto &[Control, DesignedX] : FRightOfSample)
        if (Control == btnSamples)
            DesignedX = Sample.Button.x();
    if (const TOVSkinElement *E = S.FindElement(X::SampleTextInput)) {
        if (E->BorderColor.isValid())
            pSampleText->setStyleSheet(
                QStringLiteral("#pSampleText { background: %1; }").arg(E->BorderColor.name()));
        SetPaletteColor(mSampleText, QPalette::Text, E->Color);
        SetPaletteColor(mSampleText, QPalette::Base, E->BackgroundColor);
    }
    SkinButton(*btnSamples, S.FindElement(X::SampleTextButton), Ratio);

    // 11. The tag buttons, and those made later.
    FTagLook = OVTagButtonLook(S);
    SkinTagButton(tbSelected);
    SkinTagButton(tbAll);
    for (const TTagEntry &Entry : TagButtons)
        if (Entry.Button)
            SkinTagButton(Entry.Button);

    // 12. The tool and style buttons.
    const std::pair<TOVPngButton *, QLatin1StringView> Buttons[] = {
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
    for (const auto &[Button, Name] : Buttons)
        SkinButton(*Button, S.FindElement(Name), Ratio);

    // 13. The small colour pictures (the default colours' one is this program's own).
    const std::pair<QToolButton *, QLatin1StringView> Colours[] = {{iExcColor, X::SwitchColors},
                                                                   {iDefColor, X::DefaultColors}};
    for (const auto &[Button, Name] : Colours)
        if (const TOVSkinElement *E = S.FindElement(Name))
            if (const QImage Picture = E->Picture(Ratio); !Picture.isNull()) {
                Button->setArrowType(Qt::NoArrow);
                Button->setIcon(QPixmap::fromImage(Picture));
                Button->setIconSize(Picture.deviceIndependentSize().toSize());
            }

    // 14. Both scroll bars, as wide as the track's picture.
    const QImage Track = PlainPicture(X::ScrollBarBg);
    const QImage Arrows = PlainPicture(X::ScrollBarButton);
    const QImage Thumb = PlainPicture(X::ScrollBarThumb);
    for (TOVScrollBar *Bar : {pLibrary->ScrollBar(), FontListView->ScrollBar()}) {
        if (!Bar)
            continue;
        if (!Track.isNull()) {
            Bar->SetImageBackground(Track);
            Bar->resize(Track.width(), Bar->height());
        }
        if (!Arrows.isNull())
            Bar->SetImageButton(Arrows);
        if (!Thumb.isNull())
            Bar->SetImageThumb(Thumb);
    }
}

TOVListBarGeometry TfMain::ListBarGeometry() const {
    // As designed: the search field 180 wide, 6 from the bar's right edge, the box inside
    // it, the more-tags button 10 pixels before it.
    const int W = pListBar->width(), H = pListBar->height();
    const QRect Search(W - 180 - 6, 3, 180, H - 6);
    const TOVListBarGeometry Designed{
        Search, QRect(Search.x() + 8, Search.y() + 1, 180 - 12, Search.height() - 2),
        QRect(Search.x() - 20 - 10, 3, 20, 20)};
    return OVListBarGeometry(*FSkin, W, Designed, devicePixelRatioF());
}

void TfMain::SkinTagButton(TOVTagButton *Button) const {
    if (!FTagLook.FontName.isEmpty()) {
        QFont Font = Button->font();
        Font.setFamily(FTagLook.FontName);
        Button->setFont(Font);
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
    lWebLink->setText(QString::fromLatin1(OVHomepageCaption));
    lWebLink->setCursor(Qt::PointingHandCursor);
    new TClickCommand(lWebLink, [this] { acHomepage->trigger(); });
}

void TfMain::ShowWebCaptions() {
    acEmail->setText(OVEmailCaption());
}

void TfMain::acHelpExecute() {
    OVOpenHelp();
}

void TfMain::acHomepageExecute() {
    OVOpenHomepage();
}

void TfMain::acEmailExecute() {
    OVOpenEmail();
}

void TfMain::miDonateClick() {
    OVOpenDonation();
}

void TfMain::acAboutExecute() {
    OVShowAbout(this, OVAboutVersionLine(QString::fromLatin1(OVVersionText),
                                         QString::fromLatin1(OVBuildStamp)));
}
