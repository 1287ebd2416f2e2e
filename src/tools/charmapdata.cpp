#include "tools/charmapdata.h"

#include "tools/unicodeblocks.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QSet>

#include <array>

const QString OVKeyboardChars =
    QStringLiteral("`1234567890-=~!@#$%^&*()_+abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ["
                   "];',./{}:\"<>?\\|");

bool OVIsKeyboardChar(char32_t Code) {
    return Code < 0x80 && OVKeyboardChars.contains(QChar(char16_t(Code)));
}

TOVCharGridFill OVFillCharGrid(const TOVGlyphSet &Set, int Block, bool RebuildList) {
    TOVCharGridFill fill;
    fill.Cells.reserve(Block == CharMapAllBlocks ? Set.GlyphsSupported : 0);
    // Names repeat across numbers ("Reserved"), so a new number is looked up by name.
    std::array<bool, OVUnicodeBlockCount> seen{};
    QSet<QString> listed;
    for (const TOVCharRange &range : Set.Ranges) {
        for (quint32 i = 0; i < range.Count; ++i) {
            const char32_t c = range.First + i;
            const int b = OVUnicodeBlockOf(c);
            if ((Block == CharMapAllBlocks || Block == b) && c != 0 && c != 0x20)
                fill.Cells.push_back(c);
            if (RebuildList && b != -1 && !seen[size_t(b)]) {
                seen[size_t(b)] = true;
                const QString name = OVUnicodeBlockName(b);
                if (!listed.contains(name)) {
                    listed.insert(name);
                    fill.Blocks.append({name, b});
                }
            }
        }
    }
    const int rows = int((fill.Cells.size() + CharMapColumns - 1) / CharMapColumns);
    fill.Rows = std::max(rows, CharMapMinRows);
    return fill;
}

QString OVCharCodeText(char32_t Code) {
    return LangFormat(QString::fromLatin1(LK_CHARMAP_CHARCODE), {quint32(Code), quint32(Code)});
}

QString OVKeyboardKeyText(char32_t Code) {
    if (!OVIsKeyboardChar(Code))
        return {};
    return LangFormat(QString::fromLatin1(LK_CHARMAP_KEYBOARDKEY), {OVCharText(Code)});
}

QString OVCharText(char32_t Code) {
    return QString::fromUcs4(&Code, 1);
}
