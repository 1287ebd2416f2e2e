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
    TPicture Result;
    QByteArray Bytes;
    try {
        Bytes = OVLoadFileBytes(Path, X::MaxPictureFileSize);
    } catch (const EOVFileError &Error) {
        Result.FaultKey = LK_SKIN_BAD_PICTURE;
        Result.Reason = Error.Message;
        return Result;
    }
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer);
    // The header tells the size: a huge picture is refused before it is decoded.
    Result.Size = Reader.size();
    if (!Result.Size.isValid()) {
        Result.FaultKey = LK_SKIN_BAD_PICTURE;
        Result.Reason = Reader.errorString();
        return Result;
    }
    if (Result.Size.width() > X::MaxPictureSide || Result.Size.height() > X::MaxPictureSide) {
        Result.FaultKey = LK_SKIN_PICTURE_TOO_LARGE;
        return Result;
    }
    if (Decode && !Reader.read(&Result.Image)) {
        Result.FaultKey = LK_SKIN_BAD_PICTURE;
        Result.Reason = Reader.errorString();
        Result.Image = QImage();
    }
    return Result;
}

// The picture for Ratio: the double-size file when the ratio asks for it and it reads,
// else the plain one.
TPicture ReadForRatio(const QString &Path, qreal Ratio) {
    if (Ratio > 1.0) {
        const QString Double = OVDoubleSizeFile(Path);
        if (QFileInfo(Double).isFile()) {
            TPicture Picture = ReadPicture(Double, true);
            if (!Picture.FaultKey) {
                Picture.Image.setDevicePixelRatio(2.0);
                return Picture;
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
        const QXmlStreamAttributes Attributes = R.attributes();
        const bool HasName = Attributes.hasAttribute(X::Name);
        E.Name = Attributes.value(X::Name).toString();
        bool SawImg = false, SawStyle = false;
        // Only the first "img" and the first "style" count, as a lookup by name finds them.
        // Every fault is noted by Fail, which keeps the first one.
        while (R.readNextStartElement()) {
            if (!SawImg && R.name() == X::Img) {
                SawImg = true;
                ReadImg();
            } else if (!SawStyle && R.name() == X::Style) {
                SawStyle = true;
                ReadStyle();
            }
            R.skipCurrentElement();
        }
        if (R.hasError())
            return std::nullopt; // the caller reports the document
        if (!HasName)
            Fail(LK_SKIN_NO_NAME, {});
        if (!FFault && SawImg)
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
        const QXmlStreamAttributes A = R.attributes();
        if (!A.hasAttribute(X::Src))
            return Fail(LK_SKIN_NO_SRC, {Shown()});
        FSrc = A.value(X::Src).toString();
        if (A.hasAttribute(X::Load) && !ReadBool(A, X::Load, FLoad))
            return false;
        if (A.hasAttribute(X::Arrange))
            E.Arrange = A.value(X::Arrange).toString();
        if (A.hasAttribute(X::Num)) {
            int Count = 1;
            if (!ReadInt(A, X::Num, 1, X::MaxFrameCount, Count))
                return false;
            E.FrameCount = qint16(Count);
        }
        // An absolute path is taken as it stands, but like a relative one it must lie in
        // the skin folder: a skin is a folder that can be handed on whole.
        const QString Joined =
            QDir::cleanPath(QDir::isAbsolutePath(FSrc) ? FSrc : C.Folder + u'/' + FSrc);
        if (!Joined.startsWith(C.Folder + u'/'))
            return Fail(LK_SKIN_OUTSIDE, {FSrc, Shown()});
        E.ImageFile = Joined;
        return true;
    }

    bool ReadStyle() {
        const QXmlStreamAttributes A = R.attributes();
        return ReadBool(A, X::RepeatX, E.RepeatX) && ReadBool(A, X::RepeatY, E.RepeatY) &&
               ReadColor(A, X::BackgroundColor, E.BackgroundColor) &&
               ReadColor(A, X::Color, E.Color) && ReadColor(A, X::BorderColor, E.BorderColor) &&
               ReadPixels(A, X::Left, E.Left) && ReadPixels(A, X::Top, E.Top) &&
               ReadPixels(A, X::Bottom, E.Bottom) && ReadPixels(A, X::Right, E.Right) &&
               ReadString(A, X::FontName, E.FontName) && ReadPixels(A, X::FontSize, E.FontSize) &&
               ReadBool(A, X::FontBold, E.FontBold) && ReadPixels(A, X::Width, E.Width) &&
               ReadPixels(A, X::Height, E.Height);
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
        const QStringView Text = A.value(Name);
        bool Ok = false;
        const qlonglong Number = Text.trimmed().toLongLong(&Ok, 10);
        if (!Ok || Number < Low || Number > High)
            return Fail(LK_SKIN_BAD_NUMBER, {QString(Name), Shown(), Text.toString(), Low, High});
        Value = int(Number);
        return true;
    }

    // "true" or "false" in any letter case, or a number (0 is false).
    bool ReadBool(const QXmlStreamAttributes &A, QLatin1StringView Name, bool &Value) {
        if (!A.hasAttribute(Name))
            return true;
        const QStringView Text = A.value(Name).trimmed();
        bool Ok = false;
        const qlonglong Number = Text.toLongLong(&Ok, 10);
        if (Ok)
            Value = Number != 0;
        else if (SameName(Text, X::True))
            Value = true;
        else if (SameName(Text, X::False))
            Value = false;
        else
            return Fail(LK_SKIN_BAD_BOOLEAN, {QString(Name), Shown(), A.value(Name).toString()});
        return true;
    }

    // Six hexadecimal digits, red, green and blue, with or without a "#".
    bool ReadColor(const QXmlStreamAttributes &A, QLatin1StringView Name, QColor &Value) {
        if (!A.hasAttribute(Name))
            return true;
        const QStringView Text = A.value(Name);
        const QStringView Digits = Text.startsWith(u'#') ? Text.sliced(1) : Text;
        // Digits alone: a number reader would take a sign or blanks too.
        const bool Ok =
            Digits.size() == 6 && std::all_of(Digits.begin(), Digits.end(), [](QChar C) {
                return C.unicode() < 128 && std::isxdigit(C.unicode());
            });
        if (!Ok)
            return Fail(LK_SKIN_BAD_COLOR, {QString(Name), Shown(), Text.toString()});
        Value = QColor::fromRgb(QRgb(Digits.toUInt(nullptr, 16)));
        return true;
    }

    // The picture must be sound where it is there, and there where it is needed now.
    bool CheckPicture() {
        const QFileInfo Info(E.ImageFile);
        const bool MustExist = FLoad || SameName(E.Name, X::LibraryAdd);
        if (!Info.exists()) {
            if (MustExist)
                return Fail(LK_SKIN_NO_PICTURE, {FSrc, Shown()});
            return true; // skipped when the window applies it, as a missing picture is
        }
        // A link may not lead out of the folder either.
        const QString Canonical = Info.canonicalFilePath();
        if (Canonical.isEmpty() || !Canonical.startsWith(C.CanonicalFolder + u'/'))
            return Fail(LK_SKIN_OUTSIDE, {FSrc, Shown()});
        const TPicture Picture = ReadPicture(E.ImageFile, false);
        if (Picture.FaultKey == LK_SKIN_PICTURE_TOO_LARGE)
            return Fail(Picture.FaultKey, {FSrc, Shown(), Picture.Size.width(),
                                           Picture.Size.height(), X::MaxPictureSide});
        if (Picture.FaultKey)
            return Fail(Picture.FaultKey, {FSrc, Shown(), Picture.Reason});
        // Every frame needs a pixel at least: the cut divides the strip by the count.
        const bool AcrossWidth = E.Horizontal() || SameName(E.Name, X::LibraryAdd);
        const int Length = AcrossWidth ? Picture.Size.width() : Picture.Size.height();
        if (Length < E.FrameCount)
            return Fail(LK_SKIN_STRIP_TOO_SHORT, {FSrc, Shown(), Length, int(E.FrameCount)});
        if (FLoad) {
            const TPicture Loaded = ReadForRatio(E.ImageFile, C.Ratio);
            if (Loaded.FaultKey)
                return Fail(LK_SKIN_BAD_PICTURE, {FSrc, Shown(), Loaded.Reason});
            E.Image = Loaded.Image;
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
    const QString Fault = LangFormat(QString::fromLatin1(Key), Args);
    if (Line > 0)
        return LangFormat(QString::fromLatin1(LK_SKIN_AT_LINE), {FileName, Line, Fault});
    return LangFormat(QString::fromLatin1(LK_SKIN_IN_FILE), {FileName, Fault});
}

QString OVSkinProblemsText(const TOVSkinProblems &Problems) {
    if (Problems.isEmpty())
        return {};
    QStringList Lines;
    for (qsizetype I = 0; I < Problems.size() && I < ShownFaults; ++I)
        Lines << Problems[I].Text();
    if (Problems.size() > ShownFaults)
        Lines << LangFormat(QString::fromLatin1(LK_SKIN_MORE_FAULTS),
                            {Problems.size() - ShownFaults});
    // A fault of the file as a whole comes alone: nothing of the skin was taken.
    const bool Whole = Problems.size() == 1 && WholeFileFault(Problems.first());
    return LangFormat(QString::fromLatin1(Whole ? LK_SKIN_LOAD_FAILED : LK_SKIN_ELEMENTS_FAILED),
                      {Lines.join(u'\n')});
}

bool TOVSkinElement::Horizontal() const {
    return Arrange == X::Horizontal;
}

bool TOVSkinElement::HasPicture() const {
    return !ImageFile.isEmpty() && QFileInfo(ImageFile).isFile();
}

QImage TOVSkinElement::Picture(qreal DevicePixelRatio) const {
    const qreal Wanted = DevicePixelRatio > 1.0 ? 2.0 : 1.0;
    if (!Image.isNull() &&
        (Image.devicePixelRatio() == Wanted || !QFileInfo(OVDoubleSizeFile(ImageFile)).isFile()))
        return Image;
    if (!HasPicture())
        return {};
    const TPicture Read = ReadForRatio(ImageFile, DevicePixelRatio);
    return Read.FaultKey ? QImage() : Read.Image;
}

TOVSkinProblems TOVSkin::LoadSkin(const QString &FileName, qreal DevicePixelRatio) {
    const QFileInfo Info(FileName);
    FSkinFolder = QDir::cleanPath(Info.absolutePath());
    const TSkinContext Context{FSkinFolder, QFileInfo(FSkinFolder).canonicalFilePath(),
                               QDir::toNativeSeparators(FileName), DevicePixelRatio};
    const QString &Shown = Context.File;
    QByteArray Bytes;
    try {
        Bytes = OVLoadFileBytes(FileName, X::MaxFileSize);
    } catch (const EOVFileError &Error) {
        return {TOVSkinProblem{Shown, 0, LK_SKIN_CANNOT_READ, {Error.Message}}};
    }

    // The whole file is read before anything is taken: a document that breaks halfway
    // leaves the skin as it was.
    QList<TOVSkinElement> Read;
    TOVSkinProblems Problems;
    QXmlStreamReader R(Bytes);
    bool SawElements = false;
    if (R.readNextStartElement()) {
        while (R.readNextStartElement()) {
            if (SawElements || R.name() != X::Elements) {
                R.skipCurrentElement();
                continue;
            }
            SawElements = true;
            while (R.readNextStartElement()) {
                TOVSkinProblem Fault;
                TElementReader Element(R, Context);
                if (std::optional<TOVSkinElement> E = Element.Read(Fault))
                    Read.append(std::move(*E));
                else if (Fault.Key)
                    Problems.append(Fault);
            }
        }
    }
    // Whatever follows the document element must be sound as well.
    while (!R.atEnd() && !R.hasError())
        R.readNext();
    if (R.hasError())
        return {TOVSkinProblem{Shown, R.lineNumber(), LK_SKIN_NOT_XML, {R.errorString()}}};
    if (!SawElements)
        return {TOVSkinProblem{Shown, 0, LK_SKIN_NO_ELEMENTS, {}}};
    FElements.append(std::move(Read));
    return Problems;
}

const TOVSkinElement *TOVSkin::FindElement(QAnyStringView Name) const {
    for (const TOVSkinElement &E : FElements)
        if (SameName(E.Name, Name))
            return &E;
    return nullptr;
}

QString OVSkinFile(const QString &DataFolder) {
    return QDir(DataFolder).filePath(X::SkinFolder + u'/' + X::FileName);
}

QString OVDoubleSizeFile(const QString &Path) {
    const qsizetype Slash = Path.lastIndexOf(u'/');
    const qsizetype Dot = Path.lastIndexOf(u'.');
    if (Dot <= Slash + 1)
        return Path + X::DoubleSizeSuffix;
    return Path.left(Dot) + X::DoubleSizeSuffix + Path.mid(Dot);
}
