#include "installer/installerjob.h"

#include "fontlib/installjob.h"
#include "installer/fontinstaller.h"
#include "platform/caller.h"
#include "platform/fontsfolder.h"
#include "platform/sharedmemory.h"

#include <QScopeGuard>

TOVInstallerJob::TOVInstallerJob(const TOVInstallerCommandLine &Line)
    : FLine(Line) {}

TOVInstallerJob::~TOVInstallerJob() = default;

void TOVInstallerJob::Cancel() {
    if (FInstaller)
        FInstaller->Cancel();
}

void TOVInstallerJob::Run() {
    if (FLine.Invalid || !TOVInstallJob::IsBlockName(FLine.BlockName))
        return;
    const TOVCaller caller = TOVCaller::OfThisProcess();
    if (!caller.IsValid())
        return;
    // The caller made the block; one that does not exist, or is not the caller's, is no
    // job. It is read once, and the results written once, through its descriptor.
    const std::unique_ptr<TOVSharedMemory> block =
        TOVSharedMemory::OpenExisting(FLine.BlockName, caller);
    const std::optional<QByteArray> bytes = block ? block->Read() : std::nullopt;
    if (!bytes)
        return;
    std::optional<TOVInstallJob> job = TOVInstallJob::FromBlock(bytes->constData(), bytes->size());
    if (!job || !job->ResultsFit(bytes->size()))
        return;

    // Elevated, the work is the system's fonts folder; else whichever this user may write.
    FInstaller = std::make_unique<TOVFontInstaller>(
        caller.IsElevated() ? OVSystemFontsFolder() : OVFontsFolder(), caller);
    const auto done = qScopeGuard([this] { FInstaller.reset(); });
    FInstaller->OnLineStart = OnLineStart;
    FInstaller->OnLineDone = OnLineDone;
    if (OnStart)
        OnStart(job->Lines.size());

    const bool worked = FLine.Mode == TOVInstallMode::imInstall
                            ? FInstaller->InstallFonts(job->Lines, FLine.Folder)
                            : FInstaller->UninstallFonts(job->Lines, FLine.Folder);
    if (worked)
        block->Write(job->Block());
}
