#include "fontlib/languagesamples.h"

#include "fontlib/textfile.h"
#include "platform/languagename.h"

#include <QDir>

QString TOVLanguageSamples::FileIn(const QString &DataFolder) {
    return QDir(DataFolder).filePath(QStringLiteral("samples/languages.txt"));
}

bool TOVLanguageSamples::Load(const QString &FileName) {
    FTexts.clear();
    QStringList lines;
    try {
        lines = OVLoadTextLines(FileName, TOVTextFallback::tfUtf8);
    } catch (const EOVFileError &) {
        return false;
    }
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(u';'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString tag = line.left(eq).trimmed();
        const QString text = line.mid(eq + 1).trimmed().replace(u"\\n"_qs, u"\n"_qs);
        if (!text.isEmpty() && !FTexts.contains(tag))
            FTexts.insert(tag, text);
    }
    return true;
}

QStringList TOVLanguageSamples::Tags() const {
    QStringList tags = FTexts.keys();
    tags.sort();
    return tags;
}

QString TOVLanguageSamples::ForLanguage(const QString &Tag) const {
    const QString tag = QString(Tag).replace(u'_', u'-').toLower();
    if (const auto own = FTexts.constFind(tag); own != FTexts.cend())
        return *own;
    const QString script = OVLikelyScript(tag);
    return script.isEmpty() ? QString() : FTexts.value(script);
}

QString TOVLanguageSamples::ForLanguages(const QStringList &Tags) const {
    QStringList lines;
    for (const QString &tag : Tags) {
        const QString text = ForLanguage(tag);
        if (!text.isEmpty() && !lines.contains(text))
            lines << text;
    }
    return lines.join(u'\n');
}

QString TOVLanguageSamples::Choose(const QString &Typed, const QStringList &Languages,
                                   const QString &Fallback) const {
    if (!Typed.isEmpty())
        return Typed;
    const QString languages = ForLanguages(Languages);
    return languages.isEmpty() ? Fallback : languages;
}
