#pragma once
// TOVFindPart: small commands on the preview list's rows. Finding a font by part of its
// name, marking rows (also from the check column's menu) and moving between marked ones,
// and copying the names or file names of the working selection to the clipboard. The
// Edit menu enables them as the list stands.
//
//     TOVFindPart Find(Window, Preview);
//     connect(pmEdit, &QMenu::aboutToShow, &Find, &TOVFindPart::UpdateEditMenu);

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class TOVPreviewPart;

class TOVFindPart : public QObject {
    Q_OBJECT
public:
    TOVFindPart(QWidget &Window, TOVPreviewPart &Preview);
    ~TOVFindPart() override;

    // The text Find asked for last; Find Next looks for it.
    const QString &FindText() const { return FFindText; }
    // The check column's menu: Select All, Deselect All.
    QMenu *CheckColumnMenu() const { return pmSelect; }
    // The current row moves to the nearest marked row before (Forward false) or after it;
    // nothing when there is none.
    void GoToSelected(bool Forward);
    // The Edit menu's commands follow the list.
    void UpdateEditMenu();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Find asks for a text and runs Find Next, which makes current the next row after the
    // current one whose name holds it in any letter case, wrapping to the first row;
    // without one it tells so.
    void acFindExecute();
    void acFindNextExecute();
    void acSelectExecute();
    // The names, or file names without folder, of the working selection, one a line (CR
    // LF between), to the clipboard; a message says so.
    void CopyNames(bool FileNames);

    QWidget &FWindow;
    TOVPreviewPart &FPreview;
    QString FFindText;
    QMenu *pmSelect = nullptr;
    QAction *acSelect = nullptr, *acSelectAll = nullptr, *acDeselectAll = nullptr,
            *acCopyFontName = nullptr, *acCopyFileName = nullptr, *acFind = nullptr,
            *acFindNext = nullptr, *acPrevSelected = nullptr, *acNextSelected = nullptr;
};
