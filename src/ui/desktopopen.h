#pragma once
// Opening files, folders and addresses in the desktop's handlers (a file manager, a text
// viewer, a browser, a mail program). Where no handler takes one, the user is told in
// one message what could not be opened, its path or address selectable and with a Copy
// button, so that it can be opened by hand.
//
//     OVOpenOnDesktop(this, QUrl::fromLocalFile(LogFile));

#include <QUrl>

class QWidget;

// Opens Url; false, and told over Owner (when given), when nothing opened it.
bool OVOpenOnDesktop(QWidget *Owner, const QUrl &Url);
// The message of a Url that could not be opened: a local file as its path, a mail
// address without "mailto:", anything else as the address.
void OVTellNotOpened(QWidget *Owner, const QUrl &Url);
// What the message names: the path or address a user would copy.
QString OVOpenedName(const QUrl &Url);
