#include "testhttpserver.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTimer>

TTestHttpServer::TTestHttpServer(std::optional<QSslConfiguration> Tls)
    : FTls(std::move(Tls)) {}

bool TTestHttpServer::Start() {
    return listen(QHostAddress::LocalHost, 0);
}

QString TTestHttpServer::Url(const QString &Path) const {
    return (FTls ? u"https"_qs : u"http"_qs) + u"://127.0.0.1:"_qs + QString::number(serverPort()) +
           Path;
}

QByteArray TTestHttpServer::Ok(QByteArrayView Body, QByteArrayView ContentType) {
    QByteArray response = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (!ContentType.isEmpty())
        response += "Content-Type: " + ContentType.toByteArray() + "\r\n";
    response += "Content-Length: " + QByteArray::number(Body.size()) + "\r\n\r\n";
    return response + Body.toByteArray();
}

QByteArray TTestHttpServer::Chunked(QByteArrayView Body, qsizetype ChunkSize) {
    QByteArray response = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/plain\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n";
    for (qsizetype at = 0; at < Body.size(); at += ChunkSize) {
        const QByteArrayView chunk = Body.sliced(at, qMin(ChunkSize, Body.size() - at));
        response += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk.toByteArray() + "\r\n";
    }
    return response + "0\r\n\r\n";
}

QByteArray TTestHttpServer::Redirect(QByteArrayView Location) {
    return "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: " + Location.toByteArray() +
           "\r\nContent-Length: 0\r\n\r\n";
}

QByteArray TTestHttpServer::Status(int Code, QByteArrayView Body) {
    return "HTTP/1.1 " + QByteArray::number(Code) +
           " Status\r\nConnection: close\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(Body.size()) + "\r\n\r\n" + Body.toByteArray();
}

void TTestHttpServer::incomingConnection(qintptr Descriptor) {
    QTcpSocket *socket = nullptr;
    if (FTls) {
        auto *tls = new QSslSocket(this);
        tls->setSocketDescriptor(Descriptor);
        tls->setSslConfiguration(*FTls);
        // A client that refuses the certificate just goes away.
        connect(tls, &QSslSocket::sslErrors, tls, [tls] { tls->abort(); });
        tls->startServerEncryption();
        socket = tls;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(Descriptor);
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
}

void TTestHttpServer::Serve(QTcpSocket *Socket) {
    // The whole head first; the request is a GET without a body.
    QByteArray head = Socket->property("head").toByteArray() + Socket->readAll();
    Socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || Socket->property("served").toBool())
        return;
    Socket->setProperty("served", true);
    Heads << head;
    const QString target = QString::fromLatin1(head.split(' ').value(1));
    Requests << target;

    const auto route = FRoutes.constFind(target);
    if (route == FRoutes.constEnd()) {
        Socket->write(Status(404, "<html>not found</html>"));
        Socket->disconnectFromHost();
        return;
    }
    switch (route->Kind) {
    case TAnswerKind::akWrite:
        Socket->write(route->Response);
        Socket->disconnectFromHost();
        break;
    case TAnswerKind::akHold:
        break;
    case TAnswerKind::akTrickle: {
        Socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100000\r\n\r\n");
        auto *timer = new QTimer(Socket);
        connect(timer, &QTimer::timeout, Socket, [Socket] { Socket->write("x"); });
        timer->start(5);
        break;
    }
    case TAnswerKind::akFlood: {
        Socket->write(route->Response);
        const QByteArray piece = route->Repeat.isEmpty() ? QByteArray("x") : route->Repeat;
        // Kept a few pieces ahead of what the system took, so the client is never kept
        // waiting and this process holds little.
        const auto more = [Socket, piece] {
            while (Socket->bytesToWrite() < 4 * piece.size())
                Socket->write(piece);
        };
        connect(Socket, &QTcpSocket::bytesWritten, Socket, more);
        more();
        break;
    }
    }
}

std::optional<QSslConfiguration> MakeTestTls(const QString &Folder) {
    const QString openssl = QStandardPaths::findExecutable(u"openssl"_qs);
    if (openssl.isEmpty() || !QSslSocket::supportsSsl())
        return std::nullopt;
    const QString key = Folder + u"/key.pem"_qs;
    const QString cert = Folder + u"/cert.pem"_qs;
    QProcess tool;
    tool.start(openssl, {u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs,
                         u"ec_paramgen_curve:prime256v1"_qs, u"-nodes"_qs, u"-days"_qs, u"2"_qs,
                         u"-subj"_qs, u"/CN=127.0.0.1"_qs, u"-addext"_qs,
                         u"subjectAltName=IP:127.0.0.1"_qs, u"-keyout"_qs, key, u"-out"_qs, cert});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return std::nullopt;
    QFile keyFile(key), certFile(cert);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}
