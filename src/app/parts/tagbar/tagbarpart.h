#pragma once
// TOVTagBarPart: the list bar above the preview list and Edit Tags. The bar holds
// "Selected" (only the marked fonts), "All" (no tag filter) and one toggle button per tag
// of the shown fonts, as many as fit before the more-tags button, the other tags being
// items of its menu; and at its right the search box on its picture. Pressing tags
// filters the list to the fonts that carry any of them, typing in the box to the fonts
// whose name, file name or tags hold the text (the preview's filter).
//
//     TOVTagBarPart TagBar(Window, *pListBar, *TagsDatabase, Preview);
//     // the preview's FontsChanged and Shown reach the bar by themselves

#include "ui/skinlayout.h"
#include "ui/skinpaint.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;
class TOVFocusPicture;
class TOVPngButton;
class TOVPreviewPart;
class TOVSkin;
class TOVTagButton;
class TOVTags;

class TOVTagBarPart : public QObject {
    Q_OBJECT
public:
    // The controls are made on Bar, which the part lays out; Tags is the window's database.
    TOVTagBarPart(QWidget &Window, QWidget &Bar, TOVTags &Tags, TOVPreviewPart &Preview);
    ~TOVTagBarPart() override;

    TOVTags &Tags() const { return FTags; }

    // One tag of the shown fonts, with its button while it has one.
    struct TTagEntry {
        QString Tag;
        TOVTagButton *Button = nullptr;
    };
    // Every tag of the shown fonts once (in the form met first), sorted as the user's
    // locale orders words without regard to case.
    const std::vector<TTagEntry> &TagButtons() const { return FTagButtons; }
    // The tags of MasterFonts afresh, then LayoutTagBar.
    void RebuildTagBar();
    // Buttons for the tags that fit before the more-tags button, the rest in its menu.
    void LayoutTagBar();

    void ApplySkin(const TOVSkin &Skin, qreal Ratio);

signals:
    // Tag buttons were made (the window's Tab order takes them in).
    void ButtonsChanged();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void LayoutListBar();
    // Where the search picture, the search box and the more-tags button go, in list-bar
    // coordinates, for its width: the designed places changed by the skin.
    TOVListBarGeometry ListBarGeometry() const;
    // A tag button takes the skin's font and colours ("tagbtn", "tagbtn_on"), before it
    // is measured.
    void SkinTagButton(TOVTagButton *Button) const;
    void ItemShown();
    void FillMoreTagsMenu();
    void TagClick(TOVTagButton *Sender);
    void TagClick(QAction *Sender);
    void SetTagPressed(const QString &Tag, bool Pressed);
    void tbAllClick();
    void tbSelectedClick();
    void acEditTagsExecute();

    QWidget &FWindow;
    QWidget &FBar;
    TOVTags &FTags;
    TOVPreviewPart &FPreview;
    TOVTagButton *tbSelected = nullptr;
    TOVTagButton *tbAll = nullptr;
    QLabel *iDivider = nullptr;
    TOVPngButton *btnMoreTags = nullptr;
    QMenu *pmMoreTags = nullptr;
    QLabel *iSearch = nullptr;
    QLineEdit *eSearch = nullptr;
    QAction *acEditTags = nullptr;
    std::vector<TTagEntry> FTagButtons;
    // The skin the bar is laid out by (null: the designed places), and its tag look.
    const TOVSkin *FSkin = nullptr;
    TOVTagButtonLook FTagLook;
    QPointer<TOVFocusPicture> FSearchPicture;
};
