#include "fontlib/ovfontinfo.h"

#include "fontlib/charmap.h"
#include "fontlib/layoutfeatures.h"
#include "fontlib/namedecoder.h"
#include "fontlib/ovfontreader.h"
#include "fontlib/variations.h"
#include "fontlib/webfont.h"
#include "platform/fonttable.h"
#include "platform/oslocale.h"
#include "platform/textcompare.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint16 EnglishUS = 1033;
constexpr quint16 WindowsPlatform = 3;

// Sanity limits: a file outside them is rejected whole.
constexpr int MinTables = 5;
constexpr int MaxTables = 60;
constexpr int MaxEncodingRecords = 100;
constexpr int MaxNameRecords = 5000;
constexpr int MaxNameBytes = OVMaxNameChars - 1;

[[noreturn]] void Fail(int Code, const QString &FileName, const char *Message) {
    throw EOVFontError(Code, FileName, QString::fromLatin1(Message));
}

// A later record of the same name ID in the same run replaces the earlier one, as the
// slots of name IDs 0 to 7 are replaced.
void SetOtherName(TTTFNameInfo &Group, quint16 NameID, const QString &Text) {
    for (auto &[id, text] : Group.OtherNames) {
        if (id == NameID) {
            text = Text;
            return;
        }
    }
    Group.OtherNames.push_back({NameID, Text});
}

bool IsTag(const uchar *Tag, const char *Wanted) {
    for (int i = 0; i < 4; ++i) {
        const char a = Tag[i] >= 'A' && Tag[i] <= 'Z' ? char(Tag[i] + 32) : char(Tag[i]);
        if (a != Wanted[i])
            return false;
    }
    return true;
}

} // namespace

// The zone is looked up once: asking the C library for local time checks the zone file on
// every call, which costs more than reading a font's names. And its offset from UTC is
// asked once per span between two of its transitions, on each thread: Qt converts a time
// in a zone under a lock of its own, on which the threads reading many fonts at once
// would wait.
std::optional<TDateTime> OVFileDateOf(qint64 ModifiedMSecs) {
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    constexpr qint64 dayMSecs = 86400000;
    constexpr qint64 yearMSecs = 366 * dayMSecs;
    constexpr int unixEpochDay = 25569; // 1970-01-01, counted from 1899-12-30
    struct TSpan {
        qint64 From = 1; // empty until the first file
        qint64 To = 0;
        int OffsetSecs = 0;
    };
    thread_local TSpan span;
    if (ModifiedMSecs < span.From || ModifiedMSecs >= span.To) {
        const QDateTime stamp = QDateTime::fromMSecsSinceEpoch(ModifiedMSecs, zone);
        if (!stamp.isValid())
            return std::nullopt;
        span.OffsetSecs = stamp.offsetFromUtc();
        // Where no transition bounds the span, a year either side: a time far away is
        // converted, and judged valid, afresh.
        span.From = ModifiedMSecs - yearMSecs;
        span.To = ModifiedMSecs + yearMSecs;
        if (zone.hasTransitions()) {
            const QTimeZone::OffsetData before = zone.previousTransition(stamp.addMSecs(1));
            const QTimeZone::OffsetData after = zone.nextTransition(stamp);
            if (before.atUtc.isValid())
                span.From = std::max(span.From, before.atUtc.toMSecsSinceEpoch());
            if (after.atUtc.isValid())
                span.To = std::min(span.To, after.atUtc.toMSecsSinceEpoch());
        }
    }
    const qint64 local = ModifiedMSecs + qint64(span.OffsetSecs) * 1000;
    const qint64 day = local >= 0 ? local / dayMSecs : -((-local + dayMSecs - 1) / dayMSecs);
    const int seconds = int((local - day * dayMSecs) / 1000) & ~1;
    return double(day + unixEpochDay) + seconds / 86400.0;
}

const TOVFontInfo::TTables TOVFontInfo::NoTables;

TOVFontInfo::TOVFontInfo() = default;

TOVFontInfo::TOVFontInfo(const QString &FileName, quint32 Offset)
    : FOffset(Offset) {
    SetFileName(FileName);
}

TOVFontInfo::~TOVFontInfo() {
    // Remove under the name LoadFont added, so a Type 1 pair from two folders goes too.
    if (!FInstalled && FAutoUnload && FLoaded)
        OVRemoveFontResource(ResourceName());
}

TOVFontInfo::TTables &TOVFontInfo::OwnTables() {
    if (!FTables)
        FTables = std::make_shared<TTables>();
    else if (FTables.use_count() > 1)
        FTables = std::make_shared<TTables>(*FTables);
    // Whatever changes, the choice of name and the keys are made again.
    FTables->DefaultName = -2;
    FTables->Keys = {};
    return *FTables;
}

void TOVFontInfo::RenameFile(const QString &NewName) {
    FFileName = NewName;
    // The keys of the old path stay with the copies that still have it.
    if (FTables && FTables.use_count() > 1)
        FTables = std::make_shared<TTables>(*FTables);
}

TAdobeType1Info &TOVFontInfo::EnsureType1Info() {
    if (!FType1Info)
        FType1Info = std::make_unique<TAdobeType1Info>();
    return *FType1Info;
}

void TOVFontInfo::ReadFileFacts(const QString &Path, const QString &ErrorName) {
    TOVFontReader in;
    if (!in.Open(Path))
        Fail(1, ErrorName, "Failed to open a font file");
    FFileSize = quint32(in.Size());
    const auto date = OVFileDateOf(in.ModifiedMSecs());
    if (!date)
        Fail(7, ErrorName, "Failed to get file date");
    FFileDate = *date;
}

void TOVFontInfo::SetFileName(const QString &FileName) {
    if (!FFileName.isEmpty() && OVSameFileName(FFileName, FileName))
        return;
    FFormat = GetFontFileFormat(FileName);

    if (FFormat == TFontFileFormat::ffType1) {
        QString pfm, pfb;
        if (!ParseType1FontFileName(FileName, pfm, pfb, true))
            return;
        FFileName = pfm;
        EnsureType1Info().PfbFileName = pfb;
        ReadFileFacts(pfm, FileName);
        TOVFontReader outline;
        if (!outline.Open(pfb))
            Fail(1, FileName, "Failed to open a font file");
        FType1Info->PfbFileSize = quint32(outline.Size());
        outline.Close();
        RetrieveType1Info();
        return;
    }

    // One open serves the file facts and the table reads that follow.
    TOVFontReader in;
    if (!in.Open(FileName))
        Fail(1, FileName, "Failed to open a font file");
    ReadOpenFile(FileName, in);
}

void TOVFontInfo::SetFileName(const QString &FileName, TOVFontReader &Reader) {
    if (!FFileName.isEmpty() && OVSameFileName(FFileName, FileName))
        return;
    FFormat = GetFontFileFormat(FileName);
    if (FFormat == TFontFileFormat::ffType1 || !Reader.IsOpen()) {
        SetFileName(FileName);
        return;
    }
    ReadOpenFile(FileName, Reader);
}

void TOVFontInfo::ReadOpenFile(const QString &FileName, TOVFontReader &in) {
    FFileName = FileName;
    FFileSize = quint32(in.FileSize());
    const auto date = OVFileDateOf(in.ModifiedMSecs());
    if (!date)
        Fail(7, FileName, "Failed to get file date");
    FFileDate = *date;
    if (OVIsSfntFormat(FFormat))
        ReadTables(ttCmap | ttName, &in);
}

bool TOVFontInfo::RetrieveTTFInfo(TTTFTables Tables) {
    return ReadTables(Tables, nullptr);
}

bool TOVFontInfo::ReadTables(TTTFTables Tables, TOVFontReader *Opened) {
    // A collection member below the header is refused before anything is read, before
    // the file is even opened.
    if (FFormat == TFontFileFormat::ffTrueTypeCollection && FOffset < 12)
        Fail(3, FFileName, "Invalid offset for a TrueType Collection font file");
    TOVFontReader own;
    if (!Opened && !own.Open(FFileName))
        Fail(1, FFileName, "Failed to open a file");
    TOVFontReader &in = Opened ? *Opened : own;
    // A web font is read from the sfnt it wraps, decoded as far as its records need.
    if (OVIsWebFontFormat(FFormat) && !in.IsImage()) {
        TOVFontReader image;
        OVOpenWebFontImage(FFileName, FFormat == TFontFileFormat::ffWoff2, in, image);
        return ReadTables(Tables, &image);
    }

    // A face past the start of its file is a collection member: its place in the header is
    // what the font engine opens it by.
    if (FOffset != 0 && FMemberIndex < 0) {
        TOVCollectionHeader collection;
        if (ReadCollectionHeader(in, collection) == TOVCollectionResult::Ok)
            FMemberIndex = collection.IndexOf(FOffset).value_or(-1);
    }

    quint16 header[6]; // version (2 units), numTables, searchRange, entrySelector, rangeShift
    if (!in.Seek(FOffset) || !in.U16Array(header, 6))
        Fail(2, FFileName, "Failed to read TTF header!");
    const int numTables = header[2];
    if (numTables < MinTables || numTables > MaxTables)
        Fail(4, FFileName, "Invalid Header Information!!! the number of table is invalid");
    FFlavor = (quint32(header[0]) << 16) | header[1];

    quint32 nameOffset = 0, nameLength = 0;
    quint32 cmapOffset = 0, cmapLength = 0;
    // The tables of a variable font's axes and instances; length 0 when there is none.
    quint32 fvar[2] = {0, 0}; // offset, length
    quint32 stat[2] = {0, 0};
    // The tables languages and features are read from.
    TOVTableSpan os2, gsub, gpos;
    for (int i = 0; i < numTables; ++i) {
        uchar entry[16]; // tag, checksum, offset, length
        if (!in.Seek(qint64(FOffset) + 12 + 16 * i) || !in.Read(entry, sizeof entry))
            continue;
        const quint32 offset = qFromBigEndian<quint32>(entry + 8);
        const quint32 length = qFromBigEndian<quint32>(entry + 12);
        if (IsTag(entry, "cmap")) {
            cmapOffset = offset;
            cmapLength = length;
        } else if (IsTag(entry, "name")) {
            nameOffset = offset;
            nameLength = length;
        } else if (std::memcmp(entry, "fvar", 4) == 0) {
            // Case matters here: "fvar" and "STAT" name these tables only as spelled.
            fvar[0] = offset;
            fvar[1] = length;
        } else if (std::memcmp(entry, "STAT", 4) == 0) {
            stat[0] = offset;
            stat[1] = length;
        } else if (std::memcmp(entry, "OS/2", 4) == 0) {
            os2 = {offset, length};
        } else if (std::memcmp(entry, "GSUB", 4) == 0) {
            gsub = {offset, length};
        } else if (std::memcmp(entry, "GPOS", 4) == 0) {
            gpos = {offset, length};
        }
    }

    // Against the bytes there are: those of a web font's decoded image.
    if (nameOffset < 12 || nameOffset >= in.Size())
        Fail(4, FFileName, "Invalid table offset: name");
    if (cmapOffset < 12 || cmapOffset >= in.Size())
        Fail(4, FFileName, "Invalid table offset: cmap");

    if (Tables.testFlag(ttCmap)) {
        // The code pages first: most fonts keep OS/2 just before cmap, so the reads of
        // both are served from one window.
        const auto codePages = OVReadCodePages(in, os2);
        ClearEncodings();
        std::vector<TTTFEncodingInfo> &encodings = OwnTables().Encodings;
        {
            // Each table's reads stay inside the table its directory entry gives.
            const TOVFontReader::TLimit limit(in, cmapOffset, cmapLength);
            in.Seek(cmapOffset);
            quint16 cmapHeader[2] = {0, 0}; // version, numTables
            in.U16Array(cmapHeader, 2);
            if (cmapHeader[1] > MaxEncodingRecords)
                Fail(4, FFileName, "Invalid Encoding Information");
            for (int i = 0; i < cmapHeader[1]; ++i) {
                quint16 record[4]; // platformID, encodingID, offset (2 units)
                if (!in.U16Array(record, 4))
                    continue;
                encodings.push_back({record[0], record[1]});
            }
        }
        FTables->EncodingsLoaded = !encodings.empty();
        FTables->Languages = OVReadLanguageCoverage(in, {cmapOffset, cmapLength}, codePages);
    }

    if (Tables.testFlag(ttName)) {
        ClearNames(true);
        TTables &tables = OwnTables();
        // A variable font's axes and instances, read first: their names are kept with
        // the groups' other names.
        tables.Variations =
            fvar[1] ? OVReadVariations(in, fvar[0], fvar[1], stat[0], stat[1]) : nullptr;
        tables.Features = OVReadLayoutFeatures(in, gsub, gpos);
        QList<quint16> otherIDs =
            tables.Variations ? tables.Variations->NameIDs() : QList<quint16>();
        if (tables.Features)
            otherIDs += tables.Features->NameIDs();
        std::vector<TTTFNameInfo> &names = tables.Names;
        // A string outside the table is dropped and the other records kept, as FreeType
        // does. The storage offset alone is not checked: some Asian fonts give a wrong
        // one whose strings still lie inside the table.
        const TOVFontReader::TLimit limit(in, nameOffset, nameLength);
        in.Seek(nameOffset);
        quint16 nameHeader[3] = {0, 0, 0}; // format, count, stringOffset
        in.U16Array(nameHeader, 3);
        const int count = nameHeader[1];
        if (count > MaxNameRecords)
            Fail(4, FFileName, "Invalid names information");
        const qint64 storage = qint64(nameOffset) + nameHeader[2];
        quint16 prev[3] = {0, 0, 0};
        QByteArray bytes;
        for (int i = 0; i < count; ++i) {
            quint16 rec[6]; // platformID, encodingID, languageID, nameID, length, offset
            if (!in.Seek(qint64(nameOffset) + 6 + 12 * i) || !in.U16Array(rec, 6))
                continue;
            if (rec[0] != WindowsPlatform)
                continue;
            if (names.empty() || rec[0] != prev[0] || rec[1] != prev[1] || rec[2] != prev[2]) {
                TTTFNameInfo &group = names.emplace_back();
                group.PlatformID = rec[0];
                group.EncodingID = rec[1];
                group.LanguageID = rec[2];
                prev[0] = rec[0];
                prev[1] = rec[1];
                prev[2] = rec[2];
            }
            const int length = rec[4];
            if (length < 1 || length > MaxNameBytes)
                continue;
            bytes.resize(length);
            if (!in.Seek(storage + rec[5]) || !in.Read(bytes.data(), length))
                continue;
            if (QString *slot = names.back().Slot(rec[3]))
                *slot = OVDecodeNameString(rec[1], bytes);
            else if (otherIDs.contains(rec[3]))
                SetOtherName(names.back(), rec[3], OVDecodeNameString(rec[1], bytes));
        }
        // A named instance's record is named as its instance, whenever its names are read.
        if (tables.Variations && FInstanceIndex > 0)
            names = OVInstanceNames(*tables.Variations, FInstanceIndex - 1, names);
        FTables->NamesLoaded = !names.empty();
    }
    return true;
}

bool TOVFontInfo::RetrieveType1Info() {
    ClearEncodings();
    ClearNames(false);
    const QString pfb = FType1Info ? FType1Info->PfbFileName : QString();
    TOVFontReader pfm, outline;
    if (pfb.isEmpty() || !pfm.Open(FFileName) || !outline.Open(pfb))
        return false;

    TAdobeType1Info &info = EnsureType1Info();
    FFileSize = quint32(pfm.Size() + outline.Size());
    outline.Close();

    const int cp = OVAnsiCodePage();
    char notice[60];
    if (pfm.Seek(6) && pfm.Read(notice, sizeof notice)) {
        const QByteArrayView raw(notice, qstrnlen(notice, sizeof notice));
        info.Notice = OVDecodeCodePage(cp, raw);
    }
    if (pfm.Seek(80))
        if (const auto italic = pfm.U8())
            info.Italic = *italic != 0;
    if (pfm.Seek(83))
        if (const auto weight = pfm.U16LE())
            info.Bold = *weight == 700;

    QByteArray face;
    if (pfm.Seek(105)) {
        if (const auto faceOffset = pfm.U32LE()) {
            pfm.Seek(*faceOffset);
            while (face.size() < 255) {
                const auto c = pfm.U8();
                if (!c || *c == 0)
                    break;
                face.append(char(*c));
            }
        }
    }
    if (face.isEmpty())
        return false;
    FName = OVDecodeCodePage(cp, face);
    TTables &tables = OwnTables();
    tables.NamesLoaded = true;
    // The languages of the outline's glyphs, as the engine names them by Unicode.
    if (const auto chars = OVType1Characters(pfb))
        tables.Languages = TOVLanguageCoverage::Instance().Covered(*chars, std::nullopt);
    return true;
}

QString TOVFontInfo::ResourceName() const {
    if (FFormat == TFontFileFormat::ffType1 && FType1Info)
        return FFileName + u'|' + FType1Info->PfbFileName;
    return FFileName;
}

QList<qint32> TOVFontInfo::DesignCoordinates() const {
    const auto v = Variations();
    return v ? v->Coordinates(FInstanceIndex - 1) : QList<qint32>();
}

std::unique_ptr<TOVFontInfo> TOVFontInfo::NamedInstance(int Number) const {
    auto r = std::make_unique<TOVFontInfo>();
    r->FFileName = FFileName;
    r->FFileSize = FFileSize;
    r->FFileDate = FFileDate;
    r->FFormat = FFormat;
    r->FOffset = FOffset;
    r->FMemberIndex = FMemberIndex;
    r->FFlavor = FFlavor;
    r->FCollectionIndex = FCollectionIndex;
    r->FTags = FTags;
    r->FInstanceIndex = Number;
    auto tables = std::make_shared<TTables>();
    tables->Encodings = Tables().Encodings;
    tables->EncodingsLoaded = Tables().EncodingsLoaded;
    tables->Languages = Tables().Languages;
    tables->Variations = Tables().Variations;
    tables->Features = Tables().Features;
    tables->Names = tables->Variations
                        ? OVInstanceNames(*tables->Variations, Number - 1, Tables().Names)
                        : Tables().Names;
    tables->NamesLoaded = !tables->Names.empty();
    r->FTables = std::move(tables);
    return r;
}

QString TOVFontInfo::NameText(quint16 NameID) {
    if (const TTTFNameInfo *chosen = GetDefaultName()) {
        const QString text = chosen->Text(NameID);
        if (!text.isEmpty())
            return text;
    }
    QString first;
    for (const TTTFNameInfo &g : Tables().Names) {
        const QString text = g.Text(NameID);
        if (g.LanguageID == EnglishUS && !text.isEmpty())
            return text;
        if (first.isEmpty())
            first = text;
    }
    return first;
}

bool TOVFontInfo::HasFeature(quint32 Tag) const {
    return Tables().Features && Tables().Features->Has(Tag);
}

QString TOVFontInfo::OwnFeatureName(quint32 Tag) {
    const TOVLayoutFeature *f = Tables().Features ? Tables().Features->Find(Tag) : nullptr;
    return f && f->NameID ? NameText(f->NameID) : QString();
}

TFontFileFormat TOVFontInfo::WrappedFormat() const {
    if (!OVIsWebFontFormat(FFormat))
        return FFormat;
    // Only a WOFF2 collection's members lie past the start of what it wraps.
    if (FOffset != 0)
        return TFontFileFormat::ffTrueTypeCollection;
    return FFlavor == 0x4F54544F ? TFontFileFormat::ffOpenType // 'OTTO'
                                 : TFontFileFormat::ffTrueType;
}

bool TOVFontInfo::IsKnownSingleFace() const {
    return NamesLoaded() &&
           (FFormat == TFontFileFormat::ffTrueType || FFormat == TFontFileFormat::ffOpenType ||
            (OVIsWebFontFormat(FFormat) &&
             WrappedFormat() != TFontFileFormat::ffTrueTypeCollection));
}

int TOVFontInfo::LoadFont(int KnownFaces) {
    // A single-face file whose tables were just read needs no second look to be added.
    int added = 0;
    if (IsKnownSingleFace())
        added = TOVFontTable::Instance().AddKnown(ResourceName(), 1);
    else if (KnownFaces > 0)
        added = TOVFontTable::Instance().AddVouched(OVFontResourceName(ResourceName()), KnownFaces);
    else if (KnownFaces < 0)
        added = OVAddFontResource(ResourceName());
    FLoaded = added > 0;
    return added;
}

bool TOVFontInfo::UnloadFont() {
    const bool ok = OVRemoveFontResource(ResourceName());
    if (ok)
        FLoaded = false;
    return ok;
}

bool TOVFontInfo::LoadNames() {
    if (FFormat == TFontFileFormat::ffType1)
        return RetrieveType1Info();
    return RetrieveTTFInfo(ttName);
}

bool TOVFontInfo::LoadEncodings() {
    if (FFormat == TFontFileFormat::ffType1)
        return true;
    return RetrieveTTFInfo(ttCmap);
}

const TTTFNameInfo &TOVFontInfo::GetNames(int Index) {
    if (!NamesLoaded())
        LoadNames();
    if (Index < 0 || Index >= NamesCount())
        throw EOVRangeError(
            QStringLiteral("Index out of bounds(%1); TOVFontInfo::GetNames()").arg(Index));
    return Tables().Names[size_t(Index)];
}

const TTTFEncodingInfo &TOVFontInfo::GetEncodings(int Index) {
    if (!EncodingsLoaded())
        LoadEncodings();
    if (Index < 0 || Index >= int(Tables().Encodings.size()))
        throw EOVRangeError(
            QStringLiteral("Index out of bounds(%1); TOVFontInfo::Encodings()").arg(Index));
    return Tables().Encodings[size_t(Index)];
}

int TOVFontInfo::GetEncodingsCount() {
    if (!EncodingsLoaded())
        LoadEncodings();
    return int(Tables().Encodings.size());
}

int TOVFontInfo::GetDefaultNameIndex() {
    // A Type 1 record has no naming table to read; asking its .pfm for one would only
    // drop the face name it has.
    if (FFormat == TFontFileFormat::ffType1)
        return -1;
    if (!NamesLoaded() || !EncodingsLoaded()) {
        try {
            RetrieveTTFInfo(ttCmap | ttName);
        } catch (const EOVFontError &) {
            // The file went away or changed since it was listed: choose from what we have.
        }
    }

    const TTables &t = Tables();
    int w = -1;
    for (const TTTFEncodingInfo &pair : t.Encodings) {
        if (pair.PlatformID == WindowsPlatform) {
            w = pair.EncodingID;
            break;
        }
    }
    if (w < 0)
        return -1;

    const quint16 lang = OVUserLangID();
    int best = -1;
    int english = -1;
    for (int i = 0; i < int(t.Names.size()); ++i) {
        const TTTFNameInfo &g = t.Names[size_t(i)];
        if (g.EncodingID != w)
            continue;
        if (g.LanguageID == lang) {
            best = i;
            if (!g.FullName.isEmpty())
                break;
        } else if (g.LanguageID == EnglishUS) {
            english = i;
        }
    }
    if (best < 0)
        return english;
    if (t.Names[size_t(best)].FullName.isEmpty() && english >= 0)
        return english;
    return best;
}

int TOVFontInfo::ChooseDefaultName() {
    if (NamesCount() == 0)
        return -1;
    const int index = GetDefaultNameIndex();
    const TTables &t = Tables();
    const int count = int(t.Names.size());
    if (count == 0) // a failed re-read left nothing
        return -1;
    const auto named = [&](int i) {
        return i >= 0 && !t.Names[size_t(i)].FullName.isEmpty();
    };
    int r = -1;
    int e = -1;
    if (index >= 0 && index < count) {
        r = index;
    } else {
        const quint16 lang = OVUserLangID();
        for (int i = 0; i < count; ++i) {
            const TTTFNameInfo &g = t.Names[size_t(i)];
            if (g.LanguageID == EnglishUS && e < 0)
                e = i;
            if (g.LanguageID == lang) {
                r = i;
                if (!g.FullName.isEmpty())
                    break;
            }
        }
    }
    if (!named(r))
        r = 0;
    if (!named(r) && e >= 0)
        r = e;
    if (!named(r)) {
        for (int i = 0; i < count; ++i) {
            if (named(i)) {
                r = i;
                break;
            }
        }
    }
    return r;
}

const TTTFNameInfo *TOVFontInfo::GetDefaultName() {
    // Chosen once per user language: every list sorts, filters and paints by this name.
    const quint16 lang = OVUserLangID();
    if (!FTables || FTables->DefaultName == -2 || FTables->DefaultLang != lang) {
        const int chosen = ChooseDefaultName();
        if (FTables) {
            FTables->DefaultName = chosen;
            FTables->DefaultLang = lang;
        }
    }
    if (!FTables || FTables->DefaultName < 0)
        return nullptr;
    return &FTables->Names[size_t(FTables->DefaultName)];
}

QString TOVFontInfo::GetName() {
    if (!FName.isEmpty())
        return FName;
    if (const TTTFNameInfo *g = GetDefaultName())
        return g->FullName;
    return {};
}

std::optional<QString> TOVFontInfo::KnownName() const {
    if (!FName.isEmpty())
        return FName;
    if (!FTables || FTables->Names.empty())
        return QString();
    if (FTables->DefaultName == -2 || FTables->DefaultLang != OVUserLangID())
        return std::nullopt;
    return FTables->DefaultName < 0 ? QString()
                                    : FTables->Names[size_t(FTables->DefaultName)].FullName;
}

QString TOVFontInfo::GetEngName() {
    for (const TTTFNameInfo &g : Tables().Names) {
        if (g.LanguageID == EnglishUS) {
            if (!g.FullName.isEmpty())
                return g.FullName;
            break;
        }
    }
    return GetName();
}

void TOVFontInfo::Assign(TOVFontInfo &Source) {
    if (&Source == this)
        return;
    FFileName = Source.FFileName;
    FFileSize = Source.FFileSize;
    FFileDate = Source.FFileDate;
    FName = Source.GetName();
    FFormat = Source.FFormat;
    FTags = Source.FTags;
    FSelected = Source.FSelected;
    FInstalled = Source.FInstalled;
    FLoaded = Source.FLoaded;
    FAutoUnload = Source.FAutoUnload;
    FCollectionIndex = Source.FCollectionIndex;
    FOffset = Source.FOffset;
    FMemberIndex = Source.FMemberIndex;
    FInstanceIndex = Source.FInstanceIndex;
    FFlavor = Source.FFlavor;

    // The encodings are read first when the source lacks them, as a copy of each pair
    // would; then names and pairs are shared, not copied.
    Source.GetEncodingsCount();
    FTables = Source.FTables;
    FType1Info =
        Source.FType1Info ? std::make_unique<TAdobeType1Info>(*Source.FType1Info) : nullptr;
    const bool names = NamesCount() > 0;
    const bool encodings = !Tables().Encodings.empty();
    if (FTables && (FTables->NamesLoaded != names || FTables->EncodingsLoaded != encodings)) {
        TTables &own = OwnTables();
        own.NamesLoaded = names;
        own.EncodingsLoaded = encodings;
    }
}

void TOVFontInfo::ClearNames(bool AlsoType1) {
    if (FTables && (FTables->NamesLoaded || !FTables->Names.empty())) {
        TTables &t = OwnTables();
        t.Names.clear();
        t.NamesLoaded = false;
        t.Features.reset();
    }
    if (AlsoType1)
        FType1Info.reset();
}

void TOVFontInfo::ClearEncodings() {
    if (FTables && (FTables->EncodingsLoaded || !FTables->Encodings.empty())) {
        TTables &t = OwnTables();
        t.Encodings.clear();
        t.EncodingsLoaded = false;
        t.Languages = {};
    }
}

const QCollatorSortKey *TOVFontInfo::CachedSortKey(TOVSortKeyKind Kind, const QString &Text) const {
    if (!FTables)
        return nullptr;
    const TTables::TKey &k = FTables->Keys[size_t(Kind)];
    return k.Key && k.Text == Text ? &*k.Key : nullptr;
}

void TOVFontInfo::SetSortKey(TOVSortKeyKind Kind, const QString &Text, QCollatorSortKey Key) {
    // Keys live with the tables so that copies share them; a record without tables (an
    // empty one) keeps none.
    if (!FTables)
        return;
    std::atomic_flag &lock = FTables->KeyLock.Flag;
    while (lock.test_and_set(std::memory_order_acquire)) {
    }
    TTables::TKey &k = FTables->Keys[size_t(Kind)];
    k.Text = Text;
    k.Key = std::move(Key);
    lock.clear(std::memory_order_release);
}

const QCollatorSortKey &TOVFontInfo::SortKey(TOVSortKeyKind Kind, const QString &Text) {
    if (const QCollatorSortKey *key = CachedSortKey(Kind, Text))
        return *key;
    if (!FTables)
        FTables = std::make_shared<TTables>();
    SetSortKey(Kind, Text, OVSortKey(Text));
    return *FTables->Keys[size_t(Kind)].Key;
}

void TOVFontInfo::Reset() {
    ClearNames(true);
    ClearEncodings();
    FFileSize = 0;
    FFormat = TFontFileFormat::ffTrueType;
    FOffset = 0;
    FMemberIndex = -1;
    FSelected = false;
    FInstalled = false;
    FLoaded = false;
    FAutoUnload = false;
    FCollectionIndex = -1;
    FInstanceIndex = 0;
    FFlavor = 0;
}
