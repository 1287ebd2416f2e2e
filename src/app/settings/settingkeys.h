#pragma once
// Names in "orvelfont.ini" and "samples.history": section headers, keys and file names.
// They are part of the stored file format; changing one breaks existing settings.

#include <QLatin1StringView>

inline constexpr QLatin1StringView OVSettingsFileName("orvelfont.ini");
inline constexpr QLatin1StringView OVSamplesFileName("samples.history");
// Closes each entry of the sample history.
inline constexpr QLatin1StringView OVSampleSeparator("--------");

// Section headers, written as they stand.
inline constexpr QLatin1StringView OVSecWindow("[Window]");
inline constexpr QLatin1StringView OVSecDisplay("[Display]");
inline constexpr QLatin1StringView OVSecProgram("[Program]");
inline constexpr QLatin1StringView OVSecOperation("[Operation]");
inline constexpr QLatin1StringView OVSecFontStyle("[FontStyle]");
inline constexpr QLatin1StringView OVSecPrint("[Print]");
inline constexpr QLatin1StringView OVSecFavDests("[FavDests]");
inline constexpr QLatin1StringView OVSecFindDuplicate("[FindDuplicate]");
// Sections of this program's own, after the ones above: "LastFolder.<dialog>=<folder>".
inline constexpr QLatin1StringView OVSecLastFolders("[LastFolders]");
inline constexpr QLatin1StringView OVKeyLastFolderPrefix("LastFolder.");
// A section of this program's own, after the ones above, written once it holds something:
// the axis values and feature switches of the whole list, in their text forms
// ("Axes=wght=650,wdth=80", "Features=smcp,-liga,salt=2"; fontlib/typography.h).
inline constexpr QLatin1StringView OVSecTypography("[Typography]");
inline constexpr QLatin1StringView OVKeyAxes("Axes");
inline constexpr QLatin1StringView OVKeyFeatures("Features");

// [Window]
inline constexpr QLatin1StringView OVKeyTop("Top");
inline constexpr QLatin1StringView OVKeyLeft("Left");
inline constexpr QLatin1StringView OVKeyWidth("Width");
inline constexpr QLatin1StringView OVKeyHeight("Height");
inline constexpr QLatin1StringView OVKeyMaximized("Maximized");
inline constexpr QLatin1StringView OVKeyShowLeftPane("ShowLeftPane");
inline constexpr QLatin1StringView OVKeyLeftPaneWidth("LeftPaneWidth");
inline constexpr QLatin1StringView OVKeyShowInfoBar("ShowInfoBar");
inline constexpr QLatin1StringView OVKeyHideWhenMinimized("HideWhenMinimized");
inline constexpr QLatin1StringView OVKeyShowFileName("ShowFileName");
inline constexpr QLatin1StringView OVKeyShowFullPath("ShowFullPath");
inline constexpr QLatin1StringView OVKeyShowEngName("ShowEngName");
// [Display]
inline constexpr QLatin1StringView OVKeySecFont("secfont");
inline constexpr QLatin1StringView OVKeySkin("Skin");
inline constexpr QLatin1StringView OVKeyLanguage("Language");
// [Program]
inline constexpr QLatin1StringView OVKeyLastShowing("LastShowing");
inline constexpr QLatin1StringView OVKeyLastShowingName("LastShowingName");
inline constexpr QLatin1StringView OVKeySort("Sort");
inline constexpr QLatin1StringView OVKeyCheckUpdate("CheckUpdate");
inline constexpr QLatin1StringView OVKeyLastTextIndex("LastTextIndex");
// [Operation]
inline constexpr QLatin1StringView OVKeyBackup("Backup");
inline constexpr QLatin1StringView OVKeyBackupPath("BackupPath");
inline constexpr QLatin1StringView OVKeyInstallMode("InstallMode");
inline constexpr QLatin1StringView OVKeyInstallFolder("InstallFolder");
inline constexpr QLatin1StringView OVKeyUninstallMode("UninstallMode");
// [FontStyle]
inline constexpr QLatin1StringView OVKeyFontSize("FontSize");
inline constexpr QLatin1StringView OVKeyFontStyle("FontStyle");
inline constexpr QLatin1StringView OVKeyAntiAlias("AntiAlias");
inline constexpr QLatin1StringView OVKeyDropShadow("DropShadow");
inline constexpr QLatin1StringView OVKeyFontColor("FontColor");
inline constexpr QLatin1StringView OVKeyBackColor("BackColor");
// [Print]
inline constexpr QLatin1StringView OVKeyPNameColor("pNameColor");
inline constexpr QLatin1StringView OVKeyPFontColor("pFontColor");
inline constexpr QLatin1StringView OVKeyPTitleColor("pTitleColor");
inline constexpr QLatin1StringView OVKeyPLeft("pLeft");
inline constexpr QLatin1StringView OVKeyPRight("pRight");
inline constexpr QLatin1StringView OVKeyPTop("pTop");
inline constexpr QLatin1StringView OVKeyPBottom("pBottom");

// Values with a meaning of their own.
inline constexpr QLatin1StringView OVLangEnglish("english");
inline constexpr char16_t OVLangKorean[] = u"한글"; // chosen for language identifier 0x0412
inline constexpr QLatin1StringView OVDefaultSkin("default");
inline constexpr QLatin1StringView OVShowingInstalled("installed");
