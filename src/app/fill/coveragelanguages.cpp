#include "app/fill/coveragelanguages.h"

#include "platform/languagecoverage.h"
#include "platform/languagename.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

QList<TOVCoverageLanguage> OVCoverageLanguages(const QString &DisplayLocale) {
    const TOVLanguageCoverage &coverage = TOVLanguageCoverage::Instance();
    QList<TOVCoverageLanguage> out;
    out.reserve(coverage.Count());
    for (int i = 0; i < coverage.Count(); ++i) {
        const QString tag = coverage.Tag(i);
        out.append({i, tag, OVLanguageTagName(tag, DisplayLocale)});
    }
    QCollator collator{QLocale(DisplayLocale)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(out.begin(), out.end(),
                     [&](const TOVCoverageLanguage &A, const TOVCoverageLanguage &B) {
                         const int c = collator.compare(A.Name, B.Name);
                         return c != 0 ? c < 0 : A.Tag < B.Tag;
                     });
    return out;
}
