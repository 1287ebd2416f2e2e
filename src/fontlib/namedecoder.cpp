#include "fontlib/namedecoder.h"

#include "platform/oslocale.h"

#include <QByteArray>

#include <algorithm>

int OVCodePageForEncoding(quint16 EncodingID) {
    switch (EncodingID) {
    case 2:
        return 932; // Shift-JIS
    case 3:
        return 936; // simplified Chinese
    case 4:
        return 950; // Big5
    case 5:
        return 949; // Wansung
    case 6:
        return 1361; // Johab
    default:
        return 0;
    }
}

namespace {

QString EndAtNul(QString Text) {
    const qsizetype nul = Text.indexOf(QChar(0));
    if (nul >= 0)
        Text.truncate(nul);
    if (Text.size() > OVMaxNameChars)
        Text.truncate(OVMaxNameChars);
    return Text;
}

} // namespace

QString OVDecodeNameString(quint16 EncodingID, QByteArrayView Bytes) {
    if (const int cp = OVCodePageForEncoding(EncodingID)) {
        // These fonts store each code-page byte in a 16-bit unit: drop the zero halves.
        QByteArray packed;
        packed.reserve(Bytes.size());
        for (char c : Bytes)
            if (c != 0)
                packed.append(c);
        return EndAtNul(OVDecodeCodePage(cp, packed));
    }

    // Only an odd count can be 7-bit text: an even one is UTF-16 even when every byte is
    // below 0x80, as the two units of "楷体" (69 77 4F 53) are, and as FreeType, fontconfig
    // and fontTools read it.
    const bool ascii = Bytes.size() % 2 == 1 && std::all_of(Bytes.begin(), Bytes.end(), [](char c) {
                           return c != 0 && uchar(c) < 0x80;
                       });
    if (ascii)
        return EndAtNul(QString::fromLatin1(Bytes.data(), Bytes.size()));

    const qsizetype units = qMin<qsizetype>(Bytes.size() / 2, OVMaxNameChars);
    QString text(units, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = char16_t((uchar(Bytes[2 * i]) << 8) | uchar(Bytes[2 * i + 1]));
        if (u == 0) {
            text.truncate(i);
            return text;
        }
        out[i] = QChar(u);
    }
    return text;
}
