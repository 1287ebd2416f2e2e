#include "app/programentry.h"

#include "app/ovaccessibility.h"

#include "app/formmain.h"
#include "app/ovapplication.h"
#include "app/parts/preview/formscanning.h"
#include "app/singleinstance.h"
#include "fontlib/ovfontcache.h"
#include "platform/activation.h"
#include "platform/display.h"
#include "platform/signalwatcher.h"
#include "ui/desktopidentity.h"
#include "ui/message.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

constexpr int NoDisplayStatus = 3;

void SayNoDisplay(const QString &Reason) {
    std::fprintf(stderr,
                 "orvelfont: cannot open the main window: %s. The command-line verbs work "
                 "without one (orvelfont --help).\n",
                 Reason.toLocal8Bit().constData());
}

// While the windowing system starts, its complaints are held back: when it cannot start,
// one line says why instead of a screenful and an abort.
QtMessageHandler gPreviousHandler = nullptr;
QList<std::pair<QtMsgType, QString>> gHeld;

void HoldStartupMessages(QtMsgType Type, const QMessageLogContext &Context, const QString &Text) {
    if (Type == QtFatalMsg) {
        QString reason = QStringLiteral("the display could not be reached");
        for (const auto &[heldType, heldText] : gHeld)
            if (heldText.contains(QLatin1String("connect to display")))
                reason = heldText.trimmed();
        SayNoDisplay(reason);
        std::_Exit(NoDisplayStatus);
    }
    if (Context.category && QByteArray(Context.category).startsWith("qt.qpa"))
        gHeld.append({Type, Text});
    else if (gPreviousHandler)
        gPreviousHandler(Type, Context, Text);
}

} // namespace

int OVRunWindowed(int &Argc, char **Argv, const QStringList &Paths) {
    QStringList args;
    for (int i = 0; i < Argc; ++i)
        args << QString::fromLocal8Bit(Argv[i]);
    QString reason;
    if (!OVDisplayAvailable(args, reason)) {
        // What would have been told in the window is told here: the files that are not
        // there. The status says what kept the window away.
        for (const QString &path : Paths)
            if (!QFileInfo::exists(path))
                std::fprintf(stderr, "orvelfont: %s: no such file or folder\n",
                             path.toLocal8Bit().constData());
        SayNoDisplay(reason);
        return NoDisplayStatus;
    }
    // The leave to come to the front that the desktop gave this start, taken before the
    // windowing system takes it away: a running window needs it.
    const TOVActivationToken token = OVStartActivationToken();

    gPreviousHandler = qInstallMessageHandler(HoldStartupMessages);
    TOVApplication app(Argc, Argv);
    qInstallMessageHandler(gPreviousHandler);
    gHeld.clear();
    TOVApplication::setApplicationName(QStringLiteral("OrvelFont"));
    TOVApplication::setApplicationDisplayName(QStringLiteral("OrvelFont"));
    OVApplyDesktopIdentity();
    OVInstallAccessibility();
    // The window may sit in the tray: the run ends when the main window closes.
    TOVApplication::setQuitOnLastWindowClosed(false);

    TOVSingleInstance instance;
    switch (instance.Acquire(5000, {Paths, token})) {
    case TOVSingleInstance::TAcquireResult::arOtherRestored:
        return 0;
    case TOVSingleInstance::TAcquireResult::arOtherBusy:
        // It runs but is busy (a long fill): starting a second window would split the
        // settings between two of them.
        std::fprintf(stderr, "orvelfont: already running; its window did not answer yet.\n");
        return 0;
    case TOVSingleInstance::TAcquireResult::arUnguarded:
        std::fprintf(stderr, "orvelfont: cannot watch for a second start (%s); going on.\n",
                     instance.Problem().toLocal8Bit().constData());
        break;
    case TOVSingleInstance::TAcquireResult::arFirst:
        break;
    }

    std::unique_ptr<TfMain> main;
    try {
        main = std::make_unique<TfMain>();
        new TfScanning(main.get());
        new TfMessage(main.get());
    } catch (const std::exception &e) {
        TOVApplication::ShowException(QString::fromUtf8(e.what()));
        return 1;
    } catch (...) {
        TOVApplication::ShowException(QString());
        return 1;
    }
    QObject::connect(&instance, &TOVSingleInstance::RestoreRequested, main.get(),
                     &TfMain::RestoreRequest);
    if (!Paths.isEmpty())
        main->OpenFiles(Paths);
    QObject::connect(main.get(), &TfMain::MainClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A desktop session ending, "kill" or Ctrl+C: closed as Exit does, so nothing is lost.
    TOVSignalWatcher Signals;
    QObject::connect(&Signals, &TOVSignalWatcher::Received, main.get(), &TfMain::SessionEnding);

    main->show();
    const int status = TOVApplication::exec();
    // What could not be saved was told at close; the status says so too.
    const bool saveFailed = main->SaveFailed();
    main.reset();
    // The record cache of the last fill is being written; the window is gone already.
    TOVFontCache::WaitForWrites(5000);
    return saveFailed ? 1 : status;
}
