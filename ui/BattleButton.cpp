/*
 * Runs the whole change from building to battle in one click handler, which is attached on waking.
 * The hub, the UI manager and the controller are each checked separately, so a missing one skips
 * its own steps while the rest still run.
 */
#include "ui/BattleButton.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "services/PublisherSdk.h"
#include "ui/UIManager.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void BattleButton::Battle() {
    GameplayEvents* hub = uisupport::Hub(*this, "the battle start");
    if (hub) hub->BattleButtonPressed();
    if (UIManager* ui = UIManager::Instance().Get()) {
        ui->DisableMainPanel();
    } else {
        platform::Log::Error("{}: no UIManager is enabled, so the main panel stays", Describe());
    }
    if (hub) hub->DeactivateTiles();
    if (GameManager* gm = uisupport::Controller(*this, "disabling the grabber")) gm->DisableGrabber();
    if (hub) {
        hub->EnableFastForwardButton();
        hub->EnableLevelProgress();
    }
    // Stage 0 becomes 1 and stage 1 becomes 2; from stage 2 on, starting a battle leaves the
    // tutorial where it is.
    if (const int stage = GameManager::Tutorial(); stage <= 1) GameManager::SetTutorial(stage + 1);
    uisupport::PlayClick(audioSource);
    PublisherSdk::Instance().ReportGameStarted(GameManager::CurrentLevelNumber());
}

void BattleButton::Awake() {
    uisupport::Listen(GetComponent<platform::Button>(), *this, &BattleButton::Battle);
    uisupport::Bind(*this, "Battle", &BattleButton::Battle);
}

}  // namespace tarnhold
