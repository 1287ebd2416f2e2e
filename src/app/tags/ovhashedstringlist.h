#pragma once
// TOVHashedStringList: a list of text lines, each a name, a separator and a value
// ("name=value"), with an index from names to line positions so that a lookup costs
// the same at fifty lines and at a hundred thousand.
//
// The index follows every change of the lines at once: adding, replacing, inserting and
// deleting (which moves the lines after it) leave it answering for the current lines.
// A line without the separator has no name and is not indexed, but stays a line like any
// other. When several lines share a name, the last of them answers, so a line added for
// a name takes over from older ones at once.

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class TOVHashedStringList {
public:
    explicit TOVHashedStringList(QChar NameValueSeparator = u'=', bool CaseSensitive = false);

    QChar NameValueSeparator() const { return FSeparator; }
    // Whether names compare with regard to letter case; changing it rebuilds the index.
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    // --- Lines ---------------------------------------------------------------------------
    int Count() const { return int(FLines.size()); }
    // Throws EOVRangeError for an index outside 0 .. Count - 1.
    const QString &Strings(int Index) const;
    const QString &operator[](int Index) const { return Strings(Index); }
    const QStringList &Lines() const { return FLines; }
    // Replaces every line.
    void Assign(const QStringList &Lines);
    // Appends a line and returns its position.
    int Add(const QString &Line);
    // Inserts before Index (Count appends); the lines from Index on move down by one.
    void Insert(int Index, const QString &Line);
    // Replaces the line at Index.
    void Put(int Index, const QString &Line);
    // Removes the line at Index; the lines after it move up by one.
    void Delete(int Index);
    // Removes every line Drop says yes to, in one pass; returns how many went.
    int DeleteIf(const std::function<bool(const QString &Line)> &Drop);
    void Clear();

    // --- Names and values ------------------------------------------------------------------
    // Whether the line at Index holds the separator (and so a name).
    bool HasName(int Index) const;
    // The part of the line before the first separator; empty for a line without one.
    QString Names(int Index) const;
    // The part after the first separator; empty for a line without one.
    QString ValueFromIndex(int Index) const;
    // Position of the last line named Name, or -1.
    int IndexOfName(const QString &Name) const;
    // Builds the index from the lines afresh. Never needed for correct answers; it is
    // what Assign and SetCaseSensitive do.
    void RebuildIndex();

private:
    // Index key of a name: the name itself, or its case-folded form.
    QString Key(QStringView Name) const;
    // Key of the line at Index; false for a line without a name.
    bool LineKey(int Index, QString &Key) const;
    // Adds the line at Index to the index; Index already holds it.
    void Enter(int Index);
    // Takes the line at Index out of the index; it is still in FLines.
    void Withdraw(int Index);
    // Moves every indexed position at or after From by Delta.
    void Shift(int From, int Delta);
    void CheckIndex(int Index, int Limit) const;

    QChar FSeparator;
    bool FCaseSensitive;
    QStringList FLines;
    // Name key -> slot. A slot holds where the last line of that name is and how many
    // lines have it; the positions sit in one array so that moving them after a delete
    // is a plain sweep over integers.
    QHash<QString, int> FIndex;
    std::vector<int> FSlotPos;
    std::vector<int> FSlotCount;
    std::vector<int> FFreeSlots;
};
