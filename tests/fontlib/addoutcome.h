#pragma once
// What the font list makes of one file: the error Add raises (code and message; 0 and
// empty for none) and the display names of the records it adds, in file order.

#include "fontlib/ovfontlist.h"

#include <QStringList>

struct TAddOutcome {
    int Code = 0;
    QString Message;
    QStringList Names;
};

inline TAddOutcome AddOutcome(const QString &Path) {
    TAddOutcome outcome;
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    try {
        list.Add(Path);
    } catch (const EOVFontError &e) {
        outcome.Code = e.ErrorCode;
        outcome.Message = e.Message;
    }
    for (int i = 0; i < list.Count(); ++i)
        outcome.Names << list[i]->GetName();
    return outcome;
}
