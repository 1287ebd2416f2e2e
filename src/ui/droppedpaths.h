#pragma once
// The local paths a drop from a file manager carries. Nautilus, Dolphin and Thunar send
// a text/uri-list of file:// addresses; some programs send the same addresses as plain
// text only, one a line. Both are read; anything that is not a local path (a web
// address, a word) is passed over.

#include <QStringList>

class QMimeData;

// The local paths of Data in the order dropped, each once, cleaned ("/" separators, no
// trailing slash).
QStringList OVDroppedLocalPaths(const QMimeData &Data);
