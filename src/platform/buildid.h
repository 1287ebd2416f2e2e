#pragma once
// What tells one build of the running program from every other: data derived from the
// program's code (a cache of what the font reader made) is trusted only by the build that
// wrote it, since another build may read the same file differently.

#include <QByteArray>

// The build identifier the linker put into the program (the GNU build-id note), or, in
// a program linked without one, its path, size and last-write time. Never empty.
QByteArray OVProgramBuildId();
