#pragma once
// TOVFontInfo: the record of one font face.
//
// Naming: the font model keeps the names its design gives it. Classes start with T,
// exceptions with E, private fields with F (FFileName), and properties are read by
// Get... and written by Set... methods (GetName, SetFileName). The rest of the program
// calls them by these names.

#include "fontlib/fontfile.h"
#include "fontlib/ovfonterror.h"

#include <QString>

#include <memory>
#include <vector>

class TOVFontReader;

// Days since 1899-12-30, local time (the platform's date-time number).
using TDateTime = double;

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
    void RenameFile(const QString &NewName) { FFileName = NewName; }
    void Assign(TOVFontInfo &Source);

    bool RetrieveTTFInfo(TTTFTables Tables);
    bool RetrieveType1Info();

    int LoadFont();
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
    void SetOffset(quint32 Offset) { FOffset = Offset; }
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
    int NamesCount() const { return FNamesCount; }
    bool NamesLoaded() const { return FNamesLoaded; }
    bool EncodingsLoaded() const { return FEncodingsLoaded; }
    // The record's own name (Type 1 face name, or the display name an Assign copied).
    const QString &OwnName() const { return FName; }

    // The resource name LoadFont adds (for Type 1 the .pfm and .pfb joined by "|").
    QString ResourceName() const;

private:
    TAdobeType1Info &EnsureType1Info();
    void ReadFileFacts(const QString &Path, const QString &ErrorName);
    // The file facts and tables of a sfnt-family file that is open already.
    void ReadOpenFile(const QString &FileName, TOVFontReader &In);
    // RetrieveTTFInfo on a file the caller has open already.
    bool ReadTables(TTTFTables Tables, TOVFontReader &In);

    QString FName;
    QString FFileName;
    quint32 FFileSize = 0;
    TDateTime FFileDate = 0;
    TFontFileFormat FFormat = TFontFileFormat::ffTrueType;
    std::vector<std::unique_ptr<TTTFNameInfo>> FNames;
    std::vector<std::unique_ptr<TTTFEncodingInfo>> FEncodings;
    std::unique_ptr<TAdobeType1Info> FType1Info;
    int FNamesCount = 0;
    int FEncodingsCount = 0;
    bool FNamesLoaded = false;
    bool FEncodingsLoaded = false;
    quint32 FOffset = 0;
    bool FSelected = false;
    bool FInstalled = false;
    bool FLoaded = false;
    bool FAutoUnload = false;
    int FCollectionIndex = -1;
    QString FTags;
};
