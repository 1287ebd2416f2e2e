#include "ui/webcommands.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/webaddresses.h"

#include <QDesktopServices>

namespace {

bool Open(const QUrl &Address) {
    return QDesktopServices::openUrl(Address);
}

} // namespace

bool OVOpenHomepage() {
    return Open(QUrl(QString::fromLatin1(OVHomepageAddress)));
}

bool OVOpenHelp() {
    return Open(QUrl(QString::fromLatin1(OVHelpAddress)));
}

bool OVOpenEmail() {
    return Open(OVEmailUrl());
}

bool OVOpenDonation() {
    return Open(QUrl(QString::fromLatin1(OVDonationAddress)));
}

QUrl OVEmailUrl() {
    return QUrl(QStringLiteral("mailto:") + QString::fromLatin1(OVContactAddress));
}

QString OVEmailCaption() {
    return LangFormat(QString::fromLatin1(LK_EMAIL_TO), {QString::fromLatin1(OVContactAddress)});
}
