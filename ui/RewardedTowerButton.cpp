/*
 * Runs the exchange of an advertisement for free towers, with an occasional hot deal that grants
 * several. RequestTowers asks for the advertisement, and its answer reaches AD, which calls the
 * subclass's GrantTower and AdvanceTutorial. BonusShuffle and DisableBonus keep bonusEnabled and
 * the hotDeal object in step.
 */
#include "ui/RewardedTowerButton.h"

#include "game/GameManager.h"
#include "platform/data/Random.h"
#include "platform/log/Log.h"
#include "services/PublisherSdk.h"
#include "ui/UiSupport.h"

#include <string>

namespace tarnhold {

namespace {

// The hot deal is kept for players past the first levels.
constexpr int kFirstHotDealLevelNumber = 4;

}  // namespace

void RewardedTowerButton::BonusShuffle() {
    bool offer = false;
    // Below level 4, or once the deal has been given, no random number is drawn and the deal is
    // off.
    if (GameManager::CurrentLevelNumber() >= kFirstHotDealLevelNumber && !_bonusGiven)
        offer = platform::Random::Value() <= bonusProbabilityThreshold;
    bonusEnabled = offer;
    if (hotDeal) hotDeal->SetActive(offer);
}

void RewardedTowerButton::DisableBonus() {
    bonusEnabled = false;
    if (hotDeal) hotDeal->SetActive(false);
}

void RewardedTowerButton::RequestTowers() {
    // A deal of one tower keeps the singular wording; a deal of 3 reads "3 free towers".
    const std::string reward = bonusEnabled && bonusNumberOfSpawns > 1
                                   ? std::to_string(bonusNumberOfSpawns) + " free towers"
                                   : std::string("a free tower");
    // The answer may come frames later, after this button is gone: reach it through a Ref.
    PublisherSdk::Instance().ShowRewarded(
        [self = platform::Ref<RewardedTowerButton>(this)](bool success) {
            if (RewardedTowerButton* button = self.Get()) {
                button->AD(success);
            } else if (success) {
                platform::Log::Warning("A rewarded advertisement finished after its tower button was gone; "
                                       "no tower was granted");
            }
        },
        reward);
    uisupport::PlayClick(audioSource);
}

void RewardedTowerButton::AD(bool success) {
    if (!success) return;
    GameManager::RewardedAdShown();
    if (bonusEnabled) {
        for (int i = 0; i < bonusNumberOfSpawns; ++i) GrantTower();
        // Blocks later shuffles from offering the deal until the flag is cleared.
        _bonusGiven = true;
        DisableBonus();
    } else {
        GrantTower();
        // An ordinary grant leaves the deal unspent, so it is drawn afresh for the next press.
        BonusShuffle();
    }
    // Outside the loop, so the tutorial step runs once per advertisement however many towers were
    // granted.
    AdvanceTutorial();
}

}  // namespace tarnhold
