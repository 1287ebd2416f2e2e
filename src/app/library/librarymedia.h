#pragma once
// TOVLibraryMedia: what the library document needs to know about the media its stored
// paths lie on.
//
// A library travels with the program on a memory stick, and folders in it may lie on
// other sticks or network shares that are not attached right now. A stored path that no
// longer exists is first tried on the program's own medium (the stick may simply be
// mounted under another label now); failing that, it is dropped only when the medium it
// lies on is present, so that unplugging a drive never shrinks the library.

#include "platform/drives.h"

#include <QString>

// Mount point of the program's folder ("/" or "/media/ann/STICK") and the kind of that
// medium, a TOVDriveType value of platform/drives.h (2 removable, 3 fixed, 4 network,
// 5 optical ...). Set by SetProgramDrive at start; empty and 0 until then.
extern QString ProgramDrive;
extern int ProgramDriveType;

// Sets ProgramDrive and ProgramDriveType from the folder the program runs from.
void SetProgramDrive(const QString &ProgramFolder);

class TOVLibraryMedia {
public:
    virtual ~TOVLibraryMedia() = default;

    // Root of the removable medium or network mount that Path lies on, as the path spells
    // it ("/media/ann/STICK" for "/media/ann/STICK/Fonts"), whether or not it is mounted
    // now. Empty for a path on the fixed system disks.
    virtual QString MediumRoot(const QString &Path) const;
    // Whether the medium with that root is attached (mounted) now.
    virtual bool IsMediumPresent(const QString &Root) const;
    // Where the program's own medium is mounted: vanished paths are tried below it.
    virtual QString ProgramRoot() const;
    // The kind of the program's own medium (ProgramDriveType once SetProgramDrive ran).
    virtual TOVDriveType ProgramMedium() const;

    // Path moved from its own medium onto the program's: empty when Path lies on no
    // removable medium or network mount, or when the program's root is unknown.
    QString Reroot(const QString &Path) const;
    // Whether a missing Path may be dropped: its medium is present (or it lies on a fixed
    // disk), so the file or folder itself is gone.
    bool IsGone(const QString &Path) const;
};
