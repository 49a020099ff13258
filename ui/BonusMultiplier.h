#pragma once
// BonusMultiplier: the level-complete panel with the bonus multiplier. It shows the coins this
// battle earned, swings an indicator over multiplier zones (an animation whose clip events call
// ChangeMultiplier with the zone's value as the event's float parameter), and lets the player
// either claim ⌈multiplier × earnings⌉ extra coins by watching a rewarded advertisement or go on
// without them. The earnings themselves were paid into the purse during the battle already.
//
// Scene wiring (put this component on the panel object "levelCompletePanelWithRewardSys", next
// to the indicator's Animator so its clip events reach ChangeMultiplier):
//   animator                 the indicator's Animator
//   multiplierText           bonus at the current multiplier
//   withoutMultiplierText    coins earned in the battle
//   happyWithoutClaimButton  "NoClaimButton": continue without the bonus; starts hidden and is
//                            revealed `showAfterSeconds` after the panel shows; calls NoClaim()
//   claimButton              "ClaimButton": calls Claim()
//   needle, zones            the indicator and the strip's zones with their multipliers, laid
//                            out from BonusMultiplierStrip as the clip's events are
// Both buttons get their listener when the component wakes.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace platform

namespace tarnhold {

class BonusMultiplier final : public platform::Component {
public:
    platform::Ref<platform::Button> happyWithoutClaimButton;
    platform::Ref<platform::Button> claimButton;
    float showAfterSeconds = 2.0f;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Text> multiplierText;
    platform::Ref<platform::Text> withoutMultiplierText;
    struct Zone {
        platform::Ref<platform::RectTransform> rect;
        float multiplier = 0.0f;
    };
    platform::Ref<platform::RectTransform> needle;
    std::vector<Zone> zones;

    /// ⌈multiplier × cash⌉ in whole coins, held within the 32-bit range. The multiplier is taken
    /// as the decimal it was authored as (to six places), so 1.1 × 100 is 110, not 111 from the
    /// binary float's excess.
    static int BonusFor(float multiplier, int cash);

    /// Clip event: the multiplier under the indicator; the bonus label follows.
    void ChangeMultiplier(float val);
    /// Stops the indicator and asks for a rewarded advertisement with AD as its result.
    void Claim();
    /// Stops the indicator and goes home without the bonus.
    void NoClaim();
    /// Pays the bonus and goes home, without an advertisement.
    void ClaimAfterRewarded();
    /// False: nothing (the indicator stays stopped, NoClaim stays available). True: pays the bonus,
    /// goes home, then tells the controller a rewarded advertisement was watched.
    void AD(bool success);

    /// The multiplier a claim would pay now.
    float Multiplier() const { return _multiplier; }
    /// The multiplier of the zone the needle's centre is on, read from where both are drawn (a
    /// needle over the gap between two zones is on the nearer one); 0 without a needle or zones.
    float ZoneUnderIndicator() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowEarnings();
    void StopIndicator();
    void PayBonus();
    void GoHome();

    float _timePassed = 0.0f;
    float _multiplier = 5.0f;
};

}  // namespace tarnhold
