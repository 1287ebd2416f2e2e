#pragma once
// TfAbout: the about window. A borderless picture with its own transparency (drawn by
// tools/skingen, a resource of the program) with the version line written on it; a click
// on it, Enter, Escape or Space closes it. Each opening makes a new window, which frees
// itself when closed.
//
//     OVShowAbout(this, OVAboutVersionLine(OVVersionText, OVBuildStamp));   // modal

#include "ui/windowshape.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>

class TfAbout : public QDialog {
    Q_OBJECT

public:
    // Where the version line's top-left corner sits on the picture, and its colour.
    static constexpr QPoint VersionOrigin{65, 88};
    static constexpr QRgb VersionColor = 0xDCDCDC; // (220, 220, 220)
    // The program's name as the picture shows it, and where the name and the version line
    // lie on it (for screen readers).
    static constexpr char ProgramName[] = "OrvelFont";
    static constexpr QRect ProgramNameBounds{63, 50, 180, 36};
    static constexpr QRect VersionBounds{VersionOrigin, QSize(300, 14)};

    // Centred on Owner (the main window) when it is given.
    explicit TfAbout(const QString &VersionLine, QWidget *Owner = nullptr);

    const QString &VersionLine() const { return FVersionLine; }
    // The picture as shown: the resource with the version line on it.
    const QImage &Picture() const { return FPicture; }
    // True while the screen cannot show transparency: the window is then cut to the
    // picture's shape over its owner's colour.
    bool Opaque() const { return FShape.Opaque(); }

    // The picture of the program's resources ("@2x" for a ratio above 1); null when the
    // program was built without it.
    static QImage AboutPicture(qreal DevicePixelRatio);

protected:
    void showEvent(QShowEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    void BuildPicture();

    QString FVersionLine;
    QImage FPicture;
    TOVWindowShape FShape;
};

// Opens a new about window over Owner and waits until it is closed.
void OVShowAbout(QWidget *Owner, const QString &VersionLine);

// "ver 2.5.2.1120 (2010.05.16)" from the version and the twelve-digit build stamp
// (year, month, day, hour, minute); without the date when the stamp is not that.
QString OVAboutVersionLine(const QString &Version, const QString &BuildStamp);
