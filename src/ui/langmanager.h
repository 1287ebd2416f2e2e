#pragma once
// TOVLangManager: the user-interface language. A language is a file "lang/<name>.lang" in
// the program's data folder with two parts: a table of message texts looked up by key
// (LangStr), and one section "[formName]" per window that gives new captions, hints and
// item texts for its controls (TranslateForm). Keys used by the code: ui/langkeys.h.
//
// Use from a window (only once OFLang is set; it is from the main window's construction on):
//
//     if (OFLang)
//         OFLang->TranslateForm(LF_formInstall, this);   // after building the controls
//     QMessageBox::warning(this, windowTitle(), LangStr(LK_OVSTR_MSG_INVALIDPATH));
//     ShowNotice(LangFormat(LK_FOLDERS_ADDED, {Count}));   // a number: see ui/langcount.h
//
// A section line "Kind.ComponentName=Value" acts on the QObject among the window's
// descendants whose objectName equals ComponentName in any letter case; give every
// control, action and menu its name with setObjectName. Kinds (compared exactly):
//   Caption, Label, CheckBox, Button, RadioButton, GroupBox, RadioGroup, OVLabel,
//   PngButton, Menu, Action, TabSheet   the caption: the text of a button, label, action
//                      or line edit, the title of a group box or menu, the tab text of a
//                      page of a QTabWidget; other controls through a writable Q_PROPERTY
//                      "caption", "text" or "title" (so custom controls take part)
//   ToolButton         caption " " + trimmed value + " " (the menu-bar buttons)
//   Hint, OVLabelHint, PngHint   the tool tip
//   TextHint           the grey prompt (placeholderText)
//   RadioGroupItems, ComboBox, ButtonBar, ListBox   item texts from the pieces of the
//                      value cut at ";": combo box items, rows of a list or item view,
//                      tabs of a tab bar or tab widget, buttons of a QButtonGroup, actions
//                      of a tool bar, else the buttons inside a container widget
//   ListViewCols       column captions of an item view (its model's horizontal header)
// Item i takes piece i; only existing items change. "Form.Caption" sets the window title.

#include "fontlib/common.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QWidget;

class TOVLangManager {
public:
    // Folder: where "lang" is sought; empty means the program's data folder (OVDataFolder).
    // Scans the languages, then loads Language when it is not empty.
    explicit TOVLangManager(const QString &Language = {}, const QString &Folder = {});

    // Lists "lang/*.lang" again (names without the extension, sorted by name).
    void ScanLanguages();
    // Loads a language; an unknown name takes "english", else the first language found.
    // With no language found at all nothing changes. Throws EOVFileError
    // (fontlib/textfile.h) when the file cannot be read; both tables are empty then.
    void LoadLanguage(const QString &Name);
    // Applies the section "[FormName]" (any letter case) to Form and the objects it owns.
    void TranslateForm(const QString &FormName, QWidget *Form) const;
    // The text of Key ("\n" and "\t" replaced), or "!!NOSTR!!" when the table has none.
    QString GetString(const QString &Key) const;

    // The kinds a window section may use before the "." of a key.
    static QStringList FormKinds();

    // The folder that holds "lang": LangFolder, or the program's data folder.
    QString BaseFolder() const;
    // Name of the language loaded last (the file's own spelling), empty before any.
    QString CurrentLanguage() const { return FCurrent; }
    // The locale the loaded texts are written for, from the file's "LOCALE" text: a
    // locale name ("ko", "pt_BR") or a Windows language identifier (1042). The C locale
    // when the file names none or none that is known.
    QLocale Locale() const;
    // The window's direction for the loaded texts, from the file's "DIRECTION": right to
    // left for "rtl" (any letter case); for anything else or none, Qt's own choice
    // (LayoutDirectionAuto: right to left when Qt's catalogue for the locale is, or the
    // program was started with -reverse).
    Qt::LayoutDirection Direction() const;

    QStringList StringTable; // string part of the loaded file, in file order
    QStringList FormTable;   // form part, headers included
    QStringList Languages;   // names of the language files found
    QString LangFolder;

private:
    QString FCurrent;
};

// The marker of a key that no language defines.
inline constexpr char OVNoStringMarker[] = "!!NOSTR!!";

// The program's language manager; null until the main window creates it.
extern TOVLangManager *OFLang;

// OFLang->GetString(Key); "!!NOSTR!!" while no manager exists.
QString LangStr(const QString &Key);
// LangStr(Key) used as a printf-style format and filled with Args by OVFormat
// (fontlib/common.h: %s %c %d %i %u %x %X %f ... with flags, width and precision, %% a
// percent sign). A text whose directives do not fit the arguments, as a language file
// edited by hand may hold, is shown as it stands rather than half filled.
QString LangFormat(const QString &Key, const TOVFormatArgs &Args);
