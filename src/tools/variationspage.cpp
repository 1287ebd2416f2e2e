#include "tools/variationspage.h"

#include "fontlib/ovfontinfo.h"
#include "fontlib/variations.h"
#include "tools/toolwidgets.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Text(const char *Key) {
    return LangStr(QString::fromLatin1(Key));
}

QString Number(qint32 Fixed) {
    return QLocale().toString(OVFixedToDouble(Fixed), 'g', 10);
}

QTreeWidget *NewTable(QWidget *Parent, const char *Name, QLabel *Caption) {
    auto *table = OVNamed(new QTreeWidget(Parent), Name);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setAllColumnsShowFocus(true);
    table->header()->setSectionsMovable(false);
    Caption->setBuddy(table);
    return table;
}

} // namespace

TOVVariationsPage::TOVVariationsPage(QWidget *Parent)
    : QWidget(Parent) {
    setObjectName(QStringLiteral("tsVariations"));
    lAxes = OVNewLabel(this, "lAxes");
    tvAxes = NewTable(this, "tvAxes", lAxes);
    lInstances = OVNewLabel(this, "lInstances");
    tvInstances = NewTable(this, "tvInstances", lInstances);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->addWidget(lAxes);
    layout->addWidget(tvAxes, 2);
    layout->addWidget(lInstances);
    layout->addWidget(tvInstances, 3);
}

void TOVVariationsPage::Fill(TOVFontInfo &Record) {
    lAxes->setText(Text(LK_OVSTR_DLG_AXES));
    lInstances->setText(Text(LK_OVSTR_DLG_INSTANCES));
    tvAxes->setAccessibleName(Text(LK_OVSTR_DLG_AXES));
    tvInstances->setAccessibleName(Text(LK_OVSTR_DLG_INSTANCES));
    tvAxes->clear();
    tvInstances->clear();
    const auto v = Record.Variations();
    if (!v)
        return;

    tvAxes->setHeaderLabels({Text(LK_OVSTR_DLG_AXISTAG), Text(LK_OVSTR_DLG_AXISNAME),
                             Text(LK_OVSTR_DLG_AXISMIN), Text(LK_OVSTR_DLG_AXISDEFAULT),
                             Text(LK_OVSTR_DLG_AXISMAX)});
    QStringList instanceHeader{Text(LK_OVSTR_DLG_INSTANCENAME)};
    for (const TOVVariationAxis &a : v->Axes) {
        const QString tag = OVTagText(a.Tag);
        new QTreeWidgetItem(tvAxes, {tag, Record.NameText(a.NameID), Number(a.Min),
                                     Number(a.Default), Number(a.Max)});
        instanceHeader << tag;
    }

    tvInstances->setHeaderLabels(instanceHeader);
    for (int i = 0; i < v->Instances.size(); ++i) {
        const auto instance = Record.NamedInstance(i + 1);
        const TTTFNameInfo *names = instance->GetDefaultName();
        QStringList row{names ? names->SubfamilyName : QString()};
        for (const qint32 c : v->Instances[i].Coordinates)
            row << Number(c);
        auto *item = new QTreeWidgetItem(tvInstances, row);
        if (i + 1 == Record.InstanceIndex())
            tvInstances->setCurrentItem(item);
    }
    for (QTreeWidget *t : {tvAxes, tvInstances})
        for (int c = 0; c < t->columnCount(); ++c)
            t->resizeColumnToContents(c);
}
