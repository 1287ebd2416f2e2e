#pragma once
// TOVSkin: the look of the main window read from a skin folder, "skin.xml" and the PNG
// pictures it names (names of the format: ui/skinxml.h). TOVSkinElement is one named
// entry: a picture or picture strip, and a few colours, positions and sizes.
//
//     TOVSkin Skin;
//     const TOVSkinProblems Problems = Skin.LoadSkin(OVSkinFile(OVDataFolder()), Ratio);
//     if (!Problems.isEmpty())
//         QMessageBox::warning(this, windowTitle(), OVSkinProblemsText(Problems));
//     if (const TOVSkinElement *E = Skin.FindElement(u"toolbar"))
//         ...
//
// A skin never stops the program. A file that cannot be read or is not well-formed XML
// leaves the skin empty (every control keeps its built-in look) and gives one problem
// naming the file, the line and the fault. An element with a bad value (a colour that is
// not six hexadecimal digits, a number that is not one, a frame count outside 1 to 256) or
// a bad picture (it or its double-size file outside the skin folder, unreadable, larger
// than 4096 pixels a side, too short for its frames, missing where it must be read at
// load) is left out, so the controls it would change keep their built-in look, and gives
// one problem each.
//
// Each picture file is decoded once and shared by every element naming it; a skin whose
// pictures would take more than 256 MB decoded (told by their headers) is refused whole
// with one problem naming it.
//
// A skin may name another of its folder drawn for a dark ground (the attribute "dark" of
// its document element); OVLoadSkinFor takes that one while the desktop's palette is dark.
// A skin that names none looks the same on every palette.

#include "fontlib/common.h"

#include <QAnyStringView>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class TOVSkinPictures;

// One fault of a skin, told in the user's language when Text() is asked (the skin is
// read before the language is).
struct TOVSkinProblem {
    QString FileName;   // skin.xml
    qint64 Line = 0;    // its line, 0 for the file as a whole
    const char *Key{};  // language key of the fault (ui/langkeys.h)
    TOVFormatArgs Args; // what fills the key's placeholders
    // "file, line N: fault" (or "file: fault").
    QString Text() const;
};
using TOVSkinProblems = QList<TOVSkinProblem>;

// The one message that tells the user of Problems (empty for none): whether the whole skin
// or only some of its elements fell back to the built-in look, then the faults, at most
// ten of them.
QString OVSkinProblemsText(const TOVSkinProblems &Problems);

class TOVSkinElement {
public:
    // Values that the file does not give.
    static constexpr int NotSet = -1;

    QString Name;
    // The picture file, inside the skin folder; empty without "img".
    QString ImageFile;
    qint16 FrameCount = 1;
    QString Arrange = QStringLiteral("vertical");
    // Read when the skin loads, for pictures marked load="true" (the bars); else null.
    QImage Image;
    bool RepeatX = false;
    bool RepeatY = false;
    // An invalid colour is "none".
    QColor BackgroundColor;
    QColor Color;
    QColor BorderColor;
    int Left = NotSet;
    int Top = NotSet;
    int Bottom = NotSet;
    int Right = NotSet;
    QString FontName;
    int FontSize = NotSet;
    bool FontBold = false;
    int Width = NotSet;
    int Height = NotSet;

    // The frames lie side by side: "arrange" is exactly "horizontal".
    bool Horizontal() const;
    // ImageFile names an existing file.
    bool HasPicture() const;
    // The picture for a screen of DevicePixelRatio: the one loaded with the skin when it
    // was loaded for that ratio, else read from ImageFile, from its double-size
    // "name@2x.png" when the ratio is above 1 and that file is there and in the skin
    // folder (the picture then carries the ratio 2), with the bounds of the load (a
    // regular file of at most 8 MB, at most 4096 pixels a side, told by its header before
    // it is decoded, and the skin's pictures together within 256 MB). A file is decoded
    // again only when it changed since. Null when there is none or it cannot be read.
    QImage Picture(qreal DevicePixelRatio = 1.0) const;

private:
    friend class TOVSkin;
    // The skin's decoded pictures, shared by its elements; null for an element of none.
    std::shared_ptr<TOVSkinPictures> FPictures;
};

class TOVSkin {
public:
    // Reads FileName and appends its elements in file order; SkinFolder becomes its
    // folder. Pictures marked load="true" are read for DevicePixelRatio. Returns the
    // faults found (none for a sound skin); see the top of this file.
    TOVSkinProblems LoadSkin(const QString &FileName, qreal DevicePixelRatio = 1.0);
    // The first element named Name, in any letter case; null when there is none.
    const TOVSkinElement *FindElement(QAnyStringView Name) const;
    // Frees every element and its picture.
    void ClearElements() { FElements.clear(); }

    const QList<TOVSkinElement> &Elements() const { return FElements; }
    const QString &SkinFolder() const { return FSkinFolder; }
    // The skin file this one names for a dark ground, in its folder; empty for none.
    const QString &DarkVariant() const { return FDarkVariant; }

private:
    QList<TOVSkinElement> FElements;
    QString FSkinFolder;
    QString FDarkVariant;
};

// Loads FileName into Skin, or, for a DarkGround, the skin it names for a dark ground when
// it names one (only that one level: a dark skin's own "dark" is not followed). A dark skin
// that cannot be read at all leaves the skin of FileName, and its fault is told with the
// others.
TOVSkinProblems OVLoadSkinFor(TOVSkin &Skin, const QString &FileName, bool DarkGround,
                              qreal DevicePixelRatio = 1.0);

// skin/default/skin.xml under DataFolder (the folder holding lang/ and skin/).
QString OVSkinFile(const QString &DataFolder);

// Path with "@2x" before its extension: "a/b.png" gives "a/b@2x.png".
QString OVDoubleSizeFile(const QString &Path);
