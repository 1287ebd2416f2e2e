#pragma once
// TOVFontRecordCodec: the one place where what the font reader made of a file is written
// into the record cache and made again from it. Everything the reader sets in a record
// (TOVFontInfo and what it holds) and in the read of a file (TOVFontFileRead) goes
// through here; what the fill sets later (flags, tags, collection numbers) and what is
// derived on demand (the chosen name, sort keys) does not.
//
// A field added to the record, changed or dropped changes what is written: carry it here
// and bump Version. The unit checks the sizes of the types it writes at compile time, so
// a field added without being carried stops the build here.

#include "fontlib/ovfontlist.h"

#include <optional>

class TOVCacheReader;
class TOVCacheWriter;
class TOVTextPool;
struct TOVLayoutFeatures;
struct TOVVariations;

class TOVFontRecordCodec {
public:
    // The version of everything the cache holds; a cache of any other is not read.
    static constexpr quint32 Version = 4;

    // The fields of Record the reader set, but its file name (the entry names the file);
    // its variations and layout features are the read's number Variations and Features
    // (-1: none), written with the read.
    static void WriteRecord(TOVCacheWriter &Out, const TOVFontInfo &Record, int Variations,
                            int Features);
    // Record := what WriteRecord wrote, for the file FileName last written at
    // ModifiedMSecs (the record's date follows from it in the zone of this run), with
    // the variations of the read. False when the bytes are not such a record; Record is
    // then to be dropped. Texts come from Pool when one is given.
    static bool ReadRecord(TOVCacheReader &In, TOVFontInfo &Record, const QString &FileName,
                           qint64 ModifiedMSecs,
                           const std::vector<std::shared_ptr<const TOVVariations>> &Variations,
                           const std::vector<std::shared_ptr<const TOVLayoutFeatures>> &Features,
                           TOVTextPool *Pool = nullptr);

    // What reading a file gave: its faces, flags and error. False (nothing written that
    // counts) when the read cannot be kept: an error that is no font error, or a face
    // that names another file than the one read.
    static bool WriteRead(TOVCacheWriter &Out, const TOVFontFileRead &Read);
    static std::optional<TOVFontFileRead> ReadRead(TOVCacheReader &In, const QString &FileName,
                                                   qint64 ModifiedMSecs,
                                                   TOVTextPool *Pool = nullptr);

    // The languages a record covers are bits by fontconfig's list of languages: each read
    // carries this stamp of the list, and one made with another list (another fontconfig)
    // is read afresh.
    static quint32 LanguageListStamp();

    // The outline file a Type 1 metrics file is read with (ParseType1FontFileName).
    static QString OutlineOf(const QString &MetricsFile);
};
