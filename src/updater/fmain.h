#pragma once
// freshpoll's window. All the checking happens while it is built: the command line is
// read, the update file fetched and compared with the running release. When a newer
// release exists the window is left to be shown, naming the new version; otherwise
// QuitRequested() is set (after a message box when the caller asked to be told) and the
// program ends without showing it.
//
// Command line, the program path first and then exactly five or six arguments:
//
//   freshpoll PRODUCT BUILDSTAMP VERSION ADDRESS LANGUAGE [showupdatemsg]
//
// PRODUCT captions the window and the message box; BUILDSTAMP (twelve digits) is the
// running release; VERSION is kept; ADDRESS is the update file's; LANGUAGE picks
// lang/<LANGUAGE>.uclang (may be empty). "showupdatemsg", spelled exactly so, asks for a
// message box when there is nothing newer. A file "tester.id" in freshpoll's folder adds
// ".test" to ADDRESS, so that testers read an update file of their own.

#include "updater/downloadtext.h"
#include "updater/updaterlanguage.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class TOVLabel;

inline constexpr char OVShowUpdateMsg[] = "showupdatemsg";
inline constexpr char OVTesterMarker[] = "tester.id";
inline constexpr char OVTesterSuffix[] = ".test";

class TfMain : public QDialog {
    Q_OBJECT
public:
    // Arguments as the process got them, the program path first. Folder holds tester.id
    // and lang/; empty means freshpoll's own folder (lang/ from the data folder there).
    explicit TfMain(const QStringList &Arguments, const QString &Folder = {},
                    const TOVDownloadLimits &Limits = {}, QWidget *Parent = nullptr);

    bool QuitRequested() const { return FQuit; }
    bool TesterMode() const { return FTester; }
    // The address fetched: argument 4, with ".test" in tester mode.
    QString UpdateAddress() const;

    void LoadUpdaterLanguage(const QString &Name);
    QString UpdaterText(int Number) const { return FLanguage.Text(Number); }
    void CheckForUpdate();

    static constexpr int ClientWidth = 327;
    static constexpr int ClientHeight = 103;
    // The message is cut to this many characters.
    static constexpr int MaxMessageLength = 1024;

    TOVLabel *lNewVersion = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lCurrVersion = nullptr;

private:
    void BuildControls();
    void btnUpdateClick();

    TOVDownloadLimits FLimits;
    TOVUpdaterLanguage FLanguage;
    QString FProgramFolder;
    QString FDataFolder;
    bool FQuit = false;
    bool FReport = false;
    bool FTester = false;
    QString FProductName;
    QString FBuildStamp;
    QString FVersionText;
    QString FAddress;
};
