#pragma once
// The languages a font list can be filtered by, as the user chooses them: every language
// fontconfig has an orthography for, named in the interface language and sorted by those
// names.

#include <QList>
#include <QString>

struct TOVCoverageLanguage {
    int Index = -1; // TOVLanguageCoverage's, as TOVLanguageSet counts it
    QString Tag;    // fontconfig's: "ko", "zh-tw"
    QString Name;   // "Korean", "Chinese (Taiwan)", or the tag where none is known
};

// Named in the language of DisplayLocale (the interface language's locale: "en", "ko"),
// sorted by name in that language's order.
QList<TOVCoverageLanguage> OVCoverageLanguages(const QString &DisplayLocale);
