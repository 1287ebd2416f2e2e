// The download of the update file against a real web server on 127.0.0.1: whole bodies
// plain and chunked, and every answer that must count as none (too big, not text, an
// error page, a redirect loop, a server that never answers or never ends, a refused
// connection, a scheme that is not the web's), each within the time allowed; a server
// that floods (headers, body or chunks without end) refused as soon as it passes a bound,
// long before the time is up; and the system's proxy settings.

#include "testhttpserver.h"
#include "updater/downloadtext.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray UpdateBody = "OVUPDATEINFO1\r\n201105161430\r\n2.6.0.1200\r\n";
constexpr qint64 KiB64 = 64 * 1024;

// Response with one more header line.
QByteArray WithHeader(QByteArray Response, QByteArrayView Header) {
    return Response.insert(Response.indexOf("\r\n\r\n") + 2, Header.toByteArray() + "\r\n");
}

// A port on which nothing listens.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestDownloadText : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void floodsRefusedAtOnce_data();
    void floodsRefusedAtOnce();
    void systemProxy();
    void refusedConnectionAndOtherSchemes_data();
    void refusedConnectionAndOtherSchemes();
    void sendsAgentAndNoMore();
    void textCheck_data();
    void textCheck();
    void https();
};

void TestDownloadText::answers_data() {
    QTest::addColumn<QList<TRoute>>("routes"); // the first is fetched
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("expected");

    using S = TTestHttpServer;
    const QString update = QString::fromLatin1(UpdateBody);
    const QByteArray korean = u"OVUPDATEINFO1\n201105161430\n2.6 한국어\n"_qs.toUtf8();
    QTest::newRow("plain text") << QList<TRoute>{{"/u", S::Ok(UpdateBody)}} << 10000 << update;
    QTest::newRow("chunked") << QList<TRoute>{{"/u", S::Chunked(UpdateBody, 7)}} << 10000 << update;
    QTest::newRow("UTF-8 with a byte-order mark")
        << QList<TRoute>{{"/u", S::Ok("\xEF\xBB\xBF" + korean)}} << 10000
        << QString::fromUtf8(korean);
    QTest::newRow("no content type")
        << QList<TRoute>{{"/u", S::Ok(UpdateBody, {})}} << 10000 << update;
    QTest::newRow("type of an unknown extension")
        << QList<TRoute>{{"/u", S::Ok(UpdateBody, "application/octet-stream")}} << 10000 << update;
    QTest::newRow("a picture is no text")
        << QList<TRoute>{{"/u", S::Ok(UpdateBody, "image/png")}} << 10000 << QString();
    QTest::newRow("binary bytes") << QList<TRoute>{{"/u", S::Ok(UpdateBody +
                                                                QByteArray("\x00\x01\x89PNG", 5))}}
                                  << 10000 << QString();
    QTest::newRow("not UTF-8") << QList<TRoute>{{"/u", S::Ok(UpdateBody + "\xFF\xFE")}} << 10000
                               << QString();
    QTest::newRow("64 KiB is the most")
        << QList<TRoute>{{"/u", S::Ok(QByteArray(KiB64, 'a'))}} << 10000 << QString(KiB64, u'a');
    QTest::newRow("a byte over 64 KiB")
        << QList<TRoute>{{"/u", S::Ok(QByteArray(KiB64 + 1, 'a'))}} << 10000 << QString();
    QTest::newRow("10 MB announced")
        << QList<TRoute>{{"/u", S::Ok(UpdateBody + QByteArray(10'000'000, 'a'))}} << 10000
        << QString();
    QTest::newRow("10 MB unannounced")
        << QList<TRoute>{{"/u", S::Chunked(UpdateBody + QByteArray(10'000'000, 'a'), 65000)}}
        << 10000 << QString();
    QTest::newRow("cut short")
        << QList<TRoute>{{"/u", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n" + UpdateBody}}
        << 10000 << QString();
    QTest::newRow("two lengths") << QList<TRoute>{{"/u", WithHeader(S::Ok(UpdateBody),
                                                                    "Content-Length: 20")}}
                                 << 10000 << QString();
    // Asked for the body as it is: a compressed one is not unpacked.
    QTest::newRow("compressed") << QList<TRoute>{{"/u",
                                                  WithHeader(S::Ok(qCompress(UpdateBody).mid(4)),
                                                             "Content-Encoding: deflate")}}
                                << 10000 << QString();
    QTest::newRow("unknown encoding")
        << QList<TRoute>{{"/u", WithHeader(S::Ok(UpdateBody), "Content-Encoding: x-odd")}} << 10000
        << QString();
    QTest::newRow("error page") << QList<TRoute>{{"/u", S::Status(404, UpdateBody)}} << 10000
                                << QString();
    QTest::newRow("server error") << QList<TRoute>{{"/u", S::Status(500, UpdateBody)}} << 10000
                                  << QString();
    QTest::newRow("five redirects")
        << QList<TRoute>{{"/1", S::Redirect("/2")}, {"/2", S::Redirect("/3")},
                         {"/3", S::Redirect("/4")}, {"/4", S::Redirect("/5")},
                         {"/5", S::Redirect("/u")}, {"/u", S::Ok(UpdateBody)}}
        << 10000 << update;
    QTest::newRow("six redirects")
        << QList<TRoute>{{"/0", S::Redirect("/1")}, {"/1", S::Redirect("/2")},
                         {"/2", S::Redirect("/3")}, {"/3", S::Redirect("/4")},
                         {"/4", S::Redirect("/5")}, {"/5", S::Redirect("/u")},
                         {"/u", S::Ok(UpdateBody)}}
        << 10000 << QString();
    QTest::newRow("redirect loop")
        << QList<TRoute>{{"/u", S::Redirect("/u")}} << 10000 << QString();
    QTest::newRow("never answers")
        << QList<TRoute>{{"/u", {}, TAnswerKind::akHold}} << 300 << QString();
    QTest::newRow("never ends") << QList<TRoute>{{"/u", {}, TAnswerKind::akTrickle}} << 300
                                << QString();
}

void TestDownloadText::answers() {
    QFETCH(QList<TRoute>, routes);
    QFETCH(int, timeoutMs);
    QFETCH(QString, expected);
    TTestHttpServer server;
    QVERIFY(server.Start());
    for (const TRoute &route : routes)
        server.Route(route);
    QElapsedTimer clock;
    clock.start();
    TOVDownloadLimits limits;
    limits.TimeoutMs = timeoutMs;
    QCOMPARE(DownloadText(server.Url(routes.first().Path), limits), expected);
    // Whatever the server does, the answer comes within the time allowed (with room for a
    // loaded machine, far below the ten seconds of the real limit).
    QVERIFY2(clock.elapsed() < timeoutMs + 5000, qPrintable(QString::number(clock.elapsed())));
}

void TestDownloadText::floodsRefusedAtOnce_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("repeat");
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    const QByteArray line = "X-Filler: " + QByteArray(1000, 'b') + "\r\n";
    QTest::newRow("endless headers") << ok << line;
    QTest::newRow("a header without end") << ok + "X-Long: " << QByteArray(4096, 'b');
    QTest::newRow("endless interim answers")
        << QByteArray() << QByteArray("HTTP/1.1 100 Go\r\n\r\n");
    QTest::newRow("endless body") << ok + "\r\n" + UpdateBody << QByteArray(65536, 'a');
    QTest::newRow("endless chunks")
        << chunked + QByteArray::number(UpdateBody.size(), 16) + "\r\n" + UpdateBody + "\r\n"
        << "1000\r\n" + QByteArray(4096, 'a') + "\r\n";
    QTest::newRow("a chunk size without end") << chunked << QByteArray(4096, '0');
    QTest::newRow("endless trailers") << chunked + "0\r\n" << line;
}

// Whatever a server sends, the checker holds little of it: each of these is refused once
// it passes a bound (the head's, the body's, a chunk line's), long before the time is up.
void TestDownloadText::floodsRefusedAtOnce() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, repeat);
    TTestHttpServer server;
    QVERIFY(server.Start());
    server.Route({"/u", head, TAnswerKind::akFlood, repeat});
    TOVDownloadLimits limits;
    limits.TimeoutMs = 60000;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(DownloadText(server.Url(u"/u"_qs), limits), QString());
    QVERIFY2(clock.elapsed() < limits.TimeoutMs / 2, qPrintable(QString::number(clock.elapsed())));
}

// The system's proxy settings are used (here the environment's, as a desktop without its
// own settings gives them), except for the machine itself.
void TestDownloadText::systemProxy() {
    const QByteArray saved = qgetenv("http_proxy"), savedNo = qgetenv("no_proxy");
    const auto restore = qScopeGuard([&] {
        qputenv("http_proxy", saved);
        qputenv("no_proxy", savedNo);
    });
    const QString remote = u"http://update.orvelfont.test/update/orvelfont.update"_qs;
    TTestHttpServer proxy;
    QVERIFY(proxy.Start());
    proxy.Answer(remote, TTestHttpServer::Ok(UpdateBody));
    TTestHttpServer local;
    QVERIFY(local.Start());
    local.Answer(u"/u"_qs, TTestHttpServer::Ok(UpdateBody));
    qputenv("http_proxy", proxy.Url({}).toLatin1());
    qunsetenv("no_proxy");

    QCOMPARE(DownloadText(remote), QString::fromLatin1(UpdateBody));
    QCOMPARE(proxy.Requests, QStringList{remote});
    QVERIFY2(proxy.Heads.first().contains("\r\nHost: update.orvelfont.test\r\n"),
             proxy.Heads.first());
    QCOMPARE(DownloadText(local.Url(u"/u"_qs)), QString::fromLatin1(UpdateBody));
    QCOMPARE(local.Requests, QStringList{u"/u"_qs});
    QCOMPARE(proxy.Requests.size(), 1);
}

void TestDownloadText::refusedConnectionAndOtherSchemes_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("refused") << u"http://127.0.0.1:%1/u"_qs.arg(ClosedPort());
    QTest::newRow("local file") << QFINDTESTDATA("tst_downloadtext.cpp").prepend(u"file://"_qs);
    QTest::newRow("data address") << u"data:text/plain,OVUPDATEINFO1"_qs;
    QTest::newRow("no address") << QString();
    QTest::newRow("no host") << u"http:///u"_qs;
}

void TestDownloadText::refusedConnectionAndOtherSchemes() {
    QFETCH(QString, address);
    QCOMPARE(DownloadText(address), QString());
}

void TestDownloadText::sendsAgentAndNoMore() {
    TTestHttpServer server;
    QVERIFY(server.Start());
    server.Answer(u"/update/orvelfont.update"_qs, TTestHttpServer::Ok(UpdateBody));
    QCOMPARE(DownloadText(server.Url(u"/update/orvelfont.update"_qs)),
             QString::fromLatin1(UpdateBody));
    QCOMPARE(server.Requests, QStringList{u"/update/orvelfont.update"_qs});
    QVERIFY2(server.Heads.first().startsWith("GET "), server.Heads.first());
    QVERIFY2(server.Heads.first().contains("\r\nUser-Agent: tamberloHTTP\r\n"),
             server.Heads.first());
    QVERIFY2(!server.Heads.first().contains("Cookie"), server.Heads.first());
}

void TestDownloadText::textCheck_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("text");
    QTest::newRow("text with charset")
        << QByteArray("Text/Plain; charset=utf-8") << QByteArray("a\tb\r\nc") << true;
    QTest::newRow("html is text") << QByteArray("text/html") << QByteArray("<p>") << true;
    QTest::newRow("json is no text") << QByteArray("application/json") << QByteArray("{}") << false;
    QTest::newRow("escape character") << QByteArray() << QByteArray("a\x1b[2J") << false;
    QTest::newRow("delete character") << QByteArray() << QByteArray("a\x7f") << false;
    QTest::newRow("cut UTF-8") << QByteArray() << QByteArray("\xED\x95") << false;
    QTest::newRow("empty") << QByteArray() << QByteArray() << true;
}

void TestDownloadText::textCheck() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, text);
    QCOMPARE(OVDownloadedText(contentType, body).has_value(), text);
}

void TestDownloadText::https() {
    QTemporaryDir dir;
    const std::optional<QSslConfiguration> tls = MakeTestTls(dir.path());
    if (!tls)
        QSKIP("no openssl tool or no TLS support to make a test certificate");
    TTestHttpServer secure(tls);
    QVERIFY(secure.Start());
    secure.Answer(u"/u"_qs, TTestHttpServer::Ok(UpdateBody));
    TTestHttpServer plain;
    QVERIFY(plain.Start());
    plain.Answer(u"/u"_qs, TTestHttpServer::Ok(UpdateBody));
    secure.Answer(u"/down"_qs, TTestHttpServer::Redirect(plain.Url(u"/u"_qs).toLatin1()));
    plain.Answer(u"/up"_qs, TTestHttpServer::Redirect(secure.Url(u"/u"_qs).toLatin1()));

    // A certificate nobody vouches for is no answer.
    QCOMPARE(DownloadText(secure.Url(u"/u"_qs)), QString());

    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(tls->localCertificateChain());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const QString secured = DownloadText(secure.Url(u"/u"_qs));
    const QString downgraded = DownloadText(secure.Url(u"/down"_qs));
    const QString upgraded = DownloadText(plain.Url(u"/up"_qs));
    QSslConfiguration::setDefaultConfiguration(saved);

    QCOMPARE(secured, QString::fromLatin1(UpdateBody));
    // From https to plain http is less safe and is not followed; the other way is.
    QCOMPARE(downgraded, QString());
    QCOMPARE(upgraded, QString::fromLatin1(UpdateBody));
}

QTEST_GUILESS_MAIN(TestDownloadText)
#include "tst_downloadtext.moc"
