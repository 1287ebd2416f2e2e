#pragma once
// A named pipe where a font file should be. Nothing writes it, so a reader that opens it
// the blocking way waits for ever: a test of that fault would hang rather than fail.
// OVEndsWithin runs the reading on a thread of its own and, when it has not ended in
// time, opens and closes the pipe's writing end, which lets such a reader go on (it then
// reads an empty file) and the test fail.

#include <QString>

#include <functional>
#include <initializer_list>

class TTestFifo {
public:
    explicit TTestFifo(const QString &Path);
    ~TTestFifo();
    TTestFifo(const TTestFifo &) = delete;
    TTestFifo &operator=(const TTestFifo &) = delete;

    bool IsValid() const { return FValid; }
    const QString &Path() const { return FPath; }
    // Lets a reader waiting in its open go on; false when no reader waits.
    bool Release() const;

private:
    QString FPath;
    bool FValid = false;
};

// Runs Work and waits until it ends, at most Seconds. False when it had not ended by
// then: the pipes are released until it does.
bool OVEndsWithin(const std::function<void()> &Work, std::initializer_list<const TTestFifo *> Fifos,
                  int Seconds = 20);
