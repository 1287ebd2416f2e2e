#pragma once
// The tag bar's buttons for screen readers: toggle buttons named by their caption (the tag,
// "Selected", "All"), pressed while their filter is on, their hint as description.

#include <QString>

class QAccessibleInterface;
class QObject;

// An interface for a TOVTagButton; null for anything else.
QAccessibleInterface *OVTagButtonAccessibleFactory(const QString &ClassName, QObject *Object);
