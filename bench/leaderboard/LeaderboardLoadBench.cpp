// The leaderboard service under load on loopback: 16 client threads, each on one keep-alive
// connection, send a fixed mix of uploads (4 in 5) and top-100 fetches (1 in 5). Goals: no errors
// and p99 at most 20 ms. For the Redis back end the same run measures `redis-benchmark -t zadd`
// against the same Redis server, so the service's own cost shows as a ratio.
#include "leaderboard/service/Identity.h"
#include "leaderboard/service/LeaderboardServer.h"
#include "leaderboard/service/LocalRedisServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarnhold::leaderboard;
using Clock = std::chrono::steady_clock;

// Measures a leaderboard server running in this process, once over a SQLite store and once over
// Redis. BM_LeaderboardLoad opens the store, registers the identities in it, hands it to the
// server and starts the client threads. Each thread fills its own ThreadResult, and these are
// merged only after all the threads have joined, so nothing shared needs a lock. The merged
// latencies give the percentiles, and the summed wall time gives the request rate. On Redis,
// redis-benchmark then runs against the same instance, after the service has stopped.
constexpr int kClientThreads = 16;
constexpr int kRequestsPerThread = 500;
constexpr int kIdentities = 1024;
constexpr int kFetchEveryNth = 5;
constexpr const char* kBoard = "bench";

// Written by one client thread and read by the main thread after the join. Failed requests leave a
// latency here too, so a timeout raises the percentiles as well as the error count.
struct ThreadResult {
    std::vector<double> latenciesMs;
    int errors = 0;
};

void ClientThread(int port, int index, const std::vector<std::string>& identities, ThreadResult& out) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    // A fixed seed per thread (1 for thread 0, 7920 for thread 1) repeats the same choices on each
    // run while keeping the threads' sequences apart.
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(identities.size()) - 1);
    std::uniform_int_distribution<int> score(0, 100000);
    out.latenciesMs.reserve(kRequestsPerThread);
    for (int i = 0; i < kRequestsPerThread; ++i) {
        const std::string& identity = identities[static_cast<std::size_t>(pick(random))];
        const auto start = Clock::now();
        httplib::Result res{nullptr, httplib::Error::Unknown};
        // With 500 requests, i = 0, 5, ..., 495 are fetches: 100 fetches and 400 uploads per
        // thread, or 1600 and 6400 over 16 threads.
        if (i % kFetchEveryNth == 0) {
            res = client.Get(("/get?publicKey=" + std::string(kBoard) + "&userGuid=" + identity +
                              "&isInAscendingOrder=false&limit=100")
                                 .c_str());
        } else {
            // The player name is drawn separately from the identity, so one identity may upload
            // under several names.
            httplib::Params form{{"publicKey", kBoard},
                                 {"username", "Player" + std::to_string(pick(random))},
                                 {"score", std::to_string(score(random))},
                                 {"extra", R"({"Gender":"Female"})"},
                                 {"userGuid", identity}};
            res = client.Post("/entry/upload", form);
        }
        out.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!res || res->status != 200) ++out.errors;
    }
}

// "ZADD: 123456.78 requests per second" from redis-benchmark's quiet output; 0 when it is missing.
double RedisZaddRate(int port) {
    // The benchmark tool is looked for beside the Redis server program. Without it the rate is 0,
    // and the caller then leaves out the ratio.
    std::filesystem::path program = LocalRedisServer::Program().parent_path() / "redis-benchmark";
    if (!std::filesystem::exists(program)) return 0.0;
    const std::string command = program.string() + " -h 127.0.0.1 -p " + std::to_string(port) +
                                " -t zadd -n 100000 -c " + std::to_string(kClientThreads) + " -q 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0.0;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    // The quiet mode redraws its progress with carriage returns; the final figure comes last.
    std::size_t at = output.rfind("ZADD:");
    // The 5 skips "ZADD:". atof passes over the space after it and stops at the first character
    // that is not part of the number, so the sample line above yields 123456.78.
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + 5);
}

void BM_LeaderboardLoad(benchmark::State& state, bool redisBackend) {
    // Declared before the store and the server, so it is destroyed after them and Redis outlives
    // its users on every return path.
    std::unique_ptr<LocalRedisServer> redis;
    StoreConfig config;
    const auto folder = std::filesystem::temp_directory_path() / ("tarnhold-lb-bench-" + std::to_string(getpid()));
    // Both back ends run in one process and so get the same folder name. Clearing it first gives
    // each run an empty store.
    std::filesystem::remove_all(folder);
    config.dataDir = folder;
    std::string error;
    if (redisBackend) {
        redis = LocalRedisServer::Start(&error);
        if (!redis) {
            state.SkipWithError(error.c_str());
            return;
        }
        config.redis = redis->Address();
    }
    std::unique_ptr<LeaderboardStore> store = OpenStore(config, &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Identities go straight into the store, so the timed requests need no sign-up step. This must
    // come before the store is moved into the server, which leaves the pointer here null.
    std::vector<std::string> identities;
    for (int i = 0; i < kIdentities; ++i) {
        identities.push_back(*NewIdentity());
        store->AddIdentity(identities.back());
    }
    ServerOptions options;
    options.publicKeys = {kBoard};
    // Every request comes from 127.0.0.1 here; the limits would measure themselves, not the service.
    options.identityUploads = {};
    options.addressUploads = {};
    options.addressAuthorizations = {};
    LeaderboardServer server(options, std::move(store));
    if (!server.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    std::vector<double> all;
    int errors = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // Sized before any thread starts and not resized afterwards, since each thread holds a
        // reference to its own element.
        std::vector<ThreadResult> results(kClientThreads);
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kClientThreads; ++t)
            threads.emplace_back(ClientThread, server.Port(), t, std::cref(identities), std::ref(results[static_cast<std::size_t>(t)]));
        for (auto& t : threads) t.join();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        for (const ThreadResult& r : results) {
            all.insert(all.end(), r.latenciesMs.begin(), r.latenciesMs.end());
            errors += r.errors;
        }
    }
    std::sort(all.begin(), all.end());
    // Picks the element at p times the size, held to the last index. With 8000 latencies, p50
    // reads index 4000 and p99 index 7920 of the sorted list; an empty list gives 0.
    auto percentile = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())))]; };
    const double rate = seconds > 0.0 ? static_cast<double>(all.size()) / seconds : 0.0;
    state.counters["requests_per_s"] = rate;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["errors"] = errors;
    // Stopped before redis-benchmark runs, so the service takes no processor time from the
    // baseline.
    server.Stop();
    if (redis) {
        const double zadd = RedisZaddRate(redis->Port());
        state.counters["redis_zadd_per_s"] = zadd;
        if (zadd > 0.0) state.counters["service_to_zadd"] = rate / zadd;
    }
    std::filesystem::remove_all(folder);
}

// Initialising this constant registers both variants before main starts. One iteration is already
// 8000 requests, and real time is used because the work happens on other threads than the one
// being timed.
const bool kRegistered = [] {
    benchmark::RegisterBenchmark("BM_LeaderboardLoad/sqlite", BM_LeaderboardLoad, false)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LeaderboardLoad/redis", BM_LeaderboardLoad, true)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
