#pragma once
// The shared back end: Redis, reached through hiredis with argument vectors only (no command is
// ever built from request text), so any number of stateless service instances can serve the same
// leaderboards.
//
// Keys (the part in braces is the Redis Cluster hash tag, so that everything of one leaderboard
// lives in one slot and the cluster shards by leaderboard):
//   tarnhold:lb:{BOARD}:ranking            sorted set, member = identity, score = the entry's score
//   tarnhold:lb:{BOARD}:entry:IDENTITY     hash: username, score, extra, updated (Unix seconds)
//   tarnhold:device:{IDENTITY}             string: when the identity was issued (Unix seconds)
// Device keys are tagged by identity, so identities spread over every node of a cluster.
//
// An upload writes its hash and its ranking member in one MULTI/EXEC (same slot), so a reader
// never sees one without the other.

#include "leaderboard/service/LeaderboardStore.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;

namespace tarnhold::leaderboard {

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
};

class RedisLeaderboardStore final : public LeaderboardStore {
public:
    struct Options {
        RedisAddress address;
        std::chrono::milliseconds connectTimeout{2000};  ///< to open a connection
        std::chrono::milliseconds commandTimeout{2000};  ///< for one reply
        int maxConnections = 32;                         ///< pooled; one per request in flight
    };

    /// Connects once to check the server; throws StoreError when it does not answer PING.
    explicit RedisLeaderboardStore(Options options);
    ~RedisLeaderboardStore() override;

    bool AddIdentity(const std::string& identity) override;
    bool HasIdentity(const std::string& identity) override;
    void Put(const std::string& board, const std::string& identity, const std::string& username,
             std::int32_t score, const std::string& extra) override;
    std::vector<Entry> Top(const std::string& board, bool ascending, int limit) override;
    void Ping() override;
    const char* Name() const override { return "redis"; }

    static std::string RankingKey(const std::string& board);
    static std::string EntryKey(const std::string& board, const std::string& identity);
    static std::string DeviceKey(const std::string& identity);

    class Connection;

private:
    std::unique_ptr<Connection> Acquire();
    void Release(std::unique_ptr<Connection> connection);
    friend class Lease;

    Options m_options;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<Connection>> m_idle;
    int m_open = 0;
};

/// "HOST:PORT" or "[IPv6]:PORT"; nothing on a malformed text.
std::optional<RedisAddress> ParseRedisAddress(const std::string& text);

}  // namespace tarnhold::leaderboard
