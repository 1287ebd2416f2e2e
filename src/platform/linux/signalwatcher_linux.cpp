// Self-pipe: the handler only writes the signal number into a socket pair, which is
// async-signal-safe; a socket notifier reads it on the UI thread.

#include "platform/signalwatcher.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int gPipe[2] = {-1, -1};
std::atomic<bool> gInUse{false};
struct sigaction gPrevious[std::size(kSignals)];

void OnSignal(int Number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(Number);
    // A full pipe means a close is already pending; dropping the byte loses nothing.
    [[maybe_unused]] ssize_t ignored = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TOVSignalWatcher::TOVSignalWatcher(QObject *Parent)
    : QObject(Parent) {
    if (gInUse.exchange(true))
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0) {
        gInUse = false;
        return;
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, &gPrevious[i]);
    }
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TOVSignalWatcher::ReadPending);
}

TOVSignalWatcher::~TOVSignalWatcher() {
    if (!FNotifier)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    delete FNotifier;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    gInUse = false;
}

void TOVSignalWatcher::ReadPending() {
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(gPipe[0], bytes, sizeof bytes);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            emit Received(bytes[i]);
    }
}
