#pragma once
// TfMessage: the transient notice window. A short confirmation ("copied", "no font
// selected") shows as a rounded, half-transparent black panel with white text centred
// over its owner, stays for the given time, fades out in five steps and hides. Clicks
// go through it to whatever lies beneath. One instance serves every notice of the run.

#include "ui/windowshape.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTextOption>
#include <QWidget>

class QTimer;

class TfMessage : public QWidget {
    Q_OBJECT

public:
    static constexpr int FadeSteps = 5;
    static constexpr int FadeInterval = 15; // ms between fade steps
    static constexpr int LayoutSize = 500;  // text wraps at this width when measured
    static constexpr int Padding = 40;      // added to the measured text size
    static constexpr int MinSize = 100;     // smallest panel side

    // The first instance becomes fMessage. Owner, when given, owns it and is the window
    // it stays above.
    explicit TfMessage(QWidget *Owner = nullptr);
    ~TfMessage() override;

    // Lays out, renders and shows Text centred on Owner's window (on the screen when
    // Owner is null) for Milliseconds, then fades it out. A notice shown while another is
    // up or fading replaces it and starts its full time again.
    void ShowMessageText(QWidget *Owner, const QString &Text, int Milliseconds);
    // Renders the panel into the picture when Redraw is true; in every case shows the
    // picture at the current opacity.
    void RenderFrame(bool Redraw);
    // Display time over: start fading; during the fade: next step, or hide after the last.
    void Timer1Timer();

    // Panel size for a measured text size: each side truncated plus 40, at least 100.
    static QSize PanelSize(const QSizeF &Measured);
    // Size of Text in the notice font, wrapped at 500 and at most 500 by 500.
    QSizeF MeasureText(const QString &Text) const;
    // Bold 14 point, of the window font's family (a sans-serif face when that is missing).
    QFont MessageFont() const;

    const QString &Text() const { return FText; }
    int FadeStep() const { return FFadeStep; }
    bool Fading() const { return FFading; }
    // 255 while shown fully, 40 less for each fade step down to 55.
    int Opacity() const { return 255 - 40 * FFadeStep; }
    // The rendered panel at full opacity, in device pixels.
    const QImage &Picture() const { return FPicture; }
    // True while the screen cannot show transparency: the panel is then an opaque
    // rounded shape over its owner's colour, and fades toward that colour.
    bool Opaque() const { return FShape.Opaque(); }

    QTimer *Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QImage NewImage(const QSize &Size) const;
    // The wrapping used both to measure and to draw, so the text fits the panel.
    static QTextOption TextOption();

    int FFadeStep = 0;
    bool FFading = false;
    QImage FPicture;
    QString FText;
    TOVWindowShape FShape;
};

// The one message window of the run (null until the first is created).
extern TfMessage *fMessage;

// Shows Text in the message window over Owner for Milliseconds (every notice of the
// program uses 1500). Creates the message window, owned by Owner's window, when there is
// none yet. The notice never takes the keyboard focus from Owner.
void ShowNotice(QWidget *Owner, const QString &Text, int Milliseconds = 1500);
