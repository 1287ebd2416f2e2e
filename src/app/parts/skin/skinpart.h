#pragma once
// TOVSkinPart: the skin of the main window. The skin is read once, before the language
// (its faults are told in the language once the window shows), for the screen's density,
// and applied once the library is read: the bars and the menu bar here, every other
// control by the part that owns it (each part's ApplySkin, registered with AddTarget).
// Each element the skin has changes the controls it names, each value only where the skin
// sets it; a control whose element is missing or unsound keeps its built-in look. On a
// dark palette the skin's dark one is read instead, and again when the palette turns.
//
//     TOVSkinPart Skin(Window, {pToolbar, pListBar, pBottom, tbMainMenu, Titles});
//     Skin.AddTarget([&](const TOVSkin &S, qreal R) { Library.ApplySkin(S, R); });
//     Skin.Load(SkinFolder);  ...  Skin.Apply();  ...  Skin.ShowProblems();

#include "ui/ovskin.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QMenu;
class QToolButton;
class QWidget;
class TOVMenuBarSkin;
class TOVPaintPanel;

class TOVSkinPart : public QObject {
    Q_OBJECT
public:
    // What the window itself gives the skin: its bars, and the menu bar with its titles
    // and the menus they open (none for a title that opens a page).
    struct TFrame {
        TOVPaintPanel *Toolbar = nullptr;
        TOVPaintPanel *ListBar = nullptr;
        TOVPaintPanel *StatusBar = nullptr;
        QWidget *MenuBar = nullptr;
        QList<std::pair<QToolButton *, QMenu *>> Titles;
    };
    using TTarget = std::function<void(const TOVSkin &Skin, qreal Ratio)>;

    TOVSkinPart(QWidget &Window, TFrame Frame);
    ~TOVSkinPart() override;

    // skin.xml of Folder (or the dark skin it names, on a dark palette) read afresh for the
    // window's density; its faults are kept.
    void Load(const QString &Folder);
    // The skin drawn for the palette's ground takes over when the window's palette turns
    // from light to dark or back, and is applied at once; nothing before the first Load.
    void FollowPalette();
    const QString &Folder() const { return FFolder; }
    const TOVSkin &Skin() const { return FSkin; }
    // A part that dresses its controls from the skin, in the order added.
    void AddTarget(TTarget Target);
    // The skin on the bars, the menu bar and every target.
    void Apply();
    // The faults read in one message, once the window is up.
    void ShowProblems();

private:
    QWidget &FWindow;
    TFrame FFrame;
    QString FFolder;
    // Held by value, so that a target may keep a pointer to it across loads.
    TOVSkin FSkin;
    TOVSkinProblems FProblems;
    bool FForDark = false; // the skin read is the one for a dark ground
    std::vector<TTarget> FTargets;
    QPointer<TOVMenuBarSkin> FMenuBarSkin;
};
