/*
 * Runs web requests against small HTTP servers inside the test process and checks how each outcome
 * is reported: success, error status, refused connection, time-out, cancellation, bad address and
 * untrusted certificate. A request is started, polled until it is done and only then asked for its
 * result. The fixture's server answers on its own threads and shares a few atomics with the test,
 * so a test can hold an answer back and see whether the client waited for it.
 */
#include "platform/web/WebRequest.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <string>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

// Polls like the game's routines do, with a bound so a broken request fails the test instead of
// hanging it.
bool WaitDone(const WebRequest& request, std::chrono::milliseconds bound = 10s) {
    // The steady clock is unaffected by changes to the system time, so the bound holds.
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!request.IsDone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
    // Asks once more after the loop, so a request that finishes right at the bound still counts as
    // done.
    return request.IsDone();
}

// A port on 127.0.0.1 that nothing listens on: bound, then closed again.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one it was, in
    // network byte order.
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Echoes parameters as the server decoded them, so a test can compare the whole way
        // through encoding and decoding.
        server.Get("/get", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("key=" + req.get_param_value("publicKey") + " asc=" + req.get_param_value("isInAscendingOrder"),
                            "text/plain");
        });
        server.Post("/entry/upload", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_param_value("username") + "|" +
                                req.get_param_value("score") + "|" + req.get_param_value("extra"),
                            "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such board", "text/plain");
        });
        // Keeps its answer back until the test sets release, or for 5 seconds at most, so a
        // forgotten release cannot block the server for good.
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Counted on entry: once the test sees this rise, the request is known to be running
            // on the server.
            ++held;
            const auto until = std::chrono::steady_clock::now() + 5s;
            while (!release && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
            res.set_content("late", "text/plain");
            // Counted only when the hold is over. While it is still 0, nothing on the client side
            // can have waited for the answer.
            ++answered;
        });
        // Binding happens before the thread starts, so the port is known here and the thread only
        // has to listen.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits for about a second at the least before giving up, so no test sends a request to a
        // server that is not listening yet.
        for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(server.is_running());
    }
    void TearDown() override {
        // Set before stop, so that handlers still waiting in /hold come back soon and the join
        // does not have to sit out their 5 seconds.
        release = true;
        server.stop();
        // TearDown also runs when SetUp failed early, and then the thread may never have been
        // started.
        if (thread.joinable()) thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Written by the test and read by the server's threads; the two counters below go the other
    // way. Hence the atomics.
    std::atomic<bool> release{false};
    std::atomic<int> held{0};
    std::atomic<int> answered{0};
};

TEST_F(WebRequestTest, GetAndPostReachALocalServer) {
    auto get = WebRequest::Get(Url("/get?publicKey=abc&userGuid=&isInAscendingOrder=false"));
    // The score and the JSON text must survive form encoding: braces, quotes and colon come back
    // unchanged in the echo.
    auto post = WebRequest::Post(Url("/entry/upload"),
                                 {{"publicKey", "abc"}, {"username", "Mia638400000000000000"}, {"score", "12"},
                                  {"extra", "{\"Gender\":\"Female\"}"}, {"userGuid", "g-1"}});
    ASSERT_TRUE(WaitDone(*get));
    ASSERT_TRUE(WaitDone(*post));
    EXPECT_EQ(get->Result(), WebResult::Success) << get->Error();
    EXPECT_EQ(get->ResponseCode(), 200);
    EXPECT_EQ(get->Text(), "key=abc asc=false");
    EXPECT_TRUE(get->Error().empty());
    EXPECT_EQ(post->Result(), WebResult::Success) << post->Error();
    EXPECT_EQ(post->Text(), "application/x-www-form-urlencoded|Mia638400000000000000|12|{\"Gender\":\"Female\"}");
}

TEST_F(WebRequestTest, ErrorStatusIsAProtocolErrorWithItsBody) {
    auto request = WebRequest::Get(Url("/missing"));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), WebResult::ProtocolError);
    // The server did answer, so the code and the body are kept although the result is an error.
    EXPECT_EQ(request->ResponseCode(), 404);
    EXPECT_EQ(request->Text(), "no such board");
    EXPECT_EQ(request->Error(), "HTTP status 404");
}

TEST_F(WebRequestTest, ClosedPortIsAClearConnectionFailure) {
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/get");
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    // A code of 0 stands for no HTTP answer at all.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_TRUE(request->Text().empty());
    EXPECT_NE(request->Error().find("could not connect to http://127.0.0.1:"), std::string::npos) << request->Error();
}

TEST_F(WebRequestTest, SilentServerIsATimeOut) {
    WebRequestOptions quick;
    // Far shorter than the 5 seconds /hold can wait and the 10 seconds of WaitDone, so the
    // request's own limit is the one that ends it.
    quick.readTimeoutSeconds = 0.3f;
    auto request = WebRequest::Get(Url("/hold"), quick);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), WebResult::Timeout) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_NE(request->Error().find("no answer"), std::string::npos) << request->Error();
}

TEST_F(WebRequestTest, DroppingOrAbortingARunningRequestNeverWaitsForIt) {
    auto dropped = WebRequest::Get(Url("/hold"));
    // Dropping the request before it reached the server would prove nothing, so this waits until
    // the handler has been entered.
    for (int i = 0; i < 2000 && held == 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(held, 1);
    dropped.reset();          // returns while the server still holds the answer back
    EXPECT_EQ(answered, 0);

    auto aborted = WebRequest::Get(Url("/hold"));
    // The first handler is still held, so the second request is the one that brings the count to
    // 2.
    for (int i = 0; i < 2000 && held < 2; ++i) std::this_thread::sleep_for(1ms);
    aborted->Abort();
    ASSERT_TRUE(WaitDone(*aborted));
    EXPECT_EQ(aborted->Result(), WebResult::Cancelled);
    EXPECT_EQ(answered, 0);

    release = true;
    // Dropped and aborted requests finish in the background. Once the server lets go, their count
    // has to return to zero.
    for (int i = 0; i < 5000 && WebRequest::BackgroundCount() > 0; ++i) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(WebRequest::BackgroundCount(), 0u);
}

TEST(WebRequestUrl, BadAddressesFailAtOnceWithoutAThread) {
    const char* bad[] = {"ftp://127.0.0.1/",        "file:///etc/passwd",       "127.0.0.1/get", "http://",
                         "http://:80/",             "http://127.0.0.1:0/",      "http://127.0.0.1:99999/",
                         "http://127.0.0.1:8a/",    "http://a b/",              "http://host/\r\nX-Injected: 1",
                         "http://user@127.0.0.1/",  "http://[/",                ""};
    for (const char* url : bad) {
        auto request = WebRequest::Post(url, {{"a", "b"}});
        // Asked right after the call, without waiting: a bad address is turned down before any
        // work starts.
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_EQ(request->Result(), WebResult::InvalidUrl) << url;
        EXPECT_EQ(request->Error().rfind("invalid address: ", 0), 0u) << url << ": " << request->Error();
    }
    EXPECT_STREQ(WebResultName(WebResult::Timeout), "Timeout");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A server whose certificate nobody vouches for must not be talked to: the request fails at the
// handshake instead of trusting it.
TEST(WebRequestTls, UntrustedCertificateIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("tarnhold-tls-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    // The certificate is signed with its own key, so no authority stands behind it. The option
    // -nodes leaves the key without a passphrase, which lets the server load it unattended.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                             "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no openssl command to make a test certificate";
    }
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    bool served = false;
    server.Get("/get", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("secret", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);

    auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/get");
    // Only EXPECT from here on: an ASSERT would leave the function with the thread still joinable,
    // and destroying such a std::thread ends the whole program.
    EXPECT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError) << request->Error();
    // A refused connection gives ConnectionError too. The name of the verification error shows
    // that the certificate was the reason.
    EXPECT_NE(request->Error().find("SSLServerVerification"), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Text().empty());
    EXPECT_FALSE(served);

    // Ends listen_after_bind, without which the join would never return.
    server.stop();
    thread.join();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
