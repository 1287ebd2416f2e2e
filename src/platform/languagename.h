#pragma once
// The name of a language, for showing to the user: of a language a font's naming table is
// written in, and of a language a font's characters cover.

#include <QString>

// The language and country of a Windows language identifier (LCID), named in the user's
// own language ("Korean (South Korea)" for 1042 to an English user, "한국어(대한민국)" to a
// Korean one). Empty when the identifier names no locale.
QString OVLanguageName(quint16 LangID);

// A language tag as fontconfig writes them ("ko", "zh-tw", "az-ir", "und-zsye") named in
// the language of DisplayLocale ("en", "ko"): "Korean", "Chinese (Taiwan)", "Emoji" (a
// script alone where the language is undetermined). The tag itself where no name is
// known for it.
QString OVLanguageTagName(const QString &Tag, const QString &DisplayLocale);

// The script a language is most likely written in, as ISO 15924 names it ("Latn" for
// "hu", "Cyrl" for "sr", "Hant" for "zh-tw", "Kore" for "ko"); empty when ICU knows none.
QString OVLikelyScript(const QString &Tag);
