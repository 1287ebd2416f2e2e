#pragma once
// Where the running instance of a program listens for a second start of the same user,
// and whether a connected peer is that user.

#include <QString>

// Full path of the local socket for Name, private to the current user: inside the user's
// runtime folder ($XDG_RUNTIME_DIR, which only its owner may enter) when that is usable,
// else in the temporary folder with the user's number in the name.
QString OVInstanceChannelPath(const QString &Name);

// True when the other end of the connected local socket Descriptor runs as the current
// user. False when that cannot be told.
bool OVSocketPeerIsCurrentUser(qintptr Descriptor);
