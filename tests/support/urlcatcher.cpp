#include "support/urlcatcher.h"

#include <QDesktopServices>

TUrlCatcher::TUrlCatcher(const QStringList &Schemes)
    : FSchemes(Schemes) {
    for (const QString &scheme : std::as_const(FSchemes))
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

TUrlCatcher::~TUrlCatcher() {
    for (const QString &scheme : std::as_const(FSchemes))
        QDesktopServices::unsetUrlHandler(scheme);
}
