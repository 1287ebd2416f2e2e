#pragma once
// TOVWebPart: the Help menu's commands that reach beyond the program. Help, the homepage,
// the e-mail address and the donation page open in the desktop's handlers; the about
// window; Check Update starts freshpoll, which answers either way. The status bar's
// right-hand label names the homepage and opens it.
//
//     TOVWebPart Web(Window, *pBottom);
//     Web.ShowWebCaptions();      // after every translation

#include <QObject>

class QAction;
class QLabel;
class QWidget;

class TOVWebPart : public QObject {
    Q_OBJECT
public:
    // The homepage label goes on StatusBar (the window places it).
    TOVWebPart(QWidget &Window, QWidget &StatusBar);
    ~TOVWebPart() override;

    QLabel &HomepageLabel() const { return *lDeveloper; }
    // The captions that carry an address, in the language shown.
    void ShowWebCaptions();
    // The donation page (the menu bar's Donation title and the Help menu's item).
    void OpenDonation();

private:
    QWidget &FWindow;
    QLabel *lDeveloper = nullptr;
    QAction *acHelp = nullptr, *acHomepage = nullptr, *acEmail = nullptr, *acAbout = nullptr,
            *acCheckUpdate = nullptr, *miDonate = nullptr;
};
