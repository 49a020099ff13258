/*
 * Turns the gap between a stored departure time and now into one payment, and keeps it until it is
 * claimed. Awake works out the amount, puts it in _offlineEarning and opens the panel; a claim
 * button event later pays that field out and zeroes it. Pausing and quitting overwrite the stored
 * time, so the calculation has to read it before either happens.
 */
#include "meta/offline/QvOfflineEarningManager.h"

#include "framework/core/QvConstants.h"
#include "framework/core/QvDevelopment.h"
#include "framework/events/QvEventManager.h"
#include "meta/offline/QvOfflineEarningClaimButton.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"
#include "ui/UiSupport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace Quorvel::Systems::OfflineEarning {

namespace {

using platform::WallClock;

}  // namespace

int QvOfflineEarningManager::WholeCoins(float amount) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(amount > 0.0f)) return 0;
    // nearbyint follows the default rounding mode, to nearest with ties to even.
    const float rounded = std::nearbyint(amount);
    // As a float the int maximum becomes 2147483648, one more than an int holds, so equality must
    // be caught too. Converting an out-of-range float to int is undefined behaviour.
    if (rounded >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

// Ties the key in the header to the shared constant: changing only one of them stops the build.
static_assert(std::string_view(QvOfflineEarningManager::kLastActiveTimeKey) ==
              Core::QvConstants::QvData::QvPrefs::LastActiveTime);

void QvOfflineEarningManager::Awake() {
    QvPersistentSingleton::Awake();
    if (&Instance() != this) return;  // a second copy leaves before its first frame; one payment per start
    if (testing) {
        // Must be set before CalculateOfflineEarnings reads it. Fractions count: 1.5 hours puts
        // the departure 5400 seconds back.
        testingTime = WallClock::Now() - std::chrono::duration_cast<WallClock::Clock::duration>(
                                             std::chrono::duration<double, std::ratio<3600>>(hoursPassed));
    }
    CalculateOfflineEarnings();
}

bool QvOfflineEarningManager::LogsOn() const { return enableLogs && Core::IsDevelopmentRun(); }

void QvOfflineEarningManager::CalculateOfflineEarnings() {
    const std::string stored = platform::StoredSettings::GetString(kLastActiveTimeKey, "");
    WallClock::TimePoint left;
    // Test mode comes first, so a stored time is ignored while it is on.
    if (testing) {
        left = testingTime;
    } else if (stored.empty()) {
        if (LogsOn()) platform::Log::Info("No stored last active time found.");
        return;
    } else if (std::optional<WallClock::TimePoint> parsed = WallClock::ParseInvariant(stored)) {
        left = *parsed;
    } else {
        platform::Log::Warning("QvOfflineEarningManager: the stored last active time '{}' cannot be read; no offline "
                               "earnings this time",
                               stored);
        return;
    }

    const double hoursAway = WallClock::HoursBetween(left, WallClock::Now());
    if (hoursAway < 0.0) {
        platform::Log::Warning("QvOfflineEarningManager: the last active time '{}' is after now (was the clock set "
                               "back?); no offline earnings this time",
                               stored);
        return;
    }
    // Exactly one hour still pays; 0.99 hours does not.
    if (hoursAway < 1.0) return;
    if (LogsOn()) platform::Log::Info("Offline Duration: {} hours", hoursAway);
    _offlineEarning = CalculateEarnings(static_cast<float>(hoursAway));
    OfferPayment();
}

// With the default rate 1 and cap 100, 5.5 hours give 5.5 and 150 hours give 100. The fraction
// stays until WholeCoins turns 5.5 into 6.
float QvOfflineEarningManager::CalculateEarnings(float offlineDuration) const {
    return std::min(offlineDuration * baseEarningRate, maxEarnings);
}

void QvOfflineEarningManager::OfferPayment() {
    OfflineEarningPanel* panel = offlineEarningPanel.Get();
    // The amount stays in _offlineEarning, so a later claim can still pay it.
    if (!panel) {
        platform::Log::Error("QvOfflineEarningManager: no panel to offer {} coins on", _offlineEarning);
        return;
    }
    panel->SetEarningText(_offlineEarning);
    panel->EnablePanel();
}

void QvOfflineEarningManager::OnEnable() { Events::QvEventStartListening<Events::QvUIButtonEvent>(this); }

void QvOfflineEarningManager::OnDisable() { Events::QvEventStopListening<Events::QvUIButtonEvent>(this); }

void QvOfflineEarningManager::OnQvEvent(Events::QvUIButtonEvent e) {
    // The button's type alone decides, not which instance was pressed; a null reference casts to
    // null and is ignored.
    if (dynamic_cast<const QvOfflineEarningClaimButton*>(e.ButtonType.Get())) ClaimOfflineEarning();
}

void QvOfflineEarningManager::SetLastActiveTime() {
    platform::StoredSettings::SetString(kLastActiveTimeKey, WallClock::FormatInvariant(WallClock::Now()));
}

void QvOfflineEarningManager::ClaimOfflineEarning() {
    if (OfflineEarningPanel* panel = offlineEarningPanel.Get()) panel->DisablePanel();
    tarnhold::uisupport::AddToStorageCash(WholeCoins(_offlineEarning));
    // Cleared after paying, so a repeated press adds 0 coins.
    _offlineEarning = 0.0f;
}

void QvOfflineEarningManager::OnApplicationPause(bool paused) {
    if (paused) SetLastActiveTime();
}

void QvOfflineEarningManager::OnApplicationQuit() { SetLastActiveTime(); }

}  // namespace Quorvel::Systems::OfflineEarning
