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

#include <algorithm>
#include <cctype>
#include <optional>

namespace X = OVSkinXml;

namespace {

// The faults listed in the one message; a skin with more is broken beyond reading them all.
constexpr int ShownFaults = 10;

bool SameName(QAnyStringView A, QAnyStringView B) {
    return QAnyStringView::compare(A, B, Qt::CaseInsensitive) == 0;
}

// What a picture file holds, told from its header (and decoded when asked).
struct TPicture {
    QImage Image;
    QSize Size;
    const char *FaultKey = nullptr; // null: read
    QString Reason;
};

TPicture ReadPicture(const QString &Path, bool Decode) {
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
    if (Decode && !reader.read(&result.Image)) {
        result.FaultKey = LK_SKIN_BAD_PICTURE;
        result.Reason = reader.errorString();
        result.Image = QImage();
    }
    return result;
}

// The picture for Ratio: the double-size file when the ratio asks for it and it reads,
// else the plain one.
TPicture ReadForRatio(const QString &Path, qreal Ratio) {
    if (Ratio > 1.0) {
        const QString Double = OVDoubleSizeFile(Path);
        if (QFileInfo(Double).isFile()) {
            TPicture picture = ReadPicture(Double, true);
            if (!picture.FaultKey) {
                picture.Image.setDevicePixelRatio(2.0);
                return picture;
            }
        }
    }
    return ReadPicture(Path, true);
}

// The faults after which nothing of the file was taken.
bool WholeFileFault(const TOVSkinProblem &Problem) {
    return Problem.Key == LK_SKIN_CANNOT_READ || Problem.Key == LK_SKIN_NOT_XML ||
           Problem.Key == LK_SKIN_NO_ELEMENTS;
}

// What every element of one skin.xml is read against.
struct TSkinContext {
    QString Folder;          // clean, absolute
    QString CanonicalFolder; // with its links resolved
    QString File;            // skin.xml as the problems name it
    qreal Ratio = 1.0;
};

// Reads one element child of "elements" (the reader stands on its start) and everything
// inside it. Returns the element, or the first fault found in it.
class TElementReader {
public:
    TElementReader(QXmlStreamReader &Reader, const TSkinContext &Context)
        : R(Reader)
        , C(Context) {}

    std::optional<TOVSkinElement> Read(TOVSkinProblem &Fault) {
        FLine = R.lineNumber();
        const QXmlStreamAttributes attributes = R.attributes();
        const bool hasName = attributes.hasAttribute(X::Name);
        E.Name = attributes.value(X::Name).toString();
        bool sawImg = false, sawStyle = false;
        // Only the first "img" and the first "style" count, as a lookup by name finds them.
        // Every fault is noted by Fail, which keeps the first one.
        while (R.readNextStartElement()) {
            if (!sawImg && R.name() == X::Img) {
                sawImg = true;
                ReadImg();
            } else if (!sawStyle && R.name() == X::Style) {
                sawStyle = true;
                ReadStyle();
            }
            R.skipCurrentElement();
        }
        if (R.hasError())
            return std::nullopt; // the caller reports the document
        if (!hasName)
            Fail(LK_SKIN_NO_NAME, {});
        if (!FFault && sawImg)
            CheckPicture();
        if (FFault) {
            Fault = TOVSkinProblem{C.File, FLine, FFault, FArgs};
            return std::nullopt;
        }
        return E;
    }

private:
    bool Fail(const char *Key, TOVFormatArgs Args) {
        if (!FFault) {
            FFault = Key;
            FArgs = std::move(Args);
        }
        return false;
    }

    QString Shown() const { return E.Name; }

    bool ReadImg() {
        const QXmlStreamAttributes a = R.attributes();
        if (!a.hasAttribute(X::Src))
            return Fail(LK_SKIN_NO_SRC, {Shown()});
        FSrc = a.value(X::Src).toString();
        if (a.hasAttribute(X::Load) && !ReadBool(a, X::Load, FLoad))
            return false;
        if (a.hasAttribute(X::Arrange))
            E.Arrange = a.value(X::Arrange).toString();
        if (a.hasAttribute(X::Num)) {
            int count = 1;
            if (!ReadInt(a, X::Num, 1, X::MaxFrameCount, count))
                return false;
            E.FrameCount = qint16(count);
        }
        // An absolute path is taken as it stands, but like a relative one it must lie in
        // the skin folder: a skin is a folder that can be handed on whole.
        const QString joined =
            QDir::cleanPath(QDir::isAbsolutePath(FSrc) ? FSrc : C.Folder + u'/' + FSrc);
        if (!joined.startsWith(C.Folder + u'/'))
            return Fail(LK_SKIN_OUTSIDE, {FSrc, Shown()});
        E.ImageFile = joined;
        return true;
    }

    bool ReadStyle() {
        const QXmlStreamAttributes a = R.attributes();
        return ReadBool(a, X::RepeatX, E.RepeatX) && ReadBool(a, X::RepeatY, E.RepeatY) &&
               ReadColor(a, X::BackgroundColor, E.BackgroundColor) &&
               ReadColor(a, X::Color, E.Color) && ReadColor(a, X::BorderColor, E.BorderColor) &&
               ReadPixels(a, X::Left, E.Left) && ReadPixels(a, X::Top, E.Top) &&
               ReadPixels(a, X::Bottom, E.Bottom) && ReadPixels(a, X::Right, E.Right) &&
               ReadString(a, X::FontName, E.FontName) && ReadPixels(a, X::FontSize, E.FontSize) &&
               ReadBool(a, X::FontBold, E.FontBold) && ReadPixels(a, X::Width, E.Width) &&
               ReadPixels(a, X::Height, E.Height);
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

    // The picture must be sound where it is there, and there where it is needed now.
    bool CheckPicture() {
        const QFileInfo info(E.ImageFile);
        const bool mustExist = FLoad || SameName(E.Name, X::LibraryAdd);
        if (!info.exists()) {
            if (mustExist)
                return Fail(LK_SKIN_NO_PICTURE, {FSrc, Shown()});
            return true; // skipped when the window applies it, as a missing picture is
        }
        // A link may not lead out of the folder either.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !canonical.startsWith(C.CanonicalFolder + u'/'))
            return Fail(LK_SKIN_OUTSIDE, {FSrc, Shown()});
        const TPicture picture = ReadPicture(E.ImageFile, false);
        if (picture.FaultKey == LK_SKIN_PICTURE_TOO_LARGE)
            return Fail(picture.FaultKey, {FSrc, Shown(), picture.Size.width(),
                                           picture.Size.height(), X::MaxPictureSide});
        if (picture.FaultKey)
            return Fail(picture.FaultKey, {FSrc, Shown(), picture.Reason});
        // Every frame needs a pixel at least: the cut divides the strip by the count.
        const bool acrossWidth = E.Horizontal() || SameName(E.Name, X::LibraryAdd);
        const int length = acrossWidth ? picture.Size.width() : picture.Size.height();
        if (length < E.FrameCount)
            return Fail(LK_SKIN_STRIP_TOO_SHORT, {FSrc, Shown(), length, int(E.FrameCount)});
        if (FLoad) {
            const TPicture loaded = ReadForRatio(E.ImageFile, C.Ratio);
            if (loaded.FaultKey)
                return Fail(LK_SKIN_BAD_PICTURE, {FSrc, Shown(), loaded.Reason});
            E.Image = loaded.Image;
        }
        return true;
    }

    QXmlStreamReader &R;
    const TSkinContext &C;
    TOVSkinElement E;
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
    if (!HasPicture())
        return {};
    const TPicture read = ReadForRatio(ImageFile, DevicePixelRatio);
    return read.FaultKey ? QImage() : read.Image;
}

TOVSkinProblems TOVSkin::LoadSkin(const QString &FileName, qreal DevicePixelRatio) {
    const QFileInfo info(FileName);
    FSkinFolder = QDir::cleanPath(info.absolutePath());
    const TSkinContext context{FSkinFolder, QFileInfo(FSkinFolder).canonicalFilePath(),
                               QDir::toNativeSeparators(FileName), DevicePixelRatio};
    const QString &shown = context.File;
    QByteArray bytes;
    try {
        bytes = OVLoadFileBytes(FileName, X::MaxFileSize);
    } catch (const EOVFileError &error) {
        return {TOVSkinProblem{shown, 0, LK_SKIN_CANNOT_READ, {error.Message}}};
    }

    // The whole file is read before anything is taken: a document that breaks halfway
    // leaves the skin as it was.
    QList<TOVSkinElement> read;
    TOVSkinProblems problems;
    QXmlStreamReader r(bytes);
    bool sawElements = false;
    if (r.readNextStartElement()) {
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
                    read.append(std::move(*e));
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
    FElements.append(std::move(read));
    return problems;
}

const TOVSkinElement *TOVSkin::FindElement(QAnyStringView Name) const {
    for (const TOVSkinElement &e : FElements)
        if (SameName(e.Name, Name))
            return &e;
    return nullptr;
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
