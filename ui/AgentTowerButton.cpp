/*
 * Handles a click on the agent tower purchase: the hub is told of the purchase, then the tutorial
 * moves on, then the click sound plays. The tutorial step is static and takes the calling
 * component, so the rewarded button shares it.
 */
#include "ui/AgentTowerButton.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void AgentTowerButton::AddAgentTower() {
    if (GameplayEvents* hub = uisupport::Hub(*this, "the agent tower purchase")) hub->AddAgentTower();
    AdvanceTutorial(*this);
    PlayClickSound();
}

void AgentTowerButton::AdvanceTutorial(const platform::Component& caller) {
    const int stage = GameManager::Tutorial();
    if (stage != 1 && stage != 2) return;
    GameplayEvents* hub = uisupport::Hub(caller, "the tutorial step after an agent tower");
    // Without a hub the stage stays as it was, so a later purchase can still take this step.
    if (!hub) return;
    if (stage == 1) {
        hub->DisableClickingHand();
        hub->DisableAddATowerButton();
        hub->EnableBattleButton();
        // Returning here keeps one purchase to one stage, 1 to 2; the next one goes from 2 to 3.
        GameManager::SetTutorial(2);
        return;
    }
    hub->DisableBattleButton();
    hub->DisableClickingHand();
    hub->DisableAddATowerButton();
    if (GameManager* gm = uisupport::Controller(caller, "enabling the grabber")) gm->EnableGrabber();
    hub->EnableDraggingHand();
    GameManager::SetTutorial(3);
}

void AgentTowerButton::Awake() {
    uisupport::Listen(button.Get(), *this, &AgentTowerButton::AddAgentTower);
    uisupport::Bind(*this, "AddAgentTower", &AgentTowerButton::AddAgentTower);
}

}  // namespace tarnhold
