#pragma once
// The online leaderboard service client: fetch a leaderboard, upload an entry under this device's
// identity, reset that identity. It talks to a tarnhold-leaderboard service over WebRequest:
//
//   auto& client = engine.AddService<platform::LeaderboardClient>("http://127.0.0.1:40123");
//   client.Fetch("tarnhold-main", false, [](std::optional<std::vector<platform::LeaderboardEntry>> list) {
//       if (!list) return;  // the request failed: keep what is shown
//       ...
//   });
//
// Nothing here waits on the network: every call returns at once and its callback runs later on
// the main thread, from the engine's frame start. A request that fails, is refused or has no
// answer within 5 s (wall-clock, whatever the game's time scale) gives "no list" to a fetch and
// the error callback to an upload; nothing else changes.
//
// The device identity lives in the stored settings under kIdentityKey. The first call that needs
// one asks the service (/authorize) and queues behind that request; when the service no longer
// knows the stored identity (its file was lost), the client drops it, obtains a new one and tries
// the call once more. The identity is this device's credential for its entries: it is never logged.
//
// Reachability: the client asks /health when it starts and every kHealthIntervalSeconds; with
// `drivesReachability` it reports the answer as the device's internet reachability, so the
// framework's "internet" checks mean "the leaderboard service answers". Main thread only.

#include "platform/core/Engine.h"
#include "platform/web/WebRequest.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct LeaderboardEntry {
    int rank = 0;          ///< 1 = best
    std::string username;  ///< as uploaded
    int score = 0;
    std::string extra;     ///< as uploaded (JSON text or empty)
};

struct LeaderboardClientOptions {
    float timeoutSeconds = 5.0f;          ///< whole request, connection included
    float healthIntervalSeconds = 10.0f;  ///< between /health checks
    bool drivesReachability = false;      ///< report /health as DeviceInfo::Reachability
};

class LeaderboardClient : public EngineService {
public:
    using FetchCallback = std::function<void(std::optional<std::vector<LeaderboardEntry>>)>;
    using UploadCallback = std::function<void(bool)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    /// Stored-settings key of the device identity.
    static constexpr const char* kIdentityKey = "LeaderboardUserGuid";

    /// `serviceUrl`: "http://host:port" of the service (a trailing slash is fine).
    explicit LeaderboardClient(std::string serviceUrl, LeaderboardClientOptions options = {});
    ~LeaderboardClient() override;

    /// The ranked entries of leaderboard `publicKey`, or nothing when the request failed.
    void Fetch(const std::string& publicKey, bool ascending, FetchCallback callback);
    /// Stores (or replaces) this device's entry. `onSuccess` receives true; `onError` a reason.
    void Upload(const std::string& publicKey, const std::string& username, int score, const std::string& extra,
                UploadCallback onSuccess = nullptr, ErrorCallback onError = nullptr);
    /// Forgets the identity and obtains a new one; the next upload makes a new entry. `done` runs
    /// when the new identity is there (or the request for it failed).
    void ResetIdentity(std::function<void()> done = nullptr);

    const std::string& ServiceUrl() const { return m_url; }
    /// Whether the last /health check was answered; false until the first answer.
    bool Reachable() const { return m_reachable; }
    /// Requests started and not yet answered.
    std::size_t PendingCount() const { return m_pending.size(); }

    void OnFrameStart() override;

    struct Call;

private:
    struct Pending;
    void Begin(std::shared_ptr<Call> call);
    void Send(const std::shared_ptr<Call>& call);
    void Authorize();
    WebRequestOptions RequestOptions() const;
    void Track(std::unique_ptr<WebRequest> request, int kind, std::shared_ptr<Call> call);
    void Finish(Pending& pending);
    void SetReachable(bool reachable);

    std::string m_url;
    LeaderboardClientOptions m_options;
    std::vector<std::unique_ptr<Pending>> m_pending;
    std::deque<std::shared_ptr<Call>> m_waitingForIdentity;
    std::vector<std::function<void()>> m_resetDone;
    bool m_authorizing = false;
    bool m_reachable = false;
    std::chrono::steady_clock::time_point m_nextHealth{};
    bool m_healthInFlight = false;
};

}  // namespace platform
