#include "updater/fmain.h"

#include "ui/datafolder.h"
#include "ui/ovlabel.h"
#include "ui/webaddresses.h"
#include "updater/updatefile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <exception>

namespace {

// The message format with its one "%s" filled in; "%%" is a percent sign, any other
// "%" stays as written.
QString FormatMessage(const QString &Format, const QString &Arg) {
    QString text;
    bool filled = false;
    for (qsizetype i = 0; i < Format.size(); ++i) {
        if (Format[i] == u'%' && i + 1 < Format.size()) {
            if (Format[i + 1] == u'%') {
                text += u'%';
                ++i;
                continue;
            }
            if (Format[i + 1] == u's' && !filled) {
                text += Arg;
                filled = true;
                ++i;
                continue;
            }
        }
        text += Format[i];
    }
    return text;
}

} // namespace

TfMain::TfMain(const QStringList &Arguments, const QString &Folder, const TOVDownloadLimits &Limits,
               QWidget *Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
    , FLimits(Limits) {
    BuildControls();

    FProgramFolder = Folder.isEmpty() ? OVProgramFolder() : Folder;
    FDataFolder = Folder.isEmpty() ? OVDataFolder() : Folder;
    FTester = QFileInfo::exists(QDir(FProgramFolder).filePath(QLatin1StringView(OVTesterMarker)));

    if (Arguments.size() != 6 && Arguments.size() != 7) {
        FQuit = true;
        return;
    }
    FProductName = Arguments[1];
    FBuildStamp = Arguments[2];
    FVersionText = Arguments[3];
    FAddress = Arguments[4];
    FReport = Arguments.size() == 7 && Arguments[6] == QLatin1StringView(OVShowUpdateMsg);

    LoadUpdaterLanguage(Arguments[5]);
    btnCancel->setText(UpdaterText(UT_CANCEL));
    setWindowTitle(FProductName);

    CheckForUpdate();
}

void TfMain::BuildControls() {
    setObjectName(u"fMain"_qs);
    setWindowTitle(u"Orvel Update Check"_qs);
    QFont tahoma(u"Tahoma"_qs);
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(ClientWidth, ClientHeight);

    lNewVersion = new TOVLabel(this);
    lNewVersion->setObjectName(u"lNewVersion"_qs);
    lNewVersion->SetAutoSize(false);
    lNewVersion->SetLayout(TTextLayout::tlCenter);
    lNewVersion->setGeometry(31, 15, 254, 34);
    lNewVersion->SetCaption({});

    btnUpdate = new QPushButton(QLatin1StringView(OVHomepageCaption), this);
    btnUpdate->setObjectName(u"btnUpdate"_qs);
    btnUpdate->setGeometry(31, 60, 129, 25);
    btnUpdate->setDefault(true);
    connect(btnUpdate, &QPushButton::clicked, this, &TfMain::btnUpdateClick);

    btnCancel = new QPushButton(u"&Cancel"_qs, this);
    btnCancel->setObjectName(u"btnCancel"_qs);
    btnCancel->setGeometry(170, 60, 115, 25);
    // Escape rejects the dialog as the cancel button does: the window closes and, being
    // the only one, ends the program.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    lCurrVersion = new QLabel(this);
    lCurrVersion->setObjectName(u"lCurrVersion"_qs);
    lCurrVersion->setGeometry(14, 100, 3, 13);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TfMain::UpdateAddress() const {
    return FTester ? FAddress + QLatin1StringView(OVTesterSuffix) : FAddress;
}

void TfMain::LoadUpdaterLanguage(const QString &Name) {
    FLanguage.Load(FDataFolder, Name);
}

void TfMain::CheckForUpdate() {
    try {
        // A stamp of another shape cannot be compared; asking the server would tell nothing.
        if (!OVIsBuildStamp(FBuildStamp)) {
            FQuit = true;
            return;
        }
        const std::optional<TOVUpdateFile> file =
            TOVUpdateFile::Parse(DownloadText(UpdateAddress(), FLimits));
        // No answer, or no update file: the check failed, which is not the user's news.
        if (!file) {
            FQuit = true;
            return;
        }
        if (OVIsNewerBuild(file->BuildStamp, FBuildStamp)) {
            lNewVersion->SetCaption(FormatMessage(UpdaterText(UT_NEW_VERSION), file->VersionText)
                                        .left(MaxMessageLength));
            return;
        }
        FQuit = true;
        if (FReport) {
            QMessageBox box(QMessageBox::Information, FProductName, UpdaterText(UT_NO_UPDATE),
                            QMessageBox::Ok, this);
            box.exec();
        }
    } catch (const std::exception &) {
        FQuit = true;
    }
}

void TfMain::btnUpdateClick() {
    QDesktopServices::openUrl(QUrl(QLatin1StringView(OVHomepageAddress)));
}
