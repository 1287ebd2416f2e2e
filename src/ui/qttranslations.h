#pragma once
// Qt's own texts in the interface language: the file, colour and print dialogs, the
// standard buttons of message and button boxes, the context menus of text boxes. They come
// from Qt's translation catalogue for the locale the language file names
// (TOVLangManager::Locale), found in Qt's translations folder (Debian package
// qt6-translations-l10n). Loaded at start and again whenever the user switches language:
//
//     OVLoadQtTranslations(OFLang->Locale());

class QLocale;

// Replaces the catalogue loaded before with Qt's for Locale; the C locale, or a language
// Qt has no catalogue for, leaves Qt's own English texts (Qt tells its widgets with a
// LanguageChange event). Returns whether a catalogue is loaded.
bool OVLoadQtTranslations(const QLocale &Locale);
