/*
 * Answers the leaderboard's HTTP routes by checking what a request carries and then reading or
 * writing a LeaderboardStore. One thread accepts connections and passes them to BoundedTaskQueue,
 * whose workers run the route methods of Impl. A failed check throws Refusal and a failing store
 * throws StoreError; Serve turns both into JSON replies, and the logger set in Install writes the
 * refusals down. The workers share the store, the rate limiters and the log. The constructor
 * installs the handlers, Start binds the port before it creates the accepting thread, and Stop
 * ends and joins that thread.
 */
#include "leaderboard/service/LeaderboardServer.h"

#include "leaderboard/service/Identity.h"
#include "leaderboard/service/ServiceLog.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "leaderboard/service/Validation.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace tarnhold::leaderboard {

namespace {

using Json = nlohmann::ordered_json;

// Set on the thread that answers connections over the limit: every request it reads is refused.
thread_local bool t_overLimit = false;

// httplib's own pool queues without bound. This one counts open connections (waiting or served)
// and hands those over the limit to a separate lane that answers 503 at once, so a flood cannot
// grow the queue in front of the real workers. The lane itself is bounded by the read timeout of
// each connection and, beyond it, by the listen backlog.
class BoundedTaskQueue : public httplib::TaskQueue {
public:
    BoundedTaskQueue(int workers, int maxConnections) : m_maxConnections(std::max(1, maxConnections)) {
        // At least one worker is started even for a setting of 0 or less, or accepted jobs would
        // wait forever. Refusals get a thread of their own, so they need not wait for a busy
        // worker.
        for (int i = 0; i < std::max(1, workers); ++i) m_threads.emplace_back([this] { Work(m_jobs, false); });
        m_threads.emplace_back([this] { Work(m_refusals, true); });
    }
    // shutdown() must have joined the threads by now: destroying a std::thread that is still
    // joinable terminates the program.
    ~BoundedTaskQueue() override = default;

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard lock(m_mutex);
            // With 16 workers and a limit of 256, 16 connections are served and 240 wait; the next
            // one goes to m_refusals and is not counted in m_open.
            if (m_open >= m_maxConnections) {
                m_refusals.push_back(std::move(fn));
            } else {
                ++m_open;
                m_jobs.push_back(std::move(fn));
            }
        }
        // The workers of both queues sleep on this one condition variable, so notify_one could
        // wake a thread whose own queue is empty and leave the new job lying.
        m_wake.notify_all();
    }

    void shutdown() override {
        {
            std::lock_guard lock(m_mutex);
            m_shutdown = true;
        }
        m_wake.notify_all();
        // Joined without holding m_mutex, which the workers need in order to see the flag and to
        // lower m_open.
        for (auto& t : m_threads) t.join();
    }

private:
    void Work(std::deque<std::function<void()>>& queue, bool refusing) {
        // Set once per thread. The pre-routing handler reads it on the same thread, because
        // httplib serves the connection inside fn().
        t_overLimit = refusing;
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return !queue.empty() || m_shutdown; });
                // An empty queue after the wait means shutdown. While jobs remain they are still
                // run, so connections queued before the shutdown get their turn.
                if (queue.empty()) return;
                fn = std::move(queue.front());
                queue.pop_front();
            }
            // Runs outside the lock, so other workers can take jobs and enqueue can add more
            // meanwhile.
            fn();
            if (!refusing) {
                std::lock_guard lock(m_mutex);
                // One job is one connection with all its keep-alive requests, so the slot is freed
                // when the connection ends and not after each reply.
                --m_open;
            }
        }
    }

    const int m_maxConnections;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::deque<std::function<void()>> m_refusals;
    // Jobs waiting in m_jobs or running on a worker. Guarded by m_mutex and never above
    // m_maxConnections.
    int m_open = 0;
    bool m_shutdown = false;
    std::vector<std::thread> m_threads;
};

// A refusal travels as an exception from the checks to the handler's one catch.
struct Refusal {
    int status;
    // Goes to the client word for word and into the log line, so it must not quote an identity.
    std::string reason;
};

// Text from the request written to a log line: printable ASCII only, and short.
std::string LogSafe(std::string_view text) {
    constexpr std::size_t kMax = 80;
    std::string out;
    // A line break in the text becomes '?', so a request cannot start a log line of its own. Bytes
    // outside ASCII become '?' one by one, and 81 characters give the first 80 plus "...".
    for (char c : text.substr(0, kMax)) out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    if (text.size() > kMax) out += "...";
    return out;
}

void Respond(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    // The replace handler puts U+FFFD where a string holds invalid UTF-8; the default handler
    // would throw from here instead.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

const char* DefaultReason(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "no such route";
        case 405: return "method not allowed";
        case 413: return "request body larger than 4 KiB";
        case 414: return "request line too long";
        case 429: return "too many requests";
        case 503: return "service unavailable";
        default: return status >= 500 ? "internal error" : "request refused";
    }
}

bool IsIpv6(const std::string& address) { return address.find(':') != std::string::npos; }

}  // namespace

// A Redis address wins over dataDir, which is then not looked at. Only StoreError becomes a null
// result; other exceptions reach the caller.
std::unique_ptr<LeaderboardStore> OpenStore(const StoreConfig& config, std::string* error) {
    try {
        if (config.redis) {
            RedisLeaderboardStore::Options options;
            options.address = *config.redis;
            return std::make_unique<RedisLeaderboardStore>(options);
        }
        return std::make_unique<SqliteLeaderboardStore>(config.dataDir / SqliteLeaderboardStore::kFileName);
    } catch (const StoreError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// The state behind the server. It lives on the heap at a fixed address, because the handlers and
// the accepting thread keep raw pointers to it.
struct LeaderboardServer::Impl {
    // Must stay declared ahead of boards and the limiters: members are initialised in declaration
    // order, and those read options after the constructor's argument has been moved into it.
    ServerOptions options;
    std::unique_ptr<LeaderboardStore> store;
    std::unordered_set<std::string> boards;
    RateLimiter identityUploads;
    RateLimiter addressUploads;
    RateLimiter addressAuthorizations;
    httplib::Server http;
    std::thread thread;
    // Written by Start and read by Port(), possibly on another thread; 0 until a bind succeeds.
    std::atomic<int> port{0};
    std::mutex logMutex;

    Impl(ServerOptions o, std::unique_ptr<LeaderboardStore> s)
        : options(std::move(o)),
          store(std::move(s)),
          boards(options.publicKeys.begin(), options.publicKeys.end()),
          identityUploads(options.identityUploads),
          addressUploads(options.addressUploads),
          addressAuthorizations(options.addressAuthorizations) {}

    void Log(ServiceLogLevel level, std::string_view text) {
        std::lock_guard lock(logMutex);
        // The sink runs with logMutex held, so a sink that logs through this server again would
        // block on its own lock.
        if (options.log) {
            options.log(level, text);
            return;
        }
        switch (level) {
            // The text is passed as an argument and not as the format string, since a request path
            // may contain braces.
            case ServiceLogLevel::Info: ServiceLogger().info("{}", text); break;
            case ServiceLogLevel::Warning: ServiceLogger().warn("{}", text); break;
            case ServiceLogLevel::Error: ServiceLogger().error("{}", text); break;
        }
    }

    // One value per field: a repeated field is refused rather than guessing which one counts.
    static std::string Field(const httplib::Request& req, const char* name, bool required) {
        // A field sent as "score=" counts as given and returns empty text. So "required" proves
        // only that the name was sent, and the value checks have to deal with emptiness.
        std::size_t count = req.get_param_value_count(name);
        if (count > 1) throw Refusal{400, fmt::format("{} given more than once", name)};
        if (count == 0) {
            if (required) throw Refusal{400, fmt::format("{} is missing", name)};
            return {};
        }
        return req.get_param_value(name);
    }

    void CheckBoard(const std::string& key) const {
        // CheckPublicKey returns a reason when the key is malformed and nothing when it is fine,
        // so a true result here means refusal.
        if (auto why = CheckPublicKey(key)) throw Refusal{403, *why};
        if (!boards.contains(key)) throw Refusal{403, "unknown public key"};
    }

    void CheckIdentity(const std::string& identity) const {
        // The format is tested first, so malformed text costs no store lookup. Both cases give the
        // same answer.
        if (!IsIdentityFormat(identity) || !store->HasIdentity(identity)) throw Refusal{403, "unknown userGuid"};
    }

    // Runs a route's body and turns whatever it throws into the reply.
    template <class F>
    void Serve(const httplib::Request& req, httplib::Response& res, F&& body) {
        // StoreError has to be caught before std::exception, its base class, or a store failure
        // would be answered 500 instead of 503. Refusal derives from neither. For the last two the
        // client gets a general message while the exception's text goes to the log.
        try {
            body();
        } catch (const Refusal& r) {
            Respond(res, r.status, Json{{"error", r.reason}});
        } catch (const StoreError& e) {
            Log(ServiceLogLevel::Error, fmt::format("{} {}: {}", req.method, LogSafe(req.path), e.what()));
            Respond(res, 503, Json{{"error", "storage unavailable"}});
        } catch (const std::exception& e) {
            Log(ServiceLogLevel::Error, fmt::format("{} {}: {}", req.method, LogSafe(req.path), e.what()));
            Respond(res, 500, Json{{"error", "internal error"}});
        }
    }

    void Authorize(const httplib::Request& req, httplib::Response& res) {
        Serve(req, res, [&] {
            // Asked before an identity is drawn, so a refused address costs neither random bytes
            // nor a store write.
            if (!addressAuthorizations.Allow(req.remote_addr)) throw Refusal{429, "too many new identities from this address"};
            // 128 random bits make a collision practically impossible; the retries only guard
            // against a broken generator handing out the same bits twice.
            for (int attempt = 0; attempt < 3; ++attempt) {
                std::optional<std::string> identity = NewIdentity();
                if (!identity) throw std::runtime_error("the system's random generator failed");
                // The reply is written only once the store has recorded the identity, so the
                // client is not handed one that CheckIdentity would refuse.
                if (store->AddIdentity(*identity)) {
                    Respond(res, 200, Json{{"userGuid", *identity}});
                    return;
                }
            }
            throw std::runtime_error("the random generator repeats itself");
        });
    }

    void Get(const httplib::Request& req, httplib::Response& res) {
        Serve(req, res, [&] {
            const std::string board = Field(req, "publicKey", true);
            const std::string identity = Field(req, "userGuid", true);
            std::string order = Field(req, "isInAscendingOrder", false);
            // Accepts "True" or "TRUE" as well. The lambda takes unsigned char because
            // std::tolower is undefined for negative values other than EOF.
            std::transform(order.begin(), order.end(), order.begin(), [](unsigned char c) { return std::tolower(c); });
            if (!order.empty() && order != "true" && order != "false")
                throw Refusal{400, "isInAscendingOrder must be true or false"};
            int limit = options.maxEntries;
            if (const std::string text = Field(req, "limit", false); !text.empty()) {
                std::int32_t value = 0;
                // ParseScore returns a reason on failure, so the range is tested only on a parsed
                // number. With maxEntries 1000, "1" and "1000" pass while "0" and "1001" are
                // refused. An empty limit counts as not given.
                if (ParseScore(text, value) || value < 1 || value > options.maxEntries)
                    throw Refusal{400, fmt::format("limit must be a whole number from 1 to {}", options.maxEntries)};
                limit = value;
            }
            CheckBoard(board);
            CheckIdentity(identity);
            Json entries = Json::array();
            // A missing or empty order is not "true" and therefore means descending, highest score
            // first.
            for (const Entry& e : store->Top(board, order == "true", limit))
                entries.push_back(Json{{"rank", e.rank}, {"username", e.username}, {"score", e.score}, {"extra", e.extra}});
            Respond(res, 200, Json{{"entries", std::move(entries)}});
        });
    }

    void Upload(const httplib::Request& req, httplib::Response& res) {
        Serve(req, res, [&] {
            // The address is charged before the fields are read, so malformed uploads count
            // against it too.
            if (!addressUploads.Allow(req.remote_addr)) throw Refusal{429, "too many uploads from this address"};
            const std::string board = Field(req, "publicKey", true);
            const std::string identity = Field(req, "userGuid", true);
            const std::string username = Field(req, "username", true);
            const std::string scoreText = Field(req, "score", true);
            const std::string extra = Field(req, "extra", false);
            std::int32_t score = 0;
            if (auto why = CheckUsername(username)) throw Refusal{400, *why};
            if (auto why = ParseScore(scoreText, score)) throw Refusal{400, *why};
            if (auto why = CheckExtra(extra)) throw Refusal{400, *why};
            CheckBoard(board);
            CheckIdentity(identity);
            // Comes after CheckIdentity, so invented identities are not entered in this limiter,
            // and after the value checks, so a mistyped score does not use up the device's
            // allowance.
            if (!identityUploads.Allow(identity)) throw Refusal{429, "too many uploads from this device"};
            store->Put(board, identity, username, score, extra);
            Respond(res, 200, Json{{"ok", true}});
        });
    }

    void Health(const httplib::Request& req, httplib::Response& res) {
        Serve(req, res, [&] {
            // A StoreError thrown here is turned into the 503 reply by Serve.
            store->Ping();
            Respond(res, 200, Json{{"ok", true}});
        });
    }

    void Install() {
        // httplib calls this when it starts listening, takes ownership of the queue and calls
        // shutdown() on it when the accept loop ends.
        http.new_task_queue = [this] { return new BoundedTaskQueue(options.workerThreads, options.maxConnections); };
        // httplib wants whole seconds and the remaining microseconds: 2500 ms becomes 2 and
        // 500000.
        auto seconds = [](std::chrono::milliseconds ms) { return std::pair<time_t, time_t>(ms.count() / 1000, (ms.count() % 1000) * 1000); };
        auto [rs, ru] = seconds(options.readTimeout);
        auto [ws, wu] = seconds(options.writeTimeout);
        http.set_read_timeout(rs, ru);
        http.set_write_timeout(ws, wu);
        http.set_keep_alive_timeout(std::max<time_t>(1, options.keepAliveTimeout.count()));
        http.set_keep_alive_max_count(std::max<std::size_t>(1, options.keepAliveMaxRequests));
        http.set_payload_max_length(options.maxBodyBytes);
        // Replies leave in more than one write; with Nagle's algorithm the second waits for the
        // client's delayed acknowledgement, some 40 ms per request.
        http.set_tcp_nodelay(true);

        // Runs ahead of routing, so a connection over the limit touches neither the rate limiters
        // nor the store. The header tells the client not to reuse the connection.
        http.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
            if (!t_overLimit) return httplib::Server::HandlerResponse::Unhandled;
            res.set_header("Connection", "close");
            Respond(res, 503, Json{{"error", "too many connections, retry later"}});
            return httplib::Server::HandlerResponse::Handled;
        });
        // Every status of 400 and above passes here, also those httplib sets itself (404, 413...).
        http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // Only empty bodies are filled in, which keeps the specific reason a route or the
            // handler above has already written.
            if (res.body.empty()) Respond(res, res.status, Json{{"error", DefaultReason(res.status)}});
            return httplib::Server::HandlerResponse::Handled;
        }));
        // Refusals only: at scale the access log of every request belongs to the load balancer.
        // The query string (which carries the identity) is never written.
        http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            if (res.status < 400) return;
            std::string reason;
            // The logger sees only the request and the reply, so the reason is read back from the
            // body. With exceptions turned off, a body that is not JSON parses to a discarded
            // value, fails is_object() and leaves the reason empty.
            if (Json body = Json::parse(res.body, nullptr, false); body.is_object() && body.contains("error") &&
                                                                  body["error"].is_string())
                reason = body["error"].get<std::string>();
            Log(res.status >= 500 ? ServiceLogLevel::Error : ServiceLogLevel::Warning,
                fmt::format("refused {} {} with {} ({}) from {}", LogSafe(req.method), LogSafe(req.path), res.status,
                            LogSafe(reason), LogSafe(req.remote_addr)));
        });

        http.Get("/authorize", [this](const httplib::Request& req, httplib::Response& res) { Authorize(req, res); });
        http.Post("/authorize", [this](const httplib::Request& req, httplib::Response& res) { Authorize(req, res); });
        http.Get("/get", [this](const httplib::Request& req, httplib::Response& res) { Get(req, res); });
        http.Post("/entry/upload", [this](const httplib::Request& req, httplib::Response& res) { Upload(req, res); });
        http.Get("/health", [this](const httplib::Request& req, httplib::Response& res) { Health(req, res); });
    }
};

LeaderboardServer::LeaderboardServer(ServerOptions options, std::unique_ptr<LeaderboardStore> store)
    : m_impl(std::make_unique<Impl>(std::move(options), std::move(store))) {
    // Handlers and limits have to be in place before Start lets httplib accept connections.
    m_impl->Install();
}

LeaderboardServer::~LeaderboardServer() { Stop(); }

bool LeaderboardServer::Start(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (m_impl->thread.joinable()) return fail("the service is already running");
    if (!m_impl->store) return fail("no store to serve from");
    if (m_impl->boards.empty()) return fail("no leaderboard to serve: give at least one public key");
    // CheckBoard would refuse a malformed key on every request, so such a board could never be
    // reached; it is reported at startup instead.
    for (const std::string& key : m_impl->options.publicKeys)
        if (CheckPublicKey(key)) return fail(fmt::format("public key '{}' may only hold letters, digits, '-' and '_' (at most 64)", LogSafe(key)));
    const ServerOptions& o = m_impl->options;
    if (o.port < 0 || o.port > 65535) return fail(fmt::format("port {} is not from 0 to 65535", o.port));
    // bind_to_any_port returns the port chosen or -1, while bind_to_port returns only success.
    // Both are brought to one form: the port, or -1 on failure.
    int bound = o.port == 0 ? m_impl->http.bind_to_any_port(o.bind) : (m_impl->http.bind_to_port(o.bind, o.port) ? o.port : -1);
    if (bound <= 0) return fail(fmt::format("cannot listen on {}:{} (address in use or not local)", o.bind, o.port));
    // Stored before the thread starts, so that Port() and Url() already give the real port when a
    // free one was picked.
    m_impl->port = bound;
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->http.listen_after_bind(); });
    // httplib ignores a stop() that comes before its accept loop runs, so Stop() right after
    // Start() would never return; wait for the loop (it starts within microseconds).
    for (int i = 0; i < 5000 && !m_impl->http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_impl->Log(ServiceLogLevel::Info, fmt::format("serving {} leaderboard(s) from {} on {}", m_impl->boards.size(),
                                                   m_impl->store->Name(), Url()));
    return true;
}

void LeaderboardServer::Stop() {
    if (!m_impl->thread.joinable()) return;
    // stop() makes listen_after_bind return on the other thread, after the task queue has been
    // shut down. The join then leaves the thread not joinable, so a second Stop() does nothing and
    // IsRunning() turns false.
    m_impl->http.stop();
    m_impl->thread.join();
}

bool LeaderboardServer::IsRunning() const { return m_impl->thread.joinable(); }

int LeaderboardServer::Port() const { return m_impl->port; }

std::string LeaderboardServer::ListeningLine() const {
    const std::string& host = m_impl->options.bind;
    return fmt::format("listening on {}:{}", IsIpv6(host) ? "[" + host + "]" : host, Port());
}

std::string LeaderboardServer::Url() const {
    const std::string& host = m_impl->options.bind;
    // A wildcard address is not one a client can connect to; loopback reaches it from here.
    std::string reach = host == "0.0.0.0" ? "127.0.0.1" : host == "::" ? "::1" : host;
    return fmt::format("http://{}:{}", IsIpv6(reach) ? "[" + reach + "]" : reach, Port());
}

// The server keeps ownership, so the reference is good only while the server lives. It must have
// been built with a store that is not null.
LeaderboardStore& LeaderboardServer::Store() { return *m_impl->store; }

}  // namespace tarnhold::leaderboard
