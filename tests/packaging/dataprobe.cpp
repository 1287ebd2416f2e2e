// Run from a copy of the programs' folder: prints where a program there finds its data
// and keeps its user's data, and what becomes of the desktop identity, as the three
// programs set it at start.

#include "fontlib/common.h"
#include "ui/datafolder.h"
#include "ui/desktopidentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTextStream>

#include <algorithm>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    OVApplyDesktopIdentity();
    QList<QSize> available = QGuiApplication::windowIcon().availableSizes();
    std::sort(available.begin(), available.end(),
              [](const QSize &A, const QSize &B) { return A.width() < B.width(); });
    QStringList sizes;
    for (const QSize &size : available)
        sizes << QString::number(size.width()) + u'x' + QString::number(size.height());
    QTextStream out(stdout);
    out << "data " << OVDataFolder() << '\n'
        << "icons " << OVIconThemeFolder(OVDataFolder()) << '\n'
        << "sizes " << sizes.join(u' ') << '\n'
        << "desktop " << QGuiApplication::desktopFileName() << '\n'
        << "userdata " << GetUserDataFolder() << '\n';
    return 0;
}
