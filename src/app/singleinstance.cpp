#include "app/singleinstance.h"

#include "platform/instancechannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// A request line is a message, a length and a line feed; anything longer is not ours.
constexpr qint64 MaxRequestLine = 64;
constexpr int IdleDropMs = 5000;

// A field of the body as text, or nothing when it is not UTF-8.
std::optional<QString> Utf8Field(const QByteArray &Bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(Bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The request a body carries; nothing for a body that is not one. Paths are taken only
// absolute and are cleaned; a token that cannot be one is dropped, the rest kept.
std::optional<TOVInstanceRequest> ParseBody(const QByteArray &Body) {
    if (Body.isEmpty() || !Body.endsWith('\0'))
        return std::nullopt;
    const QList<QByteArray> fields = Body.chopped(1).split('\0');
    if (fields.size() < 2)
        return std::nullopt;
    TOVInstanceRequest request;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const std::optional<QString> text = Utf8Field(fields[i]);
        if (!text)
            return std::nullopt;
        if (i < 2) {
            if (OVIsActivationToken(*text))
                (i == 0 ? request.Token.Wayland : request.Token.StartupId) = *text;
            continue;
        }
        if (!text->startsWith(u'/') || fields[i].size() > TOVSingleInstance::MaxPathBytes)
            return std::nullopt;
        request.Paths << QDir::cleanPath(*text);
    }
    return request;
}

} // namespace

TOVSingleInstance::TOVSingleInstance(const QString &Name, QObject *Parent)
    : QObject(Parent) {
    FPath = OVInstanceChannelPath(Name, &FProblem);
}

TOVSingleInstance::~TOVSingleInstance() {
    if (FServer)
        FServer->close(); // removes the socket file, so the next start listens at once
}

bool TOVSingleInstance::IsListening() const {
    return FServer && FServer->isListening();
}

TOVSingleInstance::TAcquireResult TOVSingleInstance::Acquire(int TimeoutMs,
                                                             const TOVInstanceRequest &Request) {
    if (FPath.isEmpty())
        return TAcquireResult::arUnguarded;
    // Two starts at the same moment must not both decide they are the first.
    QLockFile lock(FPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(3000);

    bool answered = false;
    if (SendRequest(Request, TimeoutMs, answered))
        return answered ? TAcquireResult::arOtherRestored : TAcquireResult::arOtherBusy;

    // No instance of this user answers on the path: whatever lies there was left by a run
    // that ended without closing it, or is nobody's business here.
    QLocalServer::removeServer(FPath);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(FPath)) {
        FProblem = QStringLiteral("%1: %2").arg(FPath, FServer->errorString());
        delete FServer;
        FServer = nullptr;
        return TAcquireResult::arUnguarded;
    }
    connect(FServer, &QLocalServer::newConnection, this, &TOVSingleInstance::AcceptPending);
    Q_UNUSED(locked);
    return TAcquireResult::arFirst;
}

QByteArray TOVSingleInstance::EncodeRequest(const TOVInstanceRequest &Request) {
    QByteArray body;
    for (const QString &field :
         QStringList{Request.Token.Wayland, Request.Token.StartupId} + Request.Paths)
        body += field.toUtf8() + '\0';
    return QByteArray(OpenMessage) + ' ' + QByteArray::number(body.size()) + '\n' + body;
}

bool TOVSingleInstance::SendRequest(const TOVInstanceRequest &Request, int TimeoutMs,
                                    bool &Answered) {
    QLocalSocket socket;
    socket.connectToServer(FPath);
    if (!socket.waitForConnected(1000))
        return false;
    // Only an instance of the same user is asked: anyone else who got there first is
    // not answered, and not believed.
    if (!OVSocketPeerIsCurrentUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(EncodeRequest(Request));
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState)
        if (!socket.waitForBytesWritten(TimeoutMs))
            break;
    // The running instance answers once its window has taken the request.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState)
        if (!socket.waitForReadyRead(TimeoutMs))
            break;
    Answered = socket.canReadLine() && socket.readLine().trimmed() == "OK";
    socket.disconnectFromServer();
    return true;
}

void TOVSingleInstance::AcceptPending() {
    while (QLocalSocket *socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Nothing past a whole request is kept, whatever a peer sends.
        socket->setReadBufferSize(MaxRequestLine + 1 + MaxBody);
        if (!OVSocketPeerIsCurrentUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Read as it arrives until the request is whole; then nothing more is read.
        const auto reading = std::make_shared<QMetaObject::Connection>();
        *reading = connect(socket, &QLocalSocket::readyRead, this, [this, socket, reading] {
            if (ReadRequest(socket))
                disconnect(*reading);
        });
        // A peer that connects and says nothing, or not all, is dropped.
        QTimer::singleShot(IdleDropMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0 && ReadRequest(socket))
            disconnect(*reading);
    }
}

bool TOVSingleInstance::ReadRequest(QLocalSocket *Socket) {
    // The line stays in the socket until the body is all there too.
    const QByteArray head = Socket->peek(MaxRequestLine + 1);
    const qsizetype end = head.indexOf('\n');
    if (end < 0) {
        if (head.size() > MaxRequestLine) {
            Socket->abort();
            return true;
        }
        return false;
    }
    const QByteArray line = head.left(end);
    if (line == RestoreMessage) {
        Socket->read(end + 1);
        Answer(Socket, {});
        return true;
    }
    const QList<QByteArray> words = line.split(' ');
    bool sized = false;
    const qint64 size = words.size() == 2 ? words[1].toLongLong(&sized) : -1;
    if (words.value(0) != OpenMessage || !sized || size < 0 || size > MaxBody) {
        Socket->abort();
        return true;
    }
    if (Socket->bytesAvailable() < end + 1 + size)
        return false;
    Socket->read(end + 1);
    const std::optional<TOVInstanceRequest> request = ParseBody(Socket->read(size));
    if (!request) {
        Socket->abort();
        return true;
    }
    Answer(Socket, *request);
    return true;
}

void TOVSingleInstance::Answer(QLocalSocket *Socket, const TOVInstanceRequest &Request) {
    emit RestoreRequested(Request);
    Socket->write("OK\n");
    Socket->flush();
    Socket->disconnectFromServer();
}
