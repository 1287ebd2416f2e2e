#include "tools/formexportasimage.h"

#include "tools/imagefile.h"
#include "tools/printlayout.h"
#include "tools/toolwidgets.h"
#include "ui/browsefolder.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *NewPixels(QWidget *Parent, const char *Name) {
    auto *box = OVNamed(new QSpinBox(Parent), Name);
    box->setRange(0, 5000);
    return box;
}

QFont NameFont(bool Smooth) {
    QFont font = OVTahoma(8);
    font.setStyleStrategy(Smooth ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

} // namespace

TOVExportPreview::TOVExportPreview(TfExportAsImage *Owner)
    : FOwner(Owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOVExportPreview::paintEvent(QPaintEvent *Event) {
    const QRect region = Event->rect();
    QImage part(region.size(), QImage::Format_RGB32);
    FOwner->RenderRegion(part, region);
    QPainter(this).drawImage(region.topLeft(), part);
}

TfExportAsImage::TfExportAsImage(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fExportAsImage"));
    setWindowTitle(QStringLiteral("Export As Image"));

    eWidth = NewPixels(this, "eWidth");
    eHeight = NewPixels(this, "eHeight");
    auto *lWidth = OVNewLabel(this, "lWidth", QStringLiteral("&Width:"));
    auto *lHeight = OVNewLabel(this, "lHeight", QStringLiteral("&Height:"));
    lWidth->setBuddy(eWidth);
    lHeight->setBuddy(eHeight);
    chkOneFilePerFont =
        OVNewCheck(this, "chkOneFilePerFont", QStringLiteral("One image file for each font"));
    chkAntiAlias = OVNewCheck(this, "chkAntiAlias", QStringLiteral("Anti-Aliasing"));
    btnSave = OVNewButton(this, "btnSave", QStringLiteral("&Save"));
    btnSave->setDefault(true);
    btnClose = OVNewButton(this, "btnClose", QStringLiteral("&Close"));
    iPreview = OVNamed(new TOVExportPreview(this), "iPreview");
    sbPreview = OVNamed(new QScrollArea(this), "sbPreview");
    sbPreview->setWidget(iPreview);
    sbPreview->setBackgroundRole(QPalette::Dark);

    connect(eWidth, &QSpinBox::valueChanged, this, &TfExportAsImage::Redraw);
    connect(eHeight, &QSpinBox::valueChanged, this, &TfExportAsImage::Redraw);
    connect(chkAntiAlias, &QCheckBox::toggled, this, &TfExportAsImage::Redraw);
    connect(chkOneFilePerFont, &QCheckBox::toggled, this, &TfExportAsImage::chkOneFilePerFontClick);
    connect(btnSave, &QPushButton::clicked, this, &TfExportAsImage::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(lWidth);
    top->addWidget(eWidth);
    top->addWidget(lHeight);
    top->addWidget(eHeight);
    top->addSpacing(12);
    top->addWidget(chkOneFilePerFont);
    top->addWidget(chkAntiAlias);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(sbPreview, 1);
    layout->addLayout(bottom);
    resize(680, 511);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formExportAsImage), this);
}

bool TfExportAsImage::Prepare(const QList<TOVToolFont> &Fonts, const QString &Sample) {
    if (Fonts.isEmpty() || Sample.isEmpty())
        return false;
    FFonts = Fonts;
    FLines = OVSampleLines(Sample);
    MeasureExtent();
    const QSignalBlocker width(eWidth);
    const QSignalBlocker height(eHeight);
    eWidth->setValue(FExtent.Width);
    eHeight->setValue(FExtent.Height);
    Redraw();
    return true;
}

int TfExportAsImage::ShowExport(const QList<TOVToolFont> &Fonts, const QString &Sample) {
    if (!Prepare(Fonts, Sample))
        return QDialog::Rejected;
    return exec();
}

bool TfExportAsImage::OneFilePerFont() const {
    return chkOneFilePerFont->isChecked();
}

TOVFaceFont TfExportAsImage::SampleFont(int Index) const {
    return OVFaceFontOf(FFonts[Index], OVPointsToPixels(FontSize, OVScreenDpi()),
                        chkAntiAlias->isChecked());
}

void TfExportAsImage::MeasureExtent() {
    TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();
    int widest = 0;
    int tallest = 0;
    for (int i = 0; i < FFonts.size(); ++i) {
        const TOVFaceFont face = SampleFont(i);
        for (const QString &line : std::as_const(FLines))
            widest = std::max(widest, renderer.TextWidth(line, face).value_or(0));
        if (const auto m = renderer.Metrics(face))
            tallest = std::max(tallest, m->Height());
    }
    const int name = QFontMetrics(NameFont(true)).height();
    FExtent = OVMeasureExport(int(FFonts.size()), int(FLines.size()), widest, tallest, name);
}

QSize TfExportAsImage::PictureSize() const {
    const int height = OneFilePerFont()
                           ? int(std::min<qint64>(qint64(eHeight->value()) * FFonts.size(),
                                                  std::numeric_limits<int>::max()))
                           : eHeight->value();
    return QSize(eWidth->value(), height);
}

void TfExportAsImage::DrawBlock(QImage &Canvas, int Index, const QPoint &At) const {
    const bool smooth = chkAntiAlias->isChecked();
    {
        QPainter p(&Canvas);
        p.setRenderHint(QPainter::TextAntialiasing, smooth);
        p.setFont(NameFont(smooth));
        p.setPen(NameColor);
        p.drawText(QPoint(At.x() + 4, At.y() + 2 + p.fontMetrics().ascent()), FFonts[Index].Name);
    }
    const TOVFaceFont face = SampleFont(Index);
    for (int i = 0; i < FLines.size(); ++i)
        TOVFaceRenderer::Instance().DrawText(
            Canvas, Canvas.rect(),
            QPoint(At.x() + 4, At.y() + FExtent.NameLineHeight + i * FExtent.SampleLineHeight + 2),
            FLines[i], face, FontColor.rgb());
}

void TfExportAsImage::RenderRegion(QImage &Target, const QRect &Region) const {
    Target.fill(BackColor);
    const QSize size = PictureSize();
    const int block = FExtent.BlockHeight;
    if (block <= 0 || FFonts.isEmpty())
        return;
    const QPoint shift = -Region.topLeft();
    // The blocks that reach into the region, and nothing below the picture's height.
    const int bottom = std::min(Region.bottom(), size.height() - 1);
    const int first = std::max(0, Region.top() / block);
    const int last = std::min(int(FFonts.size()) - 1, bottom / block);
    for (int k = first; k <= last; ++k) {
        const QPoint at = QPoint(0, k * block) + shift;
        DrawBlock(Target, k, at);
        if (OneFilePerFont()) {
            QPainter p(&Target);
            p.setPen(OVGrey);
            p.drawRect(QRect(at, QSize(size.width(), block + 1)).adjusted(0, 0, -1, -1));
        }
    }
}

QImage TfExportAsImage::RenderPicture() const {
    const QSize size = PictureSize();
    if (!OVPictureFits(size.width(), size.height()))
        return {};
    QImage picture(size, QImage::Format_RGB32);
    if (!picture.isNull())
        RenderRegion(picture, picture.rect());
    return picture;
}

QImage TfExportAsImage::RenderBlock(int Index) const {
    if (Index < 0 || Index >= FFonts.size() || !OVPictureFits(eWidth->value(), FExtent.BlockHeight))
        return {};
    QImage picture(eWidth->value(), FExtent.BlockHeight, QImage::Format_RGB32);
    picture.fill(BackColor);
    DrawBlock(picture, Index, QPoint(0, 0));
    return picture;
}

void TfExportAsImage::Redraw() {
    iPreview->setFixedSize(PictureSize().expandedTo(QSize(1, 1)));
    iPreview->update();
}

void TfExportAsImage::chkOneFilePerFontClick() {
    MeasureExtent();
    eHeight->setValue(OneFilePerFont() ? FExtent.BlockHeight : FExtent.Height);
    Redraw();
}

bool TfExportAsImage::Warn(const QString &File, const QString &Reason) {
    QMessageBox::warning(this, windowTitle(),
                         LangFormat(QString::fromLatin1(LK_PICTURE_NOT_SAVED), {File, Reason}));
    return false;
}

bool TfExportAsImage::SaveToFolder(const QString &Folder) {
    QStringList names;
    for (const TOVToolFont &font : std::as_const(FFonts))
        names << font.Name;
    const QStringList files = OVExportFileNames(names, QStringLiteral(".gif"));
    if (!OVPictureFits(eWidth->value(), FExtent.BlockHeight)) {
        QMessageBox::warning(this, windowTitle(),
                             LangFormat(QString::fromLatin1(LK_PICTURE_TOO_LARGE),
                                        {eWidth->value(), FExtent.BlockHeight}));
        return false;
    }
    const QDir dir(Folder);
    for (int i = 0; i < FFonts.size(); ++i) {
        const QString file = dir.filePath(files[i]);
        QString error;
        if (!OVSavePicture(RenderBlock(i), file, error))
            return Warn(file, error);
    }
    return true;
}

bool TfExportAsImage::SaveToFile(const QString &FileName) {
    const QSize size = PictureSize();
    if (!OVPictureFits(size.width(), size.height())) {
        QMessageBox::warning(
            this, windowTitle(),
            LangFormat(QString::fromLatin1(LK_PICTURE_TOO_LARGE), {size.width(), size.height()}));
        return false;
    }
    QString error;
    if (!OVSavePicture(RenderPicture(), FileName, error))
        return Warn(FileName, error);
    return true;
}

void TfExportAsImage::btnSaveClick() {
    if (OneFilePerFont()) {
        const QString folder = BrowseForFolder(this, OVDialogExport);
        if (!folder.isEmpty() && SaveToFolder(folder))
            accept();
        return;
    }
    static const QStringList leading{QStringLiteral("gif"), QStringLiteral("png"),
                                     QStringLiteral("jpg"), QStringLiteral("bmp")};
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    dialog.setNameFilter(OVPictureFilter(leading));
    dialog.setDirectory(OVDialogStartFolder(OVDialogExport));
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        OVRememberDialogChoice(OVDialogExport, dialog.selectedFiles().first());
        if (SaveToFile(dialog.selectedFiles().first())) {
            accept();
            return;
        }
    }
}

bool OVShowExportAsImage(QWidget *Owner, const QList<TOVFontInfo *> &Fonts, const QString &Sample,
                         const TOVExportLook &Look) {
    TfExportAsImage dialog(Owner);
    dialog.FontSize = Look.FontSize;
    dialog.BackColor = Look.BackColor;
    dialog.FontColor = Look.FontColor;
    dialog.NameColor = Look.NameColor;
    return dialog.ShowExport(OVToolFonts(Fonts), Sample) == QDialog::Accepted;
}
