#pragma once
// RewardedTowerButton: what the two advertisement-rewarded purchase buttons share. A click asks
// the publisher SDK for a rewarded advertisement; only a watched one grants towers, one per
// advertisement, or `bonusNumberOfSpawns` while the hot deal is on. Each granted tower raises the
// hub's free-tower notification and the button's class event.
//
// States: hot deal off, hot deal on, hot deal granted. A shuffle (BonusShuffle) may offer the deal
// from level number 4 on, as long as it was not granted; it runs when the button is enabled and
// after each plain reward.
//
// Scene wiring: the Button on this component's object calls the click operation (attached when
// the component wakes); `hotDeal` is the badge shown exactly while the deal is on; `audioSource`
// the click sound.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace tarnhold {

class RewardedTowerButton : public platform::Component {
public:
    bool bonusEnabled = false;
    int bonusNumberOfSpawns = 2;
    /// Chance that a shuffle offers the hot deal (a draw in [0, 1] at most this offers it).
    float bonusProbabilityThreshold = 0.7f;
    platform::Ref<platform::GameObject> hotDeal;
    platform::Ref<platform::AudioSource> audioSource;

    /// Offers the hot deal at random from level number 4 on while it has not been granted; no
    /// random number is drawn otherwise. The badge follows.
    void BonusShuffle();
    /// Hot deal off, badge hidden.
    void DisableBonus();
    /// Result of the rewarded advertisement. False: nothing at all. True: the controller is told,
    /// the towers are granted, and the tutorial moves on as after a paid purchase.
    void AD(bool success);

    bool BonusGiven() const { return _bonusGiven; }

protected:
    /// Shows the advertisement with AD as its result, then plays the click sound at once.
    void RequestTowers();
    /// One free tower: the hub notification, then the class event.
    virtual void GrantTower() = 0;
    virtual void AdvanceTutorial() = 0;

    bool _bonusGiven = false;
};

}  // namespace tarnhold
