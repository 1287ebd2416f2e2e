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
    QLockFile Lock(FPath + QStringLiteral(".lock"));
    Lock.setStaleLockTime(10000);
    const bool Locked = Lock.tryLock(3000);

    bool Answered = false;
    if (SendRestore(TimeoutMs, Answered))
        return Answered ? TAcquireResult::arOtherRestored : TAcquireResult::arOtherBusy;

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
    Q_UNUSED(Locked);
    return TAcquireResult::arFirst;
}

bool TOVSingleInstance::SendRestore(int TimeoutMs, bool &Answered) {
    QLocalSocket Socket;
    Socket.connectToServer(FPath);
    if (!Socket.waitForConnected(1000))
        return false;
    // Only an instance of the same user is asked: anyone else who got there first is
    // not answered, and not believed.
    if (!OVSocketPeerIsCurrentUser(Socket.socketDescriptor())) {
        Socket.abort();
        return false;
    }
    Socket.write(QByteArray(RestoreMessage) + '\n');
    Socket.flush();
    Socket.waitForBytesWritten(TimeoutMs);
    // The running instance answers once its window has handled the request.
    while (!Socket.canReadLine() && Socket.state() == QLocalSocket::ConnectedState)
        if (!Socket.waitForReadyRead(TimeoutMs))
            break;
    Answered = Socket.canReadLine() && Socket.readLine().trimmed() == "OK";
    Socket.disconnectFromServer();
    return true;
}

void TOVSingleInstance::AcceptPending() {
    while (QLocalSocket *Socket = FServer->nextPendingConnection()) {
        connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
        if (!OVSocketPeerIsCurrentUser(Socket->socketDescriptor())) {
            Socket->abort();
            Socket->deleteLater();
            continue;
        }
        connect(Socket, &QLocalSocket::readyRead, this, [this, Socket] { ReadRequest(Socket); });
        // A peer that connects and says nothing is dropped.
        QTimer::singleShot(IdleDropMs, Socket, [Socket] { Socket->abort(); });
        if (Socket->bytesAvailable() > 0)
            ReadRequest(Socket);
    }
}

void TOVSingleInstance::ReadRequest(QLocalSocket *Socket) {
    if (!Socket->canReadLine()) {
        if (Socket->bytesAvailable() > MaxRequest)
            Socket->abort();
        return;
    }
    const QByteArray Line = Socket->readLine(MaxRequest).trimmed();
    if (Line == RestoreMessage) {
        emit RestoreRequested();
        Socket->write("OK\n");
        Socket->flush();
    }
    Socket->disconnectFromServer();
}
