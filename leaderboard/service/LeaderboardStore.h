#pragma once
// Where the service keeps device identities and entries. Two back ends share this interface:
// SqliteLeaderboardStore (one file, one machine) and RedisLeaderboardStore (shared by any number
// of stateless service instances). Every call may come from any of the server's worker threads.
//
// Ranking: rank 1 is the best entry; descending order puts the highest score first, ascending the
// lowest. Equal scores are ordered by the identity behind them (ascending order: smaller first,
// descending: larger first), which is arbitrary but stable, and the same on both back ends.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnhold::leaderboard {

struct Entry {
    int rank = 0;          ///< 1 = best
    std::string username;  ///< as uploaded: ASCII letters and digits
    std::int32_t score = 0;
    std::string extra;     ///< JSON object text, or empty
};

/// The store could not be reached or failed; the request is answered 503 and nothing changed.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LeaderboardStore {
public:
    virtual ~LeaderboardStore() = default;

    /// Records `identity` as issued. False when it already existed (the caller draws a new one).
    virtual bool AddIdentity(const std::string& identity) = 0;
    virtual bool HasIdentity(const std::string& identity) = 0;

    /// Creates or replaces the one entry of `identity` on leaderboard `board`.
    virtual void Put(const std::string& board, const std::string& identity, const std::string& username,
                     std::int32_t score, const std::string& extra) = 0;

    /// The best `limit` entries of `board`, ranked from 1.
    virtual std::vector<Entry> Top(const std::string& board, bool ascending, int limit) = 0;

    /// Throws StoreError when the store cannot serve requests.
    virtual void Ping() = 0;

    /// "sqlite" or "redis", for log lines and the benchmark.
    virtual const char* Name() const = 0;
};

}  // namespace tarnhold::leaderboard
