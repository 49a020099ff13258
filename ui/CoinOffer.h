#pragma once
// CoinOffer: the shop's coins for a rewarded advertisement. The card states what a claim pays
// now; a claim watches an advertisement and pays only when it ran to its end; then the offer rests
// for kCooldownSeconds of wall-clock time (kept in the stored settings, so quitting does not
// bring it back early).
//
// The reward is sized against the tower prices of the moment: half the cheaper purchase, in
// tens, at least kMinimumReward, so the shop speeds a player up without making prices meaningless.
//
// Scene wiring: button (the card's Button), rewardText ("+N coins"), stateText (what a press
// does now, or how long the offer rests).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tarnhold {

class CoinOffer final : public platform::Component {
public:
    static constexpr std::string_view kClaimedAtKey = "CoinOfferClaimedAt";
    static constexpr int kCooldownSeconds = 180;
    static constexpr int kMinimumReward = 50;

    platform::Ref<platform::Button> button;
    platform::Ref<platform::Text> rewardText;
    platform::Ref<platform::Text> stateText;
    /// Seconds since the epoch; the system clock unless a test sets another.
    std::function<std::int64_t()> clock;

    /// What a claim pays with the stored prices of now.
    static int Reward();
    /// Seconds until the offer can be claimed again (0: now), at `now`.
    static int SecondsLeft(std::int64_t now);
    /// "NEXT IN 2:41" style rest text for a number of seconds.
    static std::string RestText(int seconds);

    /// Watches the advertisement; pays Reward() when it ran to its end.
    void Claim();
    bool Waiting() const { return _waiting; }

    void Awake() override;
    void Update() override;

private:
    std::int64_t Now() const;
    void Show();

    bool _waiting = false;
};

}  // namespace tarnhold
