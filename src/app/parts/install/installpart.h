#pragma once
// TOVInstallPart: the file commands of the Font and Tools menus that change what is
// installed or what files are called. Install and Uninstall through glyphdrop (with their
// tool bar buttons), Rename Font Files, the install log and the backup folder. The job
// rules, glyphdrop's runs, the log lines and the renames are ops/'s; here they meet the
// preview list, the library, the tags database and the user. Each command waits for a
// fill that runs, and a fill asked for while a command runs waits for it.
//
//     TOVInstallPart Install(Window, *pToolbar, Preview, LibraryPart, *Tags, Program, Data);
//     if (Install.HoldClose(Event)) return;   // in the window's closeEvent

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QCloseEvent;
class QWidget;
class TOVLibraryPart;
class TOVPngButton;
class TOVPreviewPart;
class TOVSkin;
class TOVTags;
struct TOVGlyphdropResult;
struct TOVJobItem;
enum class TOVJobVerb : quint8;

class TOVInstallPart : public QObject {
    Q_OBJECT
public:
    // The buttons are made on Toolbar. glyphdrop is looked for in ProgramFolder, the log
    // and the backup folder lie in DataFolder.
    TOVInstallPart(QWidget &Window, QWidget &Toolbar, TOVPreviewPart &Preview,
                   TOVLibraryPart &Library, TOVTags &Tags, const QString &ProgramFolder,
                   const QString &DataFolder);
    ~TOVInstallPart() override;

    // A close asked while glyphdrop runs is held (true) until the command has ended:
    // glyphdrop owns the job's block until it ends and its answers are still to be logged.
    bool HoldClose(QCloseEvent *Event);
    // Another library item is shown: Install and Rename are not offered on the installed
    // fonts; Uninstall follows the working selection.
    void FollowShownItem();

    void ApplySkin(const TOVSkin &Skin, qreal Ratio);

private:
    // Runs Command once no fill runs, and then the close that was held during it.
    void RunFileCommand(void (TOVInstallPart::*Command)());
    void InstallSelectedFonts();
    void UninstallSelectedFonts();
    void RenameSelectedFiles();
    void acShowLogExecute();
    void acViewBackupFolderExecute();
    // Uninstall as soon as the working selection holds an installed font, from any view.
    void FollowSelection();
    // One job through glyphdrop, its window captioned with CaptionKey's text; the marks
    // are cleared once it has started.
    TOVGlyphdropResult RunGlyphdrop(TOVJobVerb Verb, const QList<TOVJobItem> &Job,
                                    const QString &Folder, const char *CaptionKey);
    // A run that could not start is told and goes into the install log.
    void TellGlyphdropNotStarted(const QString &Program, const QString &Reason);
    // FLogLines appended to the install log; what went wrong goes to Problems.
    void AppendInstallLog(QStringList &Problems);
    // The tags database saved; what went wrong goes to Problems.
    void SaveTags(QStringList &Problems);
    // From's tags given to To as well (Keep) or instead (!Keep); false when From had none.
    bool CopyTags(const QString &From, const QString &To, bool Keep);
    // Problems, if any, in one message box.
    void TellProblems(const QStringList &Problems);
    void ShowNotice(const QString &Text);
    QString LogFileName() const;

    QWidget &FWindow;
    TOVPreviewPart &FPreview;
    TOVLibraryPart &FLibrary;
    TOVTags &FTags;
    const QString FProgramFolder;
    const QString FDataFolder;
    TOVPngButton *btnInstall = nullptr, *btnUninstall = nullptr;
    QAction *acInstall = nullptr, *acUninstall = nullptr, *acRenameFile = nullptr,
            *acShowLog = nullptr, *acViewBackupFolder = nullptr;
    QStringList FLogLines;
    bool FGlyphdropRunning = false;
    bool FCloseAfterCommand = false;
};
