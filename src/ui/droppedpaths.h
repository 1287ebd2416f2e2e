#pragma once
// The local paths a drop from a file manager carries. Nautilus, Dolphin and Thunar send
// a text/uri-list of file:// addresses; some programs send the same addresses as plain
// text only, one a line. Both are read; anything that is not a local path (a web
// address, a word) is passed over.

#include <QStringList>

#include <Qt>

class QDropEvent;
class QMimeData;

// The local paths of Data in the order dropped, each once, cleaned ("/" separators, no
// trailing slash).
QStringList OVDroppedLocalPaths(const QMimeData &Data);

// The action a drop from another program is taken with: a copy or a link, never a move,
// which would tell the program the files came from to delete them. IgnoreAction when it
// offers neither.
Qt::DropAction OVDropActionTaken(const QDropEvent &Event);
