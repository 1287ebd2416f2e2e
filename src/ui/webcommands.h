#pragma once
// The web commands of the Help menu and the status bar: each opens one of the maker's
// addresses (ui/webaddresses.h) in the desktop's default handler (a browser, a mail
// program). True when a handler took it; else the user is told over Owner, when given,
// with the address to copy (ui/desktopopen.h).
//
//     connect(acHomepage, &QAction::triggered, [this] { OVOpenHomepage(this); });
//     acEmail->setText(OVEmailCaption());

#include <QString>
#include <QUrl>

class QWidget;

bool OVOpenHomepage(QWidget *Owner = nullptr);
bool OVOpenHelp(QWidget *Owner = nullptr);
bool OVOpenEmail(QWidget *Owner = nullptr);
bool OVOpenDonation(QWidget *Owner = nullptr);

// "mailto:" and the contact address.
QUrl OVEmailUrl();
// The e-mail command's caption, "&Email to " and the address, in the user's language.
QString OVEmailCaption();
