// The notice panel and the about window on an X display without a compositing manager
// (an Xvfb of the suite's own): drawn readable, each an opaque rounded shape over its
// owner, where the transparent pixels would otherwise show as a black box.

#include "platform/translucency.h"
#include "ui/formabout.h"
#include "ui/message.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

namespace {

// What the screen shows at Point (global coordinates).
QColor ScreenAt(const QPoint &Point) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixelColor(Point);
}

bool IsDark(const QColor &Color) {
    return Color.lightness() < 120;
}

} // namespace

class TestNoCompositor : public QObject {
    Q_OBJECT

    // A plain white window the transparent windows lie over.
    std::unique_ptr<QWidget> Owner() {
        auto owner = std::make_unique<QWidget>();
        QPalette white = owner->palette();
        white.setColor(QPalette::Window, Qt::white);
        owner->setPalette(white);
        owner->setAutoFillBackground(true);
        owner->setGeometry(0, 0, 700, 500);
        owner->show();
        if (!QTest::qWaitForWindowExposed(owner.get()))
            return {};
        return owner;
    }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs Xvfb");
        QVERIFY(!OVScreenShowsTranslucency());
    }

    // The panel's corners show the window beneath, its middle the panel's dark colour
    // with the white text on it.
    void noticeIsARoundedPanel() {
        const auto owner = Owner();
        QVERIFY(owner);
        ShowNotice(owner.get(), QStringLiteral("1 font installed."), 60000);
        QVERIFY(fMessage->Opaque());
        QVERIFY(QTest::qWaitForWindowExposed(fMessage));
        const QRect panel = fMessage->geometry();
        QTRY_VERIFY(IsDark(ScreenAt(panel.topLeft() + QPoint(6, panel.height() / 2))));
        QCOMPARE(ScreenAt(panel.topLeft() + QPoint(1, 1)), QColor(Qt::white));
        QCOMPARE(ScreenAt(panel.bottomRight() - QPoint(1, 1)), QColor(Qt::white));
        // Some of the middle is the text, white or nearly.
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        int light = 0;
        for (int x = panel.left() + 20; x < panel.right() - 20; ++x)
            light += shot.pixelColor(x, panel.center().y()).lightness() > 200 ? 1 : 0;
        QVERIFY2(light > 0, "no text across the panel's middle");
        fMessage->hide();
    }

    // The about picture's clear corners show the window beneath, not black.
    void aboutIsCutToItsPicture() {
        const auto owner = Owner();
        QVERIFY(owner);
        TfAbout about(QStringLiteral("ver 1"), owner.get());
        about.setModal(false);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QVERIFY(about.Opaque());
        QVERIFY(qAlpha(about.Picture().pixel(0, 0)) == 0); // a clear corner to look at
        const QRect frame = about.geometry();
        QTRY_COMPARE(ScreenAt(frame.topLeft()), QColor(Qt::white));
        const QPoint middle = frame.center();
        QCOMPARE(ScreenAt(middle).rgb(),
                 about.Picture().pixelColor(middle - frame.topLeft()).rgb());
    }
};

int main(int argc, char *argv[]) {
    // A display of the suite's own, with no window manager and so no compositor.
    QProcess xvfb;
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (!server.isEmpty()) {
        xvfb.start(server,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
        if (xvfb.waitForStarted() && xvfb.waitForReadyRead(10000)) {
            const QByteArray number = xvfb.readLine().trimmed();
            qputenv("DISPLAY", ":" + number);
            qputenv("QT_QPA_PLATFORM", "xcb");
        }
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        TestNoCompositor test;
        status = QTest::qExec(&test, argc, argv);
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return status;
}

#include "tst_nocompositor.moc"
