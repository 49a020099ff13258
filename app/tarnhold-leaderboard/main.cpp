// tarnhold-leaderboard: the leaderboard service on its own, for players who share one leaderboard.
// The first line on standard output is "listening on ADDR:PORT"; SIGINT or SIGTERM stops it.
#include "leaderboard/service/LeaderboardServer.h"
#include "leaderboard/service/ServiceCommandLine.h"

#include <csignal>
#include <cstdio>
#include <span>
#include <string>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
    using namespace tarnhold::leaderboard;
    ServiceCommandLine line = ParseServiceCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (line.help) {
        std::fputs(ServiceUsage().c_str(), stdout);
        return kExitOk;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "tarnhold-leaderboard: %s\n%s", line.error.c_str(), ServiceUsage().c_str());
        return kExitUsage;
    }

    // Block the stop signals before any thread exists so that every thread inherits the mask and
    // only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    std::unique_ptr<LeaderboardStore> store = OpenStore(line.store, &error);
    if (!store) {
        std::fprintf(stderr, "tarnhold-leaderboard: %s\n", error.c_str());
        return kExitFailed;
    }
    LeaderboardServer server(line.server, std::move(store));
    if (!server.Start(&error)) {
        std::fprintf(stderr, "tarnhold-leaderboard: %s\n", error.c_str());
        return kExitFailed;
    }
    std::printf("%s\n", server.ListeningLine().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return kExitOk;
}
