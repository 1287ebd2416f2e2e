#include "fontlib/ovfontlist.h"

#include "fontlib/ovfontreader.h"
#include "platform/textcompare.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace {

// Paths take part in comparisons up to this many characters.
constexpr qsizetype MaxComparedPath = 511;

QString FileNamePart(const QString &Path) {
    return Path.mid(Path.lastIndexOf(u'/') + 1);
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
    if (FileName.endsWith(u".ttc", Qt::CaseInsensitive))
        return AddTTC(FileName);
    auto record = std::make_unique<TOVFontInfo>(FileName, 0);
    if (!record->NamesLoaded())
        return nullptr;
    return Add(std::move(record));
}

TOVFontInfo *TOVFontList::AddTTC(const QString &FileName) {
    // One open serves the header and every member.
    TOVCollectionHeader header;
    TOVFontReader in;
    if (!in.Open(FileName))
        return nullptr;
    switch (ReadCollectionHeader(in, header)) {
    case TOVCollectionResult::TooShort:
        throw EOVFontError(5, FileName, QStringLiteral("Read TTC Header Failed"));
    case TOVCollectionResult::NotCollection:
        throw EOVFontError(6, FileName, QStringLiteral("Invalid True Type Font Collection file!"));
    case TOVCollectionResult::Ok:
        break;
    }

    TOVFontInfo *last = nullptr;
    bool anyAdded = false;
    TUpdateScope update(*this);
    for (const quint32 offset : std::as_const(header.Offsets)) {
        if (offset == 0)
            continue;
        auto record = std::make_unique<TOVFontInfo>();
        record->SetOffset(offset);
        record->SetCollectionIndex(FCollectionCount + 1);
        try {
            record->SetFileName(FileName, in);
        } catch (...) {
            if (anyAdded)
                ++FCollectionCount;
            throw;
        }
        if (record->NamesLoaded()) {
            last = Add(std::move(record));
            anyAdded = true;
        } else {
            last = nullptr;
        }
    }
    if (anyAdded)
        ++FCollectionCount;
    return last;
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
    FList.clear();
    Change();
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
    // comparison per pair would dominate sorting thousands of fonts.
    struct TEntry {
        QCollatorSortKey Key;
        quint32 Size;
        quint8 Format;
    };
    std::vector<TEntry> entries;
    entries.reserve(FList.size());
    for (const auto &r : FList) {
        QString text;
        switch (FSortType) {
        case TOVFontSortType::fstFileName:
            text = FileNamePart(r->FileName()).left(MaxComparedPath);
            break;
        case TOVFontSortType::fstPath:
            text = r->FileName().left(MaxComparedPath);
            break;
        default:
            text = r->GetName();
            break;
        }
        entries.push_back({OVSortKey(text), r->FileSize(), quint8(r->Format())});
    }

    std::vector<size_t> order(FList.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const TOVFontSortType type = FSortType;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const TEntry &x = entries[a];
        const TEntry &y = entries[b];
        if (type == TOVFontSortType::fstSize && x.Size != y.Size)
            return x.Size < y.Size;
        if (type == TOVFontSortType::fstType && x.Format != y.Format)
            return x.Format < y.Format;
        return x.Key.compare(y.Key) < 0;
    });

    std::vector<std::unique_ptr<TOVFontInfo>> sorted;
    sorted.reserve(FList.size());
    for (size_t i : order)
        sorted.push_back(std::move(FList[i]));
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
