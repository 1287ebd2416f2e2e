// glyphdrop: installs or uninstalls the fonts of one job handed over by orvelfont.

#include "installer/fmain.h"
#include "installer/installerjob.h"
#include "platform/display.h"
#include "ui/desktopidentity.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);

    // Qt sees only the program path, so that no argument ("-style", "-reverse" as a
    // caption) is taken for one of its own options or removed from the count.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};

    // pkexec clears DISPLAY unless the program's action lets a window through: the job
    // is done all the same, without a window (and without Cancel).
    QString noDisplay;
    if (!OVDisplayAvailable({arguments.value(0)}, noDisplay)) {
        QCoreApplication app(qtArgc, qtArgv);
        QCoreApplication::setApplicationName(QStringLiteral("glyphdrop"));
        TOVInstallerJob job(TOVInstallerCommandLine::Parse(arguments));
        try {
            job.Run();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "glyphdrop: %s\n", e.what());
        }
        return 0;
    }

    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("glyphdrop"));
    OVApplyDesktopIdentity();

    TfMain fMain(arguments);
    // An invalid run touches nothing and shows nothing.
    if (fMain.IsInvalid())
        return 0;
    fMain.show();
    app.exec();
    // Every result travels through the block.
    return 0;
}
