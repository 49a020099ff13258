/*
 * Connects the rewarded button's click to the tower request of its base class and supplies the
 * grant and tutorial steps as overrides. The tutorial step is the one the paid button uses.
 */
#include "ui/AgentTowerButtonRewarded.h"

#include "game/GameplayEvents.h"
#include "platform/ui/Button.h"
#include "ui/AgentTowerButton.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void AgentTowerButtonRewarded::AddAgentTowerRewarded() { RequestTowers(); }

void AgentTowerButtonRewarded::Awake() {
    uisupport::Listen(GetComponent<platform::Button>(), *this, &AgentTowerButtonRewarded::AddAgentTowerRewarded);
    uisupport::Bind(*this, "AddAgentTowerRewarded", &AgentTowerButtonRewarded::AddAgentTowerRewarded);
}

void AgentTowerButtonRewarded::OnEnable() { BonusShuffle(); }

void AgentTowerButtonRewarded::GrantTower() {
    if (GameplayEvents* hub = uisupport::Hub(*this, "the free agent tower")) hub->AddAgentTowerRewarded();
    OnAgentSpawnByWatchingAd.Invoke();
}

// Passing this component makes it the caller for the hub and controller lookups.
void AgentTowerButtonRewarded::AdvanceTutorial() { AgentTowerButton::AdvanceTutorial(*this); }

}  // namespace tarnhold
