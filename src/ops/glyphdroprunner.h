#pragma once
// Runs a job through glyphdrop, the installer beside this program, and reads its answers.
//
// Each scope of the job gets its own run (the user's fonts folder as the user, the
// system-wide one elevated through pkexec): the lines of that scope go into a new shared
// memory block (mode 0600, named after the tick count, the next tick when the name is
// taken), glyphdrop is started with
//
//     install|uninstall BLOCK FOLDER CAPTION CANCEL LEFT,TOP,WIDTH,HEIGHT
//
// (each one argument of its own, so a folder or caption of any text passes whole) and
// waited for with events running while the caller's window is disabled. Then the
// block is read back and removed, whatever became of glyphdrop. The answers of all runs
// are merged in the job's order; a line whose run did not start, crashed or answered
// nothing keeps the value it was sent with.

#include "ops/installjobs.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// One start of glyphdrop: the program and its arguments.
struct TOVGlyphdropCommand {
    QString Program;
    QStringList Arguments;
    bool operator==(const TOVGlyphdropCommand &) const = default;
};

// How Program is started with Arguments elevated: through Elevator (pkexec), by the path
// the installed polkit action names or with the display carried over (platform/elevation.h).
TOVGlyphdropCommand OVElevatedCommand(const QString &Elevator, const QString &Program,
                                      const QStringList &Arguments);

// The command line of a run, elevated through OVElevatedCommand; Placement is the
// caller's window (left, top, width, height).
TOVGlyphdropCommand OVGlyphdropCommand(const QString &Glyphdrop, const QString &Elevator,
                                       bool Elevated, TOVJobVerb Verb, const QString &BlockName,
                                       const QString &Folder, const QString &Caption,
                                       const QString &CancelCaption, const QRect &Placement);

struct TOVGlyphdropResult {
    // The job's lines in order, each with glyphdrop's answer or the value it was sent with.
    QList<TOVInstallJobLine> Lines;
    // At least one run was started: the views should be refreshed.
    bool Started = false;
    // Why a run could not be started (empty when every run started): the job's block
    // could not be made, or the system's reason glyphdrop did not start.
    QString StartError;
};

class TOVGlyphdropRunner {
public:
    // ProgramFolder holds glyphdrop; Window (may be null) is disabled while glyphdrop runs,
    // gives the rectangle glyphdrop centres on, and is brought to the front afterwards.
    TOVGlyphdropRunner(const QString &ProgramFolder, QWidget *Window);

    // Texts of glyphdrop's window: its caption and its Cancel button.
    QString Caption;
    QString CancelCaption;
    // The program that starts glyphdrop elevated.
    QString Elevator = QStringLiteral("/usr/bin/pkexec");
    // The tick a block name is made from; the monotonic clock in milliseconds.
    std::function<qint64()> Tick;
    // Called once each run has started, before the wait (the caller clears its marks).
    std::function<void(const TOVGlyphdropCommand &)> OnStarted;

    // Runs Items: the lines of the user's scope first, then the elevated ones. Lines of
    // scope isNone are not sent and come back unchanged.
    TOVGlyphdropResult Run(TOVJobVerb Verb, const TOVJobItems &Items, const QString &Folder);

    QString GlyphdropPath() const;
    // True while a run waits for glyphdrop (events run meanwhile).
    bool IsRunning() const { return FRunning; }

private:
    // One glyphdrop run on Lines; false, with Error saying why, when it did not start.
    // Lines take the answers.
    bool RunOne(TOVJobVerb Verb, QList<TOVInstallJobLine> &Lines, bool Elevated,
                const QString &Folder, QString &Error);

    QString FProgramFolder;
    QPointer<QWidget> FWindow;
    bool FRunning = false;
};
