#pragma once
// TStuckMount: a folder on a file system that stops answering, like a network mount whose
// server went away, for the tests and benchmarks of what must not wait on it. It is a FUSE
// mount served from this process: Silent answers nothing at all (listing or opening the
// folder waits); ReadsHang lists its files and opens them, and only reading one waits.
// Release ends every wait (the calls fail) and unmounts; so does a watch thread once the
// mount has stood for ReleaseAfterMs, so that a test that waits on it by mistake fails
// instead of hanging.
//
// It needs root, /dev/fuse and a mount namespace of the process's own, so that nothing
// outside the process ever sees the mount (EnterPrivateMountNamespace, first thing in
// main); Problem() says what was missing.

#include <QString>
#include <QStringList>

#include <memory>

class TStuckMount {
public:
    enum class TMode { Silent, ReadsHang };

    // Mounts on Folder, an empty folder that must exist. ReadsHang shows Files in it, each a
    // regular file of Size bytes.
    TStuckMount(const QString &Folder, TMode Mode, const QStringList &Files = {},
                qint64 Size = 4096, int ReleaseAfterMs = 20000);
    ~TStuckMount();
    TStuckMount(const TStuckMount &) = delete;
    TStuckMount &operator=(const TStuckMount &) = delete;

    bool IsMounted() const { return FProblem.isEmpty(); }
    const QString &Problem() const { return FProblem; }
    // Every call waiting on the mount fails, the mount goes.
    void Release();

private:
    void Abort();
    struct TServer;
    struct TWatch;
    QString FFolder;
    QString FProblem;
    int FDevice = -1;
    std::unique_ptr<TServer> FServer;
    std::unique_ptr<TWatch> FWatch;
};

// Gives the process a mount namespace of its own, whose mounts nobody else sees; false
// (with Problem) when it cannot: not root, or no right to make one. Call it first in main:
// a process that runs threads already cannot change its namespace.
bool EnterPrivateMountNamespace(QString *Problem = nullptr);
