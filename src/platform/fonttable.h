#pragma once
// The program's private font table.
//
// Fonts listed in a preview are made drawable for the rest of the run without being
// installed. A resource name is a font file path, or for a Type 1 font the composite
// "metrics.pfm|outline.pfb". Adding only records what the name stands for (the face is
// opened by the renderer when a row first draws it); adding the same name again counts
// up, and the entry goes away when every addition has been removed.

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_map>

struct TOVFontResource {
    QString ResourceName;    // as added
    QString FileName;        // the font file, for Type 1 the .pfm
    QString OutlineFileName; // Type 1 only: the .pfb or .pfa
    int FaceCount = 0;       // faces the name stands for (members of a collection)
    int RefCount = 0;
};

class TOVFontTable {
public:
    static TOVFontTable &Instance();

    // Returns the number of faces the name stands for, 0 when the file is not a
    // font that can be drawn (missing, unreadable, unknown header).
    int Add(const QString &ResourceName);
    // The same for a file the caller has just read as a font of FaceCount faces: nothing
    // needs to be looked at again.
    int AddKnown(const QString &ResourceName, int FaceCount);
    // The same for any name (Type 1 pairs too) whose files the caller looked at as Add
    // would, and found to hold FaceCount faces: the record cache keeps that answer.
    int AddVouched(const QString &ResourceName, int FaceCount);
    // What Add would answer for a name not in the table, adding nothing.
    int FacesOf(const QString &ResourceName) const;
    // True when the name was in the table; the entry is dropped at its last removal.
    bool Remove(const QString &ResourceName);

    // Room for Count more names: a hundred thousand added one after another would make the
    // table grow a dozen times.
    void Reserve(int Count);

    std::optional<TOVFontResource> Find(const QString &ResourceName) const;
    int Count() const;
    QStringList ResourceNames() const;

private:
    TOVFontTable() = default;
    // KnownFaces > 0: the caller vouches for the file; else it is looked at.
    int Add(const QString &ResourceName, int KnownFaces);
    static TOVFontResource Describe(const QString &ResourceName, int KnownFaces);
    mutable QMutex FLock;
    // Hashed: a hundred thousand listed fonts add their names one after another.
    std::unordered_map<QString, TOVFontResource> FEntries;
};
