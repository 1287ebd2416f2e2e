#pragma once
// What the font tools' suites share: the shipped English texts, the real fonts they
// draw (skipped where the machine has none), renamed copies of them, and pictures
// compared by their ink.

#include "fontlib/ovfontinfo.h"
#include "support/sfntedit.h"
#include "support/testdir.h"
#include "tools/toolfont.h"
#include "ui/langmanager.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>
#include <utility>

namespace tools_test {

inline const QString Sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString Serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
inline const QString Nanum = QStringLiteral("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
inline const QString Cjk = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");

// The language manager of a window, on the shipped English file, for one suite.
class TEnglish {
public:
    TEnglish() {
        delete OFLang;
        OFLang = new TOVLangManager(QStringLiteral("english"), QStringLiteral(OV_PROGRAM_DIR));
    }
    ~TEnglish() {
        delete OFLang;
        OFLang = nullptr;
    }
};

// The shipped Korean texts while it lives, the suite's English ones again after.
class TKorean {
public:
    TKorean()
        : FKorean(QStringLiteral(u"한글"), QStringLiteral(OV_PROGRAM_DIR))
        , FBefore(std::exchange(OFLang, &FKorean)) {}
    ~TKorean() { OFLang = FBefore; }
    TKorean(const TKorean &) = delete;
    TKorean &operator=(const TKorean &) = delete;

private:
    TOVLangManager FKorean;
    TOVLangManager *FBefore;
};

inline QByteArray ReadAll(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of DejaVu Serif named "DejaVu Sans" like the installed font: every tool must
// draw it with serifs.
inline QString WriteRenamedSerif(const TTestDir &Dir, const QString &Relative) {
    return Dir.Write(Relative, RenameSfnt(ReadAll(Serif), QStringLiteral("DejaVu Sans"),
                                          QStringLiteral("Book"), QStringLiteral("DejaVu Sans")));
}

inline TOVToolFont ToolFontOf(const QString &Path, quint32 Offset = 0) {
    TOVFontInfo record(Path, Offset);
    return OVToolFont(record);
}

// Pixels darker than mid grey.
inline int InkPixels(const QImage &Image) {
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += qGray(Image.pixel(x, y)) < 128;
    return n;
}

// Pixels where the two pictures' grey levels differ by more than a trace.
inline int DifferentPixels(const QImage &A, const QImage &B) {
    if (A.size() != B.size())
        return A.width() * A.height() + B.width() * B.height();
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            n += std::abs(qGray(A.pixel(x, y)) - qGray(B.pixel(x, y))) > 16;
    return n;
}

} // namespace tools_test

#define OV_NEED_FONT(Path)                                                                         \
    do {                                                                                           \
        if (!QFile::exists(Path))                                                                  \
            QSKIP(qPrintable(QStringLiteral("no %1 on this machine").arg(Path)));                  \
    } while (false)
