/*
 * Queues fetches and uploads as HTTP requests and polls them from OnFrameStart, where their
 * callbacks also run. A call enters through Begin: with a well-formed stored identity it is sent
 * at once, otherwise it waits in m_waitingForIdentity until the authorize request has ended. Track
 * gives a request its deadline and puts it in m_pending; OnFrameStart takes out the finished or
 * overdue ones, and Finish acts on their kind. The stored identity links the steps: Finish writes
 * it before it sends the waiting calls and deletes it when the service no longer knows it.
 */
#include "platform/web/LeaderboardClient.h"

#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Percent-encodes the bytes outside letters, digits and - _ . ~ so that a & or = in a value cannot
// split the query string. A space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '.' || u == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0f]);
        }
    }
    return out;
}

// Accepts exactly 32 lowercase hex digits; empty, uppercase or dashed text fails. Begin applies it
// to the stored value and Finish to the service's reply, so a malformed stored value leads to a
// new authorize request.
bool IsIdentity(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The service's one-line reason from an {"error": ...} body, else the request's own description.
std::string Reason(const WebRequest& request) {
    // With exceptions off, text that is not JSON gives a discarded value, for which is_object() is
    // false, so the plain error is returned.
    nlohmann::json body = nlohmann::json::parse(request.Text(), nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return request.Error() + ": " + body["error"].get<std::string>();
    return request.Error();
}

// All or nothing: one item without an integer rank and score or a string username rejects the
// whole reply. An empty array is a valid, empty leaderboard, distinct from nullopt.
std::optional<std::vector<LeaderboardEntry>> ParseEntries(const std::string& text) {
    nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array()) return std::nullopt;
    std::vector<LeaderboardEntry> out;
    for (const nlohmann::json& item : body["entries"]) {
        if (!item.is_object()) return std::nullopt;
        LeaderboardEntry entry;
        auto rank = item.find("rank");
        auto name = item.find("username");
        auto score = item.find("score");
        auto extra = item.find("extra");
        if (rank == item.end() || !rank->is_number_integer() || name == item.end() || !name->is_string() ||
            score == item.end() || !score->is_number_integer())
            return std::nullopt;
        entry.rank = rank->get<int>();
        entry.username = name->get<std::string>();
        entry.score = score->get<int>();
        if (extra != item.end() && extra->is_string()) entry.extra = extra->get<std::string>();
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

// One fetch or upload with its callbacks. It is shared because it can pass from the waiting queue
// to a request and, after a rejected identity, back to the queue for a second try.
struct LeaderboardClient::Call {
    enum class Kind { Fetch, Upload } kind = Kind::Fetch;
    std::string publicKey;
    bool ascending = false;
    std::string username;
    int score = 0;
    std::string extra;
    FetchCallback fetched;
    UploadCallback onSuccess;
    ErrorCallback onError;
    bool retried = false;

    // A fetch learns only that there is no list; the reason goes to an upload's error callback. An
    // empty callback is skipped.
    void Fail(const std::string& why) const {
        if (kind == Kind::Fetch) {
            if (fetched) fetched(std::nullopt);
        } else if (onError) {
            onError(why);
        }
    }
};

// A request in flight. call is null for authorize and health requests, so Finish must deal with
// those kinds before it touches call.
struct LeaderboardClient::Pending {
    enum class Kind { Call, Authorize, Health } kind = Kind::Call;
    std::unique_ptr<WebRequest> request;
    std::shared_ptr<Call> call;
    Clock::time_point deadline;
    bool timedOut = false;
};

LeaderboardClient::LeaderboardClient(std::string serviceUrl, LeaderboardClientOptions options)
    : m_url(std::move(serviceUrl)), m_options(options) {
    while (!m_url.empty() && m_url.back() == '/') m_url.pop_back();
    // An option of 0 becomes 0.1 and 30 becomes 5.
    m_options.timeoutSeconds = std::clamp(m_options.timeoutSeconds, 0.1f, 5.0f);
    if (m_options.drivesReachability) SetReachable(false);
}

// Lifts the override so that it does not outlast the client. Requests still in m_pending are
// dropped without running their callbacks.
LeaderboardClient::~LeaderboardClient() {
    if (m_options.drivesReachability) DeviceInfo::SetReachabilityOverride(std::nullopt);
}

void LeaderboardClient::SetReachable(bool reachable) {
    m_reachable = reachable;
    if (m_options.drivesReachability)
        DeviceInfo::SetReachabilityOverride(reachable ? InternetReachability::ViaLocalArea : InternetReachability::NotReachable);
}

void LeaderboardClient::Fetch(const std::string& publicKey, bool ascending, FetchCallback callback) {
    auto call = std::make_shared<Call>();
    call->kind = Call::Kind::Fetch;
    call->publicKey = publicKey;
    call->ascending = ascending;
    call->fetched = std::move(callback);
    Begin(std::move(call));
}

void LeaderboardClient::Upload(const std::string& publicKey, const std::string& username, int score,
                               const std::string& extra, UploadCallback onSuccess, ErrorCallback onError) {
    auto call = std::make_shared<Call>();
    call->kind = Call::Kind::Upload;
    call->publicKey = publicKey;
    call->username = username;
    call->score = score;
    call->extra = extra;
    call->onSuccess = std::move(onSuccess);
    call->onError = std::move(onError);
    Begin(std::move(call));
}

// The key goes first, so calls made before the new identity arrives wait in Begin instead of going
// out under the old one.
void LeaderboardClient::ResetIdentity(std::function<void()> done) {
    StoredSettings::DeleteKey(kIdentityKey);
    // A reset is an identity request with a completion; it rides along with one already running.
    if (done) m_resetDone.push_back(std::move(done));
    if (!m_authorizing) Authorize();
}

void LeaderboardClient::Begin(std::shared_ptr<Call> call) {
    if (IsIdentity(StoredSettings::GetString(kIdentityKey))) {
        Send(call);
        return;
    }
    m_waitingForIdentity.push_back(std::move(call));
    if (!m_authorizing) Authorize();
}

// These limits apply to each phase separately; the deadline set in Track bounds the request as a
// whole. With redirects off, a 3xx reply reaches Finish as it is and fails its test for 200.
WebRequestOptions LeaderboardClient::RequestOptions() const {
    WebRequestOptions options;
    options.connectTimeoutSeconds = m_options.timeoutSeconds;
    options.readTimeoutSeconds = m_options.timeoutSeconds;
    options.writeTimeoutSeconds = m_options.timeoutSeconds;
    options.followRedirects = false;
    return options;
}

void LeaderboardClient::Track(std::unique_ptr<WebRequest> request, int kind, std::shared_ptr<Call> call) {
    auto pending = std::make_unique<Pending>();
    pending->kind = static_cast<Pending::Kind>(kind);
    pending->request = std::move(request);
    pending->call = std::move(call);
    pending->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<float>(m_options.timeoutSeconds));
    m_pending.push_back(std::move(pending));
}

void LeaderboardClient::Send(const std::shared_ptr<Call>& call) {
    // Read at sending time, so a retried call picks up the new identity. Begin and Finish call
    // this only with a well-formed one stored.
    const std::string identity = StoredSettings::GetString(kIdentityKey);
    std::unique_ptr<WebRequest> request;
    if (call->kind == Call::Kind::Fetch) {
        request = WebRequest::Get(m_url + "/get?publicKey=" + Encode(call->publicKey) + "&userGuid=" + Encode(identity) +
                                      "&isInAscendingOrder=" + (call->ascending ? "true" : "false"),
                                  RequestOptions());
    } else {
        request = WebRequest::Post(m_url + "/entry/upload",
                                   {{"publicKey", call->publicKey},
                                    {"username", call->username},
                                    {"score", std::to_string(call->score)},
                                    {"extra", call->extra},
                                    {"userGuid", identity}},
                                   RequestOptions());
    }
    Track(std::move(request), static_cast<int>(Pending::Kind::Call), call);
}

void LeaderboardClient::Authorize() {
    m_authorizing = true;
    Track(WebRequest::Post(m_url + "/authorize", {}, RequestOptions()), static_cast<int>(Pending::Kind::Authorize), nullptr);
}

void LeaderboardClient::OnFrameStart() {
    const auto now = Clock::now();
    // m_nextHealth starts at the clock's epoch, so the first frame normally sends a check. The
    // interval counts from the start of a check, and a new one waits until the previous one has
    // ended.
    if (!m_healthInFlight && now >= m_nextHealth) {
        m_healthInFlight = true;
        m_nextHealth = now + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<float>(m_options.healthIntervalSeconds));
        Track(WebRequest::Get(m_url + "/health", RequestOptions()), static_cast<int>(Pending::Kind::Health), nullptr);
    }
    // Callbacks may start requests of their own, so the finished ones leave the list first.
    std::vector<std::unique_ptr<Pending>> finished;
    for (auto& pending : m_pending) {
        // A finished request counts as answered even if its deadline has passed by now, as after
        // one long frame. Abort does not wait for the worker, so timedOut alone is enough to take
        // an overdue request out in this frame.
        if (!pending->request->IsDone() && now >= pending->deadline) {
            pending->timedOut = true;
            pending->request->Abort();
        }
        if (pending->request->IsDone() || pending->timedOut) finished.push_back(std::move(pending));
    }
    std::erase(m_pending, nullptr);
    for (auto& pending : finished) Finish(*pending);
}

void LeaderboardClient::Finish(Pending& pending) {
    const WebRequest& request = *pending.request;
    // Success covers statuses below 400, so 200 is asked for as well; a 204 or a redirect fails.
    const bool ok = !pending.timedOut && request.Result() == WebResult::Success && request.ResponseCode() == 200;
    const std::string why = pending.timedOut ? "no answer within " + std::to_string(m_options.timeoutSeconds).substr(0, 3) + " s"
                                             : Reason(request);
    switch (pending.kind) {
        case Pending::Kind::Health:
            m_healthInFlight = false;
            SetReachable(ok);
            return;
        case Pending::Kind::Authorize: {
            m_authorizing = false;
            std::string identity;
            if (ok) {
                nlohmann::json body = nlohmann::json::parse(request.Text(), nullptr, false);
                if (body.is_object() && body.contains("userGuid") && body["userGuid"].is_string())
                    identity = body["userGuid"].get<std::string>();
            }
            std::deque<std::shared_ptr<Call>> waiting;
            // The flag and both queues are cleared before callbacks run: a callback may call Fetch
            // or ResetIdentity, which can start another authorize request and add to these members
            // while the loops below walk the old contents.
            waiting.swap(m_waitingForIdentity);
            std::vector<std::function<void()>> resets;
            resets.swap(m_resetDone);
            if (IsIdentity(identity)) {
                // Stored first, because Send reads the identity back from the settings.
                StoredSettings::SetString(kIdentityKey, identity);
                for (auto& call : waiting) Send(call);
            } else {
                Log::Warning("Leaderboard: no device identity from {} ({})", m_url, ok ? "a malformed reply" : why);
                for (auto& call : waiting) call->Fail("no device identity: " + why);
            }
            // Runs after success and failure alike, once the waiting calls have been sent or
            // failed.
            for (auto& done : resets) done();
            return;
        }
        case Pending::Kind::Call: break;
    }
    const std::shared_ptr<Call>& call = pending.call;
    if (ok) {
        if (call->kind == Call::Kind::Upload) {
            if (call->onSuccess) call->onSuccess(true);
            return;
        }
        std::optional<std::vector<LeaderboardEntry>> entries = ParseEntries(request.Text());
        if (!entries) Log::Warning("Leaderboard: {} sent a reply that is not a leaderboard", m_url);
        if (call->fetched) call->fetched(std::move(entries));
        return;
    }
    // The service forgot this device (say its file was lost): start over with a new identity, once.
    if (!pending.timedOut && request.ResponseCode() == 403 && request.Text().find("unknown userGuid") != std::string::npos &&
        !call->retried) {
        // The flag stays with the call, so a second 403 falls through to Fail. With the key gone,
        // Begin queues the call behind an authorize request.
        call->retried = true;
        StoredSettings::DeleteKey(kIdentityKey);
        Begin(call);
        return;
    }
    Log::Warning("Leaderboard: {} at {} failed: {}", call->kind == Call::Kind::Fetch ? "fetch" : "upload", m_url, why);
    call->Fail(why);
}

}  // namespace platform
