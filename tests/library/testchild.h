#pragma once
// Running the current test function again in a child process, for what a test may not
// do to its own process: work in a private mount namespace (a small tmpfs that fills up),
// or run as an unprivileged user so that permissions apply (they do not to root).
//
//     if (!OVInTestChild()) {
//         OVRunInTestChild({"unshare", "-m"}); // the parent only waits and reports
//         return;
//     }
//     ... the test itself, in the child ...
//
// The child is this test program started for just the current function and data row,
// with OV_TEST_CHILD=1 in its environment. A QSKIP in the child skips the test in the
// parent with the child's message; a failure fails it with the child's output.

#include <QStringList>

#include <optional>
#include <sys/types.h>

// True in the child.
bool OVInTestChild();

// Runs the current test in a child started through Wrapper (a program and its first
// arguments; empty for none), as the user AsUser when given (group the same number).
// Ends the calling test: passed when the child passed, else skipped or failed as it was,
// with its output. Call it as the last thing of the parent's side.
void OVRunInTestChild(const QStringList &Wrapper, std::optional<uid_t> AsUser = std::nullopt);

// The unprivileged user a child runs as: "nobody".
inline constexpr uid_t OVNobodyUid = 65534;
