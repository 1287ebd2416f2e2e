#include "platform/languagename.h"

#include "platform/oslocale.h"

#include <unicode/uloc.h>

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
    if (U_FAILURE(err) || n <= 0)
        return {};
    return QString(reinterpret_cast<const QChar *>(text), std::min<int32_t>(n, 256));
}
