#pragma once
// TfCharMap: every character a font supports, fifteen to a row, filtered by Unicode
// block, with the chosen character's code, keyboard key and a large picture of it; the
// characters collected in a text to copy, and the grid saved as a picture.

#include "platform/facerenderer.h"
#include "tools/toolfont.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QCheckBox;
class TOVAppFont;
class TOVCharGrid;
class TOVCharView;
class TOVElidedLabel;
class TOVFontInfo;

class TfCharMap : public QDialog {
    Q_OBJECT
public:
    explicit TfCharMap(QWidget *Owner = nullptr);
    ~TfCharMap() override;

    // Takes the font: caption, name, the face in the grid, the large character and the
    // edit box, and the glyph set from the face's character map, with the grid filled
    // from it. False, with Reason set, when the face cannot be opened; the grid stays
    // empty then.
    bool ShowCharMap(const TOVToolFont &Font, QString &Reason);

    void FillGrid(int Block, bool RebuildList);
    void ShowCharInfo(int Col, int Row);
    // Writes the grid as a picture in the format of the file's extension; false, with a
    // message shown, when it cannot.
    bool SaveGridPicture(const QString &FileName);

    int BlockShown() const { return FBlock; }
    const std::optional<TOVGlyphSet> &GlyphSet() const { return FGlyphSet; }
    const TOVAppFont *EditFont() const { return FEditFont.get(); }

    QLabel *lFontName = nullptr;
    QLabel *lCharCount = nullptr;
    QLabel *lTotalCount = nullptr;
    QLabel *lKeyboardKey = nullptr;
    QLabel *lCharCode = nullptr;
    TOVCharView *lLargeChar = nullptr;
    TOVElidedLabel *lCharSubset = nullptr;
    QLineEdit *eSelect = nullptr;
    QPushButton *btnSelect = nullptr;
    QPushButton *btnCopy = nullptr;
    QLabel *lUniSubRange = nullptr;
    QListWidget *lbUnicodeSubset = nullptr;
    QCheckBox *chkShowKeyboard = nullptr;
    QPushButton *btnExportAsImage = nullptr;
    TOVCharGrid *sgCharMap = nullptr;

    void btnSelectClick();
    void btnCopyClick();
    void btnExportAsImageClick();
    void lbUnicodeSubsetClick();

private:
    std::optional<TOVGlyphSet> FGlyphSet;
    std::unique_ptr<TOVAppFont> FEditFont;
    int FBlock = -1;
};

// The Charmap command for a record: the window for its face, or a message when the face
// cannot be opened any more.
void OVShowCharMap(QWidget *Owner, TOVFontInfo &Record);

// The Windows Charmap command: the desktop's own character map program (gucharmap or
// kcharselect, whichever is installed), started on its own. False when there is none;
// the caller says so with the text of LK_NO_SYSTEM_CHARMAP.
bool OVStartSystemCharMap();
