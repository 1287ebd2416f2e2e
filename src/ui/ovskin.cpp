#include "ui/ovskin.h"

#include "fontlib/textfile.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/skinxml.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cctype>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

namespace X = OVSkinXml;

namespace {

// The faults listed in the one message; a skin with more is broken beyond reading them all.
constexpr int ShownFaults = 10;
constexpr qint64 MiB = 1024 * 1024;

bool SameName(QAnyStringView A, QAnyStringView B) {
    return QAnyStringView::compare(A, B, Qt::CaseInsensitive) == 0;
}

// What a picture file holds, told from its header (and decoded when asked).
struct TPicture {
    QImage Image;
    QSize Size;
    qint64 Bytes = 0;               // what it takes decoded
    const char *FaultKey = nullptr; // null: read
    QString Reason;
};

// Reads the picture's header and, with DecodeWithin, decodes it when it takes no more
// than that many bytes decoded.
TPicture ReadPicture(const QString &Path, std::optional<qint64> DecodeWithin) {
    TPicture result;
    QByteArray bytes;
    try {
        bytes = OVLoadFileBytes(Path, X::MaxPictureFileSize);
    } catch (const EOVFileError &error) {
        result.FaultKey = LK_SKIN_BAD_PICTURE;
        result.Reason = error.Message;
        return result;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header tells the size: a huge picture is refused before it is decoded.
    result.Size = reader.size();
    if (!result.Size.isValid()) {
        result.FaultKey = LK_SKIN_BAD_PICTURE;
        result.Reason = reader.errorString();
        return result;
    }
    if (result.Size.width() > X::MaxPictureSide || result.Size.height() > X::MaxPictureSide) {
        result.FaultKey = LK_SKIN_PICTURE_TOO_LARGE;
        return result;
    }
    // The format the decoder will make (16 bits a channel take twice the room); a format
    // it cannot tell is taken at the largest.
    const QImage::Format format = reader.imageFormat();
    const qint64 bits =
        format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
    result.Bytes = (result.Size.width() * bits + 31) / 32 * 4 * result.Size.height();
    if (!DecodeWithin)
        return result;
    if (result.Bytes > *DecodeWithin) {
        result.FaultKey = LK_SKIN_TOO_MUCH_MEMORY;
        return result;
    }
    if (!reader.read(&result.Image)) {
        result.FaultKey = LK_SKIN_BAD_PICTURE;
        result.Reason = reader.errorString();
        result.Image = QImage();
    }
    return result;
}

// A path that lies in Folder (clean, with its links resolved) once its own links are
// resolved; a missing file lies nowhere.
bool LiesIn(const QFileInfo &File, const QString &Folder) {
    const QString canonical = File.canonicalFilePath();
    return !canonical.isEmpty() && canonical.startsWith(Folder + u'/');
}

} // namespace

// The decoded pictures of one skin: each file is decoded once, while it stays as it was,
// and shared by every element that names it; all of them together take at most
// X::MaxDecodedBytes. A skin naming one large picture for hundreds of elements took
// gigabytes when each element decoded its own.
class TOVSkinPictures {
public:
    explicit TOVSkinPictures(QString CanonicalFolder)
        : FFolder(std::move(CanonicalFolder)) {}

    // Notes, at load, what the picture File (a canonical path) takes decoded; each file
    // counts once.
    void Plan(const QString &File, qint64 Bytes) { FPlanned.insert(File, Bytes); }
    qint64 Planned() const {
        return std::accumulate(FPlanned.cbegin(), FPlanned.cend(), qint64(0));
    }

    // The picture for a screen of Ratio: the double-size file when the ratio asks for it
    // and it reads, else the plain one.
    TPicture Read(const QString &File, qreal Ratio) {
        if (Ratio > 1.0) {
            const QString doubleSize = OVDoubleSizeFile(File);
            if (QFileInfo(doubleSize).isFile()) {
                TPicture picture = Decoded(doubleSize, 2.0);
                if (!picture.FaultKey)
                    return picture;
            }
        }
        return Decoded(File, 1.0);
    }

private:
    struct TDecoded {
        qint64 Size = -1;
        QDateTime Modified;
        QImage Image;
    };

    TPicture Decoded(const QString &File, qreal Ratio) {
        TPicture result;
        const QFileInfo info(File);
        // The double-size file may not lead out of the folder any more than the plain one.
        if (info.exists() && !LiesIn(info, FFolder)) {
            result.FaultKey = LK_SKIN_OUTSIDE;
            return result;
        }
        const QString key = info.canonicalFilePath();
        TDecoded &entry = FDecoded[key];
        if (!entry.Image.isNull() && entry.Size == info.size() &&
            entry.Modified == info.lastModified()) {
            result.Image = entry.Image;
            result.Size = entry.Image.size();
            return result;
        }
        // A file changed since it was decoded is decoded again. What was decoded before
        // stays counted: the controls may still hold it.
        entry = TDecoded();
        result = ReadPicture(File, X::MaxDecodedBytes - FUsed);
        if (result.FaultKey) {
            FDecoded.remove(key);
            return result;
        }
        result.Image.setDevicePixelRatio(Ratio);
        entry = {info.size(), info.lastModified(), result.Image};
        FUsed += result.Image.sizeInBytes();
        return result;
    }

    QString FFolder;
    QHash<QString, qint64> FPlanned;
    QHash<QString, TDecoded> FDecoded;
    qint64 FUsed = 0; // every picture decoded so far
};

namespace {

// The faults after which nothing of the file was taken.
bool WholeFileFault(const TOVSkinProblem &Problem) {
    return Problem.Key == LK_SKIN_CANNOT_READ || Problem.Key == LK_SKIN_NOT_XML ||
           Problem.Key == LK_SKIN_NO_ELEMENTS || Problem.Key == LK_SKIN_TOO_MUCH_MEMORY;
}

// What every element of one skin.xml is read against.
struct TSkinContext {
    QString Folder;          // clean, absolute
    QString CanonicalFolder; // with its links resolved
    QString File;            // skin.xml as the problems name it
    qreal Ratio = 1.0;
    TOVSkinPictures *Pictures = nullptr; // where the pictures' sizes are noted
};

// Reads one element child of "elements" (the reader stands on its start) and everything
// inside it. Returns the element, or the first fault found in it.
class TElementReader {
public:
    TElementReader(QXmlStreamReader &Reader, const TSkinContext &Context)
        : FReader(Reader)
        , FContext(Context) {}

    std::optional<TOVSkinElement> Read(TOVSkinProblem &Fault) {
        FLine = FReader.lineNumber();
        const QXmlStreamAttributes attributes = FReader.attributes();
        const bool hasName = attributes.hasAttribute(X::Name);
        FElement.Name = attributes.value(X::Name).toString();
        bool sawImg = false, sawStyle = false;
        // Only the first "img" and the first "style" count, as a lookup by name finds them.
        // Every fault is noted by Fail, which keeps the first one.
        while (FReader.readNextStartElement()) {
            if (!sawImg && FReader.name() == X::Img) {
                sawImg = true;
                ReadImg();
            } else if (!sawStyle && FReader.name() == X::Style) {
                sawStyle = true;
                ReadStyle();
            }
            FReader.skipCurrentElement();
        }
        if (FReader.hasError())
            return std::nullopt; // the caller reports the document
        if (!hasName)
            Fail(LK_SKIN_NO_NAME, {});
        if (!FFault && sawImg)
            CheckPicture();
        if (FFault) {
            Fault = TOVSkinProblem{FContext.File, FLine, FFault, FArgs};
            return std::nullopt;
        }
        return FElement;
    }

    // Whether the picture is to be read with the skin, and where the element stands.
    bool Load() const { return FLoad; }
    qint64 Line() const { return FLine; }
    const QString &Src() const { return FSrc; }

private:
    bool Fail(const char *Key, TOVFormatArgs Args) {
        if (!FFault) {
            FFault = Key;
            FArgs = std::move(Args);
        }
        return false;
    }

    QString Shown() const { return FElement.Name; }

    bool ReadImg() {
        const QXmlStreamAttributes a = FReader.attributes();
        if (!a.hasAttribute(X::Src))
            return Fail(LK_SKIN_NO_SRC, {Shown()});
        FSrc = a.value(X::Src).toString();
        if (a.hasAttribute(X::Load) && !ReadBool(a, X::Load, FLoad))
            return false;
        if (a.hasAttribute(X::Arrange))
            FElement.Arrange = a.value(X::Arrange).toString();
        if (a.hasAttribute(X::Num)) {
            int count = 1;
            if (!ReadInt(a, X::Num, 1, X::MaxFrameCount, count))
                return false;
            FElement.FrameCount = qint16(count);
        }
        // An absolute path is taken as it stands, but like a relative one it must lie in
        // the skin folder: a skin is a folder that can be handed on whole.
        const QString joined =
            QDir::cleanPath(QDir::isAbsolutePath(FSrc) ? FSrc : FContext.Folder + u'/' + FSrc);
        if (!joined.startsWith(FContext.Folder + u'/'))
            return Fail(LK_SKIN_OUTSIDE, {FSrc, Shown()});
        FElement.ImageFile = joined;
        return true;
    }

    bool ReadStyle() {
        const QXmlStreamAttributes a = FReader.attributes();
        return ReadBool(a, X::RepeatX, FElement.RepeatX) &&
               ReadBool(a, X::RepeatY, FElement.RepeatY) &&
               ReadColor(a, X::BackgroundColor, FElement.BackgroundColor) &&
               ReadColor(a, X::Color, FElement.Color) &&
               ReadColor(a, X::BorderColor, FElement.BorderColor) &&
               ReadPixels(a, X::Left, FElement.Left) && ReadPixels(a, X::Top, FElement.Top) &&
               ReadPixels(a, X::Bottom, FElement.Bottom) &&
               ReadPixels(a, X::Right, FElement.Right) &&
               ReadString(a, X::FontName, FElement.FontName) &&
               ReadPixels(a, X::FontSize, FElement.FontSize) &&
               ReadBool(a, X::FontBold, FElement.FontBold) &&
               ReadPixels(a, X::Width, FElement.Width) && ReadPixels(a, X::Height, FElement.Height);
    }

    static bool ReadString(const QXmlStreamAttributes &A, QLatin1StringView Name, QString &Value) {
        if (A.hasAttribute(Name))
            Value = A.value(Name).toString();
        return true;
    }

    bool ReadPixels(const QXmlStreamAttributes &A, QLatin1StringView Name, int &Value) {
        return !A.hasAttribute(Name) || ReadInt(A, Name, -X::MaxPixels, X::MaxPixels, Value);
    }

    bool ReadInt(const QXmlStreamAttributes &A, QLatin1StringView Name, int Low, int High,
                 int &Value) {
        const QStringView text = A.value(Name);
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok, 10);
        if (!ok || number < Low || number > High)
            return Fail(LK_SKIN_BAD_NUMBER, {QString(Name), Shown(), text.toString(), Low, High});
        Value = int(number);
        return true;
    }

    // "true" or "false" in any letter case, or a number (0 is false).
    bool ReadBool(const QXmlStreamAttributes &A, QLatin1StringView Name, bool &Value) {
        if (!A.hasAttribute(Name))
            return true;
        const QStringView text = A.value(Name).trimmed();
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok, 10);
        if (ok)
            Value = number != 0;
        else if (SameName(text, X::True))
            Value = true;
        else if (SameName(text, X::False))
            Value = false;
        else
            return Fail(LK_SKIN_BAD_BOOLEAN, {QString(Name), Shown(), A.value(Name).toString()});
        return true;
    }

    // Six hexadecimal digits, red, green and blue, with or without a "#".
    bool ReadColor(const QXmlStreamAttributes &A, QLatin1StringView Name, QColor &Value) {
        if (!A.hasAttribute(Name))
            return true;
        const QStringView text = A.value(Name);
        const QStringView digits = text.startsWith(u'#') ? text.sliced(1) : text;
        // Digits alone: a number reader would take a sign or blanks too.
        const bool ok =
            digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](QChar C) {
                return C.unicode() < 128 && std::isxdigit(C.unicode());
            });
        if (!ok)
            return Fail(LK_SKIN_BAD_COLOR, {QString(Name), Shown(), text.toString()});
        Value = QColor::fromRgb(QRgb(digits.toUInt(nullptr, 16)));
        return true;
    }

    // The picture must be sound where it is there, and there where it is needed now. Its
    // size decoded is noted (and its double-size file's where the screen asks for it):
    // nothing is decoded before the whole skin is known to fit.
    bool CheckPicture() {
        const QFileInfo info(FElement.ImageFile);
        const bool mustExist = FLoad || SameName(FElement.Name, X::LibraryAdd);
        if (!info.exists()) {
            if (mustExist)
                return Fail(LK_SKIN_NO_PICTURE, {FSrc, Shown()});
            return true; // skipped when the window applies it, as a missing picture is
        }
        // A link may not lead out of the folder either.
        if (!LiesIn(info, FContext.CanonicalFolder))
            return Fail(LK_SKIN_OUTSIDE, {FSrc, Shown()});
        const TPicture picture = ReadPicture(FElement.ImageFile, std::nullopt);
        if (picture.FaultKey == LK_SKIN_PICTURE_TOO_LARGE)
            return Fail(picture.FaultKey, {FSrc, Shown(), picture.Size.width(),
                                           picture.Size.height(), X::MaxPictureSide});
        if (picture.FaultKey)
            return Fail(picture.FaultKey, {FSrc, Shown(), picture.Reason});
        // Every frame needs a pixel at least: the cut divides the strip by the count.
        const bool acrossWidth = FElement.Horizontal() || SameName(FElement.Name, X::LibraryAdd);
        const int length = acrossWidth ? picture.Size.width() : picture.Size.height();
        if (length < FElement.FrameCount)
            return Fail(LK_SKIN_STRIP_TOO_SHORT, {FSrc, Shown(), length, int(FElement.FrameCount)});
        FContext.Pictures->Plan(info.canonicalFilePath(), picture.Bytes);

        const QFileInfo doubleSize(OVDoubleSizeFile(FElement.ImageFile));
        if (doubleSize.exists() || doubleSize.isSymLink()) {
            if (!LiesIn(doubleSize, FContext.CanonicalFolder))
                return Fail(LK_SKIN_OUTSIDE, {OVDoubleSizeFile(FSrc), Shown()});
            // One that cannot be read leaves the plain picture to serve.
            const TPicture larger = ReadPicture(doubleSize.filePath(), std::nullopt);
            if (FContext.Ratio > 1.0 && !larger.FaultKey)
                FContext.Pictures->Plan(doubleSize.canonicalFilePath(), larger.Bytes);
        }
        return true;
    }

    QXmlStreamReader &FReader;
    const TSkinContext &FContext;
    TOVSkinElement FElement;
    qint64 FLine = 0;
    QString FSrc;
    bool FLoad = false;
    const char *FFault = nullptr;
    TOVFormatArgs FArgs;
};

} // namespace

QString TOVSkinProblem::Text() const {
    const QString fault = LangFormat(QString::fromLatin1(Key), Args);
    if (Line > 0)
        return LangFormat(QString::fromLatin1(LK_SKIN_AT_LINE), {FileName, Line, fault});
    return LangFormat(QString::fromLatin1(LK_SKIN_IN_FILE), {FileName, fault});
}

QString OVSkinProblemsText(const TOVSkinProblems &Problems) {
    if (Problems.isEmpty())
        return {};
    QStringList lines;
    for (qsizetype i = 0; i < Problems.size() && i < ShownFaults; ++i)
        lines << Problems[i].Text();
    if (Problems.size() > ShownFaults)
        lines << LangFormat(QString::fromLatin1(LK_SKIN_MORE_FAULTS),
                            {Problems.size() - ShownFaults});
    // A fault of the file as a whole comes alone: nothing of the skin was taken.
    const bool whole = Problems.size() == 1 && WholeFileFault(Problems.first());
    return LangFormat(QString::fromLatin1(whole ? LK_SKIN_LOAD_FAILED : LK_SKIN_ELEMENTS_FAILED),
                      {lines.join(u'\n')});
}

bool TOVSkinElement::Horizontal() const {
    return Arrange == X::Horizontal;
}

bool TOVSkinElement::HasPicture() const {
    return !ImageFile.isEmpty() && QFileInfo(ImageFile).isFile();
}

QImage TOVSkinElement::Picture(qreal DevicePixelRatio) const {
    const qreal wanted = DevicePixelRatio > 1.0 ? 2.0 : 1.0;
    if (!Image.isNull() &&
        (Image.devicePixelRatio() == wanted || !QFileInfo(OVDoubleSizeFile(ImageFile)).isFile()))
        return Image;
    if (!HasPicture() || !FPictures)
        return {};
    const TPicture read = FPictures->Read(ImageFile, DevicePixelRatio);
    return read.FaultKey ? QImage() : read.Image;
}

TOVSkinProblems TOVSkin::LoadSkin(const QString &FileName, qreal DevicePixelRatio) {
    const QFileInfo info(FileName);
    FSkinFolder = QDir::cleanPath(info.absolutePath());
    const QString canonicalFolder = QFileInfo(FSkinFolder).canonicalFilePath();
    const auto pictures = std::make_shared<TOVSkinPictures>(canonicalFolder);
    const TSkinContext context{FSkinFolder, canonicalFolder, QDir::toNativeSeparators(FileName),
                               DevicePixelRatio, pictures.get()};
    const QString &shown = context.File;
    QByteArray bytes;
    try {
        bytes = OVLoadFileBytes(FileName, X::MaxFileSize);
    } catch (const EOVFileError &error) {
        return {TOVSkinProblem{shown, 0, LK_SKIN_CANNOT_READ, {error.Message}}};
    }

    // The whole file is read before anything is taken: a document that breaks halfway
    // leaves the skin as it was.
    struct TRead {
        TOVSkinElement Element;
        qint64 Line = 0;
        bool Load = false;
        QString Src;
    };
    QList<TRead> read;
    TOVSkinProblems problems;
    QXmlStreamReader r(bytes);
    bool sawElements = false;
    QString darkVariant;
    if (r.readNextStartElement()) {
        if (const QString dark = r.attributes().value(X::Dark).toString(); !dark.isEmpty()) {
            // Like a picture, the dark skin belongs to the folder.
            const QString joined =
                QDir::cleanPath(QDir::isAbsolutePath(dark) ? dark : FSkinFolder + u'/' + dark);
            if (joined.startsWith(FSkinFolder + u'/'))
                darkVariant = joined;
            else
                problems.append(
                    TOVSkinProblem{shown, r.lineNumber(), LK_SKIN_DARK_OUTSIDE, {dark}});
        }
        while (r.readNextStartElement()) {
            if (sawElements || r.name() != X::Elements) {
                r.skipCurrentElement();
                continue;
            }
            sawElements = true;
            while (r.readNextStartElement()) {
                TOVSkinProblem fault;
                TElementReader element(r, context);
                if (std::optional<TOVSkinElement> e = element.Read(fault))
                    read.append({std::move(*e), element.Line(), element.Load(), element.Src()});
                else if (fault.Key)
                    problems.append(fault);
            }
        }
    }
    // Whatever follows the document element must be sound as well.
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError())
        return {TOVSkinProblem{shown, r.lineNumber(), LK_SKIN_NOT_XML, {r.errorString()}}};
    if (!sawElements)
        return {TOVSkinProblem{shown, 0, LK_SKIN_NO_ELEMENTS, {}}};
    // Told by the pictures' headers, before any of them is decoded.
    if (const qint64 needed = pictures->Planned(); needed > X::MaxDecodedBytes)
        return {TOVSkinProblem{shown,
                               0,
                               LK_SKIN_TOO_MUCH_MEMORY,
                               {(needed + MiB - 1) / MiB, X::MaxDecodedBytes / MiB}}};

    FDarkVariant = darkVariant;
    for (TRead &r : read) {
        r.Element.FPictures = pictures;
        if (r.Load) {
            const TPicture loaded = pictures->Read(r.Element.ImageFile, DevicePixelRatio);
            if (loaded.FaultKey) {
                problems.append(TOVSkinProblem{
                    shown, r.Line, LK_SKIN_BAD_PICTURE, {r.Src, r.Element.Name, loaded.Reason}});
                continue;
            }
            r.Element.Image = loaded.Image;
        }
        FElements.append(std::move(r.Element));
    }
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const TOVSkinProblem &A, const TOVSkinProblem &B) { return A.Line < B.Line; });
    return problems;
}

const TOVSkinElement *TOVSkin::FindElement(QAnyStringView Name) const {
    for (const TOVSkinElement &e : FElements)
        if (SameName(e.Name, Name))
            return &e;
    return nullptr;
}

TOVSkinProblems OVLoadSkinFor(TOVSkin &Skin, const QString &FileName, bool DarkGround,
                              qreal DevicePixelRatio) {
    TOVSkinProblems problems = Skin.LoadSkin(FileName, DevicePixelRatio);
    if (!DarkGround || Skin.DarkVariant().isEmpty())
        return problems;
    TOVSkin dark;
    const TOVSkinProblems darkProblems = dark.LoadSkin(Skin.DarkVariant(), DevicePixelRatio);
    const bool unread = darkProblems.size() == 1 && WholeFileFault(darkProblems.first());
    if (!unread)
        Skin = std::move(dark);
    return problems + darkProblems;
}

QString OVSkinFile(const QString &DataFolder) {
    return QDir(DataFolder).filePath(X::SkinFolder + u'/' + X::FileName);
}

QString OVDoubleSizeFile(const QString &Path) {
    const qsizetype slash = Path.lastIndexOf(u'/');
    const qsizetype dot = Path.lastIndexOf(u'.');
    if (dot <= slash + 1)
        return Path + X::DoubleSizeSuffix;
    return Path.left(dot) + X::DoubleSizeSuffix + Path.mid(dot);
}
