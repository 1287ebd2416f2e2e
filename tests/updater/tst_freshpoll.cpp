// freshpoll's window built in this process against a web server on 127.0.0.1: which
// update files give the window, which end silently and which end with the message box;
// tester mode; the language texts; the buttons; the shipped language files.

#include "support/urlcatcher.h"
#include "testhttpserver.h"
#include "ui/ovlabel.h"
#include "updater/fmain.h"
#include "updater/updaterlanguage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString Running = u"201005161430"_qs;
const QString UpdatePath = u"/update/orvelfont.update"_qs;
const QByteArray TestTexts = "\xEF\xBB\xBF"
                             "100=Up to date.\r\n"
                             "102=New: <b>%s</b>!\\nSee below.\r\n"
                             "108=&Close\r\n";

QByteArray UpdateFile(QByteArrayView Stamp, QByteArrayView Version = "2.6.0.1200") {
    return "OVUPDATEINFO1\r\n" + Stamp.toByteArray() + "\r\n" + Version.toByteArray() + "\r\n";
}

void WriteFile(const QString &Path, const QByteArray &Bytes) {
    QDir().mkpath(QFileInfo(Path).path());
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(Bytes), Bytes.size());
}

// What a message box said, answered with OK. It watches from the moment it is made until
// it is destroyed, so that a box nobody expected is answered and seen, never left to block.
class TBoxAnswerer : public QObject {
public:
    TBoxAnswerer() {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            Shown = true;
            Text = box->text();
            Title = box->windowTitle();
            Icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        FTimer.start(10);
    }
    bool Shown = false;
    QString Text;
    QString Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;

private:
    QTimer FTimer;
};

} // namespace

class TestFreshpoll : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void buttons();
    void language_data();
    void language();
    void shippedLanguages_data();
    void shippedLanguages();
};

void TestFreshpoll::check_data() {
    QTest::addColumn<QList<TRoute>>("routes");
    QTest::addColumn<QStringList>("arguments"); // after the program path; {url} is the file's
    QTest::addColumn<bool>("tester");
    QTest::addColumn<QString>("outcome"); // window, silent or box
    // The addresses asked, each once however often (Qt may ask again on a new connection
    // when the server closed the last one).
    QTest::addColumn<QStringList>("requested");

    using S = TTestHttpServer;
    const QList<TRoute> newer{{UpdatePath, S::Ok(UpdateFile("201105161430"))}};
    const QList<TRoute> same{{UpdatePath, S::Ok(UpdateFile("201005161430"))}};
    const QList<TRoute> older{{UpdatePath, S::Ok(UpdateFile("200912312359"))}};
    const QStringList five{u"OrvelFont"_qs, Running, u"2.5.2.1120"_qs, u"{url}"_qs, u"english"_qs};
    const QStringList asked = five + QStringList{u"showupdatemsg"_qs};
    const QStringList once{UpdatePath};

    QTest::newRow("newer") << newer << five << false << "window" << once;
    QTest::newRow("newer, asked") << newer << asked << false << "window" << once;
    QTest::newRow("same") << same << five << false << "silent" << once;
    QTest::newRow("same, asked") << same << asked << false << "box" << once;
    QTest::newRow("older, asked") << older << asked << false << "box" << once;
    QTest::newRow("asked in other capitals")
        << same << (five + QStringList{u"ShowUpdateMsg"_qs}) << false << "silent" << once;
    QTest::newRow("newer, sixth argument misspelt")
        << newer << (five + QStringList{u"showupdatemsgs"_qs}) << false << "window" << once;
    QTest::newRow("more after the marker")
        << QList<TRoute>{{UpdatePath, S::Ok("OVUPDATEINFO1 v2\n201105161430\n2.6.0.1200")}} << five
        << false << "window" << once;
    QTest::newRow("CR line ends")
        << QList<TRoute>{{UpdatePath, S::Ok("OVUPDATEINFO1\r201105161430\r2.6.0.1200\r")}} << five
        << false << "window" << once;
    QTest::newRow("marker in small letters, asked")
        << QList<TRoute>{{UpdatePath, S::Ok("ovupdateinfo1\r\n201105161430\r\n2.6.0.1200\r\n")}}
        << asked << false << "silent" << once;
    QTest::newRow("two lines, asked")
        << QList<TRoute>{{UpdatePath, S::Ok("OVUPDATEINFO1\r\n201105161430\r\n")}} << asked << false
        << "silent" << once;
    QTest::newRow("stamp of letters, asked")
        << QList<TRoute>{{UpdatePath, S::Ok(UpdateFile("abcdefghijkl"))}} << asked << false
        << "silent" << once;
    QTest::newRow("stamp of 13 digits, asked")
        << QList<TRoute>{{UpdatePath, S::Ok(UpdateFile("2011051614300"))}} << asked << false
        << "silent" << once;
    QTest::newRow("10 MB, asked") << QList<TRoute>{{UpdatePath, S::Ok(UpdateFile("201105161430") +
                                                                      QByteArray(10'000'000, 'a'))}}
                                  << asked << false << "silent" << once;
    QTest::newRow("binary, asked")
        << QList<TRoute>{{UpdatePath, S::Ok(UpdateFile("201105161430") + '\0')}} << asked << false
        << "silent" << once;
    QTest::newRow("redirect loop, asked")
        << QList<TRoute>{{UpdatePath, S::Redirect(UpdatePath.toLatin1())}} << asked << false
        << "silent" << once;
    QTest::newRow("missing file, asked") << QList<TRoute>{} << asked << false << "silent" << once;
    QTest::newRow("running stamp not a stamp, asked")
        << newer
        << QStringList{u"OrvelFont"_qs, u"2.5"_qs, u"2.5"_qs, u"{url}"_qs, {}, u"showupdatemsg"_qs}
        << false << "silent" << QStringList();
    QTest::newRow("tester reads its own file")
        << QList<TRoute>{{UpdatePath, S::Ok(UpdateFile("201005161430"))},
                         {UpdatePath + u".test"_qs, S::Ok(UpdateFile("201105161430"))}}
        << five << true << "window" << QStringList{UpdatePath + u".test"_qs};
    QTest::newRow("four arguments")
        << newer << five.mid(0, 4) << false << "silent" << QStringList();
    QTest::newRow("seven arguments")
        << newer << (asked + QStringList{u"x"_qs}) << false << "silent" << QStringList();
}

void TestFreshpoll::check() {
    QFETCH(QList<TRoute>, routes);
    QFETCH(QStringList, arguments);
    QFETCH(bool, tester);
    QFETCH(QString, outcome);
    QFETCH(QStringList, requested);
    QTemporaryDir folder;
    WriteFile(folder.filePath(u"lang/English.uclang"_qs), TestTexts);
    if (tester)
        WriteFile(folder.filePath(u"tester.id"_qs), {});
    TTestHttpServer server;
    QVERIFY(server.Start());
    for (const TRoute &route : routes)
        server.Route(route);
    arguments.replaceInStrings(u"{url}"_qs, server.Url(UpdatePath));
    arguments.prepend(u"/opt/orvelfont/freshpoll"_qs);

    TBoxAnswerer answerer;
    TfMain window(arguments, folder.path());
    server.Requests.removeDuplicates();
    QCOMPARE(server.Requests, requested);
    QCOMPARE(window.TesterMode(), tester);
    QCOMPARE(window.QuitRequested(), outcome != u"window");
    QCOMPARE(answerer.Shown, outcome == u"box");
    if (outcome == u"box") {
        QCOMPARE(answerer.Text, QString("Up to date."));
        QCOMPARE(answerer.Title, QString("OrvelFont"));
        QCOMPARE(answerer.Icon, QMessageBox::Information);
    }
    if (outcome == u"window")
        QCOMPARE(window.lNewVersion->Caption(), QString("New: <b>2.6.0.1200</b>!\nSee below."));
}

void TestFreshpoll::buttons() {
    QTemporaryDir folder;
    WriteFile(folder.filePath(u"lang/English.uclang"_qs), TestTexts);
    TTestHttpServer server;
    QVERIFY(server.Start());
    const QByteArray version = "2.<c0000FF>6" + QByteArray(2000, 'x');
    server.Answer(UpdatePath, TTestHttpServer::Ok(UpdateFile("201105161430", version)));
    TUrlCatcher catcher({u"https"_qs});

    TfMain window({u"freshpoll"_qs, u"Orvel"_qs, Running, {}, server.Url(UpdatePath), {}},
                  folder.path());
    QVERIFY(!window.QuitRequested());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Orvel"));
    QCOMPARE(window.size(), QSize(327, 103));
    QCOMPARE(window.lNewVersion->geometry(), QRect(31, 15, 254, 34));
    QCOMPARE(window.lNewVersion->Layout(), TTextLayout::tlCenter);
    // The version goes in as the server wrote it; the message is cut to 1024 characters.
    QCOMPARE(window.lNewVersion->Caption(),
             (u"New: <b>"_qs + QString::fromLatin1(version)).left(1024));
    QCOMPARE(window.btnCancel->text(), QString("&Close"));
    QCOMPARE(window.btnUpdate->text(), QString("orvelfont.org"));
    QVERIFY(window.btnUpdate->isDefault());

    // The homepage opens in the desktop's browser; the window stays.
    QTest::keyClick(&window, Qt::Key_Return);
    QCOMPARE(catcher.Opened, QList<QUrl>{QUrl(u"https://orvelfont.org/"_qs)});
    QVERIFY(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestFreshpoll::language_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("named"); // lang/<name>.uclang; empty: none
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    const QByteArray en = "100=English\r\n";
    const auto utf16 = [](const QString &Text, QStringConverter::Encoding Encoding) {
        QStringEncoder encoder(Encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(Text));
    };
    QTest::newRow("named file") << "de" << QByteArray("100=Deutsch") << en << 100 << "Deutsch";
    QTest::newRow("missing name: English") << "fr" << QByteArray() << en << 100 << "English";
    QTest::newRow("empty name: English") << "" << QByteArray() << en << 100 << "English";
    QTest::newRow("name leaving the folder")
        << "../lang/de" << QByteArray("100=Deutsch") << en << 100 << "English";
    QTest::newRow("no file at all") << "de" << QByteArray() << QByteArray() << 108 << "";
    QTest::newRow("key missing") << "de" << QByteArray("100=Deutsch") << en << 102 << "";
    QTest::newRow("UTF-16 LE") << u"한글"_qs << utf16(u"108=취소\r\n"_qs, QStringConverter::Utf16LE)
                               << en << 108 << u"취소"_qs;
    QTest::newRow("UTF-16 BE") << u"한글"_qs << utf16(u"108=취소\n"_qs, QStringConverter::Utf16BE)
                               << en << 108 << u"취소"_qs;
    QTest::newRow("UTF-8 without a mark")
        << u"한글"_qs << u"108=취소"_qs.toUtf8() << en << 108 << u"취소"_qs;
    QTest::newRow("\\n either case, no other escape")
        << "de" << QByteArray("102=a\\nb\\Nc\\td") << en << 102 << "a\nb\nc\\td";
    QTest::newRow("first of two") << "de" << QByteArray("100=one\n100=two") << en << 100 << "one";
    QTest::newRow("number written otherwise")
        << "de" << QByteArray("0100=a\n 100=b\n100 =c") << en << 100 << "";
    QTest::newRow("text holding =") << "de" << QByteArray("100=a=b") << en << 100 << "a=b";
}

void TestFreshpoll::language() {
    QFETCH(QString, name);
    QFETCH(QByteArray, named);
    QFETCH(QByteArray, english);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    if (!named.isEmpty())
        WriteFile(folder.filePath(u"lang/"_qs + name + u".uclang"_qs), named);
    if (!english.isEmpty())
        WriteFile(folder.filePath(u"lang/English.uclang"_qs), english);
    TOVUpdaterLanguage language;
    language.Load(folder.path(), name);
    QCOMPARE(language.Text(number), expected);
}

void TestFreshpoll::shippedLanguages_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << "English";
    QTest::newRow("Korean, by the main program's language name") << u"한글"_qs;
}

void TestFreshpoll::shippedLanguages() {
    QFETCH(QString, name);
    const QString folder = QStringLiteral(OV_PROGRAM_DIR);
    QVERIFY(QFile::exists(folder + u"/lang/"_qs + name + u".uclang"_qs));
    TOVUpdaterLanguage language;
    language.Load(folder, name);
    QVERIFY(!language.Text(UT_NO_UPDATE).isEmpty());
    QVERIFY(!language.Text(UT_CANCEL).isEmpty());
    const QString message = language.Text(UT_NEW_VERSION);
    QCOMPARE(message.count(u"%s"_qs), 1);

    // The message with a version of the usual length fits the window's label.
    TfMain window({u"freshpoll"_qs}, folder);
    window.lNewVersion->SetCaption(QString(message).replace(u"%s"_qs, u"2.5.2.1120"_qs));
    const QRect block = window.lNewVersion->CalcTextRect();
    QVERIFY2(block.width() <= window.lNewVersion->width(),
             qPrintable(QString::number(block.width())));
    QVERIFY2(block.height() <= window.lNewVersion->height(),
             qPrintable(QString::number(block.height())));
}

QTEST_MAIN(TestFreshpoll)
#include "tst_freshpoll.moc"
