#include "ops/duplicatesearch.h"

#include "fontlib/fontfile.h"
#include "fontlib/ovfontinfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <deque>
#include <exception>

namespace {

// The four values that make files duplicates, folded, as one hash key.
struct TKey {
    quint64 FileSize;
    QString FullName;
    QString UniqueID;
    QString Version;
    bool operator==(const TKey &) const = default;
};

size_t qHash(const TKey &Key, size_t Seed = 0) {
    return qHashMulti(Seed, Key.FileSize, Key.FullName, Key.UniqueID, Key.Version);
}

TKey KeyOf(const TOVFDFontInfo &Info) {
    return {Info.FileSize, Info.FullName.toCaseFolded(), Info.UniqueID.toCaseFolded(),
            Info.Version.toCaseFolded()};
}

} // namespace

TOVFDFontInfo OVFDFontInfo(TOVFontInfo &Record) {
    TOVFDFontInfo info;
    info.Name = Record.GetName();
    info.FileSize = Record.FileSize();
    if (const TTTFNameInfo *names = Record.GetDefaultName()) {
        info.FullName = names->FullName;
        info.UniqueID = names->UniqueID;
        info.Version = names->Version;
    }
    return info;
}

bool IsDuplicateFont(const TOVFDFontInfo &A, const TOVFDFontInfo &B, TOVFDFontInfo &Out) {
    // QString's comparison ignoring case folds each character as toCaseFolded does, so this
    // agrees with the hash keys, without building folded copies for every pair.
    auto same = [](const QString &X, const QString &Y) {
        return X.compare(Y, Qt::CaseInsensitive) == 0;
    };
    if (A.FileSize != B.FileSize || !same(A.FullName, B.FullName) ||
        !same(A.UniqueID, B.UniqueID) || !same(A.Version, B.Version))
        return false;
    Out = A;
    return true;
}

void ScanFolder(const QString &Folder, QStringList &List, bool Recursive, QSet<QString> &Visited,
                QStringList *Unreadable) {
    const QFileInfo folder(Folder);
    const QString real = folder.canonicalFilePath();
    if (real.isEmpty() || Visited.contains(real))
        return;
    Visited.insert(real);
    // Only folders that may be read and entered, as making them the current folder needs.
    if (!folder.isReadable() || !folder.isExecutable()) {
        if (Unreadable)
            *Unreadable << Folder;
        return;
    }
    QDirIterator entries(Folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (entries.hasNext()) {
        const QString path = QDir::cleanPath(entries.next());
        const QFileInfo info = entries.fileInfo();
        if (info.isDir()) {
            if (Recursive)
                ScanFolder(path, List, true, Visited, Unreadable);
        } else if (OVHasFileExtension(path, QLatin1String(".ttf"))) {
            List << path;
        }
    }
}

QStringList OVScanFolders(const QStringList &Folders, bool Recursive, QStringList *Unreadable) {
    QStringList files;
    QSet<QString> visited;
    for (const QString &folder : Folders)
        ScanFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), files, Recursive, visited,
                   Unreadable);
    return files;
}

QStringList OVRemoveDuplicateFiles(QList<TOVDuplicateGroup> &Groups, const QSet<QString> &Deleted) {
    QStringList removed;
    QList<TOVDuplicateGroup> kept;
    for (TOVDuplicateGroup &group : Groups) {
        QStringList left;
        for (const QString &file : std::as_const(group.Files)) {
            if (Deleted.contains(file))
                removed << file;
            else
                left << file;
        }
        // One by one, each deletion from a group of two would take the whole group.
        if (left.size() >= 2 || left.size() == group.Files.size()) {
            group.Files = left;
            kept << group;
        }
    }
    Groups = kept;
    return removed;
}

int TOVDuplicateSearch::Progress(TPhase Phase, int Index, int Count) {
    if (Count <= 0)
        return Phase == TPhase::phRead ? 0 : 20;
    if (Phase == TPhase::phRead)
        return int(qint64(Index) * 20 / Count);
    const qint64 n = Count, i = Index;
    const qint64 total = n * (n - 1) / 2;
    // The pairs of the files before Index: every pair (i', j) with i' < Index.
    const qint64 before = i * n - i * (i + 1) / 2;
    return total > 0 ? int(before * 100 / total) + 20 : 20;
}

void TOVDuplicateSearch::Run(const QStringList &Files) {
    Read(Files);
    if (!Stop)
        Compare();
}

void TOVDuplicateSearch::Read(const QStringList &Files) {
    FFiles.clear();
    FRecords.clear();
    FUnreadable.clear();
    FGroups.clear();
    const int n = int(Files.size());
    for (int i = 0; i < n; ++i) {
        if (OnStep)
            OnStep(TPhase::phRead, i, n);
        if (Stop)
            return;
        try {
            TOVFontInfo record(Files[i], 0);
            FRecords << OVFDFontInfo(record);
            FFiles << Files[i];
        } catch (const std::exception &) {
            // EOVFontError for a file that is no font, or a range error of a broken one.
            FUnreadable << Files[i];
        }
    }
}

void TOVDuplicateSearch::Compare() {
    FGroups.clear();
    const int n = int(FRecords.size());
    // Files of one key, in scan order; the first of them leads its bucket.
    QHash<TKey, int> bucketOfKey;
    QList<QList<int>> buckets;
    QList<int> bucketOf(n);
    bucketOfKey.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto found = bucketOfKey.constFind(KeyOf(FRecords[i]));
        if (found != bucketOfKey.constEnd()) {
            bucketOf[i] = *found;
            buckets[*found] << i;
        } else {
            bucketOf[i] = int(buckets.size());
            bucketOfKey.insert(KeyOf(FRecords[i]), int(buckets.size()));
            buckets.append(QList<int>{i});
        }
    }

    // In the pairwise loop a file is grouped by the first duplicate before it, so the
    // whole bucket is handled at its leader's turn, its members in scan order.
    QHash<QString, int> headerOfName;
    std::vector<std::deque<QString>> lines;
    QSet<QString> listed;
    auto putFirst = [&](int Header, const QString &Path) {
        if (listed.contains(Path))
            return;
        listed.insert(Path);
        lines[size_t(Header)].push_front(Path);
    };
    for (int i = 0; i < n; ++i) {
        if (OnStep)
            OnStep(TPhase::phCompare, i, n);
        if (Stop)
            break;
        const QList<int> &bucket = buckets[bucketOf[i]];
        if (bucket.size() < 2 || bucket.first() != i)
            continue;
        const QString name = FRecords[i].Name.toCaseFolded();
        int header = headerOfName.value(name, -1);
        if (header < 0) {
            header = int(FGroups.size());
            headerOfName.insert(name, header);
            FGroups.append({FRecords[i], {}});
            lines.emplace_back();
        }
        for (qsizetype k = 1; k < bucket.size(); ++k) {
            putFirst(header, FFiles[i]);
            putFirst(header, FFiles[bucket[k]]);
        }
    }
    for (size_t g = 0; g < lines.size(); ++g)
        FGroups[qsizetype(g)].Files = QStringList(lines[g].begin(), lines[g].end());
}
