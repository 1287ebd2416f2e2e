#include "app/tags/ovhashedstringlist.h"

#include "fontlib/ovfonterror.h"

#include <algorithm>

TOVHashedStringList::TOVHashedStringList(QChar NameValueSeparator, bool CaseSensitive)
    : FSeparator(NameValueSeparator)
    , FCaseSensitive(CaseSensitive) {}

void TOVHashedStringList::SetCaseSensitive(bool Value) {
    if (Value == FCaseSensitive)
        return;
    FCaseSensitive = Value;
    RebuildIndex();
}

const QString &TOVHashedStringList::Strings(int Index) const {
    CheckIndex(Index, Count() - 1);
    return FLines[Index];
}

void TOVHashedStringList::Assign(const QStringList &Lines) {
    FLines = Lines;
    RebuildIndex();
}

int TOVHashedStringList::Add(const QString &Line) {
    FLines.append(Line);
    Enter(Count() - 1);
    return Count() - 1;
}

void TOVHashedStringList::Insert(int Index, const QString &Line) {
    CheckIndex(Index, Count());
    if (Index < Count())
        Shift(Index, 1);
    FLines.insert(Index, Line);
    Enter(Index);
}

void TOVHashedStringList::Put(int Index, const QString &Line) {
    CheckIndex(Index, Count() - 1);
    QString oldKey, newKey;
    const bool hadName = LineKey(Index, oldKey);
    const qsizetype sep = Line.indexOf(FSeparator);
    const bool hasNewName = sep >= 0;
    if (hasNewName)
        newKey = Key(QStringView(Line).left(sep));
    if (hadName == hasNewName && oldKey == newKey) {
        FLines[Index] = Line;
        return;
    }
    Withdraw(Index);
    FLines[Index] = Line;
    Enter(Index);
}

void TOVHashedStringList::Delete(int Index) {
    CheckIndex(Index, Count() - 1);
    Withdraw(Index);
    FLines.removeAt(Index);
    if (Index < Count())
        Shift(Index + 1, -1);
}

int TOVHashedStringList::DeleteIf(const std::function<bool(const QString &Line)> &Drop) {
    const qsizetype before = FLines.size();
    FLines.removeIf(Drop);
    const int dropped = int(before - FLines.size());
    if (dropped > 0)
        RebuildIndex();
    return dropped;
}

void TOVHashedStringList::Clear() {
    FLines.clear();
    RebuildIndex();
}

bool TOVHashedStringList::HasName(int Index) const {
    return Strings(Index).contains(FSeparator);
}

QString TOVHashedStringList::Names(int Index) const {
    const QString &line = Strings(Index);
    const qsizetype sep = line.indexOf(FSeparator);
    return sep < 0 ? QString() : line.left(sep);
}

QString TOVHashedStringList::ValueFromIndex(int Index) const {
    const QString &line = Strings(Index);
    const qsizetype sep = line.indexOf(FSeparator);
    return sep < 0 ? QString() : line.mid(sep + 1);
}

int TOVHashedStringList::IndexOfName(const QString &Name) const {
    const auto it = FIndex.constFind(Key(Name));
    return it == FIndex.constEnd() ? -1 : FSlotPos[*it];
}

void TOVHashedStringList::RebuildIndex() {
    FIndex.clear();
    FSlotPos.clear();
    FSlotCount.clear();
    FFreeSlots.clear();
    FIndex.reserve(FLines.size());
    for (int i = 0; i < Count(); ++i)
        Enter(i);
}

QString TOVHashedStringList::Key(QStringView Name) const {
    if (FCaseSensitive)
        return Name.toString();
    // Paths are mostly ASCII, whose case folding is plain lower-casing; a name with any
    // other character takes Qt's folding, which agrees on the ASCII part.
    QString result(Name.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (QChar c : Name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return Name.toString().toCaseFolded();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u);
    }
    return result;
}

bool TOVHashedStringList::LineKey(int Index, QString &Result) const {
    const QString &line = FLines[Index];
    const qsizetype sep = line.indexOf(FSeparator);
    if (sep < 0)
        return false;
    Result = Key(QStringView(line).left(sep));
    return true;
}

void TOVHashedStringList::Enter(int Index) {
    QString k;
    if (!LineKey(Index, k))
        return;
    auto it = FIndex.find(k);
    if (it == FIndex.end()) {
        int slot;
        if (FFreeSlots.empty()) {
            slot = int(FSlotPos.size());
            FSlotPos.push_back(-1);
            FSlotCount.push_back(0);
        } else {
            slot = FFreeSlots.back();
            FFreeSlots.pop_back();
        }
        it = FIndex.insert(k, slot);
    }
    const int slot = *it;
    ++FSlotCount[slot];
    FSlotPos[slot] = std::max(FSlotPos[slot], Index);
}

void TOVHashedStringList::Withdraw(int Index) {
    QString k;
    if (!LineKey(Index, k))
        return;
    const auto it = FIndex.find(k);
    if (it == FIndex.end())
        return;
    const int slot = *it;
    if (--FSlotCount[slot] == 0) {
        FIndex.erase(it);
        FSlotPos[slot] = -1;
        FFreeSlots.push_back(slot);
        return;
    }
    if (FSlotPos[slot] != Index)
        return;
    // The last line of this name goes: the one before it answers now. All others lie
    // before Index, because the slot always points at the last.
    QString other;
    for (int j = Index - 1; j >= 0; --j)
        if (LineKey(j, other) && other == k) {
            FSlotPos[slot] = j;
            return;
        }
}

void TOVHashedStringList::Shift(int From, int Delta) {
    for (int &pos : FSlotPos)
        if (pos >= From)
            pos += Delta;
}

void TOVHashedStringList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index > Limit)
        throw EOVRangeError(QStringLiteral("List AIndex out of bounds(%1)").arg(Index));
}
