#include "game/GameplayEvents.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <array>

namespace tarnhold {

namespace {

const std::array<GameplayNotificationInfo, 48> kCatalogue{{
        {"OnEnableAgentTowerButtonRewarded", "EnableAgentTowerButtonRewarded", &GameplayEvents::OnEnableAgentTowerButtonRewarded, &GameplayEvents::EnableAgentTowerButtonRewarded},
        {"OnEnableDinoTowerButtonRewarded", "EnableDinoTowerButtonRewarded", &GameplayEvents::OnEnableDinoTowerButtonRewarded, &GameplayEvents::EnableDinoTowerButtonRewarded},
        {"OnDisableAgentTowerButtonRewarded", "DisableAgentTowerButtonRewarded", &GameplayEvents::OnDisableAgentTowerButtonRewarded, &GameplayEvents::DisableAgentTowerButtonRewarded},
        {"OnDisableDinoTowerButtonRewarded", "DisableDinoTowerButtonRewarded", &GameplayEvents::OnDisableDinoTowerButtonRewarded, &GameplayEvents::DisableDinoTowerButtonRewarded},
        {"OnAddAgentTowerButton", "AddAgentTower", &GameplayEvents::OnAddAgentTowerButton, &GameplayEvents::AddAgentTower},
        {"OnAddAgentTowerButtonRewarded", "AddAgentTowerRewarded", &GameplayEvents::OnAddAgentTowerButtonRewarded, &GameplayEvents::AddAgentTowerRewarded},
        {"OnAddDinoTowerButtonRewarded", "AddDinoTowerRewarded", &GameplayEvents::OnAddDinoTowerButtonRewarded, &GameplayEvents::AddDinoTowerRewarded},
        {"OnAddDinoTowerButton", "AddDinoTowerButton", &GameplayEvents::OnAddDinoTowerButton, &GameplayEvents::AddDinoTowerButton},
        {"OnEnableBattleButton", "EnableBattleButton", &GameplayEvents::OnEnableBattleButton, &GameplayEvents::EnableBattleButton},
        {"OnDisableBattleButton", "DisableBattleButton", &GameplayEvents::OnDisableBattleButton, &GameplayEvents::DisableBattleButton},
        {"OnClickingHandToBattleButton", "ClickingHandToBattleButton", &GameplayEvents::OnClickingHandToBattleButton, &GameplayEvents::ClickingHandToBattleButton},
        {"OnClickingHandToAgentTowerButton", "ClickingHandToAgentTowerButton", &GameplayEvents::OnClickingHandToAgentTowerButton, &GameplayEvents::ClickingHandToAgentTowerButton},
        {"OnClickingHandToDinoTowerButton", "ClickingHandToDinoTowerButton", &GameplayEvents::OnClickingHandToDinoTowerButton, &GameplayEvents::ClickingHandToDinoTowerButton},
        {"OnFastForwardValueChanged", "FastForwardValueChanged", &GameplayEvents::OnFastForwardValueChanged, &GameplayEvents::FastForwardValueChanged},
        {"OnFastSpawningValueChanged", "FastSpawningValueChanged", &GameplayEvents::OnFastSpawningValueChanged, &GameplayEvents::FastSpawningValueChanged},
        {"OnSoundEnable", "SoundEnable", &GameplayEvents::OnSoundEnable, &GameplayEvents::SoundEnable},
        {"OnSoundDisable", "SoundDisable", &GameplayEvents::OnSoundDisable, &GameplayEvents::SoundDisable},
        {"OnBattleButtonPressed", "BattleButtonPressed", &GameplayEvents::OnBattleButtonPressed, &GameplayEvents::BattleButtonPressed},
        {"OnBattleComplete", "BattleCompleted", &GameplayEvents::OnBattleComplete, &GameplayEvents::BattleCompleted},
        {"OnDestroyAgents", "DestroyAgents", &GameplayEvents::OnDestroyAgents, &GameplayEvents::DestroyAgents},
        {"OnTilesActivation", "ActivateTiles", &GameplayEvents::OnTilesActivation, &GameplayEvents::ActivateTiles},
        {"OnTilesDeactivation", "DeactivateTiles", &GameplayEvents::OnTilesDeactivation, &GameplayEvents::DeactivateTiles},
        {"OnUpdateLevelInfo", "UpdateLevelInfo", &GameplayEvents::OnUpdateLevelInfo, &GameplayEvents::UpdateLevelInfo},
        {"OnInItTiles", "InItTiles", &GameplayEvents::OnInItTiles, &GameplayEvents::InItTiles},
        {"OnEnableClickingHand", "EnableClickingHand", &GameplayEvents::OnEnableClickingHand, &GameplayEvents::EnableClickingHand},
        {"OnDisableClickingHand", "DisableClickingHand", &GameplayEvents::OnDisableClickingHand, &GameplayEvents::DisableClickingHand},
        {"OnEnableDraggingHand", "EnableDraggingHand", &GameplayEvents::OnEnableDraggingHand, &GameplayEvents::EnableDraggingHand},
        {"OnDisableDraggingHand", "DisableDraggingHand", &GameplayEvents::OnDisableDraggingHand, &GameplayEvents::DisableDraggingHand},
        {"OnAddATowerButtonEnabled", "EnableAddATowerButton", &GameplayEvents::OnAddATowerButtonEnabled, &GameplayEvents::EnableAddATowerButton},
        {"OnAddATowerButtonDisabled", "DisableAddATowerButton", &GameplayEvents::OnAddATowerButtonDisabled, &GameplayEvents::DisableAddATowerButton},
        {"OnAddATowerButtonInteractable", "EnableAddATowerButtonInteraction", &GameplayEvents::OnAddATowerButtonInteractable, &GameplayEvents::EnableAddATowerButtonInteraction},
        {"OnAddATowerButtonNonInteractable", "DisableAddATowerButtonInteraction", &GameplayEvents::OnAddATowerButtonNonInteractable, &GameplayEvents::DisableAddATowerButtonInteraction},
        {"OnCheckAddATowerButton", "CheckAddATowerButton", &GameplayEvents::OnCheckAddATowerButton, &GameplayEvents::CheckAddATowerButton},
        {"OnAddDTowerButtonEnabled", "EnableAddDTowerButton", &GameplayEvents::OnAddDTowerButtonEnabled, &GameplayEvents::EnableAddDTowerButton},
        {"OnAddDTowerButtonDisabled", "DisableAddDTowerButton", &GameplayEvents::OnAddDTowerButtonDisabled, &GameplayEvents::DisableAddDTowerButton},
        {"OnAddDTowerButtonInteractable", "EnableAddDTowerButtonInteraction", &GameplayEvents::OnAddDTowerButtonInteractable, &GameplayEvents::EnableAddDTowerButtonInteraction},
        {"OnAddDTowerButtonNonInteractable", "DisableAddDTowerButtonInteraction", &GameplayEvents::OnAddDTowerButtonNonInteractable, &GameplayEvents::DisableAddDTowerButtonInteraction},
        {"OnCheckAddDTowerButton", "CheckAddDTowerButton", &GameplayEvents::OnCheckAddDTowerButton, &GameplayEvents::CheckAddDTowerButton},
        {"OnPlayWinningSound", "WinningSound", &GameplayEvents::OnPlayWinningSound, &GameplayEvents::WinningSound},
        {"OnPlayFailSound", "FailSound", &GameplayEvents::OnPlayFailSound, &GameplayEvents::FailSound},
        {"OnPlayButtonClickSound", "ButtonClickSound", &GameplayEvents::OnPlayButtonClickSound, &GameplayEvents::ButtonClickSound},
        {"OnPlayConfetti", "PlayConfetti", &GameplayEvents::OnPlayConfetti, &GameplayEvents::PlayConfetti},
        {"OnLoading2In", "Loading2In", &GameplayEvents::OnLoading2In, &GameplayEvents::Loading2In},
        {"OnLaoding2Out", "Loading2Out", &GameplayEvents::OnLaoding2Out, &GameplayEvents::Loading2Out},
        {"OnEnableFastForwardButton", "EnableFastForwardButton", &GameplayEvents::OnEnableFastForwardButton, &GameplayEvents::EnableFastForwardButton},
        {"OnDisableFastForwardButton", "DisableFastForwardButton", &GameplayEvents::OnDisableFastForwardButton, &GameplayEvents::DisableFastForwardButton},
        {"OnEnableLevelProgress", "EnableLevelProgress", &GameplayEvents::OnEnableLevelProgress, &GameplayEvents::EnableLevelProgress},
        {"OnDisableLevelProgress", "DisableLevelProgress", &GameplayEvents::OnDisableLevelProgress, &GameplayEvents::DisableLevelProgress},
}};

}  // namespace

platform::Ref<GameplayEvents> GameplayEvents::Instance() { return _instance; }

std::span<const GameplayNotificationInfo> GameplayEvents::Catalogue() { return kCatalogue; }

void GameplayEvents::Awake() {
    if (_instance) {
        // A later scene brought its own hub; the first one keeps every subscriber.
        platform::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    platform::DontDestroyOnLoad(GetGameObject());
}

void GameplayEvents::Start() {
    if (_instance.Get() != this) platform::Destroy(GetGameObject());
}

void GameplayEvents::OnDestroy() {
    // The Ref already reads absent; dropping the handle keeps it from outliving this engine.
    if (_instance.GetHandle() == GetHandle()) _instance.Reset();
}

void GameplayEvents::EnableAgentTowerButtonRewarded() const { OnEnableAgentTowerButtonRewarded.Invoke(); }
void GameplayEvents::EnableDinoTowerButtonRewarded() const { OnEnableDinoTowerButtonRewarded.Invoke(); }
void GameplayEvents::DisableAgentTowerButtonRewarded() const { OnDisableAgentTowerButtonRewarded.Invoke(); }
void GameplayEvents::DisableDinoTowerButtonRewarded() const { OnDisableDinoTowerButtonRewarded.Invoke(); }
void GameplayEvents::AddAgentTower() const { OnAddAgentTowerButton.Invoke(); }
void GameplayEvents::AddAgentTowerRewarded() const { OnAddAgentTowerButtonRewarded.Invoke(); }
void GameplayEvents::AddDinoTowerRewarded() const { OnAddDinoTowerButtonRewarded.Invoke(); }
void GameplayEvents::AddDinoTowerButton() const { OnAddDinoTowerButton.Invoke(); }
void GameplayEvents::EnableBattleButton() const { OnEnableBattleButton.Invoke(); }
void GameplayEvents::DisableBattleButton() const { OnDisableBattleButton.Invoke(); }
void GameplayEvents::ClickingHandToBattleButton() const { OnClickingHandToBattleButton.Invoke(); }
void GameplayEvents::ClickingHandToAgentTowerButton() const { OnClickingHandToAgentTowerButton.Invoke(); }
void GameplayEvents::ClickingHandToDinoTowerButton() const { OnClickingHandToDinoTowerButton.Invoke(); }
void GameplayEvents::FastForwardValueChanged() const { OnFastForwardValueChanged.Invoke(); }
void GameplayEvents::FastSpawningValueChanged() const { OnFastSpawningValueChanged.Invoke(); }
void GameplayEvents::SoundEnable() const { OnSoundEnable.Invoke(); }
void GameplayEvents::SoundDisable() const { OnSoundDisable.Invoke(); }
void GameplayEvents::BattleButtonPressed() const { OnBattleButtonPressed.Invoke(); }
void GameplayEvents::BattleCompleted() const { OnBattleComplete.Invoke(); }
void GameplayEvents::DestroyAgents() const { OnDestroyAgents.Invoke(); }
void GameplayEvents::ActivateTiles() const { OnTilesActivation.Invoke(); }
void GameplayEvents::DeactivateTiles() const { OnTilesDeactivation.Invoke(); }
void GameplayEvents::UpdateLevelInfo() const { OnUpdateLevelInfo.Invoke(); }
void GameplayEvents::InItTiles() const { OnInItTiles.Invoke(); }
void GameplayEvents::EnableClickingHand() const { OnEnableClickingHand.Invoke(); }
void GameplayEvents::DisableClickingHand() const { OnDisableClickingHand.Invoke(); }
void GameplayEvents::EnableDraggingHand() const { OnEnableDraggingHand.Invoke(); }
void GameplayEvents::DisableDraggingHand() const { OnDisableDraggingHand.Invoke(); }
void GameplayEvents::EnableAddATowerButton() const { OnAddATowerButtonEnabled.Invoke(); }
void GameplayEvents::DisableAddATowerButton() const { OnAddATowerButtonDisabled.Invoke(); }
void GameplayEvents::EnableAddATowerButtonInteraction() const { OnAddATowerButtonInteractable.Invoke(); }
void GameplayEvents::DisableAddATowerButtonInteraction() const { OnAddATowerButtonNonInteractable.Invoke(); }
void GameplayEvents::CheckAddATowerButton() const { OnCheckAddATowerButton.Invoke(); }
void GameplayEvents::EnableAddDTowerButton() const { OnAddDTowerButtonEnabled.Invoke(); }
void GameplayEvents::DisableAddDTowerButton() const { OnAddDTowerButtonDisabled.Invoke(); }
void GameplayEvents::EnableAddDTowerButtonInteraction() const { OnAddDTowerButtonInteractable.Invoke(); }
void GameplayEvents::DisableAddDTowerButtonInteraction() const { OnAddDTowerButtonNonInteractable.Invoke(); }
void GameplayEvents::CheckAddDTowerButton() const { OnCheckAddDTowerButton.Invoke(); }
void GameplayEvents::WinningSound() const { OnPlayWinningSound.Invoke(); }
void GameplayEvents::FailSound() const { OnPlayFailSound.Invoke(); }
void GameplayEvents::ButtonClickSound() const { OnPlayButtonClickSound.Invoke(); }
void GameplayEvents::PlayConfetti() const { OnPlayConfetti.Invoke(); }
void GameplayEvents::Loading2In() const { OnLoading2In.Invoke(); }
void GameplayEvents::Loading2Out() const { OnLaoding2Out.Invoke(); }
void GameplayEvents::EnableFastForwardButton() const { OnEnableFastForwardButton.Invoke(); }
void GameplayEvents::DisableFastForwardButton() const { OnDisableFastForwardButton.Invoke(); }
void GameplayEvents::EnableLevelProgress() const { OnEnableLevelProgress.Invoke(); }
void GameplayEvents::DisableLevelProgress() const { OnDisableLevelProgress.Invoke(); }

}  // namespace tarnhold
