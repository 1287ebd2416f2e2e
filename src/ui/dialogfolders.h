#pragma once
// The folder each file and folder dialog starts in: the folder last chosen in that
// dialog, else the home folder (never the folder the program happens to run in). The
// main window keeps the folders in its settings between runs.
//
//     QFileDialog dialog(this);
//     dialog.setDirectory(OVDialogStartFolder(OVDialogSaveAs));
//     ... OVRememberDialogChoice(OVDialogSaveAs, dialog.selectedFiles().first());

#include <QMap>
#include <QString>

// The dialogs, by the names the settings keep them under.
inline constexpr char OVDialogAddFolder[] = "AddFolder";           // library: Add Folder
inline constexpr char OVDialogCopyMove[] = "CopyMove";             // Copy To, Move To: Browse
inline constexpr char OVDialogInstallFolder[] = "InstallFolder";   // Install: chosen folder
inline constexpr char OVDialogFindDuplicates[] = "FindDuplicates"; // its Add Folder
inline constexpr char OVDialogExport[] = "Export";                 // Export As Image
inline constexpr char OVDialogSaveAs[] = "SaveAs";                 // the character map's picture
inline constexpr char OVDialogImportSettings[] = "ImportSettings"; // Import Old Settings
inline constexpr char OVDialogPrintToFile[] = "PrintToFile";       // print to a PDF file

// The folders last chosen, dialog name -> folder (the settings load and save them).
QMap<QString, QString> &OVDialogFolders();
// Where Dialog starts: its last folder while that is still a folder, else home.
QString OVDialogStartFolder(const char *Dialog);
// Chosen (a folder, or a file whose folder is taken) becomes Dialog's last folder;
// nothing for an empty choice.
void OVRememberDialogChoice(const char *Dialog, const QString &Chosen);
