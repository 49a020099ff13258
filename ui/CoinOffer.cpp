/*
 * Pays coins for a watched advertisement and makes the offer rest between claims. Update redraws
 * the card each frame from the stored claim time, the tower prices and _waiting. Claim sets
 * _waiting; the advertisement's answer clears it, pays, and stores the time from which the rest is
 * counted.
 */
#include "ui/CoinOffer.h"

#include "game/GameManager.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/PublisherSdk.h"
#include "ui/UiSupport.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

namespace tarnhold {

int CoinOffer::Reward() {
    const int cheaper = std::min(GameManager::AddATowerCost(), GameManager::AddDTowerCost());
    // Integer division drops the units: a cheaper price of 1250 gives 625, then 620, while a price
    // of 90 gives 45, then 40, and is raised to 50.
    return std::max(kMinimumReward, cheaper / 2 / 10 * 10);
}

int CoinOffer::SecondsLeft(std::int64_t now) {
    const std::int64_t claimedAt = platform::StoredSettings::GetInt(kClaimedAtKey, 0);
    // With no claim stored the time reads as 0, so the offer is ready at once.
    if (claimedAt <= 0) return 0;
    // A clock set back never makes the rest longer than one cooldown.
    const std::int64_t left = std::clamp<std::int64_t>(claimedAt + kCooldownSeconds - now, 0, kCooldownSeconds);
    return static_cast<int>(left);
}

std::string CoinOffer::RestText(int seconds) { return fmt::format("NEXT IN {}:{:02}", seconds / 60, seconds % 60); }

std::int64_t CoinOffer::Now() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void CoinOffer::Claim() {
    if (_waiting || SecondsLeft(Now()) > 0) return;
    // Set before the advertisement is requested, so a second press is refused while one runs, and
    // an answer given within the call still clears the flag.
    _waiting = true;
    Show();
    const platform::Ref<CoinOffer> self(this);
    PublisherSdk::Instance().ShowRewarded(
        [self](bool success) {
            CoinOffer* offer = self.Get();
            if (!offer) return;
            offer->_waiting = false;
            if (!success) {
                platform::Log::Info("Coin offer: the advertisement did not run to its end; no coins");
                return;
            }
            // Worked out again at payment, from the prices of that moment.
            const int reward = Reward();
            uisupport::AddToStorageCash(reward);
            // Seconds since the epoch fit the stored 32-bit integer until 2038.
            platform::StoredSettings::SetInt(kClaimedAtKey, static_cast<int>(offer->Now()));
            platform::Log::Info("Coin offer: {} coins", reward);
        },
        "coins");
}

void CoinOffer::Awake() { uisupport::Listen(button.Get(), *this, &CoinOffer::Claim); }

void CoinOffer::Update() { Show(); }

void CoinOffer::Show() {
    const int left = SecondsLeft(Now());
    const bool ready = left == 0 && !_waiting;
    if (platform::Button* b = button.Get()) b->SetInteractable(ready);
    if (platform::Text* t = rewardText.Get()) t->SetText(fmt::format("+{} coins", Reward()));
    // The rest is shown ahead of the waiting state; 161 seconds left reads "NEXT IN 2:41".
    if (platform::Text* t = stateText.Get()) t->SetText(left > 0 ? RestText(left) : _waiting ? "WATCHING..." : "WATCH AN AD");
}

}  // namespace tarnhold
