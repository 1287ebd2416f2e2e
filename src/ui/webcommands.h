#pragma once
// The web commands of the Help menu and the status bar: each opens one of the maker's
// addresses (ui/webaddresses.h) in the desktop's default handler (a browser, a mail
// program). Callers do not look at the result; it says whether a handler took it.
//
//     connect(acHomepage, &QAction::triggered, [] { OVOpenHomepage(); });
//     acEmail->setText(OVEmailCaption());

#include <QString>
#include <QUrl>

bool OVOpenHomepage();
bool OVOpenHelp();
bool OVOpenEmail();
bool OVOpenDonation();

// "mailto:" and the contact address.
QUrl OVEmailUrl();
// The e-mail command's caption, "&Email to " and the address, in the user's language.
QString OVEmailCaption();
