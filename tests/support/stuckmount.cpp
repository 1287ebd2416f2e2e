#include "support/stuckmount.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString Errno(const char *What) {
    return QStringLiteral("%1: %2").arg(QLatin1String(What),
                                        QString::fromLocal8Bit(strerror(errno)));
}

constexpr quint64 RootNode = 1; // FUSE_ROOT_ID

} // namespace

// Answers the kernel's requests, except reads, which it never answers.
struct TStuckMount::TServer {
    int Device;
    QStringList Files;
    qint64 Size;
    std::thread Thread;

    void Reply(quint64 Unique, int Error, const void *Data = nullptr, size_t Length = 0) const {
        std::vector<char> out(sizeof(fuse_out_header) + Length);
        fuse_out_header header{quint32(out.size()), -Error, Unique};
        memcpy(out.data(), &header, sizeof header);
        if (Length)
            memcpy(out.data() + sizeof header, Data, Length);
        (void)!write(Device, out.data(), out.size());
    }

    fuse_attr Attributes(quint64 Node) const {
        fuse_attr a{};
        a.ino = Node;
        a.blksize = 4096;
        if (Node == RootNode) {
            a.mode = S_IFDIR | 0755;
            a.nlink = 2;
        } else {
            a.mode = S_IFREG | 0644;
            a.nlink = 1;
            a.size = quint64(Size);
            a.blocks = quint64(Size + 511) / 512;
        }
        return a;
    }

    void Serve() const {
        std::vector<char> buffer(1 << 17);
        for (;;) {
            const ssize_t got = read(Device, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < ssize_t(sizeof(fuse_in_header)))
                return; // released
            fuse_in_header in;
            memcpy(&in, buffer.data(), sizeof in);
            const char *arg = buffer.data() + sizeof in;
            switch (in.opcode) {
            case FUSE_INIT: {
                fuse_init_in init;
                memcpy(&init, arg, sizeof init);
                fuse_init_out out{};
                out.major = FUSE_KERNEL_VERSION;
                out.minor = std::min<quint32>(init.minor, FUSE_KERNEL_MINOR_VERSION);
                out.max_write = 4096;
                out.max_readahead = init.max_readahead;
                Reply(in.unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_LOOKUP: {
                const qsizetype index = Files.indexOf(QFile::decodeName(QByteArray(arg)));
                if (in.nodeid != RootNode || index < 0) {
                    Reply(in.unique, ENOENT);
                    break;
                }
                fuse_entry_out out{};
                out.nodeid = RootNode + 1 + quint64(index);
                out.attr = Attributes(out.nodeid);
                Reply(in.unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_GETATTR: {
                fuse_attr_out out{};
                out.attr = Attributes(in.nodeid);
                Reply(in.unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_OPENDIR:
            case FUSE_OPEN: {
                fuse_open_out out{};
                Reply(in.unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_READDIR: {
                fuse_read_in read;
                memcpy(&read, arg, sizeof read);
                std::vector<char> entries;
                for (qsizetype i = qsizetype(read.offset); i < Files.size(); ++i) {
                    const QByteArray name = QFile::encodeName(Files[i]);
                    const size_t size = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + name.size());
                    if (entries.size() + size > read.size)
                        break;
                    // ino, off, namelen, type, then the name, padded to 8 bytes.
                    const quint64 node = RootNode + 1 + quint64(i), next = quint64(i + 1);
                    const quint32 length = quint32(name.size()), type = DT_REG;
                    const size_t at = entries.size();
                    entries.resize(at + size, 0);
                    memcpy(&entries[at], &node, 8);
                    memcpy(&entries[at + 8], &next, 8);
                    memcpy(&entries[at + 16], &length, 4);
                    memcpy(&entries[at + 20], &type, 4);
                    memcpy(&entries[at + FUSE_NAME_OFFSET], name.constData(), length);
                }
                Reply(in.unique, 0, entries.data(), entries.size());
                break;
            }
            case FUSE_READ:
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT:
                break; // a read waits for good; the others want no answer
            case FUSE_RELEASE:
            case FUSE_RELEASEDIR:
            case FUSE_FLUSH:
            case FUSE_ACCESS:
                Reply(in.unique, 0);
                break;
            default:
                Reply(in.unique, ENOSYS);
                break;
            }
        }
    }
};

// Releases the mount once it has stood too long.
struct TStuckMount::TWatch {
    std::mutex Lock;
    std::condition_variable Wake;
    bool Done = false;
    std::thread Thread;
};

TStuckMount::TStuckMount(const QString &Folder, TMode Mode, const QStringList &Files, qint64 Size,
                         int ReleaseAfterMs)
    : FFolder(Folder) {
    if (geteuid() != 0) {
        FProblem = QStringLiteral("mounting needs root");
        return;
    }
    FDevice = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (FDevice < 0) {
        FProblem = Errno("/dev/fuse");
        return;
    }
    const QByteArray options =
        QStringLiteral("fd=%1,rootmode=40000,user_id=0,group_id=0").arg(FDevice).toLatin1();
    if (mount("stuck", QFile::encodeName(Folder).constData(), "fuse.stuck", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
        FProblem = Errno("mount");
        close(FDevice);
        FDevice = -1;
        return;
    }
    if (Mode == TMode::ReadsHang) {
        FServer = std::make_unique<TServer>(TServer{FDevice, Files, Size, {}});
        FServer->Thread = std::thread([server = FServer.get()] { server->Serve(); });
    }
    FWatch = std::make_unique<TWatch>();
    FWatch->Thread = std::thread([this, ReleaseAfterMs] {
        std::unique_lock lock(FWatch->Lock);
        if (!FWatch->Wake.wait_for(lock, std::chrono::milliseconds(ReleaseAfterMs),
                                   [this] { return FWatch->Done; }))
            Abort();
    });
}

TStuckMount::~TStuckMount() {
    Release();
}

void TStuckMount::Abort() {
    // A forced unmount first aborts the connection: every waiting call fails at once.
    const QByteArray folder = QFile::encodeName(FFolder);
    umount2(folder.constData(), MNT_FORCE);
    umount2(folder.constData(), MNT_DETACH);
}

void TStuckMount::Release() {
    if (FDevice < 0)
        return;
    if (FWatch) {
        {
            const std::lock_guard lock(FWatch->Lock);
            FWatch->Done = true;
        }
        FWatch->Wake.notify_all();
        FWatch->Thread.join();
        FWatch.reset();
    }
    Abort();
    if (FServer && FServer->Thread.joinable())
        FServer->Thread.join();
    close(FDevice);
    FDevice = -1;
}

bool EnterPrivateMountNamespace(QString *Problem) {
    const auto fail = [&](const char *What) {
        if (Problem)
            *Problem = Errno(What);
        return false;
    };
    if (geteuid() != 0) {
        if (Problem)
            *Problem = QStringLiteral("a mount namespace needs root");
        return false;
    }
    if (unshare(CLONE_NEWNS) != 0)
        return fail("unshare");
    // Nothing mounted here reaches the namespace it came from.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail("making / private");
    return true;
}
