#include "fontlib/ovfontcache.h"

#include "fontlib/common.h"
#include "fontlib/ovcachestream.h"
#include "fontlib/ovfontrecordcodec.h"
#include "platform/atomicfile.h"
#include "platform/readonlyfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr QLatin1String CacheSuffix(".cache");
// Larger than any cache of a real folder (some 3 KB a font): a file above it is no cache.
constexpr qint64 MaxCacheBytes = qint64(1) << 30;

// The writing thread's queue. It runs while there is work and ends when there is none.
struct TQueue {
    std::mutex Lock;
    std::condition_variable Idle;
    std::condition_variable Hurry; // WaitForWrites asks the delayed jobs not to wait
    struct TJob {
        std::function<void()> Work;
        std::chrono::steady_clock::time_point NotBefore;
    };
    std::deque<TJob> Jobs;
    bool Running = false;
    bool Hurried = false;
};

TQueue &Queue() {
    // Never destroyed: a write still under way at the program's end holds it.
    static TQueue *queue = new TQueue;
    return *queue;
}

void RunJobs() {
    TQueue &q = Queue();
    std::unique_lock lock(q.Lock);
    while (!q.Jobs.empty()) {
        if (!q.Hurried)
            q.Hurry.wait_until(lock, q.Jobs.front().NotBefore, [&] { return q.Hurried; });
        std::function<void()> job = std::move(q.Jobs.front().Work);
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A cache that cannot be written is read from the files next time.
        }
        lock.lock();
        q.Jobs.pop_front();
    }
    q.Running = false;
    q.Hurried = false;
    q.Idle.notify_all();
}

qint64 SettleFromEnvironment() {
    bool ok = false;
    const qint64 ms = qEnvironmentVariable("OV_FONT_CACHE_SETTLE_MS").toLongLong(&ok);
    return ok && ms >= 0 ? ms * 1000000 : TOVFontCache::DefaultSettleNs;
}

std::atomic<qint64> gSettleNs = SettleFromEnvironment();

// The file's status changed long enough before it was looked at to be sure a later change
// shows in it.
bool Settled(const TOVCacheKey &Key, qint64 LookedAtNs) {
    const qint64 before = LookedAtNs - gSettleNs;
    return Key.File.ChangedNs < before && (!Key.HasOutline || Key.Outline.ChangedNs < before);
}

// Leftovers of writes that a program's end cut short.
void RemoveStaleTemporaries(const QDir &Dir) {
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QFileInfo &f :
         Dir.entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden))
        if (f.lastModified().toUTC() < old)
            QFile::remove(f.filePath());
}

} // namespace

TOVFontCache::TOVFontCache(QString Folder)
    : FFolder(std::move(Folder)) {}

QString TOVFontCache::DefaultFolder(const QString &ProgramFolder) {
    const QString program =
        ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    return DefaultFolder(program, GetUserDataFolder(program));
}

QString TOVFontCache::DefaultFolder(const QString &ProgramFolder, const QString &DataFolder) {
    if (QDir::cleanPath(DataFolder) == QDir::cleanPath(ProgramFolder + QStringLiteral("/userdata")))
        return QDir::cleanPath(DataFolder + QStringLiteral("/cache"));
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    // The user's cache folder is made here, once; the writer makes only its own folder in
    // it, never a path that went away meanwhile.
    QDir().mkpath(base);
    return QDir::cleanPath(base + QStringLiteral("/orvelfont"));
}

QString TOVFontCache::RealFolder(const QString &Folder) {
    return QFileInfo(Folder).canonicalFilePath();
}

QString TOVFontCache::FileOf(const QString &RealFolder) const {
    const QByteArray hash =
        QCryptographicHash::hash(RealFolder.toUtf8(), QCryptographicHash::Md5).toHex();
    return FFolder + u'/' + QLatin1String(hash) + CacheSuffix;
}

std::shared_ptr<const TOVFolderCache> TOVFontCache::Load(const QString &Folder) const {
    if (!Enabled())
        return nullptr;
    const QString real = RealFolder(Folder);
    if (real.isEmpty())
        return nullptr;
    TOVReadOnlyFile file;
    if (!file.Open(FileOf(real)) || file.Size() < TOVFolderCache::HeaderSize ||
        file.Size() > MaxCacheBytes)
        return nullptr;
    QByteArray bytes(file.Size(), Qt::Uninitialized);
    if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size())
        return nullptr;
    file.Close();
    auto cache = TOVFolderCache::Parse(std::move(bytes), real, TOVCacheContext::Current());
    if (!cache)
        return nullptr;
    return std::make_shared<const TOVFolderCache>(std::move(*cache));
}

std::optional<int> TOVFontCache::ListedCount(const QString &Folder) const {
    if (!Enabled())
        return std::nullopt;
    const QString real = RealFolder(Folder);
    if (real.isEmpty())
        return std::nullopt;
    TOVReadOnlyFile file;
    if (!file.Open(FileOf(real)))
        return std::nullopt;
    // The header and the start of the body: the build, the folder, the code page, the
    // listing mark and the count.
    QByteArray head(qMin<qint64>(file.Size(), 16384), Qt::Uninitialized);
    if (file.ReadAt(0, head.data(), head.size()) != head.size() ||
        head.size() < TOVFolderCache::HeaderSize || !head.startsWith(TOVFolderCache::Magic))
        return std::nullopt;
    TOVCacheReader in(head);
    in.Sub(8);
    const quint32 version = in.U32();
    in.U32();
    const quint64 size = in.U64();
    const TOVCacheContext context = TOVCacheContext::Current();
    if (version != TOVFontRecordCodec::Version || size != quint64(file.Size()) ||
        in.Bytes() != QByteArrayView(context.Producer) || in.Text() != real ||
        in.U32() != context.CodePage || !in.Bool())
        return std::nullopt;
    const quint32 count = in.U32();
    if (!in.Ok() || count > quint32(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(count);
}

void TOVFontCache::Enqueue(std::function<void()> Job, int DelayMs) {
    TQueue &q = Queue();
    const std::lock_guard lock(q.Lock);
    q.Jobs.push_back(
        {std::move(Job), std::chrono::steady_clock::now() + std::chrono::milliseconds(DelayMs)});
    if (q.Running)
        return;
    try {
        std::thread(RunJobs).detach();
        q.Running = true;
    } catch (const std::system_error &) {
        q.Jobs.pop_back(); // no thread to write with: the cache stays as it is
    }
}

void TOVFontCache::Write(TWrite Work, int DelayMs) const {
    if (!Enabled() || Work.RealFolder.isEmpty())
        return;
    Enqueue([cache = *this, work = std::move(Work)] { cache.WriteNow(work); }, DelayMs);
}

void TOVFontCache::WriteNow(const TWrite &Work) const {
    std::vector<QByteArrayView> entries;
    bool listed = Work.Listed;
    // Holds what was on the disk while a merge takes entries from it.
    std::shared_ptr<const TOVFolderCache> current;
    const auto bytesOf = [&](const TItem &Item) -> QByteArrayView {
        if (!Item.Bytes.isEmpty())
            return Item.Bytes;
        if (Work.Old && Item.Old >= 0 && Item.Old < int(Work.Old->Entries().size()) &&
            Work.Old->Entries()[size_t(Item.Old)].Key == Item.Key)
            return Work.Old->Entries()[size_t(Item.Old)].Raw;
        return {};
    };
    if (Work.Listed) {
        entries.reserve(Work.Items.size());
        for (const TItem &item : Work.Items) {
            const QByteArrayView bytes =
                Settled(item.Key, Work.LookedAtNs) ? bytesOf(item) : QByteArrayView();
            if (bytes.isEmpty()) {
                listed = false; // the file is read next time; the listing is not whole
                continue;
            }
            entries.push_back(bytes);
        }
    } else {
        current = Load(Work.RealFolder);
        QHash<QString, qsizetype> at;
        if (current) {
            for (const TOVCacheEntry &e : current->Entries()) {
                at.insert(e.Name(), qsizetype(entries.size()));
                entries.push_back(e.Raw);
            }
        }
        listed = current && current->Listed();
        std::vector<char> dropped(entries.size());
        for (const QString &name : Work.Gone) {
            if (const auto it = at.constFind(name); it != at.cend()) {
                dropped[size_t(*it)] = 1;
                listed = false;
            }
        }
        for (const TItem &item : Work.Items) {
            const QByteArrayView bytes =
                Settled(item.Key, Work.LookedAtNs) ? bytesOf(item) : QByteArrayView();
            const auto it = at.constFind(item.Name);
            if (it != at.cend()) {
                entries[size_t(*it)] = bytes;
                dropped[size_t(*it)] = bytes.isEmpty();
            } else if (!bytes.isEmpty()) {
                entries.push_back(bytes);
                dropped.push_back(0);
            }
            if (it == at.cend() || bytes.isEmpty())
                listed = false;
        }
        std::vector<QByteArrayView> kept;
        for (size_t i = 0; i < entries.size(); ++i)
            if (!dropped[i])
                kept.push_back(entries[i]);
        entries = std::move(kept);
    }
    const QByteArray bytes =
        TOVFolderCache::Build(Work.RealFolder, TOVCacheContext::Current(), listed, entries);
    if (!QFileInfo(FFolder).isDir() && !QDir().mkdir(FFolder))
        return;
    // Never waited for on the disk: a cache cut short by a crash fails its check and is
    // written anew, and a wait here would hold up the program's other files.
    OVWriteFileAtomically(FileOf(Work.RealFolder), bytes, TOVWriteDurability::wdUnsynced);
}

void TOVFontCache::Clear() const {
    if (!Enabled())
        return;
    Enqueue([folder = FFolder] {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({u'*' + CacheSuffix}, QDir::Files))
            QFile::remove(dir.filePath(name));
        RemoveStaleTemporaries(dir);
    });
}

void TOVFontCache::Prune(const QStringList &Keep) const {
    if (!Enabled())
        return;
    Enqueue([cache = *this, Keep] {
        // Real paths are taken here, aside: a folder of the library may not answer.
        QSet<QString> kept;
        for (const QString &folder : Keep) {
            const QString real = RealFolder(folder);
            if (!real.isEmpty())
                kept.insert(QFileInfo(cache.FileOf(real)).fileName());
        }
        const QDir dir(cache.FFolder);
        for (const QString &name : dir.entryList({u'*' + CacheSuffix}, QDir::Files))
            if (!kept.contains(name))
                QFile::remove(dir.filePath(name));
        RemoveStaleTemporaries(dir);
    });
}

bool TOVFontCache::WaitForWrites(int Ms) {
    TQueue &q = Queue();
    std::unique_lock lock(q.Lock);
    if (q.Running) {
        q.Hurried = true;
        q.Hurry.notify_all();
    }
    return q.Idle.wait_for(lock, std::chrono::milliseconds(Ms), [&] { return !q.Running; });
}

qint64 TOVFontCache::SettleNs() {
    return gSettleNs;
}

void TOVFontCache::SetSettleNs(qint64 Ns) {
    gSettleNs = Ns;
}
