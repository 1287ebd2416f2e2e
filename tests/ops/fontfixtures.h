#pragma once
// Font records of small fixture files written into a test folder.

#include "fontlib/ovfontinfo.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"
#include "support/webfontwriter.h"

#include <memory>

// A TrueType-family file (the format follows the extension, a web font's wrapping too)
// whose full name is Name.
inline QString WriteSfnt(const TTestDir &Dir, const QString &Relative, const QString &Name) {
    const QByteArray sfnt = TSfntBuilder::Simple(Name).Build();
    if (Relative.endsWith(QLatin1String(".woff2"), Qt::CaseInsensitive))
        return Dir.Write(Relative, BuildWoff2(sfnt));
    if (Relative.endsWith(QLatin1String(".woff"), Qt::CaseInsensitive))
        return Dir.Write(Relative, BuildWoff(sfnt));
    return Dir.Write(Relative, sfnt);
}

// A Type 1 pair Relative (.pfm) with its .pfb beside, of face Name and the given styles.
inline QString WriteType1(const TTestDir &Dir, const QString &Relative, const QByteArray &Name,
                          bool Bold, bool Italic) {
    TPfmFields fields;
    fields.FaceName = Name;
    fields.Weight = Bold ? 700 : 400;
    fields.Italic = Italic ? 1 : 0;
    const QString pfm = Dir.Write(Relative, BuildPfm(fields));
    Dir.Write(Relative.left(Relative.size() - 4) + QStringLiteral(".pfb"), BuildPfb(Name));
    return pfm;
}

inline std::unique_ptr<TOVFontInfo> ReadRecord(const QString &Path, quint32 Offset = 0) {
    return std::make_unique<TOVFontInfo>(Path, Offset);
}
