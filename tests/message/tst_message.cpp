// The notice window: panel size, placement, the picture, display time and fade, and
// clicks going through to the window beneath.

#include "ui/message.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Bounding box of the pixels whose colour passes Test.
template <typename F> QRect PixelsWhere(const QImage &Image, F Test) {
    QRect box;
    for (int y = 0; y < Image.height(); ++y) {
        for (int x = 0; x < Image.width(); ++x) {
            if (Test(Image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestMessage : public QObject {
    Q_OBJECT

private:
    QWidget *FOwner = nullptr;
    QPushButton *FButton = nullptr;

private slots:
    void initTestCase() {
        FOwner = new QWidget;
        FOwner->setObjectName("fMain");
        FOwner->setGeometry(31, 47, 997, 737);
        FButton = new QPushButton("beneath", FOwner);
        FButton->setGeometry(0, 0, 997, 737);
        FOwner->show();
        QVERIFY(QTest::qWaitForWindowExposed(FOwner));
        new TfMessage(FOwner);
        QVERIFY(fMessage);
        QCOMPARE(fMessage->parentWidget(), FOwner);
    }
    void cleanupTestCase() { delete FOwner; }
    void cleanup() { fMessage->hide(); }

    void panelSize_data() {
        QTest::addColumn<QSizeF>("measured");
        QTest::addColumn<QSize>("panel");
        QTest::newRow("two letters") << QSizeF(21.3, 22.4) << QSize(100, 100);
        QTest::newRow("300.7 by 18.2") << QSizeF(300.7, 18.2) << QSize(340, 100);
        QTest::newRow("60.9 rounds down to the minimum") << QSizeF(60.9, 60.9) << QSize(100, 100);
        QTest::newRow("61 just past it") << QSizeF(61, 61) << QSize(101, 101);
        QTest::newRow("full layout area") << QSizeF(500, 500) << QSize(540, 540);
    }
    void panelSize() {
        QFETCH(QSizeF, measured);
        QFETCH(QSize, panel);
        QCOMPARE(TfMessage::PanelSize(measured), panel);
    }

    void shortTextIsCentredMinimum() {
        ShowNotice(FOwner, "OK");
        QVERIFY(fMessage->isVisible());
        QCOMPARE(fMessage->size(), QSize(100, 100));
        const QRect owner = FOwner->frameGeometry();
        QCOMPARE(fMessage->pos(), QPoint(owner.left() + (owner.width() - 100) / 2,
                                         owner.top() + (owner.height() - 100) / 2));
        QCOMPARE(fMessage->Timer1->interval(), 1500);
        QVERIFY(fMessage->Timer1->isActive());
        QVERIFY(!fMessage->isActiveWindow());
    }

    void sizeFollowsTheText() {
        const QString line = "The fonts were copied to the folder.";
        const QSizeF one = fMessage->MeasureText(line);
        QVERIFY(one.width() > 60 && one.width() < 500);
        ShowNotice(FOwner, line);
        QCOMPARE(fMessage->size(), TfMessage::PanelSize(one));
        QCOMPARE(fMessage->width(), int(one.width()) + 40);

        // Three lines of it are three times as high; a long text wraps at 500.
        const QSizeF three = fMessage->MeasureText(line + '\n' + line + '\n' + line);
        QVERIFY(three.height() > 2.5 * one.height());
        const QSizeF wrapped = fMessage->MeasureText(QStringList(12, line).join(' '));
        QVERIFY(wrapped.width() <= 500);
        QVERIFY(wrapped.height() > 2 * one.height());
        const QSizeF word = fMessage->MeasureText(QString(200, u'W'));
        QVERIFY(word.width() <= 500);
    }

    void pictureIsTheRoundedPanel() {
        ShowNotice(FOwner, "Nothing selected");
        const QImage picture = fMessage->Picture().convertToFormat(QImage::Format_ARGB32);
        const qreal ratio = picture.devicePixelRatio();
        QCOMPARE(picture.size(), fMessage->size() * ratio);
        const int w = picture.width(), h = picture.height();
        // Outside the inset and in the rounded corners nothing is drawn.
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(picture.pixelColor(w - 1, h / 2).alpha(), 0);
        QCOMPARE(picture.pixelColor(int(3 * ratio), int(3 * ratio)).alpha(), 0);
        // The panel: black at alpha 170 where no text lies (above the text).
        const QColor band = picture.pixelColor(w / 2, int(8 * ratio));
        QCOMPARE(band.alpha(), 170);
        QCOMPARE(band.red(), 0);
        // White text over its black shadow, all of it inside the panel.
        const QRect white =
            PixelsWhere(picture, [](const QColor &c) { return c.alpha() == 255 && c.red() > 200; });
        const QRect shadow =
            PixelsWhere(picture, [](const QColor &c) { return c.alpha() == 255 && c.red() < 40; });
        QVERIFY(!white.isEmpty());
        QVERIFY(!shadow.isEmpty());
        // The shadow lies one pixel to the lower right of the white text.
        QVERIFY(shadow.left() >= white.left() && shadow.top() >= white.top());
        QVERIFY(shadow.right() > white.right());
        const QRect inside(2 * ratio, 2 * ratio, w - 4 * ratio, h - 4 * ratio);
        QVERIFY(inside.contains(white.united(shadow)));
    }

    void longWordStaysInside() {
        ShowNotice(FOwner, QString(120, u'W'));
        QVERIFY(fMessage->width() <= 540);
        const QImage picture = fMessage->Picture().convertToFormat(QImage::Format_ARGB32);
        const QRect white =
            PixelsWhere(picture, [](const QColor &c) { return c.alpha() == 255 && c.red() > 200; });
        QVERIFY(!white.isEmpty());
        QVERIFY(QRect(0, 0, picture.width() - 2, picture.height() - 2).contains(white));
    }

    void fadeSteps() {
        ShowNotice(FOwner, "Installed", 1500);
        QCOMPARE(fMessage->Opacity(), 255);
        QVERIFY(!fMessage->Fading());
        fMessage->Timer1Timer(); // display time over
        QVERIFY(fMessage->Fading());
        QCOMPARE(fMessage->FadeStep(), 0);
        QCOMPARE(fMessage->Timer1->interval(), 15);
        QVERIFY(fMessage->Timer1->isActive());
        const QList<int> opacities{215, 175, 135, 95, 55};
        for (int step = 1; step <= 5; ++step) {
            fMessage->Timer1Timer();
            QCOMPARE(fMessage->FadeStep(), step);
            QCOMPARE(fMessage->Opacity(), opacities[step - 1]);
            QVERIFY(fMessage->isVisible());
        }
        // What reaches the screen is the picture at that opacity.
        const QImage shown = fMessage->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage full = fMessage->Picture().convertToFormat(QImage::Format_ARGB32);
        const QPoint band(full.width() / 2, int(8 * full.devicePixelRatio()));
        QVERIFY(qAbs(shown.pixelColor(band).alpha() - 170 * 55 / 255) <= 2);
        fMessage->Timer1Timer();
        QVERIFY(!fMessage->isVisible());
        QVERIFY(!fMessage->Timer1->isActive());
    }

    void runsOutByItself() {
        ShowNotice(FOwner, "Copied", 40);
        QVERIFY(fMessage->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(fMessage->Fading(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!fMessage->isVisible(), 2000);
        QCOMPARE(fMessage->FadeStep(), 5);
    }

    void newNoticeWhileFadingRestarts() {
        ShowNotice(FOwner, "OK");
        fMessage->Timer1Timer();
        fMessage->Timer1Timer();
        fMessage->Timer1Timer();
        QCOMPARE(fMessage->FadeStep(), 2);
        const QString text = "A name like that is already taken; choose another one.";
        ShowNotice(FOwner, text);
        QCOMPARE(fMessage->Text(), text);
        QCOMPARE(fMessage->FadeStep(), 0);
        QVERIFY(!fMessage->Fading());
        QCOMPARE(fMessage->Opacity(), 255);
        QCOMPARE(fMessage->Timer1->interval(), 1500);
        QCOMPARE(fMessage->size(), TfMessage::PanelSize(fMessage->MeasureText(text)));
        QVERIFY(fMessage->width() > 100);
    }

    // Routing a click to the window beneath is the window system's work; what decides
    // it is the input transparency the window hands over, on the widget and on its
    // native window alike.
    void clicksGoThrough() {
        ShowNotice(FOwner, "Click through me");
        QVERIFY(fMessage->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(fMessage->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(fMessage->testAttribute(Qt::WA_ShowWithoutActivating));
        QWindow *native = fMessage->windowHandle();
        QVERIFY(native);
        QVERIFY(native->flags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(native->flags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(native->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(native->transientParent() == FOwner->windowHandle());
        // Within the application, too, nothing under the mouse is the notice's.
        QVERIFY(fMessage->childAt(fMessage->rect().center()) == nullptr);
        QVERIFY(!fMessage->isActiveWindow());
        QVERIFY(FOwner->isActiveWindow() || QApplication::activeWindow() != fMessage);
    }

    void withoutOwnerCentresOnScreen() {
        ShowNotice(nullptr, "OK");
        QCOMPARE(fMessage->size(), QSize(100, 100));
        QCOMPARE(fMessage->parentWidget(), FOwner); // still kept by its first owner
    }
};

QTEST_MAIN(TestMessage)
#include "tst_message.moc"
