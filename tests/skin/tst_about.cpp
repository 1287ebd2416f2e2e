// The about window and the web commands: the picture with its version line, what closes
// the window and what does not, and the addresses the commands open.

#include "skinfixture.h"

#include "ui/formabout.h"
#include "ui/webaddresses.h"
#include "ui/webcommands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Takes the addresses the desktop would open, so that no browser starts.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl &Url) { Opened << Url; }
};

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
    TAboutFixture F;
    QVERIFY(QTest::qWaitForWindowExposed(F.About));
    QVERIFY(F.About->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(F.About->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(F.About->isModal());
    QCOMPARE(F.About->size(), QSize(462, 280));
    // Centred on its owner.
    QCOMPARE(F.About->frameGeometry().center(), F.Owner.frameGeometry().center());
    // The version line is written in light grey right of and below (65, 88), and nowhere
    // above that line.
    const QImage Blank = TfAbout::AboutPicture(1.0).convertToFormat(QImage::Format_ARGB32);
    const QImage Shown = F.About->Picture().convertToFormat(QImage::Format_ARGB32);
    int Written = 0;
    for (int Y = 0; Y < Shown.height(); ++Y)
        for (int X = 0; X < Shown.width(); ++X)
            if (Shown.pixel(X, Y) != Blank.pixel(X, Y)) {
                QVERIFY2(X >= 65 && Y >= 88 && Y < 88 + 16, qPrintable(u"%1,%2"_qs.arg(X).arg(Y)));
                ++Written;
            }
    QVERIFY(Written > 40);
    bool Light = false;
    for (int Y = 88; Y < 104; ++Y)
        for (int X = 65; X < 200; ++X)
            Light = Light || qGray(Shown.pixel(X, Y)) > 180;
    QVERIFY(Light);
    // The window shows the picture's own transparency at its corners.
    QCOMPARE(qAlpha(Shown.pixel(0, 0)), 0);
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
    TAboutFixture F;
    QTest::keyClick(F.About, Qt::Key(key));
    if (closes) {
        // It frees itself once closed.
        QTRY_VERIFY(!F.About);
    } else {
        QCoreApplication::processEvents();
        QVERIFY(F.About);
        QVERIFY(F.About->isVisible());
    }
}

void TestAbout::clickCloses() {
    TAboutFixture F;
    QVERIFY(QTest::qWaitForWindowExposed(F.About));
    QTest::mouseClick(F.About, Qt::LeftButton, {}, QPoint(400, 250));
    QTRY_VERIFY(!F.About);
}

void TestAbout::opensAgain() {
    QWidget Owner;
    for (int Round = 0; Round < 2; ++Round) {
        QPointer<TfAbout> Seen;
        // The window is modal: a key closes it from inside its own loop.
        QTimer::singleShot(0, [&] {
            Seen = qobject_cast<TfAbout *>(QApplication::activeModalWidget());
            QTRY_VERIFY(Seen && Seen->isVisible());
            QTest::keyClick(Seen, Qt::Key_Escape);
        });
        OVShowAbout(&Owner, u"ver 1"_qs);
        QTRY_VERIFY(!Seen);
    }
}

void TestAbout::webCommands() {
    TUrlCatcher Catcher;
    QDesktopServices::setUrlHandler(u"https"_qs, &Catcher, "Open");
    QDesktopServices::setUrlHandler(u"mailto"_qs, &Catcher, "Open");
    QVERIFY(OVOpenHomepage());
    QVERIFY(OVOpenHelp());
    QVERIFY(OVOpenEmail());
    QVERIFY(OVOpenDonation());
    QDesktopServices::unsetUrlHandler(u"https"_qs);
    QDesktopServices::unsetUrlHandler(u"mailto"_qs);
    QCOMPARE(Catcher.Opened, (QList<QUrl>{QUrl(u"https://orvelfont.org/"_qs),
                                          QUrl(u"https://orvelfont.org/help/orvelfont"_qs),
                                          QUrl(u"mailto:contact@orvelfont.org"_qs),
                                          QUrl(u"https://orvelfont.org/donation"_qs)}));
    QCOMPARE(OVEmailCaption(), u"&Email to contact@orvelfont.org"_qs);
    QCOMPARE(QUrl(QString::fromLatin1(OVHomepageAddress)).host(),
             QString::fromLatin1(OVHomepageCaption));
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
