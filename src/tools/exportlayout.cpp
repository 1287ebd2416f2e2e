#include "tools/exportlayout.h"

#include "ops/formgettext.h"

#include <QSet>

namespace {

constexpr int MaxFileNameBytes = 255;

// Cuts Text so that its UTF-8 takes at most Bytes bytes, never inside a character.
QString CutToBytes(const QString &Text, int Bytes) {
    int used = 0;
    qsizetype i = 0;
    while (i < Text.size()) {
        const bool pair = Text[i].isHighSurrogate() && i + 1 < Text.size();
        const QString c = Text.mid(i, pair ? 2 : 1);
        const int n = int(c.toUtf8().size());
        if (used + n > Bytes)
            break;
        used += n;
        i += c.size();
    }
    return Text.left(i);
}

} // namespace

TOVExportExtent OVMeasureExport(int FontCount, int SampleLines, int WidestLine,
                                int SampleLineHeight, int NameTextHeight) {
    TOVExportExtent e;
    if (FontCount <= 0)
        return e;
    e.NameLineHeight = NameTextHeight + 4;
    e.SampleLineHeight = SampleLineHeight;
    const qint64 total = qint64(e.NameLineHeight) * FontCount +
                         qint64(SampleLines) * (SampleLineHeight + 4) * FontCount;
    e.Height = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
    e.BlockHeight = int(total / FontCount);
    e.Width = WidestLine + 8;
    return e;
}

QString OVSafeFileName(const QString &Name, const QString &Suffix) {
    QString safe = Name;
    for (QChar &c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F ||
            QStringView(OVInvalidFileNameChars).contains(c))
            c = QChar(OVFileNameReplacement);
    // "." and ".." name folders; an empty name would make a hidden file of the suffix.
    if (safe.isEmpty() || safe.count(u'.') == safe.size())
        safe.prepend(QChar(OVFileNameReplacement));
    return CutToBytes(safe, MaxFileNameBytes - int(Suffix.toUtf8().size()));
}

QStringList OVExportFileNames(const QStringList &Names, const QString &Suffix) {
    QStringList files;
    QSet<QString> taken;
    for (const QString &name : Names) {
        const QString base = OVSafeFileName(name, Suffix);
        QString file = base + Suffix;
        for (int n = 2; taken.contains(file.toCaseFolded()); ++n) {
            const QString number = QStringLiteral(" (%1)").arg(n);
            file = OVSafeFileName(name, number + Suffix) + number + Suffix;
        }
        taken.insert(file.toCaseFolded());
        files << file;
    }
    return files;
}
