#include "tools/formprint.h"

#include "fontlib/ovfontinfo.h"
#include "tools/toolwidgets.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const int FontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

QLineEdit *NewEdit(QWidget *Parent, const char *Name) {
    return OVNamed(new QLineEdit(Parent), Name);
}

QSpinBox *NewMillimetres(QWidget *Parent, const char *Name) {
    auto *box = OVNamed(new QSpinBox(Parent), Name);
    box->setRange(0, 300);
    return box;
}

// The characters a margin box takes from the keyboard, as it always has.
bool MarginKey(const QString &Text) {
    for (const QChar c : Text)
        if (!c.isDigit() && c != u'\b' && !QStringView(u".'#$%").contains(c))
            return false;
    return true;
}

} // namespace

TOVPrintPreview::TOVPrintPreview(QWidget *Parent)
    : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TOVPrintPreview::SetPicture(const QImage &Picture) {
    FPicture = Picture;
    setFixedSize(Picture.size().expandedTo(QSize(1, 1)));
    update();
}

void TOVPrintPreview::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, FPicture);
}

void TOVPrintPreview::mousePressEvent(QMouseEvent *) {
    emit Clicked();
}

void TOVPrintPreview::wheelEvent(QWheelEvent *Event) {
    emit Wheeled(Event->angleDelta().y());
    Event->accept();
}

TfPrint::TfPrint(QWidget *Owner)
    : QDialog(Owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMaximizeButtonHint)
    , FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("fPrint"));
    setWindowTitle(QStringLiteral("Print"));

    btnFirst = OVNewButton(this, "btnFirst", QStringLiteral("First"));
    btnPrev = OVNewButton(this, "btnPrev", QStringLiteral("Previous"));
    btnNext = OVNewButton(this, "btnNext", QStringLiteral("Next"));
    btnLast = OVNewButton(this, "btnLast", QStringLiteral("Last"));
    btnPrint = OVNewButton(this, "btnPrint", QStringLiteral("Print"));
    btnPrint->setDefault(true);
    btnSavePdf = OVNewButton(this, "btnSavePdf", QStringLiteral("Save as PDF..."));
    btnClose = OVNewButton(this, "btnClose", QStringLiteral("Close"));
    lPages = OVNewLabel(this, "lPages");
    chkShowMargin = OVNewCheck(this, "chkShowMargin", QStringLiteral("Show Margin"));

    btnPrinter = OVNewButton(this, "btnPrinter", QString());
    eTitle = NewEdit(this, "eTitle");
    cbFontSize = OVNamed(new QComboBox(this), "cbFontSize");
    cbFontSize->setEditable(true);
    for (const int size : FontSizes)
        cbFontSize->addItem(QString::number(size));
    eLineHeight = NewMillimetres(this, "eLineHeight");
    eLineSpace = NewMillimetres(this, "eLineSpace");
    sTitleColor = NewSwatch("sTitleColor");
    sNameColor = NewSwatch("sNameColor");
    sTextColor = NewSwatch("sTextColor");
    auto *gbPrintRange =
        OVNamed(new QGroupBox(QStringLiteral("Print Range"), this), "gbPrintRange");
    rbAllPages = OVNamed(new QRadioButton(QStringLiteral("All Pages"), gbPrintRange), "rbAllPages");
    rbPages = OVNamed(new QRadioButton(QStringLiteral("Pages:"), gbPrintRange), "rbPages");
    rbAllPages->setChecked(true);
    ePageRange = NewEdit(gbPrintRange, "ePageRange");
    cbPrintRange = OVNamed(new QComboBox(gbPrintRange), "cbPrintRange");
    cbPrintRange->addItems({QStringLiteral("All pages in range"), QStringLiteral("Odd pages only"),
                            QStringLiteral("Even pages only")});
    auto *gbMargin = OVNamed(new QGroupBox(QStringLiteral("Margin (mm)"), this), "gbMargin");
    eMarginTop = NewEdit(gbMargin, "eMarginTop");
    eMarginBottom = NewEdit(gbMargin, "eMarginBottom");
    eMarginLeft = NewEdit(gbMargin, "eMarginLeft");
    eMarginRight = NewEdit(gbMargin, "eMarginRight");
    for (QLineEdit *e : {eMarginTop, eMarginBottom, eMarginLeft, eMarginRight}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::editingFinished, this, &TfPrint::RecomputePreview);
    }
    chkPrintFileName = OVNewCheck(this, "chkPrintFileName", QStringLiteral("Print Font Filename"));

    pbPreview = OVNamed(new TOVPrintPreview, "pbPreview");
    sbPreview = OVNamed(new QScrollArea(this), "sbPreview");
    sbPreview->setWidget(pbPreview);
    sbPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sbPreview->setBackgroundRole(QPalette::Dark);

    connect(btnFirst, &QPushButton::clicked, this, [this] { GoToPage(1); });
    connect(btnPrev, &QPushButton::clicked, this, [this] { GoToPage(FPage - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { GoToPage(FPage + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this] { GoToPage(FPreview.PageCount); });
    connect(btnPrint, &QPushButton::clicked, this, &TfPrint::btnPrintClick);
    connect(btnSavePdf, &QPushButton::clicked, this, &TfPrint::btnSavePdfClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrinter, &QPushButton::clicked, this, &TfPrint::btnPrinterClick);
    connect(cbFontSize, &QComboBox::currentTextChanged, this, &TfPrint::RecomputePreview);
    connect(eLineHeight, &QSpinBox::valueChanged, this, &TfPrint::RecomputePreview);
    connect(eLineSpace, &QSpinBox::valueChanged, this, &TfPrint::RecomputePreview);
    connect(pbPreview, &TOVPrintPreview::Clicked, this, &TfPrint::RecomputePreview);
    connect(pbPreview, &TOVPrintPreview::Wheeled, this,
            [this](int Delta) { GoToPage(Delta > 0 ? FPage + 1 : FPage - 1); });
    connect(eTitle, &QLineEdit::textChanged, this, &TfPrint::Repaint);
    connect(chkPrintFileName, &QCheckBox::toggled, this, &TfPrint::Repaint);
    connect(chkShowMargin, &QCheckBox::toggled, this, &TfPrint::Repaint);
    connect(ePageRange, &QLineEdit::textChanged, this, [this](const QString &Text) {
        (Text.isEmpty() ? rbAllPages : rbPages)->setChecked(true);
    });

    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(btnFirst), static_cast<QWidget *>(btnPrev),
                       static_cast<QWidget *>(btnNext), static_cast<QWidget *>(btnLast),
                       static_cast<QWidget *>(btnPrint), static_cast<QWidget *>(btnSavePdf),
                       static_cast<QWidget *>(btnClose), static_cast<QWidget *>(lPages)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(chkShowMargin);

    const auto withUnit = [this](QWidget *Box, const char *Name, const QString &Unit) {
        auto *row = new QHBoxLayout;
        row->addWidget(Box, 1);
        row->addWidget(OVNewLabel(this, Name, Unit));
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(OVNewLabel(this, "lTitle", QStringLiteral("Title:")), eTitle);
    form->addRow(OVNewLabel(this, "lFontSize", QStringLiteral("Font Size:")),
                 withUnit(cbFontSize, "lFontSizeUnit", QStringLiteral("pt")));
    form->addRow(OVNewLabel(this, "lLineHeight", QStringLiteral("Line Height:")),
                 withUnit(eLineHeight, "lLineHeightUnit", QStringLiteral("mm")));
    form->addRow(OVNewLabel(this, "lLineSpace", QStringLiteral("Line Space:")),
                 withUnit(eLineSpace, "lLineSpaceUnit", QStringLiteral("mm")));
    form->addRow(OVNewLabel(this, "lTitleColor", QStringLiteral("Title color:")), sTitleColor);
    form->addRow(OVNewLabel(this, "lNameColor", QStringLiteral("Name color:")), sNameColor);
    form->addRow(OVNewLabel(this, "lTextColor", QStringLiteral("Text color:")), sTextColor);

    auto *range = new QGridLayout(gbPrintRange);
    range->addWidget(rbAllPages, 0, 0, 1, 2);
    range->addWidget(rbPages, 1, 0);
    range->addWidget(ePageRange, 1, 1);
    range->addWidget(cbPrintRange, 2, 0, 1, 2);
    auto *margins = new QFormLayout(gbMargin);
    margins->addRow(OVNewLabel(gbMargin, "lMarginTop", QStringLiteral("Top:")), eMarginTop);
    margins->addRow(OVNewLabel(gbMargin, "lMarginBottom", QStringLiteral("Bottom:")),
                    eMarginBottom);
    margins->addRow(OVNewLabel(gbMargin, "lMarginLeft", QStringLiteral("Left:")), eMarginLeft);
    margins->addRow(OVNewLabel(gbMargin, "lMarginRight", QStringLiteral("Right:")), eMarginRight);

    auto *side = new QVBoxLayout;
    side->addWidget(btnPrinter);
    side->addLayout(form);
    side->addWidget(gbPrintRange);
    side->addWidget(gbMargin);
    side->addWidget(chkPrintFileName);
    side->addStretch();
    auto *sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(250);
    auto *middle = new QHBoxLayout;
    middle->addWidget(sbPreview, 1);
    middle->addWidget(sideWidget);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(middle, 1);
    resize(1000, 720);
    setWindowState(Qt::WindowMaximized);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formPrint), this);
}

TfPrint::~TfPrint() = default;

QToolButton *TfPrint::NewSwatch(const char *Name) {
    auto *swatch = OVNamed(new QToolButton(this), Name);
    swatch->setFixedSize(40, 20);
    connect(swatch, &QToolButton::clicked, this, [this, swatch] { PickColor(swatch); });
    return swatch;
}

void TfPrint::SetSwatch(QToolButton *Swatch, const QColor &Color) {
    Swatch->setProperty("swatchColor", Color);
    Swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(Color.name()));
}

void TfPrint::PickColor(QToolButton *Swatch) {
    const QColor color =
        QColorDialog::getColor(Swatch->property("swatchColor").value<QColor>(), this);
    if (!color.isValid())
        return;
    SetSwatch(Swatch, color);
    Repaint();
}

void TfPrint::Setup(const QList<TOVToolFont> &Fonts, const TOVPrintSettings &Settings,
                    const QString &SampleText, int SampleLines, const QString &FontSize) {
    FFonts = Fonts;
    FSampleText = SampleText;
    FSampleLines = std::max(SampleLines, 1);
    eMarginLeft->setText(QString::number(Settings.Left));
    eMarginRight->setText(QString::number(Settings.Right));
    eMarginTop->setText(QString::number(Settings.Top));
    eMarginBottom->setText(QString::number(Settings.Bottom));
    SetSwatch(sNameColor, Settings.NameColor);
    SetSwatch(sTextColor, Settings.FontColor);
    SetSwatch(sTitleColor, Settings.TitleColor);

    const QSignalBlocker sizes(cbFontSize);
    const QSignalBlocker heights(eLineHeight);
    const QSignalBlocker spaces(eLineSpace);
    cbFontSize->setEditText(FontSize);
    UpdatePrinterCaption();
    cbPrintRange->setCurrentIndex(0);
    bool ok = false;
    int size = FontSize.trimmed().toInt(&ok);
    if (!ok || size <= 0)
        size = 16;
    int lineHeight = 0;
    int lineSpace = 0;
    OVDefaultLineHeights(size, logicalDpiY(), lineHeight, lineSpace);
    eLineHeight->setValue(lineHeight);
    eLineSpace->setValue(lineSpace);
    FPage = 1;
    RecomputePreview();
}

bool TfPrint::ReadRange(int &From, int &To) const {
    From = -1;
    To = -1;
    if (rbAllPages->isChecked())
        return true;
    return OVParsePageRange(ePageRange->text(), From, To);
}

TOVCatalogue TfPrint::Catalogue() const {
    TOVCatalogue c;
    c.Numbers =
        TPrintNumbers::FromTexts(eMarginTop->text(), eMarginBottom->text(), eMarginLeft->text(),
                                 eMarginRight->text(), QString::number(eLineHeight->value()),
                                 QString::number(eLineSpace->value()), cbFontSize->currentText());
    c.TitleColor = sTitleColor->property("swatchColor").value<QColor>();
    c.NameColor = sNameColor->property("swatchColor").value<QColor>();
    c.TextColor = sTextColor->property("swatchColor").value<QColor>();
    c.Title = eTitle->text();
    c.SampleText = FSampleText;
    c.SampleLines = FSampleLines;
    c.PrintFileName = chkPrintFileName->isChecked();
    c.OddEven = unsigned(std::max(cbPrintRange->currentIndex(), 0));
    ReadRange(c.FromPage, c.ToPage);
    return c;
}

TOVPrintSettings TfPrint::Settings() const {
    const TPrintNumbers n = Catalogue().Numbers;
    TOVPrintSettings s;
    s.Left = int(n.Left);
    s.Right = int(n.Right);
    s.Top = int(n.Top);
    s.Bottom = int(n.Bottom);
    s.NameColor = sNameColor->property("swatchColor").value<QColor>();
    s.FontColor = sTextColor->property("swatchColor").value<QColor>();
    s.TitleColor = sTitleColor->property("swatchColor").value<QColor>();
    return s;
}

void TfPrint::RecomputePreview() {
    const int screen = logicalDpiY();
    TOVCatalogue c = Catalogue();
    c.OddEven = 0;
    c.FromPage = c.ToPage = -1;
    const int resX = std::max(FPrinter->logicalDpiX(), 1);
    const int resY = std::max(FPrinter->logicalDpiY(), 1);
    const int width = int(qint64(FPrinter->width()) * screen / resX);
    const int height = int(qint64(FPrinter->height()) * screen / resY);
    QImage measure(1, 1, QImage::Format_RGB32);
    measure.setDotsPerMeterX(qRound(screen / 0.0254));
    measure.setDotsPerMeterY(qRound(screen / 0.0254));
    FPreview = OVBuildPrintLayout(c, measure, width, height, screen, screen, int(FFonts.size()));
    FPage = std::clamp(FPage, 1, std::max(FPreview.PageCount, 1));
    lPages->setText(LangFormat(QString::fromLatin1(LK_OVSTR_TOTALPAGE), {FPreview.PageCount}));
    UpdateNavigation();
    Repaint();
}

void TfPrint::GoToPage(int Page) {
    if (Page == FPage || Page < 1 || Page > FPreview.PageCount)
        return;
    FPage = Page;
    Repaint();
    sbPreview->horizontalScrollBar()->setValue(0);
    sbPreview->verticalScrollBar()->setValue(0);
    UpdateNavigation();
    lPages->setText(QStringLiteral("%1 / %2").arg(FPage).arg(FPreview.PageCount));
}

void TfPrint::UpdateNavigation() {
    btnNext->setEnabled(FPage < FPreview.PageCount);
    btnLast->setEnabled(FPage < FPreview.PageCount);
    btnPrev->setEnabled(FPage > 1);
    btnFirst->setEnabled(FPage > 1);
}

QImage TfPrint::PreviewPicture() const {
    const TPrintLayout &l = FPreview;
    if (l.PageWidth <= 0 || l.PageHeight <= 0)
        return {};
    const int screen = logicalDpiY();
    QImage page(l.PageWidth, l.PageHeight, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(screen / 0.0254));
    page.setDotsPerMeterY(qRound(screen / 0.0254));
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(OVGrey);
    p.drawRect(0, 0, l.PageWidth - 1, l.PageHeight - 1);
    TPrintLayout one = l;
    one.SetTitle(eTitle->text());
    one.TitleColor = sTitleColor->property("swatchColor").value<QColor>();
    one.NameColor = sNameColor->property("swatchColor").value<QColor>();
    one.TextColor = sTextColor->property("swatchColor").value<QColor>();
    one.PrintFileName = chkPrintFileName->isChecked();
    one.FromPage = one.ToPage = FPage;
    OVPaintPages(p, FFonts, one, screen, TOVSampleDrawing::sdRaster);
    if (chkShowMargin->isChecked()) {
        p.setPen(Qt::red);
        const int right = l.PageWidth - l.MarginRight;
        const int bottom = l.PageHeight - l.MarginBottom;
        p.drawLine(l.MarginLeft, 0, l.MarginLeft, l.PageHeight);
        p.drawLine(right, 0, right, l.PageHeight);
        p.drawLine(0, l.MarginTop, l.PageWidth, l.MarginTop);
        p.drawLine(0, bottom, l.PageWidth, bottom);
    }
    return page;
}

void TfPrint::Repaint() {
    pbPreview->SetPicture(PreviewPicture());
}

void TfPrint::UpdatePrinterCaption() {
    const QString name = FPrinter->outputFormat() == QPrinter::PdfFormat
                             ? LangStr(QString::fromLatin1(LK_PRINT_TOPDF))
                             : FPrinter->printerName();
    btnPrinter->setText(name);
}

void TfPrint::btnPrinterClick() {
    QPrintDialog dialog(FPrinter.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Its button would read "Print", but here it only chooses: printing is this window's.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *choose = buttons->button(QDialogButtonBox::Ok))
            choose->setText(LangStr(QString::fromLatin1(LK_PRINT_USE_PRINTER)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    UpdatePrinterCaption();
    RecomputePreview();
}

bool TfPrint::CheckPrintable() {
    int from = -1;
    int to = -1;
    if (!ReadRange(from, to)) {
        QMessageBox::warning(this, windowTitle(),
                             LangStr(QString::fromLatin1(LK_OVSTR_INVALID_PRINTRANGE)));
        return false;
    }
    const TPrintLayout layout =
        OVBuildPrintLayout(Catalogue(), *FPrinter, FPrinter->width(), FPrinter->height(),
                           FPrinter->logicalDpiX(), FPrinter->logicalDpiY(), int(FFonts.size()));
    if (OVPagesToPrint(layout).isEmpty()) {
        QMessageBox::warning(this, windowTitle(), LangStr(QString::fromLatin1(LK_PRINT_NOPAGE)));
        return false;
    }
    return true;
}

void TfPrint::btnPrintClick() {
    if (CheckPrintable())
        accept();
}

void TfPrint::btnSavePdfClick() {
    if (!CheckPrintable())
        return;
    const QString file = AskPdfFile();
    if (file.isEmpty())
        return;
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(file);
    UpdatePrinterCaption();
    accept();
}

QString TfPrint::AskPdfFile() {
    QString file =
        QFileDialog::getSaveFileName(this, windowTitle(), OVDialogStartFolder(OVDialogPrintToFile),
                                     QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty())
        return {};
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    OVRememberDialogChoice(OVDialogPrintToFile, file);
    return file;
}

bool TfPrint::Print() {
    if (FPrinter->outputFormat() == QPrinter::PdfFormat && FPrinter->outputFileName().isEmpty()) {
        const QString file = AskPdfFile();
        if (file.isEmpty())
            return false;
        FPrinter->setOutputFileName(file);
    }
    FPrinter->setDocName(QStringLiteral("OrvelFont"));
    const TOVPrintResult result = OVPrintCatalogue(*FPrinter, FFonts, Catalogue(), logicalDpiY());
    if (!result.Ok)
        QMessageBox::warning(this, windowTitle(),
                             LangFormat(QString::fromLatin1(LK_PRINT_FAILED), {result.Error}));
    return result.Ok;
}

bool TfPrint::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !MarginKey(key->text()))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

bool OVShowPrint(QWidget *Owner, const QList<TOVFontInfo *> &Fonts, TOVPrintSettings &Settings,
                 const QString &SampleText, int SampleLines, const QString &FontSize) {
    TfPrint dialog(Owner);
    dialog.Setup(OVToolFonts(Fonts), Settings, SampleText, SampleLines, FontSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!dialog.Print())
        return false;
    Settings = dialog.Settings();
    return true;
}
