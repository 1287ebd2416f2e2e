#include "ui/desktopopen.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

bool OVOpenOnDesktop(QWidget *Owner, const QUrl &Url) {
    if (QDesktopServices::openUrl(Url))
        return true;
    if (Owner)
        OVTellNotOpened(Owner, Url);
    return false;
}

QString OVOpenedName(const QUrl &Url) {
    if (Url.isLocalFile())
        return Url.toLocalFile();
    if (Url.scheme() == u"mailto")
        return Url.path();
    return Url.toString();
}

void OVTellNotOpened(QWidget *Owner, const QUrl &Url) {
    const QString name = OVOpenedName(Url);
    QMessageBox box(QMessageBox::Warning, Owner ? Owner->window()->windowTitle() : QString(),
                    LangFormat(QString::fromLatin1(LK_DESKTOP_NOT_OPENED), {name}), QMessageBox::Ok,
                    Owner);
    box.setObjectName(QStringLiteral("NotOpenedBox"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton *copy =
        box.addButton(LangStr(QString::fromLatin1(LK_BTN_COPY)), QMessageBox::ActionRole);
    copy->setObjectName(QStringLiteral("btnCopy"));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == copy)
        QGuiApplication::clipboard()->setText(name);
}
