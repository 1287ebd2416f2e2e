#include "fontlib/installjob.h"

#include <QRegularExpression>

#include <cstring>

QString TOVInstallJob::BlockName(qint64 Tick) {
    return QStringLiteral("/OrvelFontMappedFile_%1").arg(Tick);
}

bool TOVInstallJob::IsBlockName(const QString &Name) {
    static const QRegularExpression pattern(QStringLiteral("^/OrvelFontMappedFile_-?[0-9]{1,19}$"));
    return pattern.match(Name).hasMatch();
}

QString TOVInstallJob::Text() const {
    QString text;
    for (const TOVInstallJobLine &line : Lines)
        text += line.FileName + u'\t' + line.Value + QStringLiteral("\r\n");
    return text;
}

QByteArray TOVInstallJob::Block() const {
    const QString text = Text();
    QByteArray block(qsizetype((text.size() + 1) * sizeof(char16_t)), '\0');
    std::memcpy(block.data(), text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return block;
}

std::optional<TOVInstallJob> TOVInstallJob::FromText(QStringView Text) {
    if (!Text.isValidUtf16())
        return std::nullopt;
    TOVInstallJob job;
    qsizetype pos = 0;
    while (pos < Text.size()) {
        const qsizetype end = Text.indexOf(u"\r\n", pos);
        if (end < 0)
            return std::nullopt; // the last line lacks its CR LF
        const QStringView line = Text.sliced(pos, end - pos);
        if (line.contains(u'\r') || line.contains(u'\n') || line.contains(QChar(0)))
            return std::nullopt;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0 || line.indexOf(u'\t', tab + 1) >= 0)
            return std::nullopt;
        job.Lines.append({line.first(tab).toString(), line.sliced(tab + 1).toString()});
        pos = end + 2;
    }
    return job;
}

std::optional<TOVInstallJob> TOVInstallJob::FromBlock(const char *Data, qsizetype Size) {
    if (!Data || Size < qsizetype(sizeof(char16_t)))
        return std::nullopt;
    // Copied out first: the block may lie at any alignment, and the caller may not
    // change what has been checked.
    const qsizetype units = Size / qsizetype(sizeof(char16_t));
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), Data, size_t(units) * sizeof(char16_t));
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul < 0)
        return std::nullopt;
    text.truncate(nul);
    return FromText(text);
}

bool TOVInstallJob::ResultsFit(qsizetype Size) const {
    // Each value comes back as it was or as a one-character code.
    qsizetype units = 1;
    for (const TOVInstallJobLine &line : Lines)
        units += line.FileName.size() + 1 + qMax<qsizetype>(line.Value.size(), 1) + 2;
    return units <= Size / qsizetype(sizeof(char16_t));
}

bool TOVInstallJob::WriteBlock(char *Data, qsizetype Size) const {
    const QString text = Text();
    const size_t bytes = size_t(text.size() + 1) * sizeof(char16_t);
    if (!Data || Size < 0 || bytes > size_t(Size))
        return false;
    std::memcpy(Data, text.utf16(), bytes); // utf16() is NUL-terminated
    return true;
}
