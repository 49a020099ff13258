/*
 * Allow refills a key's bucket for the time passed since its last use and then spends from it,
 * under one mutex. Only a key not yet in the table can set off a sweep, so known keys cost one
 * lookup.
 */
#include "leaderboard/service/RateLimiter.h"

#include <algorithm>

namespace tarnhold::leaderboard {

namespace {
// The table is swept when it reaches this size, and again each time it doubles from what is left.
constexpr std::size_t kFirstSweep = 1024;
}  // namespace

RateLimiter::RateLimiter(RateLimit limit, std::size_t maxKeys)
    : m_limit(limit), m_maxKeys(std::max<std::size_t>(1, maxKeys)), m_pruneAt(kFirstSweep) {
    // Below one, a bucket could never hold the whole token that Allow spends.
    m_limit.burst = std::max(1.0, m_limit.burst);
}

double RateLimiter::Refill(const Bucket& bucket, Clock::time_point now) const {
    // With perMinute 60 and burst 5, 2 tokens become 4 after two seconds and stop at 5 after ten.
    const double minutes = std::chrono::duration<double>(now - bucket.updated).count() / 60.0;
    return std::min(m_limit.burst, bucket.tokens + std::max(0.0, minutes) * m_limit.perMinute);
}

void RateLimiter::Prune(Clock::time_point now) {
    // Forgetting a full bucket changes nothing, since a new key starts full too.
    std::erase_if(m_buckets, [&](const auto& item) { return Refill(item.second, now) >= m_limit.burst; });
    m_pruneAt = std::max(kFirstSweep, m_buckets.size() * 2);
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (!Enabled()) return true;
    std::lock_guard lock(m_mutex);
    auto it = m_buckets.find(key);
    if (it == m_buckets.end()) {
        if (m_buckets.size() >= m_pruneAt || m_buckets.size() >= m_maxKeys) Prune(now);
        if (m_buckets.size() >= m_maxKeys) return false;
        it = m_buckets.emplace(key, Bucket{m_limit.burst, now}).first;
    }
    Bucket& bucket = it->second;
    bucket.tokens = Refill(bucket, now);
    // A caller may have read the clock before it waited for the lock, so an older time must not
    // move the bucket back and earn the same seconds twice.
    bucket.updated = std::max(bucket.updated, now);
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::KeyCount() const {
    std::lock_guard lock(m_mutex);
    return m_buckets.size();
}

}  // namespace tarnhold::leaderboard
