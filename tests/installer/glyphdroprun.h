#pragma once
// Running the real glyphdrop as orvelfont does: the job block made and filled, the
// program started on it, the block read back. Shared by the suites of tests/installer.

#include "fontlib/installjob.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <optional>

class TSandbox;

struct TRun {
    bool Finished = false;
    bool Crashed = false;
    int ExitCode = -1;
    QByteArray Block; // the block after the run
    std::optional<TOVInstallJob> Job;
    bool WorkingFolderEmpty = false; // nothing was written where it was started
};

// Runs glyphdrop in Env from a new, empty working folder WorkingFolder, with Args after
// the program path, "%B" standing for the block's name. With an empty Block no block is
// made; else Prepare, when given, gets the new block's name before the run.
TRun RunGlyphdrop(const QProcessEnvironment &Env, const QString &WorkingFolder, QStringList Args,
                  const QByteArray &Block,
                  const std::function<void(const QString &BlockName)> &Prepare = {});
// An ordinary job in the sandbox: Verb, Folder, the caption, Cancel and a placement.
TRun RunJob(const TSandbox &Box, const QString &Verb, const QString &Folder,
            const TOVInstallJob &Job);
QStringList JobArgs(const QString &Verb, const QString &Folder);

QString NewBlockName();
TOVInstallJob OneLine(const QString &Path, const QString &Value);
// The lines' values after the run, joined by ",".
QString Results(const TOVInstallJob &Job);

// A file's bytes in hexadecimal; empty when it cannot be read.
QString ReadAll(const QString &Path);
bool IsLinkTo(const QString &Link, const QString &Target);
bool IsPlainFile(const QString &Path);
bool Exists(const QString &Path);
