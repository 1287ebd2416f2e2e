#include "updater/httpget.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace {

// What one read takes from the socket, and what the socket may hold before it is read:
// nothing more is taken from the system until this has been read.
constexpr qint64 ReadChunk = 16 * 1024;
// A chunk's size line: sixteen hexadecimal digits and a short extension are plenty.
constexpr qsizetype MaxChunkLine = 1024;

bool IsSuccess(int Status) {
    return Status >= 200 && Status < 300;
}

bool IsDigits(QByteArrayView Text, bool Hexadecimal = false) {
    if (Text.isEmpty())
        return false;
    for (const char c : Text) {
        const bool digit = (c >= '0' && c <= '9') ||
                           (Hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            return false;
    }
    return true;
}

// The request: the path alone for the server itself, the whole address for an HTTP proxy.
QByteArray RequestHead(QUrl Url, bool AbsoluteForm, const QNetworkProxy &Proxy,
                       QByteArrayView UserAgent) {
    if (Url.path().isEmpty())
        Url.setPath(QStringLiteral("/"));
    const QByteArray target =
        AbsoluteForm
            ? Url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment)
            : Url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    QByteArray head = "GET " + target + " HTTP/1.1\r\nHost: " +
                      Url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1() +
                      "\r\nUser-Agent: " + UserAgent.toByteArray() +
                      "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
    if (AbsoluteForm && !Proxy.user().isEmpty())
        head += "Proxy-Authorization: Basic " +
                (Proxy.user() + u':' + Proxy.password()).toUtf8().toBase64() + "\r\n";
    return head + "\r\n";
}

} // namespace

TOVHttpResponseReader::TOVHttpResponseReader(const TOVHttpBounds &Bounds)
    : FBounds(Bounds) {}

TOVHttpResponseReader::TState TOVHttpResponseReader::Fail() {
    FState = TState::rsFailed;
    FBody.clear();
    return FState;
}

TOVHttpResponseReader::TState TOVHttpResponseReader::Finish() {
    FState = TState::rsDone;
    return FState;
}

QByteArray TOVHttpResponseReader::Header(QByteArrayView Name) const {
    for (const auto &[name, value] : FHeaders)
        if (name.compare(Name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

TOVHttpResponseReader::TState TOVHttpResponseReader::Feed(QByteArrayView Bytes) {
    qsizetype at = 0;
    while (FState == TState::rsReading && at < Bytes.size()) {
        const QByteArrayView rest = Bytes.sliced(at);
        if (FPart == TPart::ptUntilClose) {
            if (!TakeBody(rest))
                return Fail();
            break;
        }
        if (FPart == TPart::ptLength || FPart == TPart::ptChunkData) {
            const qsizetype n = qsizetype(qMin<qint64>(FRemaining, rest.size()));
            if (!TakeBody(rest.first(n)))
                return Fail();
            at += n;
            FRemaining -= n;
            if (FRemaining == 0) {
                if (FPart == TPart::ptLength)
                    return Finish();
                FPart = TPart::ptChunkEnd;
            }
            continue;
        }
        // A line of the head, of a chunk's framing or of the trailers: each byte counts
        // against its bound as it comes, so a line without end is refused at the bound.
        const qsizetype lf = rest.indexOf('\n');
        const qsizetype taken = lf < 0 ? rest.size() : lf + 1;
        const bool head =
            FPart == TPart::ptStatus || FPart == TPart::ptHeaders || FPart == TPart::ptTrailers;
        if (head)
            FHeadSize += taken;
        if (head ? FHeadSize > FBounds.MaxHead : FLine.size() + taken > MaxChunkLine)
            return Fail();
        FLine.append(rest.first(lf < 0 ? taken : lf));
        at += taken;
        if (lf < 0)
            break;
        QByteArray line = std::exchange(FLine, {});
        if (line.endsWith('\r'))
            line.chop(1);
        if (!TakeLine(line))
            return Fail();
    }
    return FState;
}

TOVHttpResponseReader::TState TOVHttpResponseReader::Closed() {
    if (FState != TState::rsReading)
        return FState;
    return FPart == TPart::ptUntilClose ? Finish() : Fail();
}

bool TOVHttpResponseReader::TakeLine(const QByteArray &Line) {
    switch (FPart) {
    case TPart::ptStatus:
        return TakeStatusLine(Line);
    case TPart::ptHeaders:
        if (!Line.isEmpty())
            return TakeHeaderLine(Line);
        // An interim answer (100 Continue) is followed by the real one.
        if (FStatus >= 100 && FStatus < 200 && FStatus != 101) {
            FHeaders.clear();
            FPart = TPart::ptStatus;
            return true;
        }
        return StartBody();
    case TPart::ptChunkSize: {
        const qsizetype extension = Line.indexOf(';');
        const QByteArray size = (extension < 0 ? Line : Line.left(extension)).trimmed();
        if (!IsDigits(size, true) || size.size() > 15)
            return false;
        const qint64 length = size.toLongLong(nullptr, 16);
        if (length == 0) {
            FPart = TPart::ptTrailers;
            return true;
        }
        if (length > FBounds.MaxBody - FBody.size())
            return false;
        FRemaining = length;
        FPart = TPart::ptChunkData;
        return true;
    }
    case TPart::ptChunkEnd:
        FPart = TPart::ptChunkSize;
        return Line.isEmpty();
    case TPart::ptTrailers:
        if (Line.isEmpty())
            Finish();
        return true;
    case TPart::ptLength:
    case TPart::ptChunkData:
    case TPart::ptUntilClose:
        break;
    }
    return false;
}

bool TOVHttpResponseReader::TakeStatusLine(const QByteArray &Line) {
    // "HTTP/1.1 200 OK": a version of 1.x, a space, three digits, then the end or a space.
    if (Line.size() < 12 || !Line.startsWith("HTTP/1.") || Line[8] != ' ' ||
        !IsDigits(QByteArrayView(Line).sliced(9, 3)) || (Line.size() > 12 && Line[12] != ' '))
        return false;
    FStatus = Line.mid(9, 3).toInt();
    if (FStatus < 100)
        return false;
    FPart = TPart::ptHeaders;
    return true;
}

bool TOVHttpResponseReader::TakeHeaderLine(const QByteArray &Line) {
    // A line begun with a blank continues the header before it (the old folding).
    if (Line.front() == ' ' || Line.front() == '\t') {
        if (FHeaders.isEmpty())
            return false;
        FHeaders.last().second += ' ' + Line.trimmed();
        return true;
    }
    const qsizetype colon = Line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = Line.left(colon);
    if (name.contains(' ') || name.contains('\t'))
        return false;
    FHeaders.append({name, Line.mid(colon + 1).trimmed()});
    return true;
}

bool TOVHttpResponseReader::StartBody() {
    if (!IsSuccess(FStatus) || FStatus == 204) {
        Finish();
        return true;
    }
    const QByteArray encoding = Header("Content-Encoding").toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    if (const QByteArray transfer = Header("Transfer-Encoding").toLower(); !transfer.isEmpty()) {
        // Chunks must be the last coding; any other framing cannot be read here.
        if (transfer.mid(transfer.lastIndexOf(',') + 1).trimmed() != "chunked")
            return false;
        FPart = TPart::ptChunkSize;
        return true;
    }
    std::optional<qint64> length;
    for (const auto &[name, value] : std::as_const(FHeaders)) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        // Two lengths that differ leave the body's end unknown.
        if (!IsDigits(value) || value.size() > 18 || (length && *length != value.toLongLong()))
            return false;
        length = value.toLongLong();
    }
    if (!length) {
        FPart = TPart::ptUntilClose;
        return true;
    }
    // A body announced too large is not waited for.
    if (*length > FBounds.MaxBody)
        return false;
    if (*length == 0) {
        Finish();
        return true;
    }
    FRemaining = *length;
    FPart = TPart::ptLength;
    return true;
}

bool TOVHttpResponseReader::TakeBody(QByteArrayView Bytes) {
    if (Bytes.size() > FBounds.MaxBody - FBody.size())
        return false;
    FBody.append(Bytes);
    return true;
}

TOVHttpAnswer OVHttpGet(const QUrl &Url, const QNetworkProxy &Proxy, const QDeadlineTimer &Deadline,
                        const TOVHttpBounds &Bounds, QByteArrayView UserAgent) {
    TOVHttpAnswer answer;
    const bool tls = Url.scheme() == u"https";
    if (tls && !QSslSocket::supportsSsl())
        return answer;
    const bool httpProxy =
        Proxy.type() == QNetworkProxy::HttpProxy || Proxy.type() == QNetworkProxy::HttpCachingProxy;
    // A plain request goes to an HTTP proxy whole; anything else the socket tunnels.
    const bool absoluteForm = httpProxy && !tls;
    QNetworkProxy tunnel = absoluteForm ? QNetworkProxy(QNetworkProxy::NoProxy) : Proxy;
    if (tunnel.type() == QNetworkProxy::HttpCachingProxy)
        tunnel.setType(QNetworkProxy::HttpProxy);

    QSslSocket *ssl = nullptr;
    std::unique_ptr<QTcpSocket> socket;
    if (tls)
        socket.reset(ssl = new QSslSocket);
    else
        socket = std::make_unique<QTcpSocket>();
    socket->setProxy(tunnel);
    socket->setReadBufferSize(ReadChunk);
    const QByteArray request = RequestHead(Url, absoluteForm, Proxy, UserAgent);

    TOVHttpResponseReader reader(Bounds);
    QEventLoop loop;
    bool over = false;
    const auto end = [&] {
        over = true;
        loop.quit();
    };
    const auto readSome = [&] {
        while (reader.State() == TOVHttpResponseReader::TState::rsReading &&
               socket->bytesAvailable() > 0)
            reader.Feed(socket->read(ReadChunk));
        if (reader.State() != TOVHttpResponseReader::TState::rsReading)
            end();
    };
    const auto send = [&] {
        socket->write(request);
    };
    if (ssl)
        QObject::connect(ssl, &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, send);
    QObject::connect(socket.get(), &QIODevice::readyRead, &loop, readSome);
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, [&] {
        readSome();
        reader.Closed();
        end();
    });
    // A close by the server is told by "disconnected", after the last bytes.
    QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &loop,
                     [&](QAbstractSocket::SocketError Error) {
                         if (Error != QAbstractSocket::RemoteHostClosedError)
                             end();
                     });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, end);
    if (!Deadline.isForever())
        deadline.start(std::chrono::milliseconds(qMax<qint64>(0, Deadline.remainingTime())));

    const quint16 port = quint16(Url.port(tls ? 443 : 80));
    if (ssl)
        ssl->connectToHostEncrypted(Url.host(), port);
    else if (absoluteForm)
        socket->connectToHost(Proxy.hostName(), Proxy.port());
    else
        socket->connectToHost(Url.host(), port);
    if (!over)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Whatever else the server sends is not read.
    socket->abort();

    if (reader.State() != TOVHttpResponseReader::TState::rsDone)
        return answer;
    answer.Complete = true;
    answer.Status = reader.Status();
    answer.ContentType = reader.Header("Content-Type");
    answer.Location = reader.Header("Location");
    answer.Body = reader.Body();
    return answer;
}
