/*
 * Turns a click on the paid button into a purchase request on the gameplay hub, then a tutorial
 * step, then the click sound. AdvanceTutorial is static so that the rewarded button can run the
 * same step.
 */
#include "ui/DinoTowerButton.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void DinoTowerButton::AddDinoTower() {
    if (GameplayEvents* hub = uisupport::Hub(*this, "the dino tower purchase")) hub->AddDinoTowerButton();
    AdvanceTutorial(*this);
    PlayClickSound();
}

void DinoTowerButton::AdvanceTutorial(const platform::Component& caller) {
    if (GameManager::Tutorial() != 2) return;
    GameplayEvents* hub = uisupport::Hub(caller, "the tutorial step after a dino tower");
    if (!hub) return;
    hub->EnableBattleButton();
    // The hand is disabled before it is redirected and enabled again only once it points at the
    // battle button.
    hub->DisableClickingHand();
    hub->DisableAddDTowerButton();
    hub->ClickingHandToBattleButton();
    hub->EnableClickingHand();
}

void DinoTowerButton::Awake() {
    uisupport::Listen(button.Get(), *this, &DinoTowerButton::AddDinoTower);
    uisupport::Bind(*this, "AddDinoTower", &DinoTowerButton::AddDinoTower);
}

}  // namespace tarnhold
