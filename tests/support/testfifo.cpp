#include "support/testfifo.h"

#include "support/hostilefile.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

TTestFifo::TTestFifo(const QString &Path)
    : FPath(Path)
    , FValid(OVPlaceHostileFile(THostileFile::hfFifo, Path)) {}

TTestFifo::~TTestFifo() {
    if (FValid)
        ::unlink(QFile::encodeName(FPath).constData());
}

bool TTestFifo::Release() const {
    // Opening the writing end without blocking succeeds only while a reader has it open.
    const int fd = ::open(QFile::encodeName(FPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool OVEndsWithin(const std::function<void()> &Work, std::initializer_list<const TTestFifo *> Fifos,
                  int Seconds) {
    std::future<void> done = std::async(std::launch::async, Work);
    if (done.wait_for(std::chrono::seconds(Seconds)) == std::future_status::ready) {
        done.get();
        return true;
    }
    // Stuck in an open or a read of the pipe: let it go, however often it opens it again.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        for (const TTestFifo *fifo : Fifos)
            fifo->Release();
    done.get();
    return false;
}
