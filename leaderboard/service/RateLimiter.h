#pragma once
// Token buckets by key (an identity or a client address): each key may spend `burst` requests at
// once and earns `perMinute` back over a minute. Thread-safe.
//
// Memory is bounded: keys whose bucket has filled up again are forgotten when the table grows,
// and when `maxKeys` keys are all still busy, a new key is refused rather than remembered.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tarnhold::leaderboard {

struct RateLimit {
    double perMinute = 0.0;  ///< tokens earned per minute; 0 turns the limit off
    double burst = 0.0;      ///< most tokens a key holds (and starts with)
};

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(RateLimit limit, std::size_t maxKeys = 100000);

    /// Spends one token of `key`; false (nothing spent) when it has none left.
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());

    bool Enabled() const { return m_limit.perMinute > 0.0; }
    std::size_t KeyCount() const;

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    double Refill(const Bucket& bucket, Clock::time_point now) const;
    void Prune(Clock::time_point now);

    RateLimit m_limit;
    std::size_t m_maxKeys;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
    std::size_t m_pruneAt;
};

}  // namespace tarnhold::leaderboard
