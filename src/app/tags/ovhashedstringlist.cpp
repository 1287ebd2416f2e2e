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
    QString OldKey, NewKey;
    const bool HadName = LineKey(Index, OldKey);
    const qsizetype Sep = Line.indexOf(FSeparator);
    const bool HasNewName = Sep >= 0;
    if (HasNewName)
        NewKey = Key(QStringView(Line).left(Sep));
    if (HadName == HasNewName && OldKey == NewKey) {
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
    const qsizetype Before = FLines.size();
    FLines.removeIf(Drop);
    const int Dropped = int(Before - FLines.size());
    if (Dropped > 0)
        RebuildIndex();
    return Dropped;
}

void TOVHashedStringList::Clear() {
    FLines.clear();
    RebuildIndex();
}

bool TOVHashedStringList::HasName(int Index) const {
    return Strings(Index).contains(FSeparator);
}

QString TOVHashedStringList::Names(int Index) const {
    const QString &Line = Strings(Index);
    const qsizetype Sep = Line.indexOf(FSeparator);
    return Sep < 0 ? QString() : Line.left(Sep);
}

QString TOVHashedStringList::ValueFromIndex(int Index) const {
    const QString &Line = Strings(Index);
    const qsizetype Sep = Line.indexOf(FSeparator);
    return Sep < 0 ? QString() : Line.mid(Sep + 1);
}

int TOVHashedStringList::IndexOfName(const QString &Name) const {
    const auto It = FIndex.constFind(Key(Name));
    return It == FIndex.constEnd() ? -1 : FSlotPos[*It];
}

void TOVHashedStringList::RebuildIndex() {
    FIndex.clear();
    FSlotPos.clear();
    FSlotCount.clear();
    FFreeSlots.clear();
    FIndex.reserve(FLines.size());
    for (int I = 0; I < Count(); ++I)
        Enter(I);
}

QString TOVHashedStringList::Key(QStringView Name) const {
    if (FCaseSensitive)
        return Name.toString();
    // Paths are mostly ASCII, whose case folding is plain lower-casing; a name with any
    // other character takes Qt's folding, which agrees on the ASCII part.
    QString Result(Name.size(), Qt::Uninitialized);
    QChar *Out = Result.data();
    for (QChar C : Name) {
        const char16_t U = C.unicode();
        if (U >= 0x80)
            return Name.toString().toCaseFolded();
        *Out++ = QChar(U >= u'A' && U <= u'Z' ? char16_t(U + 0x20) : U);
    }
    return Result;
}

bool TOVHashedStringList::LineKey(int Index, QString &Result) const {
    const QString &Line = FLines[Index];
    const qsizetype Sep = Line.indexOf(FSeparator);
    if (Sep < 0)
        return false;
    Result = Key(QStringView(Line).left(Sep));
    return true;
}

void TOVHashedStringList::Enter(int Index) {
    QString K;
    if (!LineKey(Index, K))
        return;
    auto It = FIndex.find(K);
    if (It == FIndex.end()) {
        int Slot;
        if (FFreeSlots.empty()) {
            Slot = int(FSlotPos.size());
            FSlotPos.push_back(-1);
            FSlotCount.push_back(0);
        } else {
            Slot = FFreeSlots.back();
            FFreeSlots.pop_back();
        }
        It = FIndex.insert(K, Slot);
    }
    const int Slot = *It;
    ++FSlotCount[Slot];
    FSlotPos[Slot] = std::max(FSlotPos[Slot], Index);
}

void TOVHashedStringList::Withdraw(int Index) {
    QString K;
    if (!LineKey(Index, K))
        return;
    const auto It = FIndex.find(K);
    if (It == FIndex.end())
        return;
    const int Slot = *It;
    if (--FSlotCount[Slot] == 0) {
        FIndex.erase(It);
        FSlotPos[Slot] = -1;
        FFreeSlots.push_back(Slot);
        return;
    }
    if (FSlotPos[Slot] != Index)
        return;
    // The last line of this name goes: the one before it answers now. All others lie
    // before Index, because the slot always points at the last.
    QString Other;
    for (int J = Index - 1; J >= 0; --J)
        if (LineKey(J, Other) && Other == K) {
            FSlotPos[Slot] = J;
            return;
        }
}

void TOVHashedStringList::Shift(int From, int Delta) {
    for (int &Pos : FSlotPos)
        if (Pos >= From)
            Pos += Delta;
}

void TOVHashedStringList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index > Limit)
        throw EOVRangeError(QStringLiteral("List AIndex out of bounds(%1)").arg(Index));
}
