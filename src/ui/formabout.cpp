#include "ui/formabout.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

namespace {

// The designed size, which a missing picture still gets.
constexpr QSize DesignedSize{462, 280};

} // namespace

TfAbout::TfAbout(const QString &VersionLine, QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::FramelessWindowHint)
    , FVersionLine(VersionLine) {
    setObjectName(QStringLiteral("formAbout"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(DesignedSize);
}

QImage TfAbout::AboutPicture(qreal DevicePixelRatio) {
    if (DevicePixelRatio > 1.0) {
        QImage Double(QStringLiteral(":/orvelfont/about@2x.png"));
        if (!Double.isNull()) {
            Double.setDevicePixelRatio(2.0);
            return Double;
        }
    }
    return QImage(QStringLiteral(":/orvelfont/about.png"));
}

void TfAbout::BuildPicture() {
    FPicture = AboutPicture(devicePixelRatioF());
    if (FPicture.isNull()) {
        // Built without the picture: a plain dark card still shows the version.
        FPicture = QImage(DesignedSize, QImage::Format_ARGB32_Premultiplied);
        FPicture.fill(QColor(0x20, 0x26, 0x31));
    }
    FPicture = FPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&FPicture);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(9); // 7 points on a screen of 96 dots per inch
    p.setFont(font);
    p.setPen(QColor(VersionColor));
    const QSize size = FPicture.deviceIndependentSize().toSize();
    p.drawText(QRect(VersionOrigin, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               FVersionLine);
    p.end();
    setFixedSize(size);
}

void TfAbout::showEvent(QShowEvent *Event) {
    BuildPicture();
    FShape.Apply(*this, FPicture, parentWidget());
    if (QWidget *owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
    QDialog::showEvent(Event);
}

void TfAbout::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The picture's own alpha is the window's, or it lies over the backdrop.
    FShape.PaintBackdrop(p, rect());
    p.drawImage(QPoint(0, 0), FPicture);
}

void TfAbout::keyPressEvent(QKeyEvent *Event) {
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        close();
        break;
    default:
        break; // every other key leaves the window open
    }
    Event->accept();
}

void TfAbout::mouseReleaseEvent(QMouseEvent *Event) {
    Event->accept();
    close();
}

void OVShowAbout(QWidget *Owner, const QString &VersionLine) {
    auto *about = new TfAbout(VersionLine, Owner);
    about->exec(); // frees itself when closed
}

QString OVAboutVersionLine(const QString &Version, const QString &BuildStamp) {
    static const QRegularExpression stamp(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})\\d{4}$"));
    const QRegularExpressionMatch m = stamp.match(BuildStamp);
    if (!m.hasMatch())
        return QStringLiteral("ver %1").arg(Version);
    return QStringLiteral("ver %1 (%2.%3.%4)")
        .arg(Version, m.captured(1), m.captured(2), m.captured(3));
}
