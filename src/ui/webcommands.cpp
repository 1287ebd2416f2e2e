#include "ui/webcommands.h"

#include "ui/desktopopen.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/webaddresses.h"

bool OVOpenHomepage(QWidget *Owner) {
    return OVOpenOnDesktop(Owner, QUrl(QString::fromLatin1(OVHomepageAddress)));
}

bool OVOpenHelp(QWidget *Owner) {
    return OVOpenOnDesktop(Owner, QUrl(QString::fromLatin1(OVHelpAddress)));
}

bool OVOpenEmail(QWidget *Owner) {
    return OVOpenOnDesktop(Owner, OVEmailUrl());
}

bool OVOpenDonation(QWidget *Owner) {
    return OVOpenOnDesktop(Owner, QUrl(QString::fromLatin1(OVDonationAddress)));
}

QUrl OVEmailUrl() {
    return QUrl(QStringLiteral("mailto:") + QString::fromLatin1(OVContactAddress));
}

QString OVEmailCaption() {
    return LangFormat(QString::fromLatin1(LK_EMAIL_TO), {QString::fromLatin1(OVContactAddress)});
}
