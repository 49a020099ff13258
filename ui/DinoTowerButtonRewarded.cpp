/*
 * Supplies the dino-specific parts of the rewarded button: a click goes to the base class's
 * RequestTowers, which calls back into GrantTower and AdvanceTutorial after a successful
 * advertisement.
 */
#include "ui/DinoTowerButtonRewarded.h"

#include "game/GameplayEvents.h"
#include "platform/ui/Button.h"
#include "ui/DinoTowerButton.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void DinoTowerButtonRewarded::AddDinoTowerRewarded() { RequestTowers(); }

void DinoTowerButtonRewarded::Awake() {
    uisupport::Listen(GetComponent<platform::Button>(), *this, &DinoTowerButtonRewarded::AddDinoTowerRewarded);
    uisupport::Bind(*this, "AddDinoTowerRewarded", &DinoTowerButtonRewarded::AddDinoTowerRewarded);
}

void DinoTowerButtonRewarded::OnEnable() {
    // Must come before the shuffle, because BonusShuffle offers nothing while _bonusGiven is set.
    _bonusGiven = false;
    BonusShuffle();
}

void DinoTowerButtonRewarded::GrantTower() {
    if (GameplayEvents* hub = uisupport::Hub(*this, "the free dino tower")) hub->AddDinoTowerRewarded();
    OnDragonSpawnByWatchingAd.Invoke();
}

void DinoTowerButtonRewarded::AdvanceTutorial() { DinoTowerButton::AdvanceTutorial(*this); }

}  // namespace tarnhold
