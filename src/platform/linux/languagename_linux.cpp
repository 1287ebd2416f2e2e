#include "platform/languagename.h"

#include "platform/oslocale.h"

#include <unicode/uloc.h>

#include <QStringList>

namespace {

QString FromIcu(const UChar *Text, int32_t Length, UErrorCode Err) {
    if (U_FAILURE(Err) || Length <= 0)
        return {};
    return QString(reinterpret_cast<const QChar *>(Text), std::min<int32_t>(Length, 256));
}

} // namespace

QString OVLanguageName(quint16 LangID) {
    const QString locale = OVLocaleForLangID(LangID);
    if (locale.isEmpty())
        return {};
    const QByteArray name = locale.toLatin1();
    const QByteArray user = OVUserLocaleName().toLatin1();
    UChar text[256] = {};
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = uloc_getDisplayName(name.constData(), user.constData(), text,
                                          int32_t(std::size(text)), &err);
    return FromIcu(text, n, err);
}

namespace {

// fontconfig's tags in ICU's spelling: "zh-tw" is zh_TW, "und-zsye" und_Zsye.
QStringList IcuParts(const QString &Tag) {
    QStringList parts = Tag.toLower().split(u'-');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 2)
            parts[i] = parts[i].toUpper();
        else if (parts[i].size() == 4)
            parts[i] = parts[i].left(1).toUpper() + parts[i].mid(1);
    }
    return parts;
}

} // namespace

QString OVLikelyScript(const QString &Tag) {
    const QByteArray locale = IcuParts(Tag).join(u'_').toLatin1();
    char full[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode err = U_ZERO_ERROR;
    uloc_addLikelySubtags(locale.constData(), full, int32_t(sizeof full), &err);
    if (U_FAILURE(err))
        return {};
    char script[ULOC_SCRIPT_CAPACITY] = {};
    const int32_t n = uloc_getScript(full, script, int32_t(sizeof script), &err);
    return U_FAILURE(err) || n <= 0 ? QString() : QString::fromLatin1(script, n);
}

QString OVLanguageTagName(const QString &Tag, const QString &DisplayLocale) {
    const QStringList parts = IcuParts(Tag);
    if (parts.isEmpty() || parts.front().isEmpty())
        return Tag;
    const QByteArray locale = parts.join(u'_').toLatin1();
    const QByteArray display = DisplayLocale.toLatin1();
    UChar text[256] = {};
    UErrorCode err = U_ZERO_ERROR;
    QString name;
    if (parts.front() == u"und" && parts.size() > 1) {
        const int32_t n = uloc_getDisplayScript(locale.constData(), display.constData(), text,
                                                int32_t(std::size(text)), &err);
        name = FromIcu(text, n, err);
    } else {
        const int32_t n = uloc_getDisplayName(locale.constData(), display.constData(), text,
                                              int32_t(std::size(text)), &err);
        name = FromIcu(text, n, err);
    }
    // ICU gives back the code for a language it has no name for.
    return name.isEmpty() || name == QString::fromLatin1(locale) ? Tag : name;
}
