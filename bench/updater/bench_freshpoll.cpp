// freshpoll against servers on 127.0.0.1 that send without end, as fast as the connection
// takes it: headers, a body, chunks, a compressed body. Each iteration starts the real
// program and waits for it; its peak memory comes from the system when it ends.
//
// Goal: whatever the server sends, freshpoll's peak memory stays within a few MB of what
// it takes for an ordinary answer (the reference, "update file"), and it ends at once,
// far within its 10 s limit. (Before the download was read as it arrives, a compressed
// body without end took 13 GB in 11 s and endless headers 15 s.)
//
// Printed after the table: each case's peak memory in MB, its difference to the
// reference and its time per run.

#include "common/benchrecorder.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>

namespace {

const std::string UpdateFile = "OVUPDATEINFO1\r\n201005161430\r\n2.5.2.1120\r\n";

struct TFlood {
    std::string Head;   // sent first
    std::string Repeat; // then again and again; empty: nothing more
};

// A compressed stream without end: every block holds a megabyte of zeros.
std::string EndlessDeflateBlock() {
    z_stream z{};
    deflateInit(&z, 9);
    const std::string zeros(1 << 20, '\0');
    std::string out(1 << 16, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
    z.avail_in = uInt(zeros.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out; // the zlib header comes with the first block only
}

const std::map<std::string, TFlood> &Floods() {
    static const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    static const std::map<std::string, TFlood> floods = {
        {"update file",
         {ok + "Content-Length: " + std::to_string(UpdateFile.size()) + "\r\n\r\n" + UpdateFile,
          {}}},
        {"endless headers", {ok, "X-Filler: " + std::string(1000, 'b') + "\r\n"}},
        {"endless body", {ok + "\r\n", std::string(1 << 16, 'a')}},
        {"endless chunks",
         {ok + "Transfer-Encoding: chunked\r\n\r\n",
          "10000\r\n" + std::string(0x10000, 'a') + "\r\n"}},
        {"endless compressed body",
         {ok + "Content-Encoding: deflate\r\n\r\n", EndlessDeflateBlock()}},
    };
    return floods;
}

// Serves one connection at a time with Flood until the client goes away.
class TFloodServer {
public:
    explicit TFloodServer(const TFlood &Flood)
        : FFlood(Flood) {
        FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(FListen, reinterpret_cast<sockaddr *>(&address), size);
        listen(FListen, 4);
        getsockname(FListen, reinterpret_cast<sockaddr *>(&address), &size);
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] { Serve(); });
    }
    ~TFloodServer() {
        FStop = true;
        shutdown(FListen, SHUT_RDWR);
        close(FListen);
        FThread.join();
    }
    int Port() const { return FPort; }

private:
    void Serve() {
        while (!FStop) {
            const int client = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            char request[4096];
            (void)recv(client, request, sizeof request, 0);
            bool open = Send(client, FFlood.Head);
            while (open && !FStop && !FFlood.Repeat.empty())
                open = Send(client, FFlood.Repeat);
            close(client);
        }
    }
    static bool Send(int Fd, const std::string &Bytes) {
        return send(Fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL) == ssize_t(Bytes.size());
    }

    TFlood FFlood;
    int FListen = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// Runs freshpoll on Port's update file; its peak resident memory in KiB.
long RunFreshpoll(int Port) {
    const std::string program = OV_PROGRAM_DIR "/freshpoll";
    const std::string url = "http://127.0.0.1:" + std::to_string(Port) + "/update/orvelfont.update";
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Its notes on the platform are not the table's.
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(quiet, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), "OrvelFont", "201005161430", "2.5.2.1120",
              url.c_str(), "english", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

std::map<std::string, double> gPeakMB;

void BM_Freshpoll(benchmark::State &State, const std::string &Name) {
    TFloodServer server(Floods().at(Name));
    long peak = 0;
    for (auto _ : State)
        peak = std::max(peak, RunFreshpoll(server.Port()));
    gPeakMB[Name] = double(peak) / 1024.0;
    State.counters["peak_MB"] = double(peak) / 1024.0;
}

} // namespace

int main(int argc, char **argv) {
    for (const auto &[name, flood] : Floods())
        benchmark::RegisterBenchmark(("BM_Freshpoll/" + name).c_str(), BM_Freshpoll, name)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    TOVBenchRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double reference = gPeakMB["update file"];
    for (const auto &[name, peak] : gPeakMB)
        std::printf("%-24s peak %.1f MB (%+.1f MB against the update file), %.0f ms a run "
                    "(limit 10000)\n",
                    name.c_str(), peak, peak - reference, recorder.Time("BM_Freshpoll/" + name));
    benchmark::Shutdown();
}
