#pragma once
// The job of one glyphdrop run, with its window or without one: the block the command
// line names is read once, its fonts are installed or uninstalled, and the answers are
// written back once. It needs no widgets, so glyphdrop started without a display (as
// pkexec starts it unless its action lets a window through) still does the job.

#include "installer/installercommandline.h"

#include <QString>

#include <functional>
#include <memory>

class TOVFontInstaller;

class TOVInstallerJob {
public:
    explicit TOVInstallerJob(const TOVInstallerCommandLine &Line);
    ~TOVInstallerJob();
    TOVInstallerJob(const TOVInstallerJob &) = delete;
    TOVInstallerJob &operator=(const TOVInstallerJob &) = delete;

    // Once the job is read, with its number of lines, before the first of them.
    std::function<void(qsizetype Count)> OnStart;
    // Before each line with its incoming value, and after it.
    std::function<void(const QString &Value)> OnLineStart;
    std::function<void()> OnLineDone;

    // Does nothing for an invalid command line, a block that is not the caller's or not a
    // job, or a job whose answers would not fit the block.
    void Run();
    // Stops a running job before its next line.
    void Cancel();

private:
    TOVInstallerCommandLine FLine;
    std::unique_ptr<TOVFontInstaller> FInstaller; // while Run works
};
