#include "updater/updaterlanguage.h"

#include "ui/textlines.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Language texts are a few hundred bytes; a file far beyond that is not one.
constexpr qint64 MaxFileSize = 1024 * 1024;

bool IsNumber(QStringView Text) {
    return !Text.isEmpty() &&
           std::all_of(Text.begin(), Text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A language name names a file inside "lang", nothing outside it.
bool IsFileName(const QString &Name) {
    return !Name.isEmpty() && Name != u"." && Name != u".." && !Name.contains(u'/') &&
           !Name.contains(QChar(0));
}

QString ReadText(const QString &Path) {
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(
        QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

} // namespace

void TOVUpdaterLanguage::Load(const QString &Folder, const QString &Name) {
    FTexts.clear();
    const QDir lang(QDir(Folder).filePath(u"lang"_qs));
    QString path = lang.filePath(Name + u".uclang"_qs);
    if (!IsFileName(Name) || !QFile::exists(path))
        path = lang.filePath(u"English.uclang"_qs);
    for (const QString &line : OVTextLines(ReadText(path))) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !IsNumber(QStringView(line).left(equals)))
            continue;
        const QString key = line.left(equals);
        if (!FTexts.contains(key))
            FTexts.insert(key, line.mid(equals + 1));
    }
}

QString TOVUpdaterLanguage::Text(int Number) const {
    QString text = FTexts.value(QString::number(Number));
    return text.replace(u"\\n"_qs, u"\n"_qs, Qt::CaseInsensitive);
}
