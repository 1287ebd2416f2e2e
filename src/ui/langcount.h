#pragma once
// Messages about a number of things, in the singular or the plural: each such message
// has a key pair in the language files, the key for any number and the same key with
// "_ONE" for exactly one (ui/langkeys.h lists both). A language with one form (Korean)
// gives both the same text; a language file without the "_ONE" key has its one text
// used for every number.
//
//     ShowNotice(LangCount(LK_INSTALL_DONE, Count));            // "1 font installed."
//     ShowNotice(LangCount(LK_SETFONT_ADDED, Count, {Count, Name}));

#include "fontlib/common.h"

#include <QString>

// The text for Count, filled with Args as LangFormat fills it.
QString LangCount(const char *Key, int Count, const TOVFormatArgs &Args);
// The same when the count is the only thing filled in.
QString LangCount(const char *Key, int Count);
// The key of the singular text of Key.
QString OVSingularKey(const char *Key);
