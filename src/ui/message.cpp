#include "ui/message.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextOption>
#include <QTimer>

#include <algorithm>

TfMessage *fMessage = nullptr;

TfMessage::TfMessage(QWidget *Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                         Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("fMessage"));
    setWindowTitle(QStringLiteral("Message"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(14);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &TfMessage::Timer1Timer);

    if (!fMessage)
        fMessage = this;
}

TfMessage::~TfMessage() {
    if (fMessage == this)
        fMessage = nullptr;
}

QFont TfMessage::MessageFont() const {
    QFont result(font().family());
    result.setStyleHint(QFont::SansSerif);
    result.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : 14);
    result.setBold(true);
    return result;
}

QTextOption TfMessage::TextOption() {
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // A word wider than the panel is broken rather than left to run out of it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QImage TfMessage::NewImage(const QSize &Size) const {
    const qreal ratio = devicePixelRatioF();
    QImage image(Size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Text is measured and drawn at the widget's own resolution, as on screen.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(Qt::transparent);
    return image;
}

QSizeF TfMessage::MeasureText(const QString &Text) const {
    QImage canvas = NewImage(QSize(1, 1));
    QPainter painter(&canvas);
    painter.setFont(MessageFont());
    const QRectF bounds =
        painter.boundingRect(QRectF(0, 0, LayoutSize, LayoutSize), Text, TextOption());
    return {std::min<qreal>(bounds.width(), LayoutSize),
            std::min<qreal>(bounds.height(), LayoutSize)};
}

QSize TfMessage::PanelSize(const QSizeF &Measured) {
    return {std::max(int(Measured.width()) + Padding, MinSize),
            std::max(int(Measured.height()) + Padding, MinSize)};
}

void TfMessage::ShowMessageText(QWidget *Owner, const QString &Text, int Milliseconds) {
    FFadeStep = 0;
    FFading = false;
    FText = Text;

    QWidget *ownerWindow = Owner ? Owner->window() : nullptr;
    if (ownerWindow && ownerWindow != this && parentWidget() != ownerWindow) {
        // Stay above the window that asked, whichever that is this time.
        setParent(ownerWindow, windowFlags());
    }
    const QSize size = PanelSize(MeasureText(Text));
    QRect area;
    if (ownerWindow && ownerWindow != this)
        area = ownerWindow->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    setGeometry(area.left() + (area.width() - size.width()) / 2,
                area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
    FPicture = NewImage(size);

    Timer1->setInterval(Milliseconds);
    Timer1->stop();
    Timer1->start();
    RenderFrame(true);
    FShape.Apply(*this, FPicture, ownerWindow && ownerWindow != this ? ownerWindow : nullptr);
    show();
    raise();
}

void TfMessage::RenderFrame(bool Redraw) {
    if (Redraw) {
        const QSize size = this->size();
        if (FPicture.deviceIndependentSize().toSize() != size)
            FPicture = NewImage(size);
        FPicture.fill(Qt::transparent);
        const qreal w = size.width(), h = size.height();
        QPainter painter(&FPicture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(2, 2, w - 4, h - 4), 10, 10);
        painter.fillPath(panel, QColor(0, 0, 0, 0xAA));

        painter.setFont(MessageFont());
        const QRectF layout(0, 0, LayoutSize, LayoutSize);
        const QRectF text = painter.boundingRect(layout, FText, TextOption());
        const qreal tw = std::min<qreal>(text.width(), LayoutSize);
        const qreal th = std::min<qreal>(text.height(), LayoutSize);
        const qreal x = (w - 2 - tw) / 2 + 2;
        const qreal y = (h - 2 - th) / 2 + 2;
        // Drawn in the same wrapping it was measured with, so every line stays inside.
        painter.setPen(Qt::black);
        painter.drawText(layout.translated(x, y), FText, TextOption());
        painter.setPen(Qt::white);
        painter.drawText(layout.translated(x - 1, y - 1), FText, TextOption());
    }
    update();
}

void TfMessage::Timer1Timer() {
    if (!FFading) {
        Timer1->stop();
        FFading = true;
        Timer1->setInterval(FadeInterval);
        Timer1->start();
        return;
    }
    if (FFadeStep >= FadeSteps) {
        Timer1->stop();
        hide();
        return;
    }
    ++FFadeStep;
    RenderFrame(true);
}

void TfMessage::paintEvent(QPaintEvent *Event) {
    QPainter painter(this);
    painter.setClipRegion(Event->region());
    FShape.PaintBackdrop(painter, rect());
    painter.setOpacity(Opacity() / 255.0);
    painter.drawImage(QPointF(0, 0), FPicture);
}

void ShowNotice(QWidget *Owner, const QString &Text, int Milliseconds) {
    if (!fMessage) {
        auto *window = new TfMessage(Owner ? Owner->window() : nullptr);
        if (!Owner) // nobody to own it: it goes with the application
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    fMessage->ShowMessageText(Owner, Text, Milliseconds);
}
