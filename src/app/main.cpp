// orvelfont: the font manager. Without a verb it opens its window (with the font files
// and folders it is given); the command-line verbs run without a display.

#include "app/cli/cli.h"
#include "app/cli/rendercommand.h"
#include "app/cli/windowargs.h"
#include "app/programentry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[]) {
    QStringList verbArgs;
    for (int i = 1; i < argc; ++i)
        verbArgs << QString::fromLocal8Bit(argv[i]);
    if (!OVIsCommandLine(verbArgs)) {
        // The files and folders to show, as absolute paths: a running window, which
        // started elsewhere, takes them as they are.
        QStringList paths;
        const QString here = QDir::currentPath();
        for (const QString &word : OVWindowPaths(verbArgs)) {
            const QString path = OVOpenedPath(word, here);
            if (path.isEmpty())
                std::fprintf(stderr, "orvelfont: %s is no local file or folder\n",
                             word.toLocal8Bit().constData());
            else
                paths << path;
        }
        // Qt sees its own options only: a file after "--" may be called "-reverse".
        const qsizetype end = OVEndOfOptions(verbArgs);
        int windowArgc = end < 0 ? argc : int(end) + 1;
        return OVRunWindowed(windowArgc, argv, paths);
    }

    // Verbs that draw need a graphical application; without a display they draw offscreen.
    std::unique_ptr<QCoreApplication> app;
    const bool help = verbArgs.contains(u"--help"_qs) || verbArgs.contains(u"-h"_qs);
    if (!help && OVCommandDraws(verbArgs.first())) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("OrvelFont"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status =
        OVRunCommandLine(args.isEmpty() ? QStringList{QStringLiteral("--help")} : args, out, err);
    out.flush();
    err.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    // The verb has written all it had to and waited for what it saves. What it still
    // holds (the font records a listing frees aside) goes with the process: freeing a
    // hundred thousand records one by one would cost a fifth of the listing's time.
    std::_Exit(status);
}
