#pragma once
// The medium a path lies on: where it is mounted and what kind of drive it is.
//
// A copy of the program may run from a memory stick, whose mount point changes from one
// machine to the next; the program remembers where it runs from and treats paths on
// removable media with that in mind.

#include <QString>

// Kinds of drive. The numbers are the ones stored and compared by the program (2 and 5
// mean the medium can leave the machine with the program on it).
enum TOVDriveType : int {
    dtUnknown = 0,   // the kind cannot be told
    dtNoRootDir = 1, // the path does not exist, so it lies on no mounted medium
    dtRemovable = 2, // memory stick, card, a disk mounted by the desktop under /media
    dtFixed = 3,     // a disk of the machine
    dtRemote = 4,    // a network share
    dtCDRom = 5,     // optical disc
    dtRamDisk = 6,   // memory-backed file system
};

// Mount point of the file system holding Path ("/" or "/media/ann/STICK"), without a
// trailing "/" except for "/" itself. Empty when Path does not exist.
QString OVMountPoint(const QString &Path);

// Kind of the medium holding Path.
TOVDriveType OVDriveType(const QString &Path);
