#include "fontlib/ovfontrecordcodec.h"

#include "fontlib/ovcachestream.h"

namespace {

// A field added to one of these types changes its size: carry it in WriteRecord and
// ReadRecord (or WriteRead and ReadRead), bump TOVFontRecordCodec::Version, then the size
// here. The sizes are those of the 64-bit build.
static_assert(sizeof(void *) != 8 || sizeof(TTTFNameInfo) == 200, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TTTFEncodingInfo) == 4, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TAdobeType1Info) == 64, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVFontFileRead) == 72, "carry the new field");

// The texts of a naming-table group, by name ID.
constexpr QString TTTFNameInfo::*NameTexts[] = {
    &TTTFNameInfo::Notice,         &TTTFNameInfo::FamilyName, &TTTFNameInfo::SubfamilyName,
    &TTTFNameInfo::UniqueID,       &TTTFNameInfo::FullName,   &TTTFNameInfo::Version,
    &TTTFNameInfo::PostScriptName, &TTTFNameInfo::Trademark,
};

// Each naming-table group: three numbers and eight texts, at least.
constexpr qsizetype MinNameBytes = 3 * 2 + std::size(NameTexts) * 4;
// What a record takes at least: format, offset, size, name, tables and Type 1 marks.
constexpr qsizetype MinRecordBytes = 1 + 4 + 4 + 4 + 1 + 1;
// Faces of one file taken from the cache at most. Members of a collection may share one
// offset, so a small hostile file can give millions of faces; no real collection holds
// more than a few hundred. A file with more is read afresh.
constexpr quint32 MaxFaces = 65536;

enum TReadFlag : quint8 {
    rfCollection = 1 << 0,
    rfLastKept = 1 << 1,
    rfError = 1 << 2,
};

enum TType1Flag : quint8 {
    t1None = 0,
    t1Derived = 1, // the outline lies beside the metrics file under its usual name
    t1Named = 2,   // the outline's name follows
};

} // namespace

QString TOVFontRecordCodec::OutlineOf(const QString &MetricsFile) {
    QString pfm, pfb;
    ParseType1FontFileName(MetricsFile, pfm, pfb, false);
    return pfb;
}

void TOVFontRecordCodec::WriteRecord(TOVCacheWriter &Out, const TOVFontInfo &Record) {
    static_assert(sizeof(void *) != 8 || sizeof(TOVFontInfo) == 128, "carry the new field");
    static_assert(sizeof(void *) != 8 || sizeof(TOVFontInfo::TTables) == 192,
                  "carry the new field");
    Out.U8(quint8(Record.FFormat));
    Out.U32(Record.FOffset);
    Out.U32(Record.FFileSize);
    Out.Text(Record.FName);
    Out.Bool(Record.FTables != nullptr);
    if (!Record.FTables) {
        WriteType1(Out, Record);
        return;
    }
    const TOVFontInfo::TTables &t = *Record.FTables;
    Out.Bool(t.NamesLoaded);
    Out.Bool(t.EncodingsLoaded);
    Out.U32(quint32(t.Names.size()));
    for (const TTTFNameInfo &group : t.Names) {
        Out.U16(group.PlatformID);
        Out.U16(group.EncodingID);
        Out.U16(group.LanguageID);
        for (const auto text : NameTexts)
            Out.Text(group.*text);
    }
    Out.U32(quint32(t.Encodings.size()));
    for (const TTTFEncodingInfo &pair : t.Encodings) {
        Out.U16(pair.PlatformID);
        Out.U16(pair.EncodingID);
    }
    WriteType1(Out, Record);
}

void TOVFontRecordCodec::WriteType1(TOVCacheWriter &Out, const TOVFontInfo &Record) {
    const TAdobeType1Info *type1 = Record.FType1Info.get();
    if (!type1) {
        Out.U8(t1None);
        return;
    }
    if (type1->PfbFileName == OutlineOf(Record.FFileName)) {
        Out.U8(t1Derived);
    } else {
        Out.U8(t1Named);
        Out.Text(type1->PfbFileName);
    }
    Out.Text(type1->Notice);
    Out.Bool(type1->Italic);
    Out.Bool(type1->Bold);
    Out.U32(type1->PfbFileSize);
}

bool TOVFontRecordCodec::ReadRecord(TOVCacheReader &In, TOVFontInfo &Record,
                                    const QString &FileName, qint64 ModifiedMSecs,
                                    TOVTextPool *Pool) {
    const quint8 format = In.U8();
    if (format > quint8(TFontFileFormat::ffUnknown))
        In.Fail();
    Record.FFormat = TFontFileFormat(format);
    Record.FFileName = FileName;
    Record.FOffset = In.U32();
    Record.FFileSize = In.U32();
    Record.FName = In.Text(Pool);
    const auto date = OVFileDateOf(ModifiedMSecs);
    if (!date)
        return false;
    Record.FFileDate = *date;

    // Whether the reader made tables at all: a record without them keeps no sort keys.
    const bool sfnt = Record.FFormat != TFontFileFormat::ffType1;
    if (In.Bool()) {
        auto tables = std::make_shared<TOVFontInfo::TTables>();
        tables->NamesLoaded = In.Bool();
        tables->EncodingsLoaded = In.Bool();
        const quint32 groups = In.Count(MinNameBytes);
        tables->Names.resize(groups);
        for (TTTFNameInfo &group : tables->Names) {
            group.PlatformID = In.U16();
            group.EncodingID = In.U16();
            group.LanguageID = In.U16();
            for (const auto text : NameTexts)
                group.*text = In.Text(Pool);
            if (!In.Ok())
                return false;
        }
        const quint32 pairs = In.Count(4);
        tables->Encodings.resize(pairs);
        for (TTTFEncodingInfo &pair : tables->Encodings) {
            pair.PlatformID = In.U16();
            pair.EncodingID = In.U16();
        }
        // Only what the reader makes: an sfnt face has names or encodings loaded exactly
        // when it has some, a Type 1 face names loaded and none of either.
        const bool plausible =
            sfnt ? tables->NamesLoaded == !tables->Names.empty() &&
                       tables->EncodingsLoaded == !tables->Encodings.empty()
                 : tables->Names.empty() && tables->Encodings.empty() && !tables->EncodingsLoaded;
        if (!plausible)
            return false;
        Record.FTables = std::move(tables);
    }

    const quint8 type1 = In.U8();
    if (type1 == t1None)
        return In.Ok();
    if (type1 != t1Derived && type1 != t1Named) {
        In.Fail();
        return false;
    }
    auto info = std::make_unique<TAdobeType1Info>();
    info->PfbFileName = type1 == t1Named ? In.Text() : OutlineOf(FileName);
    info->Notice = In.Text(Pool);
    info->Italic = In.Bool();
    info->Bold = In.Bool();
    info->PfbFileSize = In.U32();
    Record.FType1Info = std::move(info);
    return In.Ok();
}

bool TOVFontRecordCodec::WriteRead(TOVCacheWriter &Out, const TOVFontFileRead &Read) {
    std::optional<EOVFontError> error;
    if (Read.Error) {
        try {
            std::rethrow_exception(Read.Error);
        } catch (const EOVFontError &e) {
            error = e;
        } catch (...) {
            return false; // out of memory, say: nothing the file says
        }
    }
    for (const auto &face : Read.Faces)
        if (face->FileName() != Read.FileName)
            return false;
    Out.U8(quint8((Read.Collection ? rfCollection : 0) | (Read.LastKept ? rfLastKept : 0) |
                  (error ? rfError : 0)));
    if (error) {
        Out.U32(quint32(error->ErrorCode));
        // Nearly always the file read; an empty name stands for it.
        Out.Text(error->FileName == Read.FileName ? QString() : error->FileName);
        Out.Text(error->Message);
    }
    Out.U32(quint32(Read.TableFaces));
    Out.U32(quint32(Read.Faces.size()));
    for (const auto &face : Read.Faces)
        WriteRecord(Out, *face);
    return true;
}

std::optional<TOVFontFileRead> TOVFontRecordCodec::ReadRead(TOVCacheReader &In,
                                                            const QString &FileName,
                                                            qint64 ModifiedMSecs,
                                                            TOVTextPool *Pool) {
    TOVFontFileRead read;
    read.FileName = FileName;
    const quint8 flags = In.U8();
    if (flags & ~(rfCollection | rfLastKept | rfError))
        return std::nullopt;
    read.Collection = flags & rfCollection;
    read.LastKept = flags & rfLastKept;
    if (flags & rfError) {
        const quint32 code = In.U32();
        QString name = In.Text();
        const QString message = In.Text();
        if (!In.Ok() || code < 1 || code > 7)
            return std::nullopt;
        read.Error = std::make_exception_ptr(
            EOVFontError(int(code), name.isEmpty() ? FileName : name, message));
    }
    read.TableFaces = int(In.U32());
    if (read.TableFaces < -1)
        return std::nullopt;
    const quint32 faces = In.Count(MinRecordBytes);
    if (!In.Ok() || faces > MaxFaces)
        return std::nullopt;
    read.Faces.reserve(faces);
    for (quint32 i = 0; i < faces; ++i) {
        auto face = std::make_unique<TOVFontInfo>();
        // The reader keeps a face only once it has names.
        if (!ReadRecord(In, *face, FileName, ModifiedMSecs, Pool) || !face->NamesLoaded())
            return std::nullopt;
        read.Faces.push_back(std::move(face));
    }
    if (!In.Ok())
        return std::nullopt;
    return read;
}
