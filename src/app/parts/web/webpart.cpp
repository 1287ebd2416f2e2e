#include "app/parts/web/webpart.h"

#include "app/settings/setting.h"
#include "app/versioncheck/versioncheck.h"
#include "ui/actiontable.h"
#include "ui/focusframe.h"
#include "ui/formabout.h"
#include "ui/webaddresses.h"
#include "ui/webcommands.h"
#include "ui/windowcontrols.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace {

// A click on a control runs a command; a double click runs it once, not twice. Tab reaches
// the control, and Space or Enter runs the command as well.
class TClickCommand : public QObject {
public:
    TClickCommand(QWidget *Control, std::function<void()> Command)
        : QObject(Control)
        , FCommand(std::move(Command)) {
        Control->setFocusPolicy(Qt::TabFocus);
        OVShowFocus(Control);
        Control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::KeyPress &&
            OVIsActivationKey(*static_cast<QKeyEvent *>(Event))) {
            FCommand();
            return true;
        }
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            // The second click of a double click is no click of its own.
            if (!std::exchange(FDoubleClicked, false))
                FCommand();
            return true;
        }
        if (Event->type() == QEvent::MouseButtonDblClick) {
            FDoubleClicked = true;
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FCommand;
    bool FDoubleClicked = false;
};

} // namespace

TOVWebPart::TOVWebPart(QWidget &Window, QWidget &StatusBar)
    : QObject(&Window)
    , FWindow(Window) {
    setObjectName(QStringLiteral("WebPart"));
    OVCreateActions(Window, *this,
                    {
                        {&acHelp,
                         "acHelp",
                         "&Help",
                         {QKeySequence(Qt::Key_F1)},
                         [this] {
                             OVOpenHelp(&FWindow);
                         }},
                        {&acHomepage,
                         "acHomepage",
                         "Home&page",
                         {},
                         [this] {
                             OVOpenHomepage(&FWindow);
                         }},
                        {&acEmail,
                         "acEmail",
                         "&E-mail",
                         {},
                         [this] {
                             OVOpenEmail(&FWindow);
                         }},
                        {&acAbout,
                         "acAbout",
                         "&About...",
                         {},
                         [this] {
                             OVShowAbout(&FWindow,
                                         OVAboutVersionLine(QString::fromLatin1(OVVersionText),
                                                            QString::fromLatin1(OVBuildStamp)));
                         }},
                        // Told either way: a newer release, or that this one is the newest.
                        {&acCheckUpdate,
                         "acCheckUpdate",
                         "Check &Update",
                         {},
                         [] {
                             StartVersionCheck(false, OFSetting->Language);
                         }},
                    });
    miDonate = OVNewMenuItem(this, QStringLiteral("miDonate"), QStringLiteral("&Donation"));
    miDonate->setVisible(false);
    connect(miDonate, &QAction::triggered, this, &TOVWebPart::OpenDonation);

    lDeveloper = OVNewLabel(&StatusBar, "lDeveloper", QString::fromLatin1(OVHomepageCaption));
    lDeveloper->setCursor(Qt::PointingHandCursor);
    new TClickCommand(lDeveloper, [this] { acHomepage->trigger(); });
}

TOVWebPart::~TOVWebPart() = default;

void TOVWebPart::ShowWebCaptions() {
    acEmail->setText(OVEmailCaption());
}

void TOVWebPart::OpenDonation() {
    OVOpenDonation(&FWindow);
}
