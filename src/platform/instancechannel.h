#pragma once
// Where the running instance of a program listens for a second start of the same user,
// and whether the other end of a connection is that user.

#include <QString>

// The folder the current user's channels live in: the user's runtime folder
// ($XDG_RUNTIME_DIR) when it is a real folder of the user's that nobody else may enter;
// else "orvelfont-<uid>" in the temporary folder, made with mode 0700 when missing. A
// folder found there must be a real folder (not a link) of the user's that nobody else
// may enter, since another user could have made it to plant a socket: otherwise the
// result is empty and Refusal (when given) says why.
QString OVInstanceChannelFolder(QString *Refusal = nullptr);

// Full path of the local socket for Name in that folder; empty when there is none.
QString OVInstanceChannelPath(const QString &Name, QString *Refusal = nullptr);

// True when the other end of the connected local socket Descriptor runs as the current
// user. False when that cannot be told.
bool OVSocketPeerIsCurrentUser(qintptr Descriptor);
