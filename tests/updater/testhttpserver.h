#pragma once
// A web server on 127.0.0.1 run by the test itself, in its own thread's event loop (the
// download's local loop serves it too). Each path gives a whole response as written, or
// holds the connection without a word, trickles bytes forever, or floods it: a head and
// then one piece again and again, as fast as the client takes it. HTTPS when given a
// certificate and key. A request through a proxy names its whole address as the path.

#include <QByteArray>
#include <QHash>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>

#include <optional>

enum class TAnswerKind : quint8 {
    akWrite,   // write the response, then close
    akHold,    // read the request, never answer
    akTrickle, // a status line and headers, then one byte of body every few milliseconds
    akFlood,   // Response, then Repeat without end while the connection lasts
};

struct TRoute {
    QString Path;
    QByteArray Response;
    TAnswerKind Kind = TAnswerKind::akWrite;
    QByteArray Repeat = {}; // akFlood's piece
};

class TTestHttpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit TTestHttpServer(std::optional<QSslConfiguration> Tls = std::nullopt);

    // Listens on 127.0.0.1 on a free port.
    bool Start();
    // "http://127.0.0.1:<port>" + Path (https with a certificate).
    QString Url(const QString &Path) const;
    void Route(const TRoute &Route) { FRoutes.insert(Route.Path, Route); }
    void Answer(const QString &Path, const QByteArray &Response) { Route({Path, Response}); }

    // Request targets and whole request heads, in the order they came.
    QStringList Requests;
    QList<QByteArray> Heads;

    // Whole responses.
    static QByteArray Ok(QByteArrayView Body, QByteArrayView ContentType = "text/plain");
    static QByteArray Chunked(QByteArrayView Body, qsizetype ChunkSize = 1000);
    static QByteArray Redirect(QByteArrayView Location);
    static QByteArray Status(int Code, QByteArrayView Body);

protected:
    void incomingConnection(qintptr Descriptor) override;

private:
    void Serve(QTcpSocket *Socket);

    std::optional<QSslConfiguration> FTls;
    QHash<QString, TRoute> FRoutes;
};

// A self-signed certificate for 127.0.0.1 made with the openssl tool in Folder; nothing
// when the tool or TLS support is missing.
std::optional<QSslConfiguration> MakeTestTls(const QString &Folder);
