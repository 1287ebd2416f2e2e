#pragma once
// TfExportAsImage: the sample text of the chosen fonts as a picture: one picture with a
// block per font, in the format its file name says, or one GIF per font in a folder.
// Each block is drawn in its record's own face.

#include "tools/exportlayout.h"
#include "tools/toolfont.h"

#include <QColor>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TOVFontInfo;
class TfExportAsImage;

// The preview, drawn a piece at a time: only the blocks in view are drawn, however many
// fonts the picture holds.
class TOVExportPreview : public QWidget {
    Q_OBJECT
public:
    explicit TOVExportPreview(TfExportAsImage *Owner);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TfExportAsImage *FOwner;
};

class TfExportAsImage : public QDialog {
    Q_OBJECT
public:
    explicit TfExportAsImage(QWidget *Owner = nullptr);

    int FontSize = 16; // points
    QColor BackColor = Qt::white;
    QColor FontColor = Qt::black;
    QColor NameColor = Qt::green;

    // Takes the fonts and the sample (split into lines). False, showing nothing, when
    // there are no fonts or the sample is empty; else measured and drawn.
    bool Prepare(const QList<TOVToolFont> &Fonts, const QString &Sample);
    // Prepare, then the dialog shown modally; its result.
    int ShowExport(const QList<TOVToolFont> &Fonts, const QString &Sample);

    void MeasureExtent();
    void Redraw();
    const TOVExportExtent &Extent() const { return FExtent; }
    bool OneFilePerFont() const;
    // The whole picture as Save writes it.
    QSize PictureSize() const;
    QImage RenderPicture() const;
    // The part Region of the picture into Target, whose top left is Region's.
    void RenderRegion(QImage &Target, const QRect &Region) const;
    // One font's block alone, as the per-font files hold it.
    QImage RenderBlock(int Index) const;

    // The per-font GIFs into Folder, or the one picture into FileName. False, with a
    // message shown, when a file cannot be written; pictures written stay.
    bool SaveToFolder(const QString &Folder);
    bool SaveToFile(const QString &FileName);

    QSpinBox *eWidth = nullptr;
    QSpinBox *eHeight = nullptr;
    QCheckBox *chkOneFilePerFont = nullptr;
    QCheckBox *chkAntiAlias = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnClose = nullptr;
    QScrollArea *sbPreview = nullptr;
    TOVExportPreview *iPreview = nullptr;

    void chkOneFilePerFontClick();
    void btnSaveClick();

private:
    void DrawBlock(QImage &Canvas, int Index, const QPoint &At) const;
    TOVFaceFont SampleFont(int Index) const;
    bool Warn(const QString &File, const QString &Reason);

    QList<TOVToolFont> FFonts;
    QStringList FLines;
    TOVExportExtent FExtent;
};

// How the main window's preview list draws: the export's size and colours.
struct TOVExportLook {
    int FontSize = 16;
    QColor BackColor = Qt::white;
    QColor FontColor = Qt::black;
    QColor NameColor = Qt::blue;
};

// The "Export as Image" command for the working selection and the sample text. True
// when pictures were saved.
bool OVShowExportAsImage(QWidget *Owner, const QList<TOVFontInfo *> &Fonts, const QString &Sample,
                         const TOVExportLook &Look);
