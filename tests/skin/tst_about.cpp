// The about window and the web commands: the picture with its version line, what closes
// the window and what does not, and the addresses the commands open.

#include "skinfixture.h"

#include "ui/formabout.h"
#include "ui/webaddresses.h"
#include "ui/webcommands.h"

#include "support/urlcatcher.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// A shown about window over an owner.
struct TAboutFixture {
    QWidget Owner;
    QPointer<TfAbout> About;
    TAboutFixture() {
        Owner.setGeometry(100, 100, 900, 700);
        Owner.show();
        About = new TfAbout(u"ver 2.5.2.1120 (2010.05.16)"_qs, &Owner);
        About->show();
    }
    ~TAboutFixture() { delete About; }
};

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseEnglishTexts(); }
    void versionLine_data();
    void versionLine();
    void pictureWithVersion();
    void closingKeys_data();
    void closingKeys();
    void clickCloses();
    void opensAgain();
    void webCommands();
};

void TestAbout::versionLine_data() {
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QString>("line");
    QTest::newRow("build stamp") << u"201005161430"_qs << u"ver 2.5.2.1120 (2010.05.16)"_qs;
    QTest::newRow("short stamp") << u"2010051614"_qs << u"ver 2.5.2.1120"_qs;
    QTest::newRow("not digits") << u"2010-05-1614"_qs << u"ver 2.5.2.1120"_qs;
}

void TestAbout::versionLine() {
    QFETCH(QString, stamp);
    QFETCH(QString, line);
    QCOMPARE(OVAboutVersionLine(u"2.5.2.1120"_qs, stamp), line);
}

void TestAbout::pictureWithVersion() {
    TAboutFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.About));
    QVERIFY(f.About->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(f.About->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(f.About->isModal());
    QCOMPARE(f.About->size(), QSize(462, 280));
    // Centred on its owner.
    QCOMPARE(f.About->frameGeometry().center(), f.Owner.frameGeometry().center());
    // The version line is written in light grey right of and below (65, 88), and nowhere
    // above that line.
    const QImage blank = TfAbout::AboutPicture(1.0).convertToFormat(QImage::Format_ARGB32);
    const QImage shown = f.About->Picture().convertToFormat(QImage::Format_ARGB32);
    int written = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != blank.pixel(x, y)) {
                QVERIFY2(x >= 65 && y >= 88 && y < 88 + 16, qPrintable(u"%1,%2"_qs.arg(x).arg(y)));
                ++written;
            }
    QVERIFY(written > 40);
    bool light = false;
    for (int y = 88; y < 104; ++y)
        for (int x = 65; x < 200; ++x)
            light = light || qGray(shown.pixel(x, y)) > 180;
    QVERIFY(light);
    // The window shows the picture's own transparency at its corners.
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
}

void TestAbout::closingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("A") << int(Qt::Key_A) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << false;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << false;
}

void TestAbout::closingKeys() {
    QFETCH(int, key);
    QFETCH(bool, closes);
    TAboutFixture f;
    QTest::keyClick(f.About, Qt::Key(key));
    if (closes) {
        // It frees itself once closed.
        QTRY_VERIFY(!f.About);
    } else {
        QCoreApplication::processEvents();
        QVERIFY(f.About);
        QVERIFY(f.About->isVisible());
    }
}

void TestAbout::clickCloses() {
    TAboutFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.About));
    QTest::mouseClick(f.About, Qt::LeftButton, {}, QPoint(400, 250));
    QTRY_VERIFY(!f.About);
}

void TestAbout::opensAgain() {
    QWidget owner;
    for (int round = 0; round < 2; ++round) {
        QPointer<TfAbout> seen;
        // The window is modal: a key closes it from inside its own loop.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<TfAbout *>(QApplication::activeModalWidget());
            QTRY_VERIFY(seen && seen->isVisible());
            QTest::keyClick(seen, Qt::Key_Escape);
        });
        OVShowAbout(&owner, u"ver 1"_qs);
        QTRY_VERIFY(!seen);
    }
}

void TestAbout::webCommands() {
    TUrlCatcher catcher({u"https"_qs, u"mailto"_qs});
    QVERIFY(OVOpenHomepage());
    QVERIFY(OVOpenHelp());
    QVERIFY(OVOpenEmail());
    QVERIFY(OVOpenDonation());
    QCOMPARE(catcher.Opened, (QList<QUrl>{QUrl(u"https://orvelfont.org/"_qs),
                                          QUrl(u"https://orvelfont.org/help/orvelfont"_qs),
                                          QUrl(u"mailto:contact@orvelfont.org"_qs),
                                          QUrl(u"https://orvelfont.org/donation"_qs)}));
    QCOMPARE(OVEmailCaption(), u"&Email to contact@orvelfont.org"_qs);
    QCOMPARE(QUrl(QString::fromLatin1(OVHomepageAddress)).host(),
             QString::fromLatin1(OVHomepageCaption));
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
