// orvelfont: the font manager. Command-line verbs run without a display.

#include "app/cli.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("OrvelFont"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status =
        OVRunCommandLine(args.isEmpty() ? QStringList{QStringLiteral("--help")} : args, out, err);
    out.flush();
    err.flush();
    return status;
}
