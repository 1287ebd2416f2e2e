#pragma once
// TOVFontFilter: which records of the master list the preview list shows: the search box's
// text and the pressed tags of the tag bar.

#include <QString>
#include <QStringList>

class TOVFontInfo;

struct TOVFontFilter {
    QString Search;   // empty: no search
    QStringList Tags; // pressed tags; empty: no tag filter

    // The search text occurs (any case) in the display name, the file-name part of the
    // path or the tags text; and, with tags pressed, one of the record's tags is pressed.
    bool Passes(TOVFontInfo &Record) const;
};
