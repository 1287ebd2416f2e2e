#pragma once
// Font records of small fixture files written into a test folder.

#include "fontlib/ovfontinfo.h"
#include "support/sfntwriter.h"
#include "support/testdir.h"

#include <memory>

// A TrueType-family file (the format follows the extension) whose full name is Name.
inline QString WriteSfnt(const TTestDir &Dir, const QString &Relative, const QString &Name) {
    return Dir.Write(Relative, TSfntBuilder::Simple(Name).Build());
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
