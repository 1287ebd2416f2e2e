#pragma once
// TOVFontFilter: which records of the master list the preview list shows: the search box's
// text, the pressed tags of the tag bar, the languages chosen and the features asked for.

#include "platform/languagecoverage.h"

#include <QList>
#include <QString>
#include <QStringList>

class TOVFontInfo;

struct TOVFontFilter {
    QString Search;   // empty: no search
    QStringList Tags; // pressed tags; empty: no tag filter
    // Languages every shown font covers, all of them (TOVLanguageCoverage's indexes);
    // empty: no language filter.
    TOVLanguageSet Languages = {};
    // OpenType features every shown font has, all of them; empty: no feature filter.
    QList<quint32> Features = {};

    // The record covers the languages and has the features; the search text occurs (any
    // case) in the display name, the file-name part of the path or the tags text; and,
    // with tags pressed, one of the record's tags is pressed.
    bool Passes(TOVFontInfo &Record) const;
};
