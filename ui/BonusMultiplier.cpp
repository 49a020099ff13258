/*
 * Runs the bonus panel from the moving indicator to the payout. Clip events keep storing the
 * current multiplier and updating its label, until a claim or a refusal stops the indicator. A
 * claim asks for a rewarded advertisement, whose result comes back through AD; success pays the
 * bonus and goes home. BonusFor does the rounding for both the reward text and the payment, so the
 * two follow the same rule.
 */
#include "ui/BonusMultiplier.h"

#include "framework/utilities/QvUtilities.h"
#include "game/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/PublisherSdk.h"
#include "ui/UiSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace tarnhold {

namespace {

using Quorvel::Utilities::QvUtilities;

// Multipliers are authored as short decimals; six places keep every one of them exact.
constexpr std::int64_t kMicro = 1'000'000;
// Far beyond any multiplier a zone could carry, and small enough that the sums below fit 64 bits.
constexpr double kLargestMultiplier = 1.0e6;

}  // namespace

int BonusMultiplier::BonusFor(float multiplier, int cash) {
    // NaN would pass through the clamp unchanged and has no meaningful integer value, so
    // non-finite multipliers pay nothing.
    if (!std::isfinite(multiplier)) return 0;
    const double m = std::clamp(static_cast<double>(multiplier), -kLargestMultiplier, kLargestMultiplier);
    const std::int64_t micro = std::llround(m * static_cast<double>(kMicro));
    // ⌈micro × cash / 10^6⌉ in integers: the whole part is exact, and C++ division truncates
    // toward zero, which is already the ceiling for negative fractions.
    const std::int64_t fraction = (micro % kMicro) * cash;
    std::int64_t bonus = (micro / kMicro) * cash + fraction / kMicro;
    // For 1.5 × 3 the whole part gives 3 and the fraction 1,500,000 gives 1 with a remainder, so
    // the bonus rounds up to 5. For -1.5 × 3 the remainder is negative and the result stays -4.
    if (fraction % kMicro > 0) ++bonus;
    // Clamping comes before the narrowing cast: a multiplier of 1,000,000 on 10,000 coins is 10^10
    // and is held at INT_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(bonus, INT_MIN, INT_MAX));
}

float BonusMultiplier::ZoneUnderIndicator() const {
    const platform::RectTransform* indicator = needle.Get();
    if (!indicator) return 0.0f;
    const float x = indicator->GetScreenRect().Centre().x;
    float multiplier = 0.0f;
    float nearest = 0.0f;
    bool found = false;
    for (const Zone& zone : zones) {
        const platform::RectTransform* rect = zone.rect.Get();
        if (!rect) continue;
        const platform::UiRect r = rect->GetScreenRect();
        // Distance is zero inside the zone and otherwise the gap to its nearer edge. With zones 0
        // to 100 and 110 to 200, a needle at 104 is 4 from the first and 6 from the second, so the
        // first wins. An equal distance keeps the zone listed earlier.
        const float distance = x < r.min.x ? r.min.x - x : x >= r.max.x ? x - r.max.x : 0.0f;
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            multiplier = zone.multiplier;
        }
    }
    return multiplier;
}

void BonusMultiplier::Awake() {
    uisupport::Listen(happyWithoutClaimButton.Get(), *this, &BonusMultiplier::NoClaim);
    uisupport::Listen(claimButton.Get(), *this, &BonusMultiplier::Claim);
    uisupport::Bind(*this, "Claim", &BonusMultiplier::Claim);
    uisupport::Bind(*this, "NoClaim", &BonusMultiplier::NoClaim);
    uisupport::Bind(*this, "ClaimAfterRewarded", &BonusMultiplier::ClaimAfterRewarded);
    // Clip events reach us by name; the zone's value rides on the event.
    BindOperation("ChangeMultiplier", [this] {
        if (const platform::AnimationEvent* event = platform::Animator::FiringEvent()) {
            ChangeMultiplier(event->floatParameter);
        } else {
            platform::Log::Warning("{}: ChangeMultiplier was called outside a clip event; the multiplier stays {}",
                                   Describe(), _multiplier);
        }
    });
}

void BonusMultiplier::Start() { ShowEarnings(); }

void BonusMultiplier::OnEnable() {
    ShowEarnings();
    _timePassed = 0.0f;
    // Claim and NoClaim disable the Animator, so it has to be enabled again each time the panel
    // shows.
    if (platform::Animator* indicator = animator.Get()) indicator->SetEnabled(true);
}

void BonusMultiplier::Update() {
    platform::Button* cont = happyWithoutClaimButton.Get();
    if (!cont || cont->GetGameObject().IsActiveSelf()) return;
    // The time is tested before it is added to, so the button appears on the update after the
    // limit is reached: with 2 seconds and half-second frames, four updates count and the fifth
    // reveals it.
    if (_timePassed < showAfterSeconds) {
        _timePassed += platform::Time::DeltaTime();
    } else {
        cont->GetGameObject().SetActive(true);
    }
}

void BonusMultiplier::ShowEarnings() {
    if (platform::Text* label = withoutMultiplierText.Get())
        label->SetText(QvUtilities::ConvertNumberToShorthand(GameManager::InLevelCash));
}

void BonusMultiplier::ChangeMultiplier(float val) {
    // The stored value is what a claim pays from; the label shows the plain product, without
    // BonusFor's rounding.
    _multiplier = val;
    if (platform::Text* label = multiplierText.Get())
        label->SetText(QvUtilities::ConvertNumberToShorthand(val * static_cast<float>(GameManager::InLevelCash)));
}

void BonusMultiplier::StopIndicator() {
    if (platform::Animator* indicator = animator.Get()) indicator->SetEnabled(false);
}

void BonusMultiplier::Claim() {
    // PayBonus works out the amount again when the result arrives, so the indicator is stopped
    // first to hold the multiplier quoted in the reward text.
    StopIndicator();
    const std::string reward = std::to_string(BonusFor(_multiplier, GameManager::InLevelCash)) + " bonus coins";
    PublisherSdk::Instance().ShowRewarded(
        [self = platform::Ref<BonusMultiplier>(this)](bool success) {
            if (BonusMultiplier* panel = self.Get()) {
                panel->AD(success);
            } else if (success) {
                platform::Log::Warning("A rewarded advertisement finished after the bonus panel was gone; "
                                       "no bonus was paid");
            }
        },
        reward);
}

void BonusMultiplier::PayBonus() { uisupport::AddToStorageCash(BonusFor(_multiplier, GameManager::InLevelCash)); }

void BonusMultiplier::GoHome() { uisupport::GoHome(*this); }

void BonusMultiplier::AD(bool success) {
    if (!success) return;
    PayBonus();
    GoHome();
    GameManager::RewardedAdShown();
}

// Unlike AD, this path does not report a watched advertisement to the controller.
void BonusMultiplier::ClaimAfterRewarded() {
    PayBonus();
    GoHome();
}

void BonusMultiplier::NoClaim() {
    StopIndicator();
    GoHome();
}

}  // namespace tarnhold
