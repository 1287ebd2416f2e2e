#pragma once
// TfPrint: the font catalogue's print dialog: a page-by-page preview at the screen's
// resolution, title, font size, line height and spacing, colours, margins, page range
// and odd or even pages. One page painter draws the preview and the printed pages; only
// the layout's numbers differ.

#include "tools/printpages.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TOVFontInfo;

// What the dialog keeps in the settings: margins in millimetres and three colours.
struct TOVPrintSettings {
    int Left = 12;
    int Right = 12;
    int Top = 25;
    int Bottom = 15;
    QColor NameColor = Qt::black;
    QColor FontColor = Qt::black;
    QColor TitleColor = Qt::black;
};

// The preview's white page, drawn from a picture the dialog renders.
class TOVPrintPreview : public QWidget {
    Q_OBJECT
public:
    explicit TOVPrintPreview(QWidget *Parent = nullptr);
    void SetPicture(const QImage &Picture);
    const QImage &Picture() const { return FPicture; }

signals:
    void Clicked();
    void Wheeled(int Delta);

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;

private:
    QImage FPicture;
};

class TfPrint : public QDialog {
    Q_OBJECT
public:
    explicit TfPrint(QWidget *Owner = nullptr);
    ~TfPrint() override;

    // The fonts to print (in order), the stored settings, the main window's sample text
    // and its line count and the text of its font size box. Shows the first page.
    void Setup(const QList<TOVToolFont> &Fonts, const TOVPrintSettings &Settings,
               const QString &SampleText, int SampleLines, const QString &FontSize);

    // The boxes and choices as a catalogue; the page range as typed, unchecked.
    TOVCatalogue Catalogue() const;
    // Margins (parsed with their defaults) and colours as the settings keep them.
    TOVPrintSettings Settings() const;

    void RecomputePreview();
    void GoToPage(int Page);
    int Page() const { return FPage; }
    const TPrintLayout &PreviewLayout() const { return FPreview; }
    // The current page as the preview shows it.
    QImage PreviewPicture() const;

    // Prints on the dialog's printer (asking for a file when it prints to a PDF file
    // without one); false when nothing was printed, with the reason shown.
    bool Print();
    // The PDF file to print to, asked for in the save dialog (starting in the folder last
    // used for it); empty when cancelled.
    QString AskPdfFile();
    QPrinter &Printer() { return *FPrinter; }

    QPushButton *btnFirst = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnLast = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnSavePdf = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lPages = nullptr;
    QCheckBox *chkShowMargin = nullptr;
    QPushButton *btnPrinter = nullptr;
    QLineEdit *eTitle = nullptr;
    QComboBox *cbFontSize = nullptr;
    QSpinBox *eLineHeight = nullptr;
    QSpinBox *eLineSpace = nullptr;
    QToolButton *sTitleColor = nullptr;
    QToolButton *sNameColor = nullptr;
    QToolButton *sTextColor = nullptr;
    QRadioButton *rbAllPages = nullptr;
    QRadioButton *rbPages = nullptr;
    QLineEdit *ePageRange = nullptr;
    QComboBox *cbPrintRange = nullptr;
    QLineEdit *eMarginTop = nullptr;
    QLineEdit *eMarginBottom = nullptr;
    QLineEdit *eMarginLeft = nullptr;
    QLineEdit *eMarginRight = nullptr;
    QCheckBox *chkPrintFileName = nullptr;
    QScrollArea *sbPreview = nullptr;
    TOVPrintPreview *pbPreview = nullptr;

    // Validates the range (a warning when it is not one, or when no page would print)
    // and closes with OK.
    void btnPrintClick();
    // Printing to a PDF file in one step: the file is asked for, the printer set to it,
    // and the dialog closes with OK as Print does.
    void btnSavePdfClick();
    // The printer set-up: it chooses the printer (its own button says so) and prints
    // nothing itself.
    void btnPrinterClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QToolButton *NewSwatch(const char *Name);
    void SetSwatch(QToolButton *Swatch, const QColor &Color);
    void PickColor(QToolButton *Swatch);
    void Repaint();
    void UpdatePrinterCaption();
    void UpdateNavigation();
    // The range and odd/even choice of the boxes; false for a range that is not one.
    bool ReadRange(int &From, int &To) const;
    // True when the range is one and some page would be printed; else a warning says why.
    bool CheckPrintable();

    std::unique_ptr<QPrinter> FPrinter;
    QList<TOVToolFont> FFonts;
    QString FSampleText;
    int FSampleLines = 1;
    TPrintLayout FPreview;
    int FPage = 1;
};

// The Print command: the dialog for the fonts; on OK the catalogue printed (job
// "OrvelFont"), and once it was, the margins and colours stored back into Settings
// (a failed print or a cancelled file choice keeps them). True when something was
// printed.
bool OVShowPrint(QWidget *Owner, const QList<TOVFontInfo *> &Fonts, TOVPrintSettings &Settings,
                 const QString &SampleText, int SampleLines, const QString &FontSize);
