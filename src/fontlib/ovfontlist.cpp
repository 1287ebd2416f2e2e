#include "fontlib/ovfontlist.h"

#include "fontlib/ovfontreader.h"
#include "fontlib/parallel.h"
#include "fontlib/variations.h"
#include "fontlib/webfont.h"
#include "platform/textcompare.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

// Paths take part in comparisons up to this many characters.
constexpr qsizetype MaxComparedPath = 511;

QString FileNamePart(const QString &Path) {
    return Path.mid(Path.lastIndexOf(u'/') + 1);
}

// The faces of one record read: a variable font's named instances, each a face of its own
// (and its default instance when no named instance has its coordinates, first, as the
// font engine counts them), or the record itself.
void AddFaces(std::unique_ptr<TOVFontInfo> Record, TOVFontFileRead &Read) {
    const auto variations = Record->Variations();
    if (!variations || variations->Instances.isEmpty()) {
        Read.Faces.push_back(std::move(Record));
        return;
    }
    // The faces of one file share a collection number, so they go and come together.
    Read.Collection = true;
    Read.LastKept = true;
    const int count = int(variations->Instances.size());
    const bool named = variations->HasDefaultInstance();
    std::vector<std::unique_ptr<TOVFontInfo>> faces;
    for (int i = 1; i <= count; ++i)
        faces.push_back(Record->NamedInstance(i));
    if (!named)
        Read.Faces.push_back(std::move(Record));
    for (auto &face : faces)
        Read.Faces.push_back(std::move(face));
}

} // namespace

TOVFontList::~TOVFontList() {
    OnChange = nullptr;
    FList.clear();
}

TOVFontInfo *TOVFontList::GetItems(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EOVListError(
            QStringLiteral("List AIndex out of bounds(%1): TOVFontList::GetItems()").arg(Index));
    return FList[size_t(Index)].get();
}

void TOVFontList::SetItems(int Index, std::unique_ptr<TOVFontInfo> Record) {
    if (Index < 0 || Index >= Count())
        throw EOVListError(
            QStringLiteral("List AIndex out of bounds (%1): TOVFontList::SetItems()").arg(Index));
    FList[size_t(Index)] = std::move(Record);
    Change();
}

void TOVFontList::SetSortType(TOVFontSortType Value) {
    if (Value == FSortType)
        return;
    FSortType = Value;
    Change();
}

TOVFontInfo *TOVFontList::Add(std::unique_ptr<TOVFontInfo> Record) {
    TOVFontInfo *raw = Record.get();
    FList.push_back(std::move(Record));
    Change();
    return raw;
}

TOVFontInfo *TOVFontList::Add(const QString &FileName) {
    return AddRead(ReadFontFile(FileName));
}

TOVFontInfo *TOVFontList::AddTTC(const QString &FileName) {
    TOVFontFileRead read;
    read.FileName = FileName;
    try {
        ReadCollection(FileName, read);
    } catch (...) {
        read.Error = std::current_exception();
    }
    return AddRead(std::move(read));
}

TOVFontFileRead TOVFontList::ReadFontFile(const QString &FileName) {
    TOVFontFileRead read;
    read.FileName = FileName;
    try {
        if (FileName.endsWith(u".ttc", Qt::CaseInsensitive)) {
            ReadCollection(FileName, read);
        } else if (OVIsWebFontFormat(GetFontFileFormat(FileName))) {
            ReadWebFont(FileName, read);
        } else {
            auto record = std::make_unique<TOVFontInfo>(FileName, 0);
            if (record->NamesLoaded())
                AddFaces(std::move(record), read);
        }
    } catch (...) {
        read.Error = std::current_exception();
    }
    return read;
}

void TOVFontList::ReadWebFont(const QString &FileName, TOVFontFileRead &Read) {
    // One open serves the file facts and the tables, decoded once.
    TOVFontReader in;
    if (!in.Open(FileName))
        throw EOVFontError(1, FileName, QStringLiteral("Failed to open a font file"));
    if (GetFontFileFormat(FileName) == TFontFileFormat::ffWoff2 &&
        OVWebFontFlavor(in) == 0x74746366) { // 'ttcf': a collection
        TOVFontReader image;
        OVOpenWebFontImage(FileName, true, in, image);
        ReadMembers(FileName, image, Read);
        return;
    }
    auto record = std::make_unique<TOVFontInfo>();
    record->SetFileName(FileName, in);
    if (record->NamesLoaded())
        AddFaces(std::move(record), Read);
}

void TOVFontList::ReadCollection(const QString &FileName, TOVFontFileRead &Read) {
    // One open serves the header and every member.
    TOVFontReader in;
    if (!in.Open(FileName)) {
        Read.Unopened = true;
        return;
    }
    ReadMembers(FileName, in, Read);
}

void TOVFontList::ReadMembers(const QString &FileName, TOVFontReader &in, TOVFontFileRead &Read) {
    TOVCollectionHeader header;
    switch (ReadCollectionHeader(in, header)) {
    case TOVCollectionResult::TooShort:
        throw EOVFontError(5, FileName, QStringLiteral("Read TTC Header Failed"));
    case TOVCollectionResult::NotCollection:
        throw EOVFontError(6, FileName, QStringLiteral("Invalid True Type Font Collection file!"));
    case TOVCollectionResult::Ok:
        break;
    }
    Read.Collection = true;
    for (const quint32 offset : std::as_const(header.Offsets)) {
        if (offset == 0)
            continue;
        auto record = std::make_unique<TOVFontInfo>();
        record->SetOffset(offset);
        record->SetFileName(FileName, in);
        const bool kept = record->NamesLoaded();
        if (kept)
            AddFaces(std::move(record), Read);
        Read.LastKept = kept;
    }
}

TOVFontInfo *TOVFontList::AddRead(TOVFontFileRead Read, std::vector<TOVFontInfo *> *Added) {
    TOVFontInfo *last = nullptr;
    if (Read.Collection) {
        // The members come in one change; members read before a failure stay.
        TUpdateScope update(*this);
        if (!Read.Faces.empty())
            ++FCollectionCount;
        for (auto &face : Read.Faces) {
            face->SetCollectionIndex(FCollectionCount);
            last = Add(std::move(face));
            if (Added)
                Added->push_back(last);
        }
    } else if (!Read.Faces.empty()) {
        last = Add(std::move(Read.Faces.front()));
        if (Added)
            Added->push_back(last);
    }
    if (Read.Error)
        std::rethrow_exception(Read.Error);
    return !Read.Collection || Read.LastKept ? last : nullptr;
}

void TOVFontList::Assign(const TOVFontList &Other) {
    if (&Other == this)
        return;
    TUpdateScope update(*this);
    Clear();
    SetSortType(Other.FSortType);
    for (const auto &src : Other.FList) {
        auto copy = std::make_unique<TOVFontInfo>();
        copy->Assign(*src);
        Add(std::move(copy));
    }
}

void TOVFontList::AddFonts(const TOVFontList &Other) {
    TUpdateScope update(*this);
    for (const auto &src : Other.FList) {
        auto copy = std::make_unique<TOVFontInfo>();
        copy->Assign(*src);
        Add(std::move(copy));
    }
}

void TOVFontList::AddFonts(const QStringList &FileNames) {
    TUpdateScope update(*this);
    for (const QString &name : FileNames)
        Add(name);
}

void TOVFontList::EndUpdate() {
    if (FUpdateCount > 0)
        --FUpdateCount;
    Change();
}

void TOVFontList::Change() {
    if (FUpdateCount != 0)
        return;
    InternalSort();
    if (OnChange)
        OnChange(this);
}

void TOVFontList::Clear() {
    // A long list's records are taken apart on the thread pool (the font resources they
    // added going with them): freeing a hundred thousand records waits on memory for a
    // fifth of a second, which the window need not spend.
    OVFreeLater(TakeAll());
    Change();
}

std::vector<std::unique_ptr<TOVFontInfo>> TOVFontList::TakeAll() {
    std::vector<std::unique_ptr<TOVFontInfo>> records = std::move(FList);
    FList.clear();
    FCollectionCount = -1;
    return records;
}

void TOVFontList::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        throw EOVRangeError(QStringLiteral("List AIndex out of bounds(%1)").arg(Index));
    FList.erase(FList.begin() + Index);
    Change();
}

std::unique_ptr<TOVFontInfo> TOVFontList::Extract(int Index) {
    if (Index < 0 || Index >= Count())
        throw EOVRangeError(QStringLiteral("List AIndex out of bounds(%1)").arg(Index));
    auto record = std::move(FList[size_t(Index)]);
    FList.erase(FList.begin() + Index);
    Change();
    return record;
}

int TOVFontList::IndexOf(const QString &Name) const {
    // Names compare as the user reads them: "arial" finds "Arial".
    for (size_t i = 0; i < FList.size(); ++i)
        if (OVCompareText(FList[i]->GetName(), Name) == 0)
            return int(i);
    return -1;
}

int TOVFontList::IndexOf(const TOVFontInfo *Record) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].get() == Record)
            return int(i);
    return -1;
}

int TOVFontList::IndexOfFileName(const QString &FileName) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (OVSameFileName(FList[i]->FileName(), FileName))
            return int(i);
    return -1;
}

void TOVFontList::InternalSort() {
    if (FSortType == TOVFontSortType::fstNone || FList.size() < 2)
        return;

    // One collation key per record, then a sort over the keys: a locale-aware
    // comparison per pair would dominate sorting thousands of fonts. The records keep
    // their keys, so the next sort (and their copies') makes only the missing ones. What
    // only reads the records runs on every core: with a hundred thousand of them, the
    // time goes into fetching each from memory.
    const TOVSortKeyKind kind = FSortType == TOVFontSortType::fstFileName
                                    ? TOVSortKeyKind::skFileName
                                : FSortType == TOVFontSortType::fstPath ? TOVSortKeyKind::skPath
                                                                        : TOVSortKeyKind::skName;
    const size_t n = FList.size();
    std::vector<std::optional<QString>> texts(n);
    std::vector<std::optional<QCollatorSortKey>> keys(n);
    OVParallelChunks(n, [&](size_t From, size_t To) {
        for (size_t i = From; i < To; ++i) {
            const TOVFontInfo &r = *FList[i];
            switch (kind) {
            case TOVSortKeyKind::skFileName:
                texts[i] = FileNamePart(r.FileName()).left(MaxComparedPath);
                break;
            case TOVSortKeyKind::skPath:
                texts[i] = r.FileName().left(MaxComparedPath);
                break;
            case TOVSortKeyKind::skName:
                texts[i] = r.KnownName(); // none when it is still to be chosen
                break;
            }
            if (texts[i])
                if (const QCollatorSortKey *key = r.CachedSortKey(kind, *texts[i]))
                    keys[i] = *key;
        }
    });
    std::vector<size_t> missing;
    for (size_t i = 0; i < n; ++i) {
        if (keys[i])
            continue;
        if (!texts[i])
            texts[i] = FList[i]->GetName();
        missing.push_back(i);
    }
    OVParallelChunks(missing.size(), [&](size_t From, size_t To) {
        const QCollator collator = OVTextCollator();
        for (size_t j = From; j < To; ++j) {
            const size_t i = missing[j];
            keys[i] = collator.sortKey(*texts[i]);
            FList[i]->SetSortKey(kind, *texts[i], *keys[i]);
        }
    });

    struct TEntry {
        const QCollatorSortKey *Key;
        quint32 Size;
        quint8 Format;
        quint32 Index;
    };
    const TOVFontSortType type = FSortType;
    const auto before = [type](const TEntry &x, const TEntry &y) {
        if (type == TOVFontSortType::fstSize && x.Size != y.Size)
            return x.Size < y.Size;
        if (type == TOVFontSortType::fstType && x.Format != y.Format)
            return x.Format < y.Format;
        return x.Key->compare(*y.Key) < 0;
    };
    std::vector<TEntry> entries(n);
    // Lists are mostly rebuilt in an order that is sorted already (copies of a sorted
    // list): then nothing moves.
    std::atomic<bool> disordered = false;
    OVParallelChunks(n, [&](size_t From, size_t To) {
        for (size_t i = From; i < To; ++i) {
            const TOVFontInfo &r = *FList[i];
            entries[i] = {&*keys[i], r.FileSize(), quint8(r.Format()), quint32(i)};
        }
        // Each range looks back across its first border.
        for (size_t i = std::max<size_t>(From, 1); i < To && !disordered; ++i) {
            const TOVFontInfo &p = *FList[i - 1];
            const TEntry previous{&*keys[i - 1], p.FileSize(), quint8(p.Format()), quint32(i - 1)};
            if (before(entries[i], i == From ? previous : entries[i - 1]))
                disordered = true;
        }
    });
    if (!disordered)
        return;
    OVParallelSort(entries, before);

    std::vector<std::unique_ptr<TOVFontInfo>> sorted;
    sorted.reserve(n);
    for (const TEntry &e : entries)
        sorted.push_back(std::move(FList[e.Index]));
    FList = std::move(sorted);
}

void TOVFontList::Sort() {
    InternalSort();
    Change();
}

void TOVFontList::LoadAll() {
    for (const auto &r : FList)
        r->LoadFont();
}

void TOVFontList::UnloadAll() {
    for (const auto &r : FList)
        r->UnloadFont();
}

void TOVFontList::PreventUnloadAll() {
    for (const auto &r : FList)
        r->SetAutoUnload(false);
}
