/*
 * Runs each HTTP request on a thread of its own with a blocking httplib client, while the handle
 * is polled from outside. Get and Post go through Start, which checks the address and launches
 * Run; the worker fills a State shared with the handle and publishes it through the done flag.
 * Until that flag is set the handle's getters give neutral values. A handle destroyed before then
 * cancels its request and leaves the State to Background, which joins the thread later.
 */
#include "platform/web/WebRequest.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// Shared by the handle and the worker, so it outlives whichever lets go first. result, code, text
// and error are plain fields: they are written before done is set, and the handle reads them only
// after it has seen done.
struct WebRequest::State {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    WebResult result = WebResult::InProgress;
    int code = 0;
    std::string text;
    std::string error;

    std::mutex clientMutex;
    httplib::Client* client = nullptr;  // while the worker has one
    std::thread worker;

    void Finish(WebResult r, std::string message) {
        result = r;
        error = std::move(message);
        // Must stay last: the release store makes the fields written before it visible to a thread
        // that reads done with acquire.
        done.store(true, std::memory_order_release);
    }
    // The flag stops a worker that has not sent its request yet, and stop() interrupts one that
    // waits on the socket. The lock keeps Run from taking the client back in the middle of stop().
    void Cancel() {
        cancelled.store(true, std::memory_order_release);
        std::lock_guard<std::mutex> lock(clientMutex);
        if (client) client->stop();
    }
};

namespace {

// Workers of requests whose handles are gone. Joined once they have ended, and all of them when
// the program exits (they were cancelled, so that is bounded by the time-outs).
class Background {
public:
    // Joins outside the lock, as joining can take a while. A std::thread destroyed while still
    // joinable would terminate the program.
    ~Background() {
        std::vector<std::shared_ptr<WebRequest::State>> all;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            all.swap(m_states);
        }
        for (auto& state : all)
            if (state->worker.joinable()) state->worker.join();
    }
    void Keep(std::shared_ptr<WebRequest::State> state) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(std::move(state));
    }
    void Sweep() {
        std::vector<std::shared_ptr<WebRequest::State>> finished;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Running workers go to the front and finished ones to the back: with A running, B
            // done and C running, B is taken out and joined after the lock is released.
            auto split = std::partition(m_states.begin(), m_states.end(), [](const auto& s) {
                return !s->done.load(std::memory_order_acquire);
            });
            finished.assign(std::make_move_iterator(split), std::make_move_iterator(m_states.end()));
            m_states.erase(split, m_states.end());
        }
        // A worker that set done may still be unwinding; the join is short.
        for (auto& state : finished)
            if (state->worker.joinable()) state->worker.join();
    }
    std::size_t Count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_states.size();
    }

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<WebRequest::State>> m_states;
};

Background& Workers() {
    static Background background;
    return background;
}

struct ParsedUrl {
    std::string origin;  // scheme://host[:port]
    std::string path;    // /path?query, at least "/"
};

// Splits an address into the origin for httplib::Client and the path to request; on failure it
// returns nullopt and puts the reason in why. The fragment is dropped: an authority followed
// directly by ?x=1#top gives the path /?x=1.
std::optional<ParsedUrl> Parse(const std::string& url, std::string& why) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // A line break would otherwise end up in the request line. Bytes above 0x7f pass.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            why = "the address contains spaces or control characters";
            return std::nullopt;
        }
    }
    std::size_t sep = url.find("://");
    if (sep == std::string::npos) {
        why = "the address has no scheme";
        return std::nullopt;
    }
    std::string scheme = lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") {
        why = "only http and https are supported, not '" + scheme + "'";
        return std::nullopt;
    }
    std::string rest = url.substr(sep + 3);
    std::size_t pathStart = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
    if (std::size_t hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    if (authority.find('@') != std::string::npos) {
        why = "user names in addresses are not supported";
        return std::nullopt;
    }
    std::string host = authority;
    std::string port;
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string::npos || close == 1) {
            why = "malformed IPv6 address";
            return std::nullopt;
        }
        // Colons inside the brackets belong to the address, so the port is sought after the
        // closing one: a rest of :80 gives port 80. The brackets stay part of the host.
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':') {
            why = "malformed port";
            return std::nullopt;
        }
        if (!port.empty()) port.erase(0, 1);
    } else if (std::size_t colon = host.find(':'); colon != std::string::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty()) {
        why = "the address has no host";
        return std::nullopt;
    }
    if (!port.empty()) {
        // The digit test comes first, so std::stoi sees at most 99999 and cannot throw or
        // overflow; 65536 is then refused by the range.
        bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535) {
            why = "port '" + port + "' is not a number from 1 to 65535";
            return std::nullopt;
        }
    }
    return ParsedUrl{scheme + "://" + host + (port.empty() ? "" : ":" + port), path};
}

// Gives whole seconds and microseconds, as httplib takes them: 2.5 becomes 2 and 500000. Zero,
// negative, infinite and NaN values take the fallback.
std::pair<time_t, time_t> Split(float seconds, float fallback) {
    double s = std::isfinite(seconds) && seconds > 0.0f ? seconds : fallback;
    auto whole = static_cast<time_t>(s);
    auto micros = static_cast<time_t>(std::lround((s - static_cast<double>(whole)) * 1e6));
    return {whole, micros};
}

// The worker's body, which blocks until the request has ended. Each return goes through
// State::Finish, since a State that is never done would keep its handle waiting.
void Run(const std::shared_ptr<WebRequest::State>& state, const ParsedUrl& url, bool post, const FormFields& form,
         const WebRequestOptions& options) {
    httplib::Client client(url.origin);
    auto [cs, cu] = Split(options.connectTimeoutSeconds, 5.0f);
    auto [rs, ru] = Split(options.readTimeoutSeconds, 10.0f);
    auto [ws, wu] = Split(options.writeTimeoutSeconds, 10.0f);
    client.set_connection_timeout(cs, cu);
    client.set_read_timeout(rs, ru);
    client.set_write_timeout(ws, wu);
    client.set_follow_location(options.followRedirects);
    {
        std::lock_guard<std::mutex> lock(state->clientMutex);
        // Published before cancelled is tested: a Cancel that came earlier is seen by that test,
        // and a later one finds a client to stop.
        state->client = &client;
    }
    const auto started = std::chrono::steady_clock::now();
    httplib::Result response{nullptr, httplib::Error::Canceled};
    if (!state->cancelled.load(std::memory_order_acquire)) {
        if (post) {
            httplib::Params params;
            for (const auto& [name, value] : form) params.emplace(name, value);
            response = client.Post(url.path.c_str(), params);
        } else {
            // Returning false from the progress callback makes httplib drop the transfer.
            response = client.Get(url.path.c_str(), [state](std::uint64_t, std::uint64_t) {
                return !state->cancelled.load(std::memory_order_acquire);
            });
        }
    }
    {
        std::lock_guard<std::mutex> lock(state->clientMutex);
        state->client = nullptr;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // Tested before the response, so a cancelled request reports Cancelled even if an answer came
    // in.
    if (state->cancelled.load(std::memory_order_acquire)) {
        state->Finish(WebResult::Cancelled, "the request was cancelled");
        return;
    }
    if (response) {
        // Code and text must be in place before Finish sets done. A status of 400 or more keeps
        // its body, so the caller can read the server's reason from it; a 3xx counts as Success.
        state->code = response->status;
        state->text = response->body;
        if (response->status >= 400)
            state->Finish(WebResult::ProtocolError, "HTTP status " + std::to_string(response->status));
        else
            state->Finish(WebResult::Success, "");
        return;
    }
    const httplib::Error error = response.error();
    const std::string what = httplib::to_string(error);
    switch (error) {
        case httplib::Error::ConnectionTimeout:
            state->Finish(WebResult::Timeout, "no connection to " + url.origin + " within the time-out");
            return;
        case httplib::Error::Read:
        case httplib::Error::Write: {
            // The library reports a silent peer and a broken connection alike; the clock tells.
            const double limit = error == httplib::Error::Read ? options.readTimeoutSeconds : options.writeTimeoutSeconds;
            // The 0.05 s allows for an error reported slightly early. With a limit of 5, a read
            // error after 4.96 s is a time-out and one after 1.2 s a lost connection.
            if (elapsed + 0.05 >= limit) {
                state->Finish(WebResult::Timeout, "no answer from " + url.origin + " within " +
                                                      std::to_string(limit).substr(0, 4) + " s");
                return;
            }
            state->Finish(WebResult::ConnectionError, "connection to " + url.origin + " lost (" + what + ")");
            return;
        }
        case httplib::Error::Connection:
            state->Finish(WebResult::ConnectionError,
                          "could not connect to " + url.origin + " (refused, unreachable or unknown host)");
            return;
        default:
            state->Finish(WebResult::ConnectionError, "request to " + url.origin + " failed (" + what + ")");
            return;
    }
}

// A bad address or a thread that cannot start still gives a State, already done and without a
// worker. Sweeping first joins background workers that have ended since the last request.
std::shared_ptr<WebRequest::State> Start(const std::string& url, bool post, FormFields form,
                                         const WebRequestOptions& options) {
    Workers().Sweep();
    auto state = std::make_shared<WebRequest::State>();
    std::string why;
    std::optional<ParsedUrl> parsed = Parse(url, why);
    if (!parsed) {
        state->Finish(WebResult::InvalidUrl, "invalid address: " + why);
        return state;
    }
    try {
        state->worker = std::thread([state, target = *parsed, post, form = std::move(form), options] {
            // An exception leaving the thread function would terminate the program. The done test
            // keeps a published result from being overwritten while the handle may read it.
            try {
                Run(state, target, post, form, options);
            } catch (const std::exception& e) {
                if (!state->done.load()) state->Finish(WebResult::ConnectionError, std::string("request failed: ") + e.what());
            }
        });
    } catch (const std::system_error& e) {
        state->Finish(WebResult::ConnectionError, std::string("could not start the request: ") + e.what());
    }
    return state;
}

}  // namespace

const char* WebResultName(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::Timeout: return "Timeout";
        case WebResult::InvalidUrl: return "InvalidUrl";
        case WebResult::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

WebRequest::WebRequest(std::string url, std::shared_ptr<State> state) : m_url(std::move(url)), m_state(std::move(state)) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    auto state = Start(url, false, {}, options);
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), std::move(state)));
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, FormFields form, WebRequestOptions options) {
    auto state = Start(url, true, std::move(form), options);
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(url), std::move(state)));
}

// Nothing to do when no thread was started. A finished worker is joined at once; a running one is
// cancelled and handed to Workers, so the destructor does not wait for the network.
WebRequest::~WebRequest() {
    if (!m_state->worker.joinable()) return;
    if (m_state->done.load(std::memory_order_acquire)) {
        m_state->worker.join();
        return;
    }
    m_state->Cancel();
    Workers().Keep(std::move(m_state));
}

bool WebRequest::IsDone() const { return m_state->done.load(std::memory_order_acquire); }

WebResult WebRequest::Result() const { return IsDone() ? m_state->result : WebResult::InProgress; }

int WebRequest::ResponseCode() const { return IsDone() ? m_state->code : 0; }

// Once done, the text no longer changes and the reference stays valid as long as the handle lives.
// Before that it refers to a static empty string.
const std::string& WebRequest::Text() const {
    static const std::string empty;
    return IsDone() ? m_state->text : empty;
}

const std::string& WebRequest::Error() const {
    static const std::string empty;
    return IsDone() ? m_state->error : empty;
}

// Returns without waiting for the worker: the request becomes done later, as Cancelled, or with
// its real result when the worker was already past its last test of the flag.
void WebRequest::Abort() {
    if (!IsDone()) m_state->Cancel();
}

std::size_t WebRequest::BackgroundCount() {
    // Workers that have ended are joined first, so they are not counted.
    Workers().Sweep();
    return Workers().Count();
}

}  // namespace platform
