#include "ui/langcount.h"

#include "ui/langmanager.h"

QString OVSingularKey(const char *Key) {
    return QString::fromLatin1(Key) + QStringLiteral("_ONE");
}

QString LangCount(const char *Key, int Count, const TOVFormatArgs &Args) {
    if (Count == 1) {
        const QString singular = OVSingularKey(Key);
        if (LangStr(singular) != QLatin1String(OVNoStringMarker))
            return LangFormat(singular, Args);
    }
    return LangFormat(QString::fromLatin1(Key), Args);
}

QString LangCount(const char *Key, int Count) {
    return LangCount(Key, Count, {Count});
}
