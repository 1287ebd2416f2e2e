#include "glyphdroprun.h"

#include "platform/sharedmemory.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

QString NewBlockName() {
    static int counter = 0;
    return TOVInstallJob::BlockName(QCoreApplication::applicationPid() * 1000 + ++counter);
}

TRun RunGlyphdrop(const QProcessEnvironment &Env, const QString &WorkingFolder, QStringList Args,
                  const QByteArray &Block,
                  const std::function<void(const QString &BlockName)> &Prepare) {
    TRun run;
    const QString name = NewBlockName();
    std::unique_ptr<TOVSharedMemory> shm;
    if (!Block.isEmpty()) {
        shm = TOVSharedMemory::Create(name, Block.size());
        if (!shm || !shm->Write(Block))
            return run;
        if (Prepare)
            Prepare(name);
    }
    for (QString &arg : Args)
        arg.replace(QStringLiteral("%B"), name);
    QDir().mkpath(WorkingFolder);
    QProcess process;
    process.setProcessEnvironment(Env);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setWorkingDirectory(WorkingFolder);
    process.start(QStringLiteral(OV_PROGRAM_DIR "/glyphdrop"), Args);
    run.Finished = process.waitForFinished(60000);
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.ExitCode = process.exitCode();
    run.WorkingFolderEmpty =
        QDir(WorkingFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (shm) {
        run.Block = shm->Read().value_or(QByteArray());
        run.Job = TOVInstallJob::FromBlock(run.Block.constData(), run.Block.size());
    }
    return run;
}

QStringList JobArgs(const QString &Verb, const QString &Folder) {
    return {Verb,
            QStringLiteral("%B"),
            Folder,
            QStringLiteral("Installing"),
            QStringLiteral("Cancel"),
            QStringLiteral("10,20,800,600")};
}

TRun RunJob(const TSandbox &Box, const QString &Verb, const QString &Folder,
            const TOVInstallJob &Job) {
    return RunGlyphdrop(Box.Environment(), Box.Path(QStringLiteral("cwd")), JobArgs(Verb, Folder),
                        Job.Block());
}

TOVInstallJob OneLine(const QString &Path, const QString &Value) {
    TOVInstallJob job;
    job.Lines.append({Path, Value});
    return job;
}

QString Results(const TOVInstallJob &Job) {
    QStringList values;
    for (const TOVInstallJobLine &line : Job.Lines)
        values << line.Value;
    return values.join(u',');
}

QString ReadAll(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QString();
}

bool IsLinkTo(const QString &Link, const QString &Target) {
    const QFileInfo info(Link);
    return info.isSymLink() && info.symLinkTarget() == Target;
}

bool IsPlainFile(const QString &Path) {
    const QFileInfo info(Path);
    return info.isFile() && !info.isSymLink();
}

bool Exists(const QString &Path) {
    return QFileInfo(Path).isSymLink() || QFileInfo::exists(Path);
}
