#pragma once
// TOVToolsPart: the font tools from the main window, each on the font or fonts its
// command takes: Properties and Character Map on the current font, Print on the marked
// fonts (else the whole list), Export as Image on the working selection; and the
// desktop's own character map. The tool bar's print, character map and properties
// buttons run them. "Preview" and "Export as Html" have no command yet.
//
//     TOVToolsPart Tools(Window, *pToolbar, Preview, Display);

#include <QObject>

class QAction;
class QWidget;
class TOVDisplayPart;
class TOVPngButton;
class TOVPreviewPart;
class TOVSkin;

class TOVToolsPart : public QObject {
    Q_OBJECT
public:
    // The buttons are made on Toolbar; a printout takes the sample text and size from
    // Display.
    TOVToolsPart(QWidget &Window, QWidget &Toolbar, TOVPreviewPart &Preview,
                 TOVDisplayPart &Display);
    ~TOVToolsPart() override;

    void ApplySkin(const TOVSkin &Skin, qreal Ratio);

private:
    void acPrintExecute();
    void acExportAsImageExecute();

    QWidget &FWindow;
    TOVPreviewPart &FPreview;
    TOVDisplayPart &FDisplay;
    TOVPngButton *btnPrint = nullptr, *btnCharMap = nullptr, *btnProperties = nullptr;
    QAction *acCharMap = nullptr, *acProperties = nullptr, *acPrint = nullptr,
            *acExportAsImage = nullptr, *acPreview = nullptr, *acExportAsHtml = nullptr,
            *acWindowsCharMap = nullptr;
};
