#include "ui/windowcontrols.h"

#include "ui/focusframe.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"
#include "ui/skinpaint.h"
#include "ui/themecolors.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>

TOVPaintPanel *OVNewBar(QWidget *Parent, const char *Name, int Height) {
    auto *bar = new TOVPaintPanel(Parent);
    bar->setObjectName(QString::fromLatin1(Name));
    bar->setFixedHeight(Height);
    bar->SetCustomDraw(true);
    return bar;
}

TOVPngButton *OVNewPngButton(QWidget *Parent, const char *Name, const QRect &Bounds) {
    auto *button = new TOVPngButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->SetAutoSize(false);
    button->setGeometry(Bounds);
    button->SetHighlightColor(QColor(0x4a, 0x78, 0xc2));
    button->SetHighlightIntense(90);
    return button;
}

TOVPngButton *OVNewToolbarButton(QWidget *Parent, const char *Name, int X, QAction *Action,
                                 QStyle::StandardPixmap Fallback, const char *Theme,
                                 const char *Glyph, const QString &Hint) {
    TOVPngButton *button = OVNewPngButton(Parent, Name, QRect(X, 9, 40, 40));
    const qreal ratio = Parent->devicePixelRatioF();
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(Theme));
    if (icon.isNull())
        icon = Parent->style()->standardIcon(Fallback);
    QImage picture;
    if (!icon.availableSizes().isEmpty() || !icon.pixmap(28).isNull())
        picture = icon.pixmap(QSize(28, 28), ratio).toImage();
    if (picture.isNull())
        picture = OVGlyphPicture(QString::fromUtf8(Glyph), 28, Parent->font(), ratio);
    button->SetImageNormal(picture);
    // The button carries a picture; the action's caption stays in the menus.
    button->SetAction(Action);
    button->setToolTip(Hint);
    return button;
}

QToolButton *OVNewToolButton(QWidget *Parent, const char *Name, const QRect &Bounds) {
    auto *button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(Bounds);
    OVShowFocus(button);
    return button;
}

QLabel *OVNewLabel(QWidget *Parent, const char *Name, const QString &Text) {
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QString::fromLatin1(Name));
    return label;
}

QMenu *OVNewMenu(QWidget *Parent, const QString &Name, const QString &Title) {
    auto *menu = new QMenu(Title, Parent);
    menu->setObjectName(Name);
    return menu;
}

QAction *OVNewMenuItem(QObject *Owner, const QString &Name, const QString &Caption) {
    auto *item = new QAction(Caption, Owner);
    item->setObjectName(Name);
    return item;
}

QImage OVArrowPicture(const QWidget *Owner, QSize Size, qreal Ratio) {
    QImage picture(Size * Ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(Ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOption option;
    option.initFrom(Owner);
    option.rect = QRect(QPoint(0, 0), Size);
    option.state = QStyle::State_Enabled;
    Owner->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, Owner);
    return picture;
}

QImage OVCentredPicture(const QImage &Picture, QSize Size, bool Field) {
    const qreal ratio = Picture.devicePixelRatio();
    QImage result(Size * ratio, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    if (Field) {
        const QPalette palette = QGuiApplication::palette();
        const QColor highlight = palette.color(QPalette::Highlight);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(OVToneColor(palette, QColor(0x8d, 0xa2, 0xc4), QPalette::Highlight));
        painter.setBrush(OVIsDarkPalette(palette)
                             ? OVMix(highlight, palette.color(QPalette::Window), 35)
                             : QColor(0xdc, 0xe6, 0xf5));
        painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), QSizeF(Size) - QSizeF(1, 1)), 4, 4);
    }
    const QSize inset = (QSizeF(Size) - Picture.deviceIndependentSize()).toSize() / 2;
    painter.drawImage(QPoint(inset.width(), inset.height()), Picture);
    return result;
}
