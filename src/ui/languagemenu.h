#pragma once
// The "UI &Language" menu: one radio item per language file found, and what choosing one
// does. The main window builds it once after translating itself:
//
//     OVBuildLanguageMenu(miLanguage, *OFLang, OFSetting->Language,
//                         [this](const QString &Name) {
//                             OFSetting->Language = Name;
//                             OVApplyLanguage(this, Name);
//                         });

#include <QString>

#include <functional>

class QActionGroup;
class QMenu;
class QWidget;
class TOVLangManager;

// Adds one checkable item per entry of Lang.Languages, in list order, captioned with the
// language name (its data holds the name); the item whose name equals Current in any
// letter case carries the check mark. Choosing an item checks it and calls OnChosen with
// the name. Returns the exclusive group of the items (owned by Menu).
QActionGroup *OVBuildLanguageMenu(QMenu *Menu, const TOVLangManager &Lang, const QString &Current,
                                  std::function<void(const QString &Name)> OnChosen);

// Loads the language into OFLang and Qt's own texts for its locale, lays the windows out
// in its direction, translates MainWindow again with "formMain" and tells the user (text
// "OVSTR_APPLY_LANG", titled with the window's new caption) that windows opened from now
// on use it.
void OVApplyLanguage(QWidget *MainWindow, const QString &Name);

// Qt's texts for Lang's locale (ui/qttranslations.h), and every window laid out in Lang's
// direction.
void OVFollowLanguage(const TOVLangManager &Lang);
