#include "app/parts/skin/skinpart.h"

#include "ui/mirrorplace.h"
#include "ui/ovmenubarskin.h"
#include "ui/ovpaintpanel.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/themecolors.h"

#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace X = OVSkinXml;

TOVSkinPart::TOVSkinPart(QWidget &Window, TFrame Frame)
    : QObject(&Window)
    , FWindow(Window)
    , FFrame(std::move(Frame)) {
    setObjectName(QStringLiteral("SkinPart"));
}

TOVSkinPart::~TOVSkinPart() = default;

void TOVSkinPart::Load(const QString &Folder) {
    FFolder = Folder;
    FSkin = TOVSkin();
    FForDark = OVIsDarkPalette(FWindow.palette());
    FProblems = OVLoadSkinFor(FSkin, QDir(Folder).filePath(X::FileName), FForDark,
                              FWindow.devicePixelRatioF());
}

void TOVSkinPart::FollowPalette() {
    // Before the skin is read, and while the ground stays as it was, nothing changes.
    if (FFolder.isEmpty() || OVIsDarkPalette(FWindow.palette()) == FForDark)
        return;
    Load(FFolder);
    Apply();
    ShowProblems();
}

void TOVSkinPart::AddTarget(TTarget Target) {
    FTargets.push_back(std::move(Target));
}

void TOVSkinPart::ShowProblems() {
    if (FProblems.isEmpty())
        return;
    // Once the window is up, so that the message stands over it.
    QTimer::singleShot(0, this, [this] {
        QMessageBox::warning(&FWindow, FWindow.windowTitle(), OVSkinProblemsText(FProblems));
    });
}

void TOVSkinPart::Apply() {
    // The bars: tiled pictures, heights, the colour of their texts.
    const std::pair<TOVPaintPanel *, QLatin1StringView> bars[] = {{FFrame.Toolbar, X::Toolbar},
                                                                  {FFrame.ListBar, X::ListBar},
                                                                  {FFrame.StatusBar, X::StatusBar}};
    for (const auto &[panel, name] : bars) {
        const TOVSkinElement *e = FSkin.FindElement(name);
        if (!e || !panel)
            continue;
        if (!e->Image.isNull()) {
            const QImage picture = e->Image;
            panel->OnPaint = [picture](TOVPaintPanel *, QPainter &Canvas, const QRect &Rect) {
                OVTileBar(Canvas, Rect, picture);
            };
            panel->update();
        }
        if (e->Height != TOVSkinElement::NotSet)
            panel->setFixedHeight(e->Height);
        // The labels on the bar take it from the bar.
        OVSetSkinColor(*panel, QPalette::WindowText, e->Color);
    }
    if (const TOVSkinElement *e = FSkin.FindElement(X::MainMenu); e && FFrame.MenuBar) {
        if (!FMenuBarSkin) {
            FMenuBarSkin = new TOVMenuBarSkin(FFrame.MenuBar);
            for (const auto &[title, menu] : std::as_const(FFrame.Titles))
                FMenuBarSkin->AddButton(title, menu);
        }
        FMenuBarSkin->SetPicture(e->Image);
        FMenuBarSkin->SetTextColor(e->Color);
        if (e->Height != TOVSkinElement::NotSet)
            FMenuBarSkin->SetButtonHeight(e->Height);
    }
    const qreal ratio = FWindow.devicePixelRatioF();
    for (const TTarget &target : FTargets)
        target(FSkin, ratio);
    // The bars' controls where the skin put them, mirrored right to left.
    for (QWidget *bar :
         {static_cast<QWidget *>(FFrame.Toolbar), static_cast<QWidget *>(FFrame.ListBar),
          static_cast<QWidget *>(FFrame.StatusBar)})
        if (bar)
            OVPlaceAgain(bar);
}
