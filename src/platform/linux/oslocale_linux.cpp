#include "platform/oslocale.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <unicode/uloc.h>

namespace {

// LocaleState::LangID once known, else -1.
std::atomic<int> gLangID{-1};

struct LocaleState {
    bool Known = false;
    QString Name;
    quint16 LangID = 1033;
};

QMutex &StateLock() {
    static QMutex m;
    return m;
}

LocaleState &State() {
    static LocaleState s;
    return s;
}

// "ko_KR.UTF-8@euro" -> "ko_KR"; empty, "C" and "POSIX" -> "en_US".
QString LocaleFromEnvironment() {
    QByteArray value;
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = qgetenv(var);
        if (!value.isEmpty())
            break;
    }
    QString name = QString::fromLatin1(value);
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        name.truncate(cut);
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        name = QStringLiteral("en_US");
    return name;
}

const LocaleState &Current() {
    QMutexLocker lock(&StateLock());
    LocaleState &s = State();
    if (!s.Known) {
        s.Name = LocaleFromEnvironment();
        quint16 id = OVLangIDForLocale(s.Name);
        if ((id & 0xFC00) == 0) {
            // A language alone ("ko") names no sub-language; Windows never reports such an
            // identifier for a user, so take the language's most likely country.
            char full[ULOC_FULLNAME_CAPACITY] = {};
            UErrorCode err = U_ZERO_ERROR;
            const QByteArray name = s.Name.toLatin1();
            uloc_addLikelySubtags(name.constData(), full, sizeof full, &err);
            char lang[ULOC_LANG_CAPACITY] = {};
            char country[ULOC_COUNTRY_CAPACITY] = {};
            uloc_getLanguage(full, lang, sizeof lang, &err);
            uloc_getCountry(full, country, sizeof country, &err);
            if (U_SUCCESS(err) && country[0]) {
                const quint16 likely = OVLangIDForLocale(QString::fromLatin1(lang) + u'_' +
                                                         QString::fromLatin1(country));
                if (likely)
                    id = likely;
            }
        }
        s.LangID = id ? id : 1033;
        s.Known = true;
    }
    return s;
}

const char *IconvName(int CodePage) {
    switch (CodePage) {
    case 874:
        return "CP874";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case 1361:
        return "CP1361";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1252:
        return "CP1252";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    default:
        return nullptr;
    }
}

} // namespace

quint16 OVLangIDForLocale(const QString &LocaleName) {
    const QByteArray name = LocaleName.toLatin1();
    return quint16(uloc_getLCID(name.constData()));
}

QString OVLocaleForLangID(quint16 LangID) {
    char buf[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode err = U_ZERO_ERROR;
    const int32_t len = uloc_getLocaleForLCID(LangID, buf, sizeof buf, &err);
    if (U_FAILURE(err) || len <= 0)
        return {};
    return QString::fromLatin1(buf, len);
}

quint16 OVUserLangID() {
    // Asked for every name a list sorts, filters or paints, on several threads at once: the
    // known identifier is read without the lock.
    int id = gLangID.load(std::memory_order_acquire);
    if (id < 0) {
        id = Current().LangID;
        gLangID.store(id, std::memory_order_release);
    }
    return quint16(id);
}

QString OVUserLocaleName() {
    return Current().Name;
}

void OVRefreshUserLocale() {
    QMutexLocker lock(&StateLock());
    State().Known = false;
    gLangID.store(-1, std::memory_order_release);
}

int OVCodePageForLangID(quint16 LangID) {
    const int primary = LangID & 0x3FF;
    switch (primary) {
    case 0x11:
        return 932; // Japanese
    case 0x12:
        return 949; // Korean
    case 0x04:      // Chinese: Taiwan, Hong Kong and Macao write traditional
        return (LangID == 0x0404 || LangID == 0x0C04 || LangID == 0x1404) ? 950 : 936;
    case 0x1E:
        return 874; // Thai
    case 0x05:
    case 0x0E:
    case 0x15:
    case 0x18:
    case 0x1B:
    case 0x1C:
    case 0x24:
        return 1250; // Czech, Hungarian, Polish, Romanian, Slovak, Albanian, Slovenian
    case 0x1A:       // Croatian, Serbian, Bosnian: Cyrillic sub-languages use 1251
        return (LangID == 0x0C1A || LangID == 0x1C1A || LangID == 0x201A) ? 1251 : 1250;
    case 0x19:
    case 0x22:
    case 0x23:
    case 0x02:
    case 0x2F:
    case 0x3F:
    case 0x40:
    case 0x44:
    case 0x50:
    case 0x6D:
    case 0x28:
        return 1251; // Russian, Ukrainian, Belarusian, Bulgarian, Macedonian, Kazakh, ...
    case 0x08:
        return 1253; // Greek
    case 0x1F:
        return 1254; // Turkish
    case 0x2C:
        return LangID == 0x082C ? 1251 : 1254; // Azerbaijani
    case 0x43:
        return LangID == 0x0843 ? 1251 : 1254; // Uzbek
    case 0x0D:
        return 1255; // Hebrew
    case 0x01:
    case 0x29:
    case 0x20:
        return 1256; // Arabic, Persian, Urdu
    case 0x25:
    case 0x26:
    case 0x27:
        return 1257; // Estonian, Latvian, Lithuanian
    case 0x2A:
        return 1258; // Vietnamese
    default:
        return 1252;
    }
}

int OVAnsiCodePage() {
    return OVCodePageForLangID(OVUserLangID());
}

QString OVDecodeCodePage(int CodePage, QByteArrayView Bytes) {
    if (Bytes.isEmpty())
        return {};
    const char *name = IconvName(CodePage);
    if (!name)
        return QString::fromLatin1(Bytes.data(), Bytes.size());
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == iconv_t(-1))
        return QString::fromLatin1(Bytes.data(), Bytes.size());

    QString out;
    out.reserve(Bytes.size());
    char16_t buf[512];
    char *in = const_cast<char *>(Bytes.data());
    size_t inLeft = size_t(Bytes.size());
    while (inLeft > 0) {
        char *dst = reinterpret_cast<char *>(buf);
        size_t dstLeft = sizeof buf;
        const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(reinterpret_cast<const QChar *>(buf), qsizetype((sizeof buf - dstLeft) / 2));
        if (rc == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // An invalid or cut-off sequence: mark it and go on with the next byte.
            out.append(QChar(0xFFFD));
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}
