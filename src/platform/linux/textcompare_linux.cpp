#include "platform/textcompare.h"

#include "platform/oslocale.h"

#include <QCollator>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

QMutex &Lock() {
    static QMutex m;
    return m;
}

std::unique_ptr<QCollator> &Slot() {
    static std::unique_ptr<QCollator> c;
    return c;
}

QCollator &Collator() {
    auto &c = Slot();
    if (!c) {
        c = std::make_unique<QCollator>(QLocale(OVUserLocaleName()));
        c->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return *c;
}

} // namespace

// A copy shares the collator's ICU object, which compares on many threads at once; the
// lock only guards the slot against OVRefreshCollator.
QCollator OVTextCollator() {
    QMutexLocker lock(&Lock());
    return Collator();
}

int OVCompareText(const QString &A, const QString &B) {
    return OVTextCollator().compare(A, B);
}

QCollatorSortKey OVSortKey(const QString &Text) {
    return OVTextCollator().sortKey(Text);
}

bool OVSameFileName(const QString &A, const QString &B) {
    return A == B;
}

QString OVFileNameKey(const QString &Path) {
    return Path;
}

void OVRefreshCollator() {
    QMutexLocker lock(&Lock());
    Slot().reset();
}
