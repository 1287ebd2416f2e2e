#include "app/singleinstance.h"

#include "platform/instancechannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

namespace {

// A request line is the message and a line feed; anything longer is not ours.
constexpr qint64 MaxRequest = 64;
constexpr int IdleDropMs = 5000;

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

TOVSingleInstance::TAcquireResult TOVSingleInstance::Acquire(int TimeoutMs) {
    if (FPath.isEmpty())
        return TAcquireResult::arUnguarded;
    // Two starts at the same moment must not both decide they are the first.
    QLockFile lock(FPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(3000);

    bool answered = false;
    if (SendRestore(TimeoutMs, answered))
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

bool TOVSingleInstance::SendRestore(int TimeoutMs, bool &Answered) {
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
    socket.write(QByteArray(RestoreMessage) + '\n');
    socket.flush();
    socket.waitForBytesWritten(TimeoutMs);
    // The running instance answers once its window has handled the request.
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
        if (!OVSocketPeerIsCurrentUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        // A peer that connects and says nothing is dropped.
        QTimer::singleShot(IdleDropMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void TOVSingleInstance::ReadRequest(QLocalSocket *Socket) {
    if (!Socket->canReadLine()) {
        if (Socket->bytesAvailable() > MaxRequest)
            Socket->abort();
        return;
    }
    const QByteArray line = Socket->readLine(MaxRequest).trimmed();
    if (line == RestoreMessage) {
        emit RestoreRequested();
        Socket->write("OK\n");
        Socket->flush();
    }
    Socket->disconnectFromServer();
}
