#pragma once
// TOrvelFontSetting: every user preference of the main program, kept in "orvelfont.ini"
// with the sample text history beside it in "samples.history". A plain record: other
// units read and change the fields directly; nothing is written until Save.

#include "fontlib/fontstyle.h"
#include "fontlib/typography.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The most characters a sample text holds as typed into the sample box.
inline constexpr qsizetype OVMaxSampleLength = 255;
// The most characters an entry of the sample history holds: a hand-edited history may
// hold longer entries than the box lets one type; a longer one is cut to this when loaded.
inline constexpr qsizetype OVMaxHistoryEntryLength = 511;

// Text cut to at most Max UTF-16 units, never between the two halves of a surrogate pair.
QString OVCutText(QString Text, qsizetype Max);

// A font as the settings file stores it: name, size in points and style set.
struct TOVSettingFont {
    QString Name;
    int Size = 0;
    TFontStyles Style;
};

class TOrvelFontSetting {
public:
    // FileName empty, SecFont "Tahoma" 11 without style, then the first-run defaults.
    TOrvelFontSetting();

    // Every key gets its first-run default and FontStyle becomes empty; SecFont, FileName
    // and the three lists stay as they are.
    void SetDefaults();
    // Reads the settings file at Path and the sample history beside it. Without a file at
    // Path this is the first run: defaults and the two built-in samples are taken and both
    // files are written at once. Throws EOVFileError (fontlib/textfile.h) when a file that
    // exists cannot be read (also when it is no regular file or larger than
    // OVMaxDataFileSize) or a first-run file cannot be written. Sample entries longer than
    // OVMaxHistoryEntryLength are cut.
    void Load(const QString &Path);
    // Load from "orvelfont.ini" in the user data folder. When that folder has none but
    // ProgramFolder (when given) holds one, that copy is taken over first, never
    // overwriting, so a portable copy's settings carry over.
    void LoadFromFolder(const QString &DataFolder, const QString &ProgramFolder = {});
    // Writes the settings file to FileName, then "samples.history" beside it, each replaced
    // as a whole only once its new content is on the disk. The history is written even
    // when the settings file could not be. Throws EOVFileError when either failed (the
    // settings file's error when both did), naming that file and the reason; a file that
    // could not be written keeps its old content byte for byte.
    //
    //     try { OFSetting->Save(); }
    //     catch (const EOVFileError &e) { /* e.FileName, e.Message, e.what() */ }
    void Save() const;
    // Appends to Samples (the history is kept newest first by its editor).
    void AddSample(const QString &Text);

    // The file contents Save writes, as lines (without line ends).
    QStringList SettingsLines() const;
    QStringList SamplesLines() const;
    // The language chosen when none is set: "한글" for a Korean user, else "english".
    static QString DefaultLanguage();
    // DataFolder joined with "orvelfont.ini".
    static QString SettingsPath(const QString &DataFolder);
    // The "samples.history" beside the settings file at SettingsFile.
    static QString SamplesPath(const QString &SettingsFile);

    QString FileName;
    TOVSettingFont SecFont;
    QStringList Samples;                // sample texts, newest first; may hold line feeds
    QStringList FavDests;               // recent copy and move destinations, at most six
    QStringList FindDuplicateFolders;   // folders of the find-duplicates window
    QMap<QString, QString> LastFolders; // dialog -> the folder last chosen in it

    // [Window]
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    int Maximized = 0;
    int ShowLeftPane = 0;
    int LeftPaneWidth = 0;
    int ShowInfoBar = 0;
    int HideWhenMinimized = 0;
    int ShowFileName = 0;
    int ShowFullPath = 0;
    int ShowEngName = 0;
    // [Display]
    QString Skin;
    QString Language;
    // [Program]
    QString LastShowing; // "installed", "group", "folder", "set" or empty
    QString LastShowingName;
    int Sort = 0;
    int CheckUpdate = 0;
    int LastTextIndex = 0;
    // [Operation]
    int Backup = 0;
    QString BackupPath;
    int InstallMode = 0;
    QString InstallFolder;
    int UninstallMode = 0;
    // [FontStyle]
    int FontSize = 0;
    TFontStyles FontStyle; // bold, italic and underline only
    int AntiAlias = 0;
    int DropShadow = 0;
    int FontColor = 0; // colours are 0x00BBGGRR
    int BackColor = 0;
    // [Print]
    int pNameColor = 0;
    int pFontColor = 0;
    int pTitleColor = 0;
    int pLeft = 0;
    int pRight = 0;
    int pTop = 0;
    int pBottom = 0;
    // [Typography]: the axis values and feature switches every row is drawn with; items
    // that cannot be read are dropped when loading.
    TOVTypography Typography;

private:
    void AddBuiltInSamples();
    void ReadSettings(const QStringList &Lines);
    void ReadSamples(const QStringList &Lines);
};

// The program's settings, from the main window's construction to its destruction.
extern TOrvelFontSetting *OFSetting;
