#include "fontlib/ovfontrecordcodec.h"

#include "fontlib/layoutfeatures.h"
#include "fontlib/ovcachestream.h"
#include "fontlib/variations.h"
#include "platform/checksum.h"
#include "platform/fontformat.h"
#include "platform/languagecoverage.h"

#include <QHash>

namespace {

// A field added to one of these types changes its size: carry it in WriteRecord and
// ReadRecord (or WriteRead and ReadRead, or the variations' pair), bump
// TOVFontRecordCodec::Version, then the size here. The sizes are those of the 64-bit build.
static_assert(sizeof(void *) != 8 || sizeof(TTTFNameInfo) == 224, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TTTFEncodingInfo) == 4, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TAdobeType1Info) == 64, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVFontFileRead) == 72, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVVariations) == 104, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVVariationAxis) == 20, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVNamedInstance) == 32, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVStatName) == 40, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVStatName::TValue) == 16, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVLayoutFeatures) == 24, "carry the new field");
static_assert(sizeof(void *) != 8 || sizeof(TOVLayoutFeature) == 16, "carry the new field");
static_assert(sizeof(TOVLanguageSet) == 8 * TOVLanguageSet::WordCount, "carry the new field");

// The texts of a naming-table group, by name ID.
constexpr QString TTTFNameInfo::*NameTexts[] = {
    &TTTFNameInfo::Notice,         &TTTFNameInfo::FamilyName, &TTTFNameInfo::SubfamilyName,
    &TTTFNameInfo::UniqueID,       &TTTFNameInfo::FullName,   &TTTFNameInfo::Version,
    &TTTFNameInfo::PostScriptName, &TTTFNameInfo::Trademark,
};

// Each naming-table group: three numbers, eight texts and the count of the others, at
// least.
constexpr qsizetype MinNameBytes = 3 * 2 + std::size(NameTexts) * 4 + 4;
// What a record takes at least: format, offset, size, name, instance, flavor, tables and
// Type 1 marks.
constexpr qsizetype MinRecordBytes = 1 + 4 + 4 + 4 + 4 + 4 + 1 + 1;
// Faces of one file taken from the cache at most. Members of a collection may share one
// offset, so a small hostile file can give millions of faces; no real collection holds
// more than a few hundred, no variable font more instances than TOVVariations keeps. A
// file with more is read afresh.
constexpr quint32 MaxFaces = 65536;
constexpr TFontFileFormat LastFormat = TFontFileFormat::ffWoff2;

enum TReadFlag : quint8 {
    rfCollection = 1 << 0,
    rfLastKept = 1 << 1,
    rfError = 1 << 2,
    rfUnopened = 1 << 3,
};

enum TType1Flag : quint8 {
    t1None = 0,
    t1Derived = 1, // the outline lies beside the metrics file under its usual name
    t1Named = 2,   // the outline's name follows
};

void WriteVariations(TOVCacheWriter &Out, const TOVVariations &V) {
    Out.U32(quint32(V.Axes.size()));
    for (const TOVVariationAxis &a : V.Axes) {
        Out.U32(a.Tag);
        Out.U32(quint32(a.Min));
        Out.U32(quint32(a.Default));
        Out.U32(quint32(a.Max));
        Out.U16(a.Flags);
        Out.U16(a.NameID);
    }
    Out.U32(quint32(V.Instances.size()));
    for (const TOVNamedInstance &i : V.Instances) {
        Out.U16(i.SubfamilyNameID);
        Out.U16(i.PostScriptNameID);
        Out.U32(quint32(i.Coordinates.size()));
        for (const qint32 c : i.Coordinates)
            Out.U32(quint32(c));
    }
    Out.U32(quint32(V.StatOrder.size()));
    for (const int axis : V.StatOrder)
        Out.U32(quint32(axis));
    Out.U32(quint32(V.StatNames.size()));
    for (const TOVStatName &s : V.StatNames) {
        Out.U32(quint32(s.Format));
        Out.U32(quint32(s.Values.size()));
        for (const TOVStatName::TValue &v : s.Values) {
            Out.U32(quint32(v.Axis));
            Out.U32(quint32(v.Value));
            Out.U32(quint32(v.RangeMin));
            Out.U32(quint32(v.RangeMax));
        }
        Out.U16(s.NameID);
        Out.Bool(s.Elidable);
    }
    Out.U16(V.ElidedFallbackNameID);
}

// What WriteVariations wrote; none for bytes no reader of fvar and STAT makes (the
// limits it keeps, a coordinate per axis, axes that exist, a value per STAT name).
std::shared_ptr<const TOVVariations> ReadVariations(TOVCacheReader &In) {
    auto v = std::make_shared<TOVVariations>();
    const quint32 axes = In.Count(20);
    if (!In.Ok() || axes == 0 || axes > quint32(TOVVariations::MaxAxes))
        return nullptr;
    for (quint32 k = 0; k < axes; ++k) {
        TOVVariationAxis a;
        a.Tag = In.U32();
        a.Min = qint32(In.U32());
        a.Default = qint32(In.U32());
        a.Max = qint32(In.U32());
        a.Flags = In.U16();
        a.NameID = In.U16();
        v->Axes << a;
    }
    const quint32 instances = In.Count(8);
    if (!In.Ok() || instances > quint32(TOVVariations::MaxInstances))
        return nullptr;
    for (quint32 k = 0; k < instances; ++k) {
        TOVNamedInstance i;
        i.SubfamilyNameID = In.U16();
        i.PostScriptNameID = In.U16();
        if (In.Count(4) != axes)
            return nullptr;
        for (quint32 c = 0; c < axes; ++c)
            i.Coordinates << qint32(In.U32());
        v->Instances << i;
    }
    const quint32 order = In.Count(4);
    if (!In.Ok() || order > axes)
        return nullptr;
    for (quint32 k = 0; k < order; ++k) {
        const quint32 axis = In.U32();
        if (axis >= axes)
            return nullptr;
        v->StatOrder << int(axis);
    }
    const quint32 names = In.Count(4 + 4 + 16 + 2 + 1);
    for (quint32 k = 0; In.Ok() && k < names; ++k) {
        TOVStatName s;
        s.Format = int(In.U32());
        const quint32 values = In.Count(16);
        if (s.Format < 1 || s.Format > 4 || values == 0)
            return nullptr;
        for (quint32 n = 0; n < values; ++n) {
            TOVStatName::TValue value;
            value.Axis = int(In.U32());
            value.Value = qint32(In.U32());
            value.RangeMin = qint32(In.U32());
            value.RangeMax = qint32(In.U32());
            if (value.Axis < 0 || value.Axis >= int(axes))
                return nullptr;
            s.Values << value;
        }
        s.NameID = In.U16();
        s.Elidable = In.Bool();
        v->StatNames << s;
    }
    v->ElidedFallbackNameID = In.U16();
    return In.Ok() ? std::shared_ptr<const TOVVariations>(std::move(v)) : nullptr;
}

void WriteFeatures(TOVCacheWriter &Out, const TOVLayoutFeatures &F) {
    Out.U32(quint32(F.Features.size()));
    for (const TOVLayoutFeature &f : F.Features) {
        Out.U32(f.Tag);
        Out.U16(f.NameID);
        Out.U16(f.FirstParamNameID);
        Out.U16(f.NamedParameters);
        Out.U16(f.Alternates);
        Out.U8(quint8((f.InGsub ? 1 : 0) | (f.InGpos ? 2 : 0)));
    }
}

// What WriteFeatures wrote; none for what the reader never makes: no feature, tags out of
// order or twice, a feature of neither table, more of them than two feature lists hold.
std::shared_ptr<const TOVLayoutFeatures> ReadFeatures(TOVCacheReader &In) {
    auto f = std::make_shared<TOVLayoutFeatures>();
    const quint32 count = In.Count(4 + 2 * 4 + 1);
    if (!In.Ok() || count == 0 || count > 2 * quint32(TOVLayoutFeatures::MaxFeatureRecords))
        return nullptr;
    for (quint32 i = 0; i < count; ++i) {
        TOVLayoutFeature x;
        x.Tag = In.U32();
        x.NameID = In.U16();
        x.FirstParamNameID = In.U16();
        x.NamedParameters = In.U16();
        x.Alternates = In.U16();
        const quint8 tables = In.U8();
        x.InGsub = tables & 1;
        x.InGpos = tables & 2;
        if (!In.Ok() || tables == 0 || tables > 3 ||
            (!f->Features.isEmpty() && x.Tag <= f->Features.back().Tag))
            return nullptr;
        f->Features << x;
    }
    return f;
}

// The distinct objects of Faces' Get(), each written once: the index of each face's
// (-1 for none), the objects in order.
template <typename T, typename TGet>
std::vector<int> Shared(const std::vector<std::unique_ptr<TOVFontInfo>> &Faces, TGet Get,
                        std::vector<const T *> &Objects) {
    QHash<const T *, int> index;
    std::vector<int> of;
    for (const auto &face : Faces) {
        const T *object = Get(*face);
        int at = -1;
        if (object) {
            const auto it = index.constFind(object);
            at = it != index.cend() ? *it : int(Objects.size());
            if (it == index.cend()) {
                index.insert(object, at);
                Objects.push_back(object);
            }
        }
        of.push_back(at);
    }
    return of;
}

} // namespace

quint32 TOVFontRecordCodec::LanguageListStamp() {
    static const quint32 stamp =
        OVChecksum(TOVLanguageCoverage::Instance().Tags().join(u',').toUtf8());
    return stamp;
}

QString TOVFontRecordCodec::OutlineOf(const QString &MetricsFile) {
    QString pfm, pfb;
    ParseType1FontFileName(MetricsFile, pfm, pfb, false);
    return pfb;
}

void TOVFontRecordCodec::WriteRecord(TOVCacheWriter &Out, const TOVFontInfo &Record, int Variations,
                                     int Features) {
    static_assert(sizeof(void *) != 8 || sizeof(TOVFontInfo) == 144, "carry the new field");
    static_assert(sizeof(void *) != 8 || sizeof(TOVFontInfo::TTables) == 264,
                  "carry the new field");
    Out.U8(quint8(Record.FFormat));
    Out.U32(Record.FOffset);
    Out.U32(Record.FFileSize);
    Out.Text(Record.FName);
    Out.U32(quint32(Record.FInstanceIndex));
    Out.U32(quint32(Record.FMemberIndex));
    Out.U32(Record.FFlavor);
    Out.Bool(Record.FTables != nullptr);
    if (Record.FTables) {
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
            Out.U32(quint32(group.OtherNames.size()));
            for (const auto &[id, text] : group.OtherNames) {
                Out.U16(id);
                Out.Text(text);
            }
        }
        Out.U32(quint32(t.Encodings.size()));
        for (const TTTFEncodingInfo &pair : t.Encodings) {
            Out.U16(pair.PlatformID);
            Out.U16(pair.EncodingID);
        }
        Out.U32(quint32(Variations));
        Out.U32(quint32(Features));
        for (const quint64 w : t.Languages.Words())
            Out.U64(w);
    }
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

bool TOVFontRecordCodec::ReadRecord(
    TOVCacheReader &In, TOVFontInfo &Record, const QString &FileName, qint64 ModifiedMSecs,
    const std::vector<std::shared_ptr<const TOVVariations>> &Variations,
    const std::vector<std::shared_ptr<const TOVLayoutFeatures>> &Features, TOVTextPool *Pool) {
    const quint8 format = In.U8();
    if (format > quint8(LastFormat))
        return false;
    Record.FFormat = TFontFileFormat(format);
    Record.FFileName = FileName;
    Record.FOffset = In.U32();
    Record.FFileSize = In.U32();
    Record.FName = In.Text(Pool);
    Record.FInstanceIndex = int(In.U32());
    Record.FMemberIndex = int(In.U32());
    Record.FFlavor = In.U32();
    // -1 for a face that is no collection member; a collection holds at most the members
    // its header parser takes.
    if (Record.FMemberIndex < -1 || Record.FMemberIndex >= TOVCollectionHeader::MaxMembers)
        return false;
    const auto date = OVFileDateOf(ModifiedMSecs);
    if (!date)
        return false;
    Record.FFileDate = *date;

    // Whether the reader made tables at all: a record without them keeps no sort keys.
    const bool sfnt = Record.FFormat != TFontFileFormat::ffType1;
    int instances = -1; // of the record's variations, -1 without any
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
            const quint32 others = In.Count(2 + 4);
            for (quint32 k = 0; k < others && In.Ok(); ++k) {
                const quint16 id = In.U16();
                group.OtherNames.push_back({id, In.Text(Pool)});
            }
            if (!In.Ok())
                return false;
        }
        const quint32 pairs = In.Count(4);
        tables->Encodings.resize(pairs);
        for (TTTFEncodingInfo &pair : tables->Encodings) {
            pair.PlatformID = In.U16();
            pair.EncodingID = In.U16();
        }
        const int variations = int(In.U32());
        if (variations < -1 || variations >= int(Variations.size()))
            return false;
        if (variations >= 0) {
            tables->Variations = Variations[size_t(variations)];
            instances = int(tables->Variations->Instances.size());
        }
        const int features = int(In.U32());
        if (features < -1 || features >= int(Features.size()))
            return false;
        if (features >= 0)
            tables->Features = Features[size_t(features)];
        TOVLanguageSet::TWords words{};
        for (quint64 &w : words)
            w = In.U64();
        tables->Languages = TOVLanguageSet(words);
        // No bit past the languages there are.
        for (const int i : tables->Languages.Indexes())
            if (i >= TOVLanguageCoverage::Instance().Count())
                return false;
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
    // A named instance's number counts the instances there are.
    if (Record.FInstanceIndex < 0 || Record.FInstanceIndex > std::max(0, instances))
        return false;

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
                  (error ? rfError : 0) | (Read.Unopened ? rfUnopened : 0)));
    if (error) {
        Out.U32(quint32(error->ErrorCode));
        // Nearly always the file read; an empty name stands for it.
        Out.Text(error->FileName == Read.FileName ? QString() : error->FileName);
        Out.Text(error->Message);
    }
    Out.U32(quint32(Read.TableFaces));
    Out.U32(LanguageListStamp());
    // The faces of a variable font share their axes and instances, and its features:
    // written once, and shared again when made from the cache.
    std::vector<const TOVVariations *> variations;
    const std::vector<int> faceVariations = Shared<TOVVariations>(
        Read.Faces, [](const TOVFontInfo &F) { return F.Variations().get(); }, variations);
    std::vector<const TOVLayoutFeatures *> features;
    const std::vector<int> faceFeatures = Shared<TOVLayoutFeatures>(
        Read.Faces, [](const TOVFontInfo &F) { return F.LayoutFeatures().get(); }, features);
    Out.U32(quint32(variations.size()));
    for (const TOVVariations *v : variations)
        WriteVariations(Out, *v);
    Out.U32(quint32(features.size()));
    for (const TOVLayoutFeatures *f : features)
        WriteFeatures(Out, *f);
    Out.U32(quint32(Read.Faces.size()));
    for (size_t i = 0; i < Read.Faces.size(); ++i)
        WriteRecord(Out, *Read.Faces[i], faceVariations[i], faceFeatures[i]);
    return true;
}

std::optional<TOVFontFileRead> TOVFontRecordCodec::ReadRead(TOVCacheReader &In,
                                                            const QString &FileName,
                                                            qint64 ModifiedMSecs,
                                                            TOVTextPool *Pool) {
    TOVFontFileRead read;
    read.FileName = FileName;
    const quint8 flags = In.U8();
    if (flags & ~(rfCollection | rfLastKept | rfError | rfUnopened))
        return std::nullopt;
    read.Collection = flags & rfCollection;
    read.LastKept = flags & rfLastKept;
    read.Unopened = flags & rfUnopened;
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
    if (read.TableFaces < -1 || In.U32() != LanguageListStamp())
        return std::nullopt;
    const quint32 count = In.Count(4 + 4 + 4 + 4 + 2);
    if (!In.Ok() || count > MaxFaces)
        return std::nullopt;
    std::vector<std::shared_ptr<const TOVVariations>> variations;
    for (quint32 i = 0; i < count; ++i) {
        auto v = ReadVariations(In);
        if (!v)
            return std::nullopt;
        variations.push_back(std::move(v));
    }
    const quint32 featureLists = In.Count(4 + 4 + 2 * 4 + 1);
    if (!In.Ok() || featureLists > MaxFaces)
        return std::nullopt;
    std::vector<std::shared_ptr<const TOVLayoutFeatures>> features;
    for (quint32 i = 0; i < featureLists; ++i) {
        auto f = ReadFeatures(In);
        if (!f)
            return std::nullopt;
        features.push_back(std::move(f));
    }
    const quint32 faces = In.Count(MinRecordBytes);
    if (!In.Ok() || faces > MaxFaces)
        return std::nullopt;
    read.Faces.reserve(faces);
    for (quint32 i = 0; i < faces; ++i) {
        auto face = std::make_unique<TOVFontInfo>();
        // The reader keeps a face only once it has names.
        if (!ReadRecord(In, *face, FileName, ModifiedMSecs, variations, features, Pool) ||
            !face->NamesLoaded())
            return std::nullopt;
        read.Faces.push_back(std::move(face));
    }
    if (!In.Ok())
        return std::nullopt;
    return read;
}
