#pragma once
// What the renderer keeps of every open face (glyph images, shaped lines), in one
// least-recently-used order bounded by bytes. Entries are filed under the face they
// belong to (its serial number), so that closing a face drops them at once instead of
// leaving them to take room until they age out.

#include <QHash>

#include <list>
#include <unordered_map>

template <typename TKey, typename TValue> class TByteCache {
public:
    TValue *Find(quint64 Face, const TKey &K) {
        TIndex *index = IndexOf(Face, false);
        if (!index)
            return nullptr;
        const auto it = index->constFind(K);
        if (it == index->constEnd())
            return nullptr;
        FOrder.splice(FOrder.begin(), FOrder, it.value());
        return &FOrder.front().Value;
    }
    // Keeps V under K and returns it; nothing when V alone costs more than the bound.
    TValue *Insert(quint64 Face, const TKey &K, TValue &&V, qint64 Cost) {
        TIndex *index = IndexOf(Face, true);
        if (Cost > FLimit || index->contains(K))
            return nullptr;
        FOrder.push_front({K, std::move(V), Cost, index});
        index->insert(K, FOrder.begin());
        FBytes += Cost;
        Trim(); // the new entry is the last to go, and it fits
        return &FOrder.front().Value;
    }
    // Drops everything kept for the face.
    void Drop(quint64 Face) {
        const auto found = FFaces.find(Face);
        if (found == FFaces.end())
            return;
        for (const auto &it : std::as_const(found->second)) {
            FBytes -= it->Cost;
            FOrder.erase(it);
        }
        if (FLast == &found->second)
            FLast = nullptr;
        FFaces.erase(found);
    }
    void Clear() {
        FOrder.clear();
        FFaces.clear();
        FLast = nullptr;
        FBytes = 0;
    }
    qint64 Bytes() const { return FBytes; }
    qint64 Limit() const { return FLimit; }
    void SetLimit(qint64 Bytes) {
        FLimit = Bytes;
        Trim();
    }

private:
    struct TEntry;
    using TOrder = std::list<TEntry>;
    using TIndex = QHash<TKey, typename TOrder::iterator>;
    struct TEntry {
        TKey K;
        TValue Value;
        qint64 Cost = 0;
        TIndex *Index = nullptr; // of its face; the map's nodes stay where they are
    };

    // A face's index; drawing asks for one face many times in a row.
    TIndex *IndexOf(quint64 Face, bool Create) {
        if (FLast && FLastFace == Face)
            return FLast;
        auto found = FFaces.find(Face);
        if (found == FFaces.end()) {
            if (!Create)
                return nullptr;
            found = FFaces.emplace(Face, TIndex()).first;
        }
        FLastFace = Face;
        FLast = &found->second;
        return FLast;
    }
    void Trim() {
        while (FBytes > FLimit && !FOrder.empty()) {
            TEntry &oldest = FOrder.back();
            oldest.Index->remove(oldest.K);
            FBytes -= oldest.Cost;
            FOrder.pop_back();
        }
    }

    TOrder FOrder; // most recently used first
    std::unordered_map<quint64, TIndex> FFaces;
    quint64 FLastFace = 0;
    TIndex *FLast = nullptr;
    qint64 FBytes = 0;
    qint64 FLimit = 0;
};
