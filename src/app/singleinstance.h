#pragma once
// TOVSingleInstance: one running OrvelFont per user. The first start listens on a local
// socket in a folder only its user can enter; a second start connects, makes sure the
// listener runs as the same user, sends "ORVELFONT_RESTORE", waits until the first has
// handled it and ends without a window.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class TOVSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr char RestoreMessage[] = "ORVELFONT_RESTORE";
    static constexpr char DefaultName[] = "OrvelFont2";

    enum class TAcquireResult {
        arFirst,         // this process is the instance now
        arOtherRestored, // another instance runs and has brought its window back
        arOtherBusy,     // another instance runs but did not answer in time
        arUnguarded,     // no channel could be opened; this process runs on its own
    };

    explicit TOVSingleInstance(const QString &Name = QString::fromLatin1(DefaultName),
                               QObject *Parent = nullptr);
    ~TOVSingleInstance() override;

    // Hands over to a running instance, or becomes the instance. TimeoutMs bounds the wait
    // for the running one's answer.
    TAcquireResult Acquire(int TimeoutMs = 5000);
    // Path of the socket (inside the user's private folder); empty when there is none.
    QString ChannelPath() const { return FPath; }
    // Why Acquire gave arUnguarded.
    QString Problem() const { return FProblem; }
    bool IsListening() const;

signals:
    // A second start of the same user asked for the window; the answer is sent when the
    // connected slots return.
    void RestoreRequested();

private:
    bool SendRestore(int TimeoutMs, bool &Answered);
    void AcceptPending();
    void ReadRequest(QLocalSocket *Socket);

    QString FPath;
    QString FProblem;
    QLocalServer *FServer = nullptr;
};
