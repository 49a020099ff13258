/*
 * Runs a LeaderboardServer on loopback and checks its HTTP replies, stored entries, limits and log
 * lines. The fixture opens a store for the current back end, hands it to a new server, and its
 * helpers send each request through a fresh client. Tests call Authorize first, because both
 * uploads and reads need an issued identity. A test may start the server again to change its
 * options or to imitate a restart, while the data folder and the Redis process live on. Log lines
 * arrive through a callback and are shared under a mutex. The last tests skip the fixture and
 * build their own store or server.
 */
#include "leaderboard/service/LeaderboardServer.h"
#include "leaderboard/service/LocalRedisServer.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace tarnhold::leaderboard {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

// Options() registers both boards as public keys, so a test can upload to one and show that the
// other stays empty.
constexpr const char* kBoard = "main";
constexpr const char* kOtherBoard = "other";

// The field order matters: tests fill this by position, so {"Eve", "9", "{}", "*"} sets username,
// score, extra and board. The score is text so that a test can send values that are no number or
// do not fit one.
struct Upload {
    std::string username;
    std::string score;
    std::string extra = R"({"Gender":"Female"})";
    std::string board = kBoard;
};

// Every test runs against both back ends: the SQLite file and a private redis-server.
class LeaderboardService : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs out of each other's folders, and the test name
        // separates the tests within one run.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tarnhold-lb-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        if (GetParam() == "redis") {
            // A skip or a failed ASSERT returns from SetUp and keeps the test body from running.
            // TearDown still runs then, with m_server null, which reset() accepts.
            if (LocalRedisServer::Program().empty()) GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
            std::string error;
            m_redis = LocalRedisServer::Start(&error);
            ASSERT_TRUE(m_redis) << error;
        }
        StartServer(Options());
    }
    void TearDown() override {
        // The order matters: the server goes first because it owns the store, which may still be
        // using Redis or a file in the folder. The folder goes last, and the error_code overload
        // keeps a failed removal from throwing.
        m_server.reset();
        m_redis.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    ServerOptions Options() {
        ServerOptions options;
        options.publicKeys = {kBoard, kOtherBoard};
        // The callback captures the fixture, so the server must be gone before m_log and
        // m_logMutex are. They are declared after m_server and would be destroyed before it, which
        // is why TearDown resets the server explicitly. The line is copied into a string because a
        // view need not outlive the call.
        options.log = [this](ServiceLogLevel, std::string_view line) {
            std::lock_guard lock(m_logMutex);
            m_log.emplace_back(line);
        };
        return options;
    }

    StoreConfig Config() const {
        StoreConfig config;
        config.dataDir = m_folder;
        // Only the redis runs have m_redis set; for sqlite the address keeps its default value.
        if (m_redis) config.redis = m_redis->Address();
        return config;
    }

    // Replaces the running server with one that has the given options, over the same data. Tests
    // call it again after SetUp has already started a server with the default options.
    void StartServer(ServerOptions options) {
        // Destroys the old server and its store before the same data is opened a second time.
        m_server.reset();
        std::string error;
        std::unique_ptr<LeaderboardStore> store = OpenStore(Config(), &error);
        ASSERT_TRUE(store) << error;
        m_server = std::make_unique<LeaderboardServer>(std::move(options), std::move(store));
        ASSERT_TRUE(m_server->Start(&error)) << error;
    }

    httplib::Client Client() const {
        // The port is read on each call, so the helpers follow a server that StartServer has
        // replaced. The timeouts turn a hanging server into a failed test instead of a stuck run.
        httplib::Client client("127.0.0.1", m_server->Port());
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(5, 0);
        return client;
    }

    // Uses EXPECT rather than ASSERT because ASSERT needs a function that returns void. Without a
    // reply it returns an empty identity.
    std::string Authorize() {
        auto res = Client().Post("/authorize");
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << res->body;
        // The last argument turns parse exceptions off: bad JSON gives a discarded value, and the
        // check below can then print the body.
        Json body = Json::parse(res->body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("userGuid")) << res->body;
        return body.value("userGuid", "");
    }

    // The client percent-encodes the form, so line breaks, quotes and braces in a field reach the
    // server as part of its value and do not break up the request.
    httplib::Result Post(const std::string& identity, const Upload& upload) {
        httplib::Params form{{"publicKey", upload.board}, {"username", upload.username}, {"score", upload.score},
                             {"extra", upload.extra},     {"userGuid", identity}};
        return Client().Post("/entry/upload", form);
    }

    // A missing reply becomes -1, which fails exact comparisons and also range checks such as "at
    // least 400".
    int UploadStatus(const std::string& identity, const Upload& upload) {
        auto res = Post(identity, upload);
        return res ? res->status : -1;
    }

    // Returns the raw body so that tests can compare the board before and after as exact text. The
    // arguments go into the URL unescaped, so pass only URL-safe values; extraQuery must start
    // with "&". Without a reply the result is text that does not parse as JSON.
    std::string GetText(const std::string& identity, bool ascending = false, const std::string& board = kBoard,
                        const std::string& extraQuery = "") {
        auto res = Client().Get(("/get?publicKey=" + board + "&userGuid=" + identity +
                                 "&isInAscendingOrder=" + (ascending ? "true" : "false") + extraQuery)
                                    .c_str());
        if (!res) return "no reply";
        EXPECT_EQ(res->status, 200) << res->body;
        return res->body;
    }

    Json Entries(const std::string& identity, bool ascending = false, const std::string& board = kBoard) {
        Json body = Json::parse(GetText(identity, ascending, board), nullptr, false);
        // The && matters: indexing a discarded value by key would throw before the check could
        // report anything.
        EXPECT_TRUE(body.is_object() && body["entries"].is_array());
        return body.value("entries", Json::array());
    }

    std::vector<std::string> LogLines() {
        // Returns a copy made under the lock, so the caller can loop over it while the server goes
        // on logging.
        std::lock_guard lock(m_logMutex);
        return m_log;
    }

    std::filesystem::path m_folder;
    std::unique_ptr<LocalRedisServer> m_redis;
    std::unique_ptr<LeaderboardServer> m_server;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

// Builds an entry as a reply must hold it. JSON objects compare by their full content whatever the
// key order, so an additional field in a reply, such as an identity, would fail the comparison.
Json Row(int rank, const std::string& name, int score, const std::string& extra = R"({"Gender":"Female"})") {
    return Json{{"rank", rank}, {"username", name}, {"score", score}, {"extra", extra}};
}

TEST_P(LeaderboardService, AuthorizeIssuesDistinctIdentitiesAndHealthAnswers) {
    std::string a = Authorize();
    std::string b = Authorize();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    auto health = Client().Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // The extra parentheses keep the macro from splitting the braced value at its comma.
    EXPECT_EQ(Json::parse(health->body), (Json{{"ok", true}}));
    EXPECT_EQ(health->get_header_value("Content-Type"), "application/json");
}

TEST_P(LeaderboardService, UploadThenGetGivesTheRankedEntryInTheReplyFormat) {
    std::string id = Authorize();
    auto res = Post(id, {"Mia638712", "5"});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(Json::parse(res->body), (Json{{"ok", true}}));
    EXPECT_EQ(Json::parse(GetText(id)), (Json{{"entries", Json::array({Row(1, "Mia638712", 5)})}}));
    EXPECT_EQ(Entries(id, false, kOtherBoard), Json::array()) << "leaderboards are separate";
}

TEST_P(LeaderboardService, AnUploadReplacesOnlyTheEntryOfItsOwnIdentity) {
    std::string mia = Authorize();
    std::string noah = Authorize();
    ASSERT_EQ(UploadStatus(mia, {"Mia1", "1"}), 200);
    ASSERT_EQ(UploadStatus(noah, {"Noah1", "3"}), 200);
    // Mia's second upload must overwrite score and extra together. The board then has two rows,
    // not three: 7 takes rank 1 from Noah's 3, and Noah's own entry is untouched.
    ASSERT_EQ(UploadStatus(mia, {"Mia1", "7", R"({"Gender":"Male"})"}), 200);
    EXPECT_EQ(Entries(mia), Json::array({Row(1, "Mia1", 7, R"({"Gender":"Male"})"), Row(2, "Noah1", 3)}));
}

TEST_P(LeaderboardService, RanksDescendingByDefaultAndAscendingOnRequest) {
    // The scores include both ends of the accepted range, 0 and the largest signed 32-bit value,
    // and are uploaded in unsorted order. Each player needs an own identity, since a second upload
    // under the same one would replace the first.
    std::vector<std::pair<std::string, int>> players = {{"Ava", 20}, {"Liam", 5}, {"Zoe", 2147483647}, {"Ian", 0}};
    std::string id;
    for (const auto& [name, score] : players) {
        id = Authorize();
        ASSERT_EQ(UploadStatus(id, {name, std::to_string(score)}), 200);
    }
    EXPECT_EQ(Entries(id, false),
              Json::array({Row(1, "Zoe", 2147483647), Row(2, "Ava", 20), Row(3, "Liam", 5), Row(4, "Ian", 0)}));
    // Ranks follow the requested order: Ian with 0 has rank 4 in the descending list and rank 1
    // here.
    EXPECT_EQ(Entries(id, true),
              Json::array({Row(1, "Ian", 0), Row(2, "Liam", 5), Row(3, "Ava", 20), Row(4, "Zoe", 2147483647)}));
    // The game's own client writes the flag as True/False.
    auto res = Client().Get(("/get?publicKey=main&userGuid=" + id + "&isInAscendingOrder=True").c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["entries"][0]["username"], "Ian");
}

TEST_P(LeaderboardService, GetRepliesWithAtMostAThousandEntriesAndHonoursALimit) {
    std::string id = Authorize();
    for (int i = 0; i < 1005; ++i) {
        // Room for 32 hex digits and the terminator. Each i gives a different identity, so the
        // entries do not replace each other.
        char identity[33];
        std::snprintf(identity, sizeof identity, "%032x", i);
        // Writes straight to the store, so the 1005 entries do not use up the upload limits.
        m_server->Store().Put(kBoard, identity, "P" + std::to_string(i), i, "");
    }
    Json all = Entries(id);
    ASSERT_EQ(all.size(), 1000u);
    // The scores are 0 to 1004. The best 1000 run from 1004 down to 5, so P5 is the last row at
    // rank 1000 and P0 to P4 are cut off.
    EXPECT_EQ(all.front(), Row(1, "P1004", 1004, ""));
    EXPECT_EQ(all.back(), Row(1000, "P5", 5, ""));
    Json top = Json::parse(GetText(id, false, kBoard, "&limit=100"))["entries"];
    ASSERT_EQ(top.size(), 100u);
    EXPECT_EQ(top.back()["rank"], 100);
    // Limits outside 1 to 1000 and values that are no number are refused, not clamped to the
    // nearest valid limit.
    for (const char* bad : {"&limit=0", "&limit=1001", "&limit=-5", "&limit=ten"}) {
        auto res = Client().Get(("/get?publicKey=main&userGuid=" + id + bad).c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << bad;
    }
}

TEST_P(LeaderboardService, RefusesIdentitiesItDidNotIssueAndUnknownPublicKeys) {
    std::string id = Authorize();
    ASSERT_EQ(UploadStatus(id, {"Mia", "4"}), 200);
    const std::string before = GetText(id);
    // Has the 32 characters of a real identity but was not issued, so its form alone gives no
    // reason to refuse it.
    const std::string forged = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string identity;
        std::string board;
        int status;
    };
    // The first four cases use a valid board with a bad identity; the fourth differs from an
    // issued one only in its last character. The final two use a valid identity with a board that
    // is not registered.
    for (const Case& c : {Case{forged, kBoard, 403}, Case{"", kBoard, 403}, Case{"not-an-identity", kBoard, 403},
                          Case{id.substr(0, 31) + "G", kBoard, 403}, Case{id, "unknown", 403},
                          Case{id, "main}", 403}}) {
        auto res = Post(c.identity, {"Eve", "99", "{}", c.board});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.identity << " " << c.board;
        Json body = Json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << res->body;
        EXPECT_TRUE(body["error"].is_string());
        EXPECT_EQ(res->body.find('\n'), std::string::npos) << "one line";
    }
    auto read = Client().Get(("/get?publicKey=main&userGuid=" + forged).c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 403) << "reading needs an issued identity too";
    // Comparing the whole text shows that no refused upload added, changed or reordered an entry.
    EXPECT_EQ(GetText(id), before);
}

struct Injection {
    const char* what;
    Upload upload;
};

TEST_P(LeaderboardService, RefusesInjectionStringsAndBadFieldsWithNothingChanged) {
    std::string id = Authorize();
    ASSERT_EQ(UploadStatus(id, {"Mia", "4"}), 200);
    const std::string before = GetText(id);
    // All cases upload under Mia's own identity, so one that was wrongly accepted would overwrite
    // Mia's entry and show up in the comparison below. In the last case the extra is 6 + 249 + 2 =
    // 257 bytes of valid JSON, so only its length is wrong. The score 2147483648 is one more than
    // a signed 32-bit integer can hold.
    const std::vector<Injection> cases = {
        {"SQL in the name", {"x'); DROP TABLE entries;--", "9"}},
        {"SQL in the score", {"Eve", "1; DELETE FROM entries"}},
        {"Redis command in the name", {"Eve\r\nFLUSHALL\r\n", "9"}},
        {"Redis command in the extra", {"Eve", "9", "{}\r\n*1\r\n$8\r\nFLUSHALL\r\n"}},
        {"key pattern in the board", {"Eve", "9", "{}", "*"}},
        {"hash tag in the board", {"Eve", "9", "{}", "main}:x{y"}},
        {"blank name", {"", "9"}},
        {"name of 65 characters", {std::string(65, 'a'), "9"}},
        {"negative score", {"Eve", "-1"}},
        {"score beyond 32 bits", {"Eve", "2147483648"}},
        {"extra that is an array", {"Eve", "9", "[1,2]"}},
        {"extra of 257 bytes", {"Eve", "9", R"({"a":")" + std::string(249, 'x') + "\"}"}},
    };
    for (const Injection& c : cases) {
        int status = UploadStatus(id, c.upload);
        // Any 4xx status will do. A 5xx reply fails the test, and so does a missing reply, which
        // counts as -1.
        EXPECT_GE(status, 400) << c.what;
        EXPECT_LT(status, 500) << c.what;
    }
    EXPECT_EQ(GetText(id), before);
    // The tables and keys are all still there.
    std::string other = Authorize();
    // A new identity and a successful upload show that both kinds of data can still be written;
    // the board then holds Mia and Noah.
    EXPECT_EQ(UploadStatus(other, {"Noah", "2"}), 200);
    EXPECT_EQ(Entries(id).size(), 2u);
}

TEST_P(LeaderboardService, RefusesOversizedBodiesAndRepeatedFields) {
    std::string id = Authorize();
    ASSERT_EQ(UploadStatus(id, {"Mia", "4"}), 200);
    const std::string before = GetText(id);
    // The extra alone is 4100 bytes. The expected 413 is about the size of the body, not about the
    // content of a field.
    std::string body = "publicKey=main&username=Eve&score=9&userGuid=" + id + "&extra=" + std::string(4100, 'x');
    auto big = Client().Post("/entry/upload", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_TRUE(Json::parse(big->body, nullptr, false)["error"].is_string()) << big->body;

    // Written by hand because Post() sends each field exactly once. A repeated score must be
    // refused, without picking either 9 or 1.
    auto twice = Client().Post("/entry/upload", "publicKey=main&username=Eve&score=9&score=1&userGuid=" + id,
                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->status, 400);
    auto missing = Client().Post("/entry/upload", "publicKey=main&username=Eve&userGuid=" + id,
                                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
    EXPECT_EQ(GetText(id), before);

    // An unknown path must also get a JSON error object, like the refusals of the known routes.
    auto route = Client().Get("/entries");
    ASSERT_TRUE(route);
    EXPECT_EQ(route->status, 404);
    EXPECT_TRUE(Json::parse(route->body, nullptr, false)["error"].is_string());
}

TEST_P(LeaderboardService, RateLimitsUploadsPerIdentityAndPerAddress) {
    ServerOptions options = Options();
    // At one per minute a spent upload takes a minute to come back, so in a quick test only the
    // burst counts. All clients here share the loopback address and so share one address budget.
    options.identityUploads = {.perMinute = 1.0, .burst = 3.0};
    options.addressUploads = {.perMinute = 1.0, .burst = 6.0};
    StartServer(options);
    std::string mia = Authorize();
    // Uploads the scores 0, 1 and 2, which spends Mia's burst of three. The refused 50 must not be
    // stored, so the board still shows 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(UploadStatus(mia, {"Mia", std::to_string(i)}), 200);
    auto refused = Post(mia, {"Mia", "50"});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(Entries(mia), Json::array({Row(1, "Mia", 2)}));

    std::string noah = Authorize();
    // The address count includes the refused upload: three accepted and one refused for Mia plus
    // these two make six. The next upload is the seventh and gets 429, although it comes from a
    // new identity with a full budget.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(UploadStatus(noah, {"Noah", "1"}), 200) << "another device has its own budget";
    EXPECT_EQ(UploadStatus(Authorize(), {"Ava", "1"}), 429) << "but the address has spent its six";
}

TEST_P(LeaderboardService, RateLimitsNewIdentitiesPerAddress) {
    ServerOptions options = Options();
    options.addressAuthorizations = {.perMinute = 1.0, .burst = 2.0};
    StartServer(options);
    Authorize();
    Authorize();
    // Posts directly because Authorize() expects status 200, and the two calls above have used up
    // the burst of two.
    auto res = Client().Post("/authorize");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 429);
}

TEST_P(LeaderboardService, ARestartKeepsEveryEntryAndIdentity) {
    std::string mia = Authorize();
    std::string noah = Authorize();
    ASSERT_EQ(UploadStatus(mia, {"Mia", "4"}), 200);
    ASSERT_EQ(UploadStatus(noah, {"Noah", "9"}), 200);
    const std::string before = GetText(mia);
    // Destroys the server and its store, then opens a new store on the same folder or the same
    // Redis process. Redis itself keeps running, so this covers a restart of the server only.
    StartServer(Options());
    EXPECT_EQ(GetText(mia), before);
    EXPECT_EQ(UploadStatus(mia, {"Mia", "12"}), 200) << "the identity is still known";
    // Mia's 12 now beats Noah's 9, so the new server ranks an old entry together with one uploaded
    // after the restart.
    EXPECT_EQ(Entries(noah), Json::array({Row(1, "Mia", 12), Row(2, "Noah", 9)}));
}

TEST_P(LeaderboardService, IdentitiesNeverAppearInGetRepliesOrLogLines) {
    std::vector<std::string> identities;
    for (int i = 0; i < 3; ++i) {
        identities.push_back(Authorize());
        ASSERT_EQ(UploadStatus(identities.back(), {"P" + std::to_string(i), std::to_string(i)}), 200);
    }
    // Refusals are logged; make some that carry an identity in the query and in the form.
    EXPECT_EQ(UploadStatus(identities[0], {"bad name", "1"}), 400);
    auto refused = Client().Get(("/get?publicKey=unknown&userGuid=" + identities[1]).c_str());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    const std::string reply = GetText(identities[2]);
    const std::vector<std::string> log = LogLines();
    // Without this check the loops below would pass on an empty log and prove nothing.
    ASSERT_GE(log.size(), 2u) << "the refusals were logged";
    for (const std::string& identity : identities) {
        EXPECT_EQ(reply.find(identity), std::string::npos);
        for (const std::string& line : log) EXPECT_EQ(line.find(identity), std::string::npos) << line;
    }
}

// A raw TCP connection to the server, for what no HTTP client does on purpose.
class RawConnection {
public:
    // Does not throw if connecting fails; the caller must check Connected() before using the
    // connection. The object owns the descriptor and closes it when destroyed.
    explicit RawConnection(int port) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        // Bounds each recv, so a server that keeps the connection open cannot block the test
        // forever.
        timeval tv{5, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~RawConnection() { close(m_fd); }
    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL makes sending to a closed connection return an error; otherwise SIGPIPE could
    // end the whole test program. The result is dropped on purpose.
    void Send(const std::string& text) { (void)!send(m_fd, text.data(), text.size(), MSG_NOSIGNAL); }
    /// Reads until the server closes (true) or 5 s pass without a byte (false).
    bool ReadUntilClosed() {
        char buffer[512];
        for (;;) {
            // Received bytes, such as an error reply sent before closing, are thrown away. Zero is
            // an orderly close, and a reset counts as closed too. A timeout gives another errno
            // and so false. The 5 s start again with each recv.
            ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n == 0) return true;
            if (n < 0) return errno == ECONNRESET;
        }
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

TEST_P(LeaderboardService, ClosesAConnectionThatStallsMidRequest) {
    ServerOptions options = Options();
    // Together the two timeouts are 1.3 s, well below the 5 s the client waits. A true result
    // therefore means that the server closed the connection.
    options.readTimeout = 300ms;
    options.keepAliveTimeout = 1s;
    StartServer(options);
    RawConnection slow(m_server->Port());
    ASSERT_TRUE(slow.Connected());
    // Announces 100 bytes of body but sends 12, so the server is left waiting for the other 88.
    slow.Send("POST /entry/upload HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\npublicKey=ma");
    EXPECT_TRUE(slow.ReadUntilClosed()) << "the server must drop it after the read and keep-alive timeouts";
}

TEST_P(LeaderboardService, AnswersConnectionsBeyondTheLimitWith503) {
    ServerOptions options = Options();
    options.workerThreads = 2;
    options.maxConnections = 2;
    options.readTimeout = 2000ms;
    StartServer(options);
    std::string id = Authorize();  // before the idle connections take every place
    // Held by pointer so that the test can close both connections halfway through.
    auto idle1 = std::make_unique<RawConnection>(m_server->Port());
    auto idle2 = std::make_unique<RawConnection>(m_server->Port());
    ASSERT_TRUE(idle1->Connected() && idle2->Connected());
    // The server accepts the idle connections on its own schedule; poll (bounded) for the refusal.
    int status = 0;
    std::string body;
    // The sleeps add up to at most 1 s, less than the 2 s read timeout set above. A health request
    // that still finds a place gets 200 and is tried again.
    for (int i = 0; i < 50 && status != 503; ++i) {
        auto res = Client().Get("/health");
        status = res ? res->status : -1;
        body = res ? res->body : "";
        if (status != 503) std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(status, 503);
    EXPECT_TRUE(Json::parse(body, nullptr, false)["error"].is_string()) << body;
    idle1.reset();
    idle2.reset();
    // The server needs some time to notice that the sockets are closed. The sleeps here add up to
    // at most 5 s.
    for (int i = 0; i < 100 && status != 200; ++i) {
        auto res = Client().Get("/health");
        status = res ? res->status : -1;
        if (status != 200) std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(status, 200) << "places free up once the idle connections are gone";
}

// SetUp compares the parameter with "redis", so the spelling matters. The same text becomes the
// test name suffix, where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardService, testing::Values("sqlite", "redis"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(LeaderboardServiceRedis, AnUnreachableRedisGives503ForEveryRouteThatNeedsIt) {
    if (LocalRedisServer::Program().empty()) GTEST_SKIP() << "redis-server is not installed";
    std::string error;
    auto redis = LocalRedisServer::Start(&error);
    ASSERT_TRUE(redis) << error;
    // Builds the store directly because this test has to take Redis away while the server is
    // running.
    auto store = std::make_unique<RedisLeaderboardStore>(RedisLeaderboardStore::Options{.address = redis->Address()});
    ServerOptions options;
    options.publicKeys = {kBoard};
    options.log = [](ServiceLogLevel, std::string_view) {};
    LeaderboardServer server(options, std::move(store));
    ASSERT_TRUE(server.Start(&error)) << error;
    httplib::Client client("127.0.0.1", server.Port());
    client.set_read_timeout(10, 0);
    // Redis goes away only after Start has succeeded, so the test covers an outage during service
    // and not a failed start.
    redis.reset();
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    auto authorize = client.Post("/authorize");
    ASSERT_TRUE(authorize);
    EXPECT_EQ(authorize->status, 503);
    EXPECT_EQ(nlohmann::json::parse(authorize->body)["error"], "storage unavailable");
}

TEST(LeaderboardServiceSqlite, ADamagedFileIsMovedAsideAndAFreshLeaderboardStarts) {
    const auto folder = std::filesystem::temp_directory_path() / ("tarnhold-lb-damaged-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / SqliteLeaderboardStore::kFileName;
    // The temporary stream is destroyed at the end of this statement, so the text is written out
    // and the file closed before the store opens it.
    std::ofstream(file) << "this is not a database, just a file in the way" << std::string(5000, '!');
    {
        // The inner scope closes this store before the folder is searched and the file opened
        // again. What the second store finds must therefore come from disk.
        SqliteLeaderboardStore store(file);
        EXPECT_TRUE(store.AddIdentity("0123456789abcdef0123456789abcdef"));
        store.Put(kBoard, "0123456789abcdef0123456789abcdef", "Mia", 3, "");
    }
    int asides = 0;
    // Matches only the start of the name; the rest of it is not checked. Exactly one such file is
    // expected.
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (item.path().filename().string().starts_with("leaderboard.db.corrupt-")) ++asides;
    EXPECT_EQ(asides, 1);
    SqliteLeaderboardStore reopened(file);
    EXPECT_TRUE(reopened.HasIdentity("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(reopened.Top(kBoard, false, 10).size(), 1u);
    std::filesystem::remove_all(folder);
}

TEST(LeaderboardServer, RefusesToStartWithoutAPublicKeyOrWithABadOne) {
    for (std::vector<std::string> keys : {std::vector<std::string>{}, std::vector<std::string>{"a{b}"}}) {
        ServerOptions options;
        options.publicKeys = keys;
        // The null store is never needed here: Start must refuse the keys before using it. The
        // cases are an empty list and a key with braces, which mark the hash tag in Redis Cluster
        // keys.
        LeaderboardServer server(options, nullptr);
        std::string error;
        EXPECT_FALSE(server.Start(&error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tarnhold::leaderboard
