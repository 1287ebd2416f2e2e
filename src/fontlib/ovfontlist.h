#pragma once
// TOVFontList: the owning list of font records, kept sorted, with batched change
// notices to one listener.

#include "fontlib/ovfontinfo.h"

class TOVFontReader;
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

enum class TOVFontSortType : quint8 {
    fstNone = 0,     // insertion order
    fstName = 1,     // display name
    fstFileName = 2, // file name without its folder
    fstPath = 3,     // full path
    fstSize = 4,     // file size, then display name
    fstType = 5,     // format, then display name
};

// What reading one font file gave, before any list holds it: made on any thread by
// TOVFontList::ReadFontFile, added by TOVFontList::AddRead as Add(FileName) would have.
struct TOVFontFileRead {
    QString FileName;
    // The faces with names, in file order (the members of a collection, a variable font's
    // named instances, or the one face).
    std::vector<std::unique_ptr<TOVFontInfo>> Faces;
    // The collection's members were read (its header was one), or a variable font's
    // instances: the faces get a collection number of their own, and the list hears of
    // the change even without any.
    bool Collection = false;
    // The last member handled had names, so it is what Add returns.
    bool LastKept = false;
    // A collection file that could not be opened: the list passes it over without an
    // error, as its rule for collections says; a caller that reports files can tell.
    bool Unopened = false;
    // What ended the reading (an EOVFontError for a bad file), raised by AddRead once the
    // faces read before it are added; none when the file was read through.
    std::exception_ptr Error;
    // What the face table answers for the file (TOVFontTable::FacesOf), when it was looked
    // at as the file was read: 0 it refuses it, -1 not looked at (LoadFont looks).
    int TableFaces = -1;
};

class TOVFontList {
public:
    using TNotifyEvent = std::function<void(TOVFontList *Sender)>;

    TOVFontList() = default;
    virtual ~TOVFontList();
    TOVFontList(const TOVFontList &) = delete;
    TOVFontList &operator=(const TOVFontList &) = delete;

    int Count() const { return int(FList.size()); }
    TOVFontInfo *GetItems(int Index) const;
    void SetItems(int Index, std::unique_ptr<TOVFontInfo> Record);
    TOVFontInfo *operator[](int Index) const { return GetItems(Index); }
    bool Updating() const { return FUpdateCount > 0; }
    TOVFontSortType SortType() const { return FSortType; }
    void SetSortType(TOVFontSortType Value);

    TOVFontInfo *Add(std::unique_ptr<TOVFontInfo> Record);
    TOVFontInfo *Add(const QString &FileName);
    TOVFontInfo *AddTTC(const QString &FileName);
    // Add(FileName) in two halves: the reading, which touches no list (any thread), and
    // the adding of what it gave, which returns what Add would have and raises what Add
    // would have raised. Added, when given, receives every record added.
    static TOVFontFileRead ReadFontFile(const QString &FileName);
    TOVFontInfo *AddRead(TOVFontFileRead Read, std::vector<TOVFontInfo *> *Added = nullptr);
    void Assign(const TOVFontList &Other);
    void AddFonts(const TOVFontList &Other);
    void AddFonts(const QStringList &FileNames);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    virtual void Change();

    // Empties the list. The collection numbers are handed out afresh after it, so a list
    // filled again numbers its collections as a new list would.
    void Clear();
    // Takes every record out without freeing it, as Clear empties the list.
    std::vector<std::unique_ptr<TOVFontInfo>> TakeAll();
    void Delete(int Index);
    // Takes a record out without freeing it.
    std::unique_ptr<TOVFontInfo> Extract(int Index);
    // The first record whose display name equals Name in the user's locale, ignoring
    // case; -1 when none.
    int Find(const QString &Name) const { return IndexOf(Name); }
    int IndexOf(const QString &Name) const;
    int IndexOf(const TOVFontInfo *Record) const;
    int IndexOfFileName(const QString &FileName) const;

    void InternalSort();
    void Sort();
    void LoadAll();
    void UnloadAll();
    void PreventUnloadAll();

    TNotifyEvent OnChange;

private:
    static void ReadCollection(const QString &FileName, TOVFontFileRead &Read);
    static void ReadWebFont(const QString &FileName, TOVFontFileRead &Read);
    // The members of the collection In has open (a file, or a WOFF2 collection's image).
    static void ReadMembers(const QString &FileName, TOVFontReader &In, TOVFontFileRead &Read);

    // Begin/EndUpdate that also closes when an exception passes.
    class TUpdateScope {
    public:
        explicit TUpdateScope(TOVFontList &List)
            : FList(List) {
            FList.BeginUpdate();
        }
        ~TUpdateScope() { FList.EndUpdate(); }

    private:
        TOVFontList &FList;
    };

    std::vector<std::unique_ptr<TOVFontInfo>> FList;
    int FUpdateCount = 0;
    TOVFontSortType FSortType = TOVFontSortType::fstName;
    int FCollectionCount = -1;
};
