#pragma once
// TfRename: the review of a rename. One row per selected font file: its full old path
// and the proposed new file name, which the user may edit (the extension stays).

#include "ops/renamefonts.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;
class TOVFontInfo;

class TfRename : public QDialog {
    Q_OBJECT
public:
    explicit TfRename(QWidget *Owner = nullptr);

    // One row per record, in order, with its proposed name (OVProposedFileName).
    void Fill(const QList<TOVFontInfo *> &Records);
    // The rows as they stand: each record with its new name.
    QList<TOVRenameItem> Items() const;

    QTreeWidget *lvPreview = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // Edits the new name of the selected row through InputText; nothing without one.
    void btnEditClick();

private:
    QList<TOVFontInfo *> FRecords;
};
