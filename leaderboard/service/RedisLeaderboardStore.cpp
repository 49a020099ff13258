/*
 * Keeps the leaderboards in Redis over a pool of blocking hiredis connections. A method that talks
 * to the server holds a Lease, which borrows a connection from Acquire and hands it to Release
 * when the method ends, by return or by exception. Commands go through Pipeline, alone or in
 * batches, so a transaction or a list of reads costs one round trip. A network failure marks the
 * connection broken and takes it out of the pool, while an error reply leaves it usable.
 */
#include "leaderboard/service/RedisLeaderboardStore.h"

#include <fmt/format.h>
#include <hiredis.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace tarnhold::leaderboard {

namespace {

// Splits into whole seconds and the remaining microseconds: 2500 ms gives 2 s and 500000 us.
timeval ToTimeval(std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
}

struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

std::string NowSecondsText() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

std::string ReplyText(const redisReply* reply) {
    if (!reply || (reply->type != REDIS_REPLY_STRING && reply->type != REDIS_REPLY_STATUS)) return {};
    return std::string(reply->str, reply->len);
}

}  // namespace

class RedisLeaderboardStore::Connection {
public:
    explicit Connection(const Options& options) {
        timeval connect = ToTimeval(options.connectTimeout);
        m_context = redisConnectWithTimeout(options.address.host.c_str(), options.address.port, connect);
        if (!m_context) throw StoreError("Redis: out of memory");
        if (m_context->err) {
            // The destructor does not run when a constructor throws, so the context is freed here,
            // after its message has been copied out.
            std::string why = m_context->errstr;
            redisFree(m_context);
            m_context = nullptr;
            throw StoreError(fmt::format("Redis at {}:{} unreachable: {}", options.address.host, options.address.port, why));
        }
        redisSetTimeout(m_context, ToTimeval(options.commandTimeout));
    }
    ~Connection() {
        if (m_context) redisFree(m_context);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Broken() const { return m_broken; }

    /// Sends every command, then reads every reply (one round trip). A failed connection throws
    /// and is not reused; error replies come back as they are.
    std::vector<Reply> Pipeline(const std::vector<std::vector<std::string>>& commands) {
        // Each command is formatted into the context's output buffer, so argv only has to live for
        // one turn of the loop. Explicit lengths let an argument hold spaces or zero bytes.
        for (const auto& args : commands) {
            std::vector<const char*> argv;
            std::vector<std::size_t> lengths;
            for (const std::string& a : args) {
                argv.push_back(a.data());
                lengths.push_back(a.size());
            }
            if (redisAppendCommandArgv(m_context, static_cast<int>(argv.size()), argv.data(), lengths.data()) != REDIS_OK)
                Fail();
        }
        std::vector<Reply> replies;
        replies.reserve(commands.size());
        // Redis answers in the order of sending, so reply i belongs to command i. Every reply has
        // to be read, or the next borrower of the connection would receive the rest of this batch.
        for (std::size_t i = 0; i < commands.size(); ++i) {
            void* raw = nullptr;
            if (redisGetReply(m_context, &raw) != REDIS_OK || !raw) Fail();
            replies.emplace_back(static_cast<redisReply*>(raw));
        }
        return replies;
    }

    Reply Command(std::vector<std::string> args) {
        std::vector<std::vector<std::string>> one;
        one.push_back(std::move(args));
        Reply reply = std::move(Pipeline(one).front());
        if (reply->type == REDIS_REPLY_ERROR) throw StoreError("Redis: " + ReplyText(reply.get()));
        return reply;
    }

private:
    [[noreturn]] void Fail() {
        // Replies may still be on their way after a timeout, so the mark is set before the throw
        // and Release will not pool this connection.
        m_broken = true;
        throw StoreError(fmt::format("Redis: {}", m_context->errstr[0] ? m_context->errstr : "connection lost"));
    }

    redisContext* m_context = nullptr;
    bool m_broken = false;
};

// Hands a pooled connection back on every path; a broken one is dropped instead.
class Lease {
public:
    explicit Lease(RedisLeaderboardStore& store) : m_store(store), m_connection(store.Acquire()) {}
    ~Lease() { m_store.Release(std::move(m_connection)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    RedisLeaderboardStore::Connection* operator->() { return m_connection.get(); }

private:
    RedisLeaderboardStore& m_store;
    std::unique_ptr<RedisLeaderboardStore::Connection> m_connection;
};

RedisLeaderboardStore::RedisLeaderboardStore(Options options) : m_options(std::move(options)) {
    // With a limit of zero, Acquire would wait for a connection that nobody may open. The one that
    // Ping opens stays in the pool for the first request.
    m_options.maxConnections = std::max(1, m_options.maxConnections);
    Ping();
}

RedisLeaderboardStore::~RedisLeaderboardStore() = default;

// m_open counts the connections that are idle, lent out or being opened, and stays within
// maxConnections. The call waits up to the command timeout for an idle connection or for room to
// open one, and prefers the idle one.
std::unique_ptr<RedisLeaderboardStore::Connection> RedisLeaderboardStore::Acquire() {
    std::unique_lock lock(m_mutex);
    if (!m_returned.wait_for(lock, m_options.commandTimeout,
                             [&] { return !m_idle.empty() || m_open < m_options.maxConnections; }))
        throw StoreError("Redis: every connection is busy");
    if (!m_idle.empty()) {
        auto connection = std::move(m_idle.back());
        m_idle.pop_back();
        return connection;
    }
    // The slot is claimed before unlocking, so a slow connect holds up no other caller yet still
    // counts against the limit. When it fails, the slot is given back and one waiter is woken to
    // try for itself.
    ++m_open;
    lock.unlock();
    try {
        return std::make_unique<Connection>(m_options);
    } catch (...) {
        lock.lock();
        --m_open;
        m_returned.notify_one();
        throw;
    }
}

// An intact connection goes idle and keeps its slot in m_open; a broken or null one frees the
// slot. Either gives one waiter what it needs, so both cases notify.
void RedisLeaderboardStore::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(m_mutex);
    if (connection && !connection->Broken())
        m_idle.push_back(std::move(connection));
    else
        --m_open;
    m_returned.notify_one();
}

std::string RedisLeaderboardStore::RankingKey(const std::string& board) { return "tarnhold:lb:{" + board + "}:ranking"; }

std::string RedisLeaderboardStore::EntryKey(const std::string& board, const std::string& identity) {
    return "tarnhold:lb:{" + board + "}:entry:" + identity;
}

std::string RedisLeaderboardStore::DeviceKey(const std::string& identity) { return "tarnhold:device:{" + identity + "}"; }

bool RedisLeaderboardStore::AddIdentity(const std::string& identity) {
    Lease connection(*this);
    // NX writes only when the key is absent, so an identity keeps its first issue time, and of two
    // instances racing for it just one gets true.
    Reply reply = connection->Command({"SET", DeviceKey(identity), NowSecondsText(), "NX"});
    return reply->type == REDIS_REPLY_STATUS;  // nil when the key existed
}

bool RedisLeaderboardStore::HasIdentity(const std::string& identity) {
    Lease connection(*this);
    Reply reply = connection->Command({"EXISTS", DeviceKey(identity)});
    return reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
}

void RedisLeaderboardStore::Put(const std::string& board, const std::string& identity, const std::string& username,
                                std::int32_t score, const std::string& extra) {
    const std::string scoreText = std::to_string(score);
    Lease connection(*this);
    // The first three replies only confirm that the transaction was opened and its commands
    // queued. The results of HSET and ZADD arrive as elements of the EXEC reply, which is why the
    // last reply decides.
    std::vector<Reply> replies = connection->Pipeline({
        {"MULTI"},
        {"HSET", EntryKey(board, identity), "username", username, "score", scoreText, "extra", extra, "updated",
         NowSecondsText()},
        {"ZADD", RankingKey(board), scoreText, identity},
        {"EXEC"},
    });
    const redisReply* exec = replies.back().get();
    // A command refused while queueing makes EXEC fail as a whole, and nothing is written.
    if (exec->type != REDIS_REPLY_ARRAY) {
        for (const Reply& r : replies)
            if (r->type == REDIS_REPLY_ERROR) throw StoreError("Redis: " + ReplyText(r.get()));
        throw StoreError("Redis: the upload transaction was not applied");
    }
    // An array means the transaction ran, but Redis does not undo the other writes when one fails
    // while running, so each element is checked as well.
    for (std::size_t i = 0; i < exec->elements; ++i)
        if (exec->element[i]->type == REDIS_REPLY_ERROR) throw StoreError("Redis: " + ReplyText(exec->element[i]));
}

std::vector<Entry> RedisLeaderboardStore::Top(const std::string& board, bool ascending, int limit) {
    std::vector<Entry> out;
    if (limit <= 0) return out;
    Lease connection(*this);
    // The first trip fetches the ordered members, the second their hashes in one batch. Range ends
    // are inclusive, so a limit of 10 asks for 0 to 9.
    Reply members =
        connection->Command({ascending ? "ZRANGE" : "ZREVRANGE", RankingKey(board), "0", std::to_string(limit - 1)});
    if (members->type != REDIS_REPLY_ARRAY || members->elements == 0) return out;
    std::vector<std::vector<std::string>> reads;
    reads.reserve(members->elements);
    for (std::size_t i = 0; i < members->elements; ++i)
        reads.push_back({"HMGET", EntryKey(board, ReplyText(members->element[i])), "username", "score", "extra"});
    std::vector<Reply> rows = connection->Pipeline(reads);
    for (const Reply& row : rows) {
        if (row->type == REDIS_REPLY_ERROR) throw StoreError("Redis: " + ReplyText(row.get()));
        // A member without a hash answers nil for username and is skipped. Ranks count the entries
        // kept, so when the second of three is skipped the others get 1 and 2.
        if (row->type != REDIS_REPLY_ARRAY || row->elements != 3 || row->element[0]->type != REDIS_REPLY_STRING) continue;
        Entry entry;
        entry.username = ReplyText(row->element[0]);
        const std::string score = ReplyText(row->element[1]);
        std::from_chars(score.data(), score.data() + score.size(), entry.score);
        entry.extra = ReplyText(row->element[2]);
        entry.rank = static_cast<int>(out.size()) + 1;
        out.push_back(std::move(entry));
    }
    return out;
}

void RedisLeaderboardStore::Ping() {
    Lease connection(*this);
    connection->Command({"PING"});
}

std::optional<RedisAddress> ParseRedisAddress(const std::string& text) {
    // Splitting at the last colon leaves an IPv6 host whole: [::1]:6379 gives ::1, without its
    // brackets, and 6379.
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return std::nullopt;  // a bare IPv6 address needs brackets
    }
    const std::string portText = text.substr(colon + 1);
    int port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // 6379x.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535) return std::nullopt;
    return RedisAddress{host, port};
}

}  // namespace tarnhold::leaderboard
