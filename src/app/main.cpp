// orvelfont: the font manager. Without a verb it opens its window; the command-line
// verbs run without a display.

#include "app/cli/cli.h"
#include "app/cli/rendercommand.h"
#include "app/programentry.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[]) {
    QStringList verbArgs;
    for (int i = 1; i < argc; ++i)
        verbArgs << QString::fromLocal8Bit(argv[i]);
    if (!OVIsCommandLine(verbArgs))
        return OVRunWindowed(argc, argv);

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
