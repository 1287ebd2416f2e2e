#pragma once
// The name of a language a font's naming table is written in, for showing to the user.

#include <QString>

// The language and country of a Windows language identifier (LCID), named in the user's
// own language ("Korean (South Korea)" for 1042 to an English user, "한국어(대한민국)" to a
// Korean one). Empty when the identifier names no locale.
QString OVLanguageName(quint16 LangID);
