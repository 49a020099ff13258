#pragma once
// QvOfflineEarningManager: pays the player for time away. The moment the application goes to the
// background or quits is stored under "QvLastActiveTime" (local time, "MM/dd/yyyy HH:mm:ss"); at the
// next start, after at least an hour away, the payment (rate x hours, capped) is offered on the
// offline earning panel, and its claim button adds it to the purse, rounded half to even.
//
// A persistent singleton: the payment is computed once, when the manager is created (a return
// from the background pays nothing). A stored time that cannot be read, or one after now (a
// clock set back), pays nothing; both are logged.

#include "framework/core/QvSingleton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "meta/offline/OfflineEarningPanel.h"
#include "platform/core/Ref.h"
#include "platform/core/WallClock.h"

namespace Quorvel::Systems::OfflineEarning {

class QvOfflineEarningManager : public Core::QvPersistentSingleton<QvOfflineEarningManager>,
                                public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    /// Coins per hour away.
    float baseEarningRate = 1.0f;
    /// Most coins one payment may bring.
    float maxEarnings = 100.0f;
    /// The panel that shows the payment; set by the scene.
    platform::Ref<OfflineEarningPanel> offlineEarningPanel;
    /// Diagnostic lines; written only in development runs.
    bool enableLogs = false;
    /// Test mode: pretend the player left `hoursPassed` hours before the start.
    bool testing = false;
    float hoursPassed = 0.0f;
    /// The pretended departure, set at start in test mode.
    platform::WallClock::TimePoint testingTime{};

    /// The payment waiting to be claimed (0 when none).
    float OfflineEarning() const { return _offlineEarning; }

    /// Works out the payment from the stored time and, when there is one, offers it.
    void CalculateOfflineEarnings();
    /// Stores now as the last active time.
    void SetLastActiveTime();
    /// min(baseEarningRate x offlineDuration hours, maxEarnings).
    float CalculateEarnings(float offlineDuration) const;
    /// Closes the panel, adds the waiting payment, rounded half to even, to the purse, and clears
    /// it. Any QvOfflineEarningClaimButton press does this.
    void ClaimOfflineEarning();
    /// Whole coins of an amount, rounded to the nearest with halves to the even one (2.5 gives 2,
    /// 3.5 gives 4), 0 for anything not above 0.
    static int WholeCoins(float amount);

    /// The stored key of the last active time.
    static constexpr const char* kLastActiveTimeKey = "QvLastActiveTime";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvUIButtonEvent e) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool LogsOn() const;
    /// Writes the payment on the panel and opens it.
    void OfferPayment();

    float _offlineEarning = 0.0f;
};

}  // namespace Quorvel::Systems::OfflineEarning
