// freshpoll: tells the user when a newer release of OrvelFont has been published.

#include "ui/desktopidentity.h"
#include "updater/fmain.h"

#include <QApplication>
#include <QFile>

int main(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);

    // Qt sees only the program path, so that no argument is taken for one of its own
    // options and removed from the count.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(u"freshpoll"_qs);
    QApplication::setApplicationDisplayName(u"Orvel Update Checker"_qs);
    OVApplyDesktopIdentity();

    TfMain fMain(arguments);
    if (fMain.QuitRequested())
        return 0;
    fMain.show();
    return app.exec();
}
