#include "ops/formrename.h"

#include "fontlib/fontfile.h"
#include "fontlib/ovfontinfo.h"
#include "ops/formgettext.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfRename::TfRename(QWidget *Owner)
    : QDialog(Owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fRename"));
    setWindowTitle(QStringLiteral("Rename"));
    setSizeGripEnabled(true);

    lvPreview = new QTreeWidget(this);
    lvPreview->setObjectName(QStringLiteral("lvPreview"));
    lvPreview->setColumnCount(2);
    lvPreview->setHeaderLabels({QStringLiteral("Old Name"), QStringLiteral("New Name")});
    lvPreview->setColumnWidth(0, 220);
    lvPreview->setColumnWidth(1, 220);
    lvPreview->setRootIsDecorated(false);
    lvPreview->setItemsExpandable(false);
    lvPreview->setUniformRowHeights(true);
    lvPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    lvPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPreview->setExpandsOnDoubleClick(false);
    connect(lvPreview, &QTreeWidget::itemDoubleClicked, this, &TfRename::btnEditClick);

    btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnEdit->setAutoDefault(false);
    btnOk = new QPushButton(QStringLiteral("&Rename"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnEdit, &QPushButton::clicked, this, &TfRename::btnEditClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnEdit);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvPreview, 1);
    layout->addLayout(buttons);
    resize(500, 320);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formRename), this);
}

void TfRename::Fill(const QList<TOVFontInfo *> &Records) {
    lvPreview->clear();
    FRecords = Records;
    QList<QTreeWidgetItem *> rows;
    for (TOVFontInfo *record : Records)
        rows << new QTreeWidgetItem({record->FileName(), OVProposedFileName(*record)});
    lvPreview->addTopLevelItems(rows);
    if (!rows.isEmpty())
        lvPreview->setCurrentItem(rows.first());
}

QList<TOVRenameItem> TfRename::Items() const {
    QList<TOVRenameItem> items;
    for (int i = 0; i < FRecords.size() && i < lvPreview->topLevelItemCount(); ++i)
        items.append({FRecords[i], lvPreview->topLevelItem(i)->text(1)});
    return items;
}

void TfRename::btnEditClick() {
    const QList<QTreeWidgetItem *> selected = lvPreview->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *row = selected.first();
    const QString name = row->text(1);
    const QString ext = OVFileExtension(name);
    QString base = name.left(name.size() - ext.size());
    if (!InputText(this, LangStr(QString::fromLatin1(LK_OVSTR_TITLE_EDIT_NAME)),
                   LangFormat(QString::fromLatin1(LK_OVSTR_MSG_EDIT_NAME), {name}), base, true))
        return;
    if (!base.isEmpty())
        row->setText(1, OVFitFileName(base, ext));
}
