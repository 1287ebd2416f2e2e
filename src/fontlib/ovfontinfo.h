#pragma once
// TOVFontInfo: the record of one font face.
//
// Naming: the font model keeps the names its design gives it. Classes start with T,
// exceptions with E, private fields with F (FFileName), and properties are read by
// Get... and written by Set... methods (GetName, SetFileName). The rest of the program
// calls them by these names.

#include "fontlib/fontfile.h"
#include "fontlib/ovfonterror.h"
#include "platform/languagecoverage.h"

#include <QCollatorSortKey>
#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class TOVFontReader;
class TOVFontRecordCodec;
struct TOVLayoutFeatures;
struct TOVVariations;

// Days since 1899-12-30, local time (the platform's date-time number).
using TDateTime = double;

// A last-write time (milliseconds since 1970-01-01 UTC) as the platform's date number in
// local time, kept to two seconds as file systems with DOS dates store it; none for a
// time the zone cannot convert.
std::optional<TDateTime> OVFileDateOf(qint64 ModifiedMSecs);

// The texts a record is sorted by.
enum class TOVSortKeyKind : quint8 { skName, skFileName, skPath };

// Copies made by Assign share the source's names and encodings (and what is derived from
// them) until one of the two changes them; a record and its copies are therefore used on
// one thread at a time. A record may be made on one thread and handed to another.
class TOVFontInfo {
public:
    TOVFontInfo();
    // Reads the font: SetFileName(FileName) on a record whose face starts at Offset.
    TOVFontInfo(const QString &FileName, quint32 Offset);
    ~TOVFontInfo();
    TOVFontInfo(const TOVFontInfo &) = delete;
    TOVFontInfo &operator=(const TOVFontInfo &) = delete;

    void SetFileName(const QString &FileName);
    // The same, reading from a reader the caller has open on FileName (the members of a
    // collection share one).
    void SetFileName(const QString &FileName, TOVFontReader &Reader);
    // Points the record at a renamed file without reading anything.
    void RenameFile(const QString &NewName);
    void Assign(TOVFontInfo &Source);

    bool RetrieveTTFInfo(TTTFTables Tables);
    bool RetrieveType1Info();

    // KnownFaces: what the face table answered for the file when it was read (the record
    // cache keeps it), or -1 to have it look.
    int LoadFont(int KnownFaces = -1);
    // A single face whose tables were read: LoadFont adds it without a look at the file.
    bool IsKnownSingleFace() const;
    bool UnloadFont();
    bool LoadNames();
    bool LoadEncodings();

    const TTTFNameInfo &GetNames(int Index);
    const TTTFEncodingInfo &GetEncodings(int Index);
    int GetEncodingsCount();
    int GetDefaultNameIndex();
    const TTTFNameInfo *GetDefaultName();
    QString GetName();
    QString GetEngName();
    // GetName, GetEncodingsCount and so Assign read nothing from the file: what they need
    // is loaded (a font without encoding records, for one, asks its file again).
    bool FullyRead() const {
        return FFormat == TFontFileFormat::ffType1 || (NamesLoaded() && EncodingsLoaded());
    }
    // GetName when it needs nothing read or chosen (a copy's name, or one chosen already
    // for the user's language), else none: it changes nothing, so threads may ask it of
    // records that share their names.
    std::optional<QString> KnownName() const;

    // --- Variable fonts and web fonts ---
    // The axes and named instances of the file's face; none for a font without axes.
    // Shared by every record of the file and by copies; held, they outlive a later read
    // of the names, which makes new ones.
    std::shared_ptr<const TOVVariations> Variations() const { return Tables().Variations; }
    bool IsVariable() const { return Tables().Variations != nullptr; }
    // Which instance of a variable font the record is: the named instance's number from
    // 1, as the font engine takes it in the high 16 bits of a face index; 0 for the
    // default instance and for every other font.
    int InstanceIndex() const { return FInstanceIndex; }
    // Sets the number; the names become the instance's when they are read next.
    void SetInstanceIndex(int Value) { FInstanceIndex = Value; }
    // The design coordinates the face is drawn at (16.16 fixed point, one per axis): the
    // named instance's, else the axes' defaults; empty for a font without axes.
    QList<qint32> DesignCoordinates() const;
    // The record of named instance Number (from 1) of this record's variable font: the
    // same file and face, named as the instance. Reads nothing.
    std::unique_ptr<TOVFontInfo> NamedInstance(int Number) const;
    // The text of a name ID (an axis's, an instance's) in the group the display name comes
    // from, else in US English, else in the first group that has it.
    QString NameText(quint16 NameID);
    // The sfnt version of the face: 0x00010000 or 'true' for TrueType outlines, 'OTTO'
    // for CFF ones; of a web font, that of the font it wraps. 0 until the face is read.
    quint32 SfntFlavor() const { return FFlavor; }
    // A web font's format as the font it wraps would have it (a collection for a WOFF2
    // collection's member, else OpenType for CFF outlines, TrueType otherwise); Format()
    // for every other font.
    TFontFileFormat WrappedFormat() const;

    // --- Languages and layout features ---
    // The languages the face's characters cover, decided as fontconfig decides them
    // (platform/languagecoverage.h); read with the encodings from the face's own
    // character map, of a Type 1 font from its outline's glyph names. Empty for a face
    // without a map that can be read.
    const TOVLanguageSet &Languages() const { return Tables().Languages; }
    // The OpenType features of the face's GSUB and GPOS tables; none for a face without
    // them. Read with the names, shared as the variations are.
    std::shared_ptr<const TOVLayoutFeatures> LayoutFeatures() const { return Tables().Features; }
    bool HasFeature(quint32 Tag) const;
    // The name of a feature the face has: the face's own (a stylistic set's, a character
    // variant's) as NameText chooses it, else empty.
    QString OwnFeatureName(quint32 Tag);

    void ClearNames(bool AlsoType1);
    void ClearEncodings();
    void Reset();

    const QString &FileName() const { return FFileName; }
    quint32 FileSize() const { return FFileSize; }
    void SetFileSize(quint32 Size) { FFileSize = Size; }
    TDateTime FileDate() const { return FFileDate; }
    void SetFileDate(TDateTime Date) { FFileDate = Date; }
    TFontFileFormat Format() const { return FFormat; }
    void SetFormat(TFontFileFormat Format) { FFormat = Format; }
    quint32 Offset() const { return FOffset; }
    // The member's place is found again when the face is read at its new offset.
    void SetOffset(quint32 Offset) {
        FOffset = Offset;
        FMemberIndex = -1;
    }
    // Which member of a collection the face is, from 0 in the order of the collection's
    // header: what the font engine opens it by (a WOFF2 collection's offsets lie in its
    // decoded image, not in the file). -1 for a font that is no collection member, and
    // until the face is read.
    int MemberIndex() const { return FMemberIndex; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    bool Installed() const { return FInstalled; }
    void SetInstalled(bool Value) { FInstalled = Value; }
    bool Loaded() const { return FLoaded; }
    void SetLoaded(bool Value) { FLoaded = Value; }
    bool AutoUnload() const { return FAutoUnload; }
    void SetAutoUnload(bool Value) { FAutoUnload = Value; }
    int CollectionIndex() const { return FCollectionIndex; }
    void SetCollectionIndex(int Value) { FCollectionIndex = Value; }
    const QString &Tags() const { return FTags; }
    void SetTags(const QString &Value) { FTags = Value; }
    TAdobeType1Info *Type1Info() const { return FType1Info.get(); }
    int NamesCount() const { return int(Tables().Names.size()); }
    bool NamesLoaded() const { return Tables().NamesLoaded; }
    bool EncodingsLoaded() const { return Tables().EncodingsLoaded; }
    // The record's own name (Type 1 face name, or the display name an Assign copied).
    const QString &OwnName() const { return FName; }

    // The resource name LoadFont adds (for Type 1 the .pfm and .pfb joined by "|").
    QString ResourceName() const;

    // The sort key of Text (the display name, file name or path the record sorts by),
    // kept with the names so that copies and later sorts reuse it; computed when missing.
    const QCollatorSortKey &SortKey(TOVSortKeyKind Kind, const QString &Text);
    // The key of Kind when it was made from Text, else none. SetSortKey may be called for
    // many records on many threads at once.
    const QCollatorSortKey *CachedSortKey(TOVSortKeyKind Kind, const QString &Text) const;
    void SetSortKey(TOVSortKeyKind Kind, const QString &Text, QCollatorSortKey Key);

private:
    // The record cache writes and reads the fields the reader sets.
    friend class TOVFontRecordCodec;

    // What the naming and character-map tables gave, with what is derived from them.
    // A record and the copies Assign makes of it share one: copies cost a pointer, not
    // their names. Never changed while shared: a record that changes it gets its own.
    struct TTables {
        std::vector<TTTFNameInfo> Names;
        std::vector<TTTFEncodingInfo> Encodings;
        // Read with the names: a variable font's axes and named instances, and the
        // layout features.
        std::shared_ptr<const TOVVariations> Variations;
        std::shared_ptr<const TOVLayoutFeatures> Features;
        // Read with the encodings: the languages the character map covers.
        TOVLanguageSet Languages;
        bool NamesLoaded = false;
        bool EncodingsLoaded = false;
        // The group GetDefaultName chose for the user language DefaultLang; -2 until chosen,
        // -1 for none.
        int DefaultName = -2;
        quint16 DefaultLang = 0;
        struct TKey {
            QString Text;
            std::optional<QCollatorSortKey> Key;
        };
        std::array<TKey, 3> Keys;
        // Held while Keys change: threads keying the records of a list may meet copies of
        // one record, which share these tables.
        struct TLock {
            std::atomic_flag Flag;
            TLock() = default;
            TLock(const TLock &) {}
            TLock &operator=(const TLock &) { return *this; }
        };
        TLock KeyLock;
    };

    TAdobeType1Info &EnsureType1Info();
    void ReadFileFacts(const QString &Path, const QString &ErrorName);
    // The file facts and tables of a sfnt-family file that is open already.
    void ReadOpenFile(const QString &FileName, TOVFontReader &In);
    // RetrieveTTFInfo, on the file Opened when the caller has it open already.
    bool ReadTables(TTTFTables Tables, TOVFontReader *Opened);
    // The tables to change: the record's own (shared ones are copied first), with what was
    // derived from them dropped.
    TTables &OwnTables();
    const TTables &Tables() const { return FTables ? *FTables : NoTables; }
    int ChooseDefaultName();

    static const TTables NoTables;

    QString FName;
    QString FFileName;
    quint32 FFileSize = 0;
    TDateTime FFileDate = 0;
    TFontFileFormat FFormat = TFontFileFormat::ffTrueType;
    bool FSelected = false;
    bool FInstalled = false;
    bool FLoaded = false;
    bool FAutoUnload = false;
    quint32 FOffset = 0;
    int FMemberIndex = -1;
    int FCollectionIndex = -1;
    int FInstanceIndex = 0;
    quint32 FFlavor = 0;
    std::shared_ptr<TTables> FTables;
    std::unique_ptr<TAdobeType1Info> FType1Info;
    QString FTags;
};
