#include "app/tags/ovhashedstringlist.h"

#include "fontlib/ovfonterror.h"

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
    FIndex.clear();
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
    return It == FIndex.constEnd() ? -1 : It->Pos;
}

void TOVHashedStringList::RebuildIndex() {
    FIndex.clear();
    FIndex.reserve(FLines.size());
    for (int I = 0; I < Count(); ++I)
        Enter(I);
}

QString TOVHashedStringList::Key(QStringView Name) const {
    return FCaseSensitive ? Name.toString() : Name.toString().toCaseFolded();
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
    TNameSlot &Slot = FIndex[K];
    ++Slot.Count;
    if (Slot.Pos < Index)
        Slot.Pos = Index;
}

void TOVHashedStringList::Withdraw(int Index) {
    QString K;
    if (!LineKey(Index, K))
        return;
    const auto It = FIndex.find(K);
    if (It == FIndex.end())
        return;
    if (--It->Count == 0) {
        FIndex.erase(It);
        return;
    }
    if (It->Pos != Index)
        return;
    // The last line of this name goes: the one before it answers now. All others lie
    // before Index, because the slot always points at the last.
    QString Other;
    for (int J = Index - 1; J >= 0; --J)
        if (LineKey(J, Other) && Other == K) {
            It->Pos = J;
            return;
        }
}

void TOVHashedStringList::Shift(int From, int Delta) {
    for (TNameSlot &Slot : FIndex)
        if (Slot.Pos >= From)
            Slot.Pos += Delta;
}

void TOVHashedStringList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index > Limit)
        throw EOVRangeError(QStringLiteral("List AIndex out of bounds(%1)").arg(Index));
}
