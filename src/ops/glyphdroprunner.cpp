#include "ops/glyphdroprunner.h"

#include "platform/elevation.h"
#include "platform/sharedmemory.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace {

// Block names tried, one tick apart, before a run gives up.
constexpr int BlockNameTries = 1000;

qint64 MonotonicTick() {
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// The caller's window is unusable while glyphdrop runs, and comes back to the front
// however the run ends.
class TDisabledWindow {
public:
    explicit TDisabledWindow(QWidget *Window)
        : FWindow(Window) {
        if (FWindow) {
            FWasEnabled = FWindow->isEnabled();
            FWindow->setEnabled(false);
        }
    }
    ~TDisabledWindow() {
        if (!FWindow)
            return;
        FWindow->setEnabled(FWasEnabled);
        FWindow->raise();
        FWindow->activateWindow();
    }
    TDisabledWindow(const TDisabledWindow &) = delete;
    TDisabledWindow &operator=(const TDisabledWindow &) = delete;

private:
    QPointer<QWidget> FWindow;
    bool FWasEnabled = true;
};

// glyphdrop's answer counts only for the very lines it was given.
bool SamePaths(const QList<TOVInstallJobLine> &A, const QList<TOVInstallJobLine> &B) {
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (A[i].FileName != B[i].FileName)
            return false;
    return true;
}

} // namespace

TOVGlyphdropCommand OVGlyphdropCommand(const QString &Glyphdrop, const QString &Elevator,
                                       bool Elevated, TOVJobVerb Verb, const QString &BlockName,
                                       const QString &Folder, const QString &Caption,
                                       const QString &CancelCaption, const QRect &Placement) {
    const QStringList arguments = {
        Verb == TOVJobVerb::jvInstall ? QStringLiteral("install") : QStringLiteral("uninstall"),
        BlockName,
        Folder,
        Caption,
        CancelCaption,
        QStringLiteral("%1,%2,%3,%4")
            .arg(Placement.left())
            .arg(Placement.top())
            .arg(Placement.width())
            .arg(Placement.height()),
    };
    return Elevated ? OVElevatedCommand(Elevator, Glyphdrop, arguments)
                    : TOVGlyphdropCommand{Glyphdrop, arguments};
}

TOVGlyphdropCommand OVElevatedCommand(const QString &Elevator, const QString &Program,
                                      const QStringList &Arguments) {
    const TOVElevatedCommand command = OVElevatedGlyphdropCommand(
        Program, Arguments, QLatin1String(OVPolkitActionsFolder), Elevator);
    return {command.Program, command.Arguments};
}

TOVGlyphdropRunner::TOVGlyphdropRunner(const QString &ProgramFolder, QWidget *Window)
    : Tick(MonotonicTick)
    , FProgramFolder(ProgramFolder)
    , FWindow(Window) {}

QString TOVGlyphdropRunner::GlyphdropPath() const {
    return QDir(FProgramFolder).filePath(QStringLiteral("glyphdrop"));
}

TOVGlyphdropResult TOVGlyphdropRunner::Run(TOVJobVerb Verb, const TOVJobItems &Items,
                                           const QString &Folder) {
    TOVGlyphdropResult result;
    for (const TOVJobItem &item : Items)
        result.Lines << item.Line;
    if (FRunning || Items.isEmpty())
        return result; // one job at a time; events run while a job waits
    // Disabled once for both runs, so the window does not come forward between them.
    const TDisabledWindow disabled(FWindow);
    for (const TOVInstallScope scope : {TOVInstallScope::isUser, TOVInstallScope::isSystem}) {
        QList<qsizetype> rows;
        QList<TOVInstallJobLine> lines;
        for (qsizetype i = 0; i < Items.size(); ++i) {
            if (Items[i].Scope == scope) {
                rows << i;
                lines << Items[i].Line;
            }
        }
        QString error;
        if (lines.isEmpty())
            continue;
        if (!RunOne(Verb, lines, scope == TOVInstallScope::isSystem, Folder, error)) {
            if (result.StartError.isEmpty())
                result.StartError = error;
            continue;
        }
        result.Started = true;
        for (qsizetype k = 0; k < rows.size(); ++k)
            result.Lines[rows[k]] = lines[k];
    }
    return result;
}

bool TOVGlyphdropRunner::RunOne(TOVJobVerb Verb, QList<TOVInstallJobLine> &Lines, bool Elevated,
                                const QString &Folder, QString &Error) {
    TOVInstallJob job;
    job.Lines = Lines;
    const QByteArray bytes = job.Block();
    if (bytes.size() > TOVSharedMemory::MaxSize) {
        Error = LangStr(LK_GLYPHDROP_JOB_TOO_LARGE);
        return false;
    }

    // The block goes when this returns, however glyphdrop ended.
    std::unique_ptr<TOVSharedMemory> block;
    QString name;
    qint64 tick = Tick ? Tick() : MonotonicTick();
    for (int attempt = 0; attempt < BlockNameTries && !block; ++attempt, ++tick) {
        name = TOVInstallJob::BlockName(tick);
        block = TOVSharedMemory::Create(name, bytes.size());
    }
    if (!block || !block->Write(bytes)) {
        Error = LangStr(LK_GLYPHDROP_NO_BLOCK);
        return false;
    }

    const TOVGlyphdropCommand command =
        OVGlyphdropCommand(GlyphdropPath(), Elevator, Elevated, Verb, name, Folder, Caption,
                           CancelCaption, FWindow ? FWindow->frameGeometry() : QRect());
    QProcess process;
    process.setProgram(command.Program);
    process.setArguments(command.Arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);

    process.start();
    if (!process.waitForStarted(-1)) {
        Error = process.errorString();
        return false;
    }
    if (OnStarted)
        OnStarted(command);
    FRunning = true;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // A quitting application ends every event loop; glyphdrop still owns the block until
    // it has ended, so the wait goes on without events.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    FRunning = false;

    const std::optional<QByteArray> content = block->Read();
    const std::optional<TOVInstallJob> answered =
        content ? TOVInstallJob::FromBlock(content->constData(), content->size()) : std::nullopt;
    if (answered && SamePaths(answered->Lines, Lines))
        Lines = answered->Lines;
    return true;
}
