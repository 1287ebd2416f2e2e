#pragma once
// TOVMenuBarSkin: draws the main window's menu bar (a bar of text buttons, five of them
// opening menus) in the skin's look. Before the bar paints, the "mainmenu" picture is
// tiled along it; every button is drawn here instead of by the style: filled black with a
// white caption while highlighted, else only its caption in the skin's text colour. On a
// dark palette the highlight takes the palette's selection colours instead (black would
// hardly show on a dark bar), and a caption without a skin colour the palette's text.
//
// A button is highlighted while its menu is open, and otherwise while it is pressed or
// (no menu being open) under the mouse; but right after a menu closed, its button is not
// highlighted until it has been drawn once, so that the button under the mouse does not
// light up again the moment its menu goes.
//
//     FMenuBarSkin = new TOVMenuBarSkin(tbMainMenu);
//     FMenuBarSkin->AddButton(tbFont, pmFont);          // index 0 ... tbDonation, nullptr
//     FMenuBarSkin->SetPicture(MainMenu->Image);
//     FMenuBarSkin->SetTextColor(MainMenu->Color);

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QMenu;
class QWidget;

class TOVMenuBarSkin : public QObject {
    Q_OBJECT

public:
    // Caption colour of a button not highlighted when the skin gives none (a light palette).
    static constexpr QRgb DefaultTextColor = 0x222222;

    // Owned by Bar, whose painting it joins.
    explicit TOVMenuBarSkin(QWidget *Bar);

    // The next button (its index counts from 0 in the order added) and the menu it opens,
    // or null for a button that runs a command.
    void AddButton(QAbstractButton *Button, QMenu *Menu);
    // The tiled background; null for the bar's plain one.
    void SetPicture(const QImage &Picture);
    // Caption colour of buttons that are not highlighted; invalid for the default.
    void SetTextColor(const QColor &Color);
    // Height of every button and of the bar.
    void SetButtonHeight(int Height);

    // Index of the button whose menu is open, -1 for none.
    int OpenMenuIndex() const { return FOpenIndex; }
    // A menu closed and its button was not drawn since.
    bool JustClosed() const { return FJustClosed; }
    bool Highlighted(int Index) const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void PaintButton(int Index);
    void MenuOpened(int Index);
    void MenuClosed();
    void Redraw(int Index);

    QWidget *FBar;
    QList<QPointer<QAbstractButton>> FButtons;
    QImage FPicture;
    QColor FTextColor;
    int FOpenIndex = -1;
    bool FJustClosed = false;
};
