#pragma once
// The user's language as Windows language identifiers (LCIDs) and decoding of text in
// Windows code pages, which font naming tables and .pfm files use.

#include <QByteArrayView>
#include <QString>

// LCID of the user's locale (LC_ALL, else LC_MESSAGES, else LANG): en_US 1033, ko_KR 1042.
// A locale without a Windows identifier, "C" and "POSIX" give 1033.
quint16 OVUserLangID();
// The locale name the identifier was derived from, as "ko_KR" ("en_US" for C/POSIX).
QString OVUserLocaleName();
// Reads the locale variables again (they are read once and kept).
void OVRefreshUserLocale();

// The Windows ANSI code page of a language identifier (1252 when there is no better one).
int OVCodePageForLangID(quint16 LangID);
// The ANSI code page of the user's language.
int OVAnsiCodePage();

// Decodes bytes of a Windows code page (932, 936, 949, 950, 1361, 874, 1250..1258) into
// UTF-16. An invalid sequence becomes U+FFFD; an unknown code page decodes as Latin-1.
QString OVDecodeCodePage(int CodePage, QByteArrayView Bytes);

// Windows identifier of a locale name such as "ko_KR" (0 when it has none), and back.
quint16 OVLangIDForLocale(const QString &LocaleName);
QString OVLocaleForLangID(quint16 LangID);
