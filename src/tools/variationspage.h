#pragma once
// The properties dialog's page of a variable font: its design axes (tag, name, minimum,
// default, maximum) and its named instances with their coordinates, the face the dialog
// shows selected.

#include <QWidget>

class QLabel;
class QTreeWidget;
class TOVFontInfo;

class TOVVariationsPage : public QWidget {
    Q_OBJECT
public:
    explicit TOVVariationsPage(QWidget *Parent = nullptr);

    // The axes and instances of Record's font, names chosen as its display name is.
    void Fill(TOVFontInfo &Record);

    QLabel *lAxes = nullptr;
    QTreeWidget *tvAxes = nullptr;
    QLabel *lInstances = nullptr;
    QTreeWidget *tvInstances = nullptr;
};
