#pragma once
// TOVSingleInstance: one running OrvelFont per user. The first start listens on a local
// socket in a folder only its user can enter; a second start connects, makes sure the
// listener runs as the same user, hands over what it was started with (the files and
// folders to show, its activation token), waits until the first has taken it and ends
// without a window.
//
// The request is one line and, for "ORVELFONT_OPEN", a body of as many bytes as the line
// names: UTF-8 fields each ended by a NUL, the Wayland token, the startup id, then the
// absolute paths. The first answers "OK" once its window has taken the request. The
// plain "ORVELFONT_RESTORE" line (no body) asks for the window alone.

#include "platform/activation.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// What a second start asks of the running window.
struct TOVInstanceRequest {
    // Files and folders to show, absolute and clean; none for the window alone.
    QStringList Paths;
    // The second start's leave to bring the window to the front.
    TOVActivationToken Token;
};

class TOVSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr char RestoreMessage[] = "ORVELFONT_RESTORE";
    static constexpr char OpenMessage[] = "ORVELFONT_OPEN";
    static constexpr char DefaultName[] = "OrvelFont2";
    // The largest body taken: some 2,000 paths of the longest kind, 100,000 of a usual
    // one. A file manager hands over what the user selected, and nobody selects more.
    static constexpr qint64 MaxBody = 8 * 1024 * 1024;
    // The longest path taken, in bytes (the system's own limit).
    static constexpr qsizetype MaxPathBytes = 4096;

    enum class TAcquireResult {
        arFirst,         // this process is the instance now
        arOtherRestored, // another instance runs and has taken the request
        arOtherBusy,     // another instance runs but did not answer in time
        arUnguarded,     // no channel could be opened; this process runs on its own
    };

    explicit TOVSingleInstance(const QString &Name = QString::fromLatin1(DefaultName),
                               QObject *Parent = nullptr);
    ~TOVSingleInstance() override;

    // Hands Request over to a running instance, or becomes the instance. TimeoutMs bounds
    // the wait for the running one's answer.
    TAcquireResult Acquire(int TimeoutMs = 5000, const TOVInstanceRequest &Request = {});
    // Path of the socket (inside the user's private folder); empty when there is none.
    QString ChannelPath() const { return FPath; }
    // Why Acquire gave arUnguarded.
    QString Problem() const { return FProblem; }
    bool IsListening() const;

    // The bytes a second start sends for Request.
    static QByteArray EncodeRequest(const TOVInstanceRequest &Request);

signals:
    // A second start of the same user asked for the window (and for Request's files);
    // the answer is sent when the connected slots return, so they take the request and
    // leave reading the files for later.
    void RestoreRequested(const TOVInstanceRequest &Request);

private:
    bool SendRequest(const TOVInstanceRequest &Request, int TimeoutMs, bool &Answered);
    void AcceptPending();
    // The request on Socket once it is all there; false while more is to come.
    bool ReadRequest(QLocalSocket *Socket);
    void Answer(QLocalSocket *Socket, const TOVInstanceRequest &Request);

    QString FPath;
    QString FProblem;
    QLocalServer *FServer = nullptr;
};
