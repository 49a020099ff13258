#pragma once
// The leaderboard service over HTTP (cpp-httplib), the same in the tarnhold-leaderboard program
// and inside the game:
//
//   auto store = OpenStore(config, &error);
//   LeaderboardServer server(options, std::move(store));
//   if (server.Start(&error)) Say(server.ListeningLine());   // "listening on 127.0.0.1:40123"
//
// Routes (every reply is JSON; a refusal is a 4xx status with {"error": "<one line>"} and
// changes nothing; a failing store gives 503):
//   GET|POST /authorize                       {"userGuid": "<32 hex digits>"}, a new device identity
//   GET /get?publicKey=K&userGuid=G&isInAscendingOrder=true|false[&limit=N]
//                                             {"entries": [{"rank", "username", "score", "extra"}]}
//   POST /entry/upload  (form: publicKey, username, score, extra, userGuid)   {"ok": true}
//   GET /health                               {"ok": true} while the store answers
//
// Identities are bearer tokens: they are never written to a log line nor into any reply but the
// one that issued them.

#include "leaderboard/service/LeaderboardStore.h"
#include "leaderboard/service/RateLimiter.h"
#include "leaderboard/service/RedisLeaderboardStore.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnhold::leaderboard {

enum class ServiceLogLevel { Info, Warning, Error };
/// Receives every log line of the service, from any worker thread (calls are serialised).
using ServiceLogSink = std::function<void(ServiceLogLevel, std::string_view)>;

struct ServerOptions {
    std::string bind = "127.0.0.1";  ///< address to listen on; only loopback unless told otherwise
    int port = 0;                    ///< 0 picks a free port
    std::vector<std::string> publicKeys;  ///< the leaderboards served; any other key is refused

    int workerThreads = 16;   ///< requests served at once (a keep-alive connection holds one)
    int maxConnections = 256; ///< open connections, served or waiting; beyond it: 503 and close
    std::chrono::milliseconds readTimeout{5000};       ///< of silence while a request arrives
    std::chrono::milliseconds writeTimeout{5000};      ///< of stalling while a reply leaves
    std::chrono::seconds keepAliveTimeout{2};          ///< idle time before a connection is closed
    std::size_t keepAliveMaxRequests = 100;            ///< requests per connection
    std::size_t maxBodyBytes = 4096;                   ///< larger bodies: 413
    int maxEntries = 1000;                             ///< most entries in a /get reply

    RateLimit identityUploads{30.0, 10.0};    ///< per device identity
    RateLimit addressUploads{600.0, 200.0};   ///< per client address (players behind one NAT share it)
    RateLimit addressAuthorizations{60.0, 200.0};  ///< new identities per client address

    ServiceLogSink log;  ///< empty: ServiceLogger(), on standard error
};

/// Where entries live: Redis when an address is given, else the SQLite file in `dataDir`.
struct StoreConfig {
    std::optional<RedisAddress> redis;
    std::filesystem::path dataDir;
};

/// Opens the back end; null with `error` set when it cannot be used.
std::unique_ptr<LeaderboardStore> OpenStore(const StoreConfig& config, std::string* error);

class LeaderboardServer {
public:
    LeaderboardServer(ServerOptions options, std::unique_ptr<LeaderboardStore> store);
    /// Stops the server if it runs.
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// Binds and starts serving on a thread of its own; returns at once. False (with `error`)
    /// when the address cannot be bound or no public key is configured.
    bool Start(std::string* error);
    /// Stops accepting, lets requests in flight finish, joins every thread.
    void Stop();
    bool IsRunning() const;

    /// The port bound (useful with port 0); 0 before Start.
    int Port() const;
    /// "listening on ADDR:PORT" (IPv6 addresses in brackets).
    std::string ListeningLine() const;
    /// "http://ADDR:PORT", for clients in the same process.
    std::string Url() const;

    LeaderboardStore& Store();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tarnhold::leaderboard
