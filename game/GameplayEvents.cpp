/*
 * Implements a process-wide relay: callers fetch the registered hub through Instance() and call a
 * raise operation, which runs the matching notification's handlers before it returns. Awake, Start
 * and OnDestroy maintain the single static registration that all those calls go through, so a
 * raise and a subscription meet only when both went to the registered hub. The table gives the
 * same notifications and operations as name and member-pointer pairs, and a pointer from it still
 * has to be applied to a hub object. The raise operations hold no state or conditions of their
 * own.
 */
#include "game/GameplayEvents.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <array>

namespace tarnhold {

namespace {

// Names are spelled from the members themselves, so a row can never name the wrong notification.
#define TARNHOLD_HUB_ROW(notification, raise) \
    GameplayNotificationInfo { #notification, #raise, &GameplayEvents::notification, &GameplayEvents::raise }

// The macro takes both names from the tokens, but the pairing of the two columns is made by hand:
// every raise operation has the same type, so a mismatched pair still compiles. A new notification
// needs its member, its raise operation, a row here at its place in declaration order, and a
// higher count. A 49th row with the count left at 48 does not compile, while a count of 49 with 48
// rows leaves a last entry with empty names and null member pointers.
const std::array<GameplayNotificationInfo, 48> kCatalogue{
    TARNHOLD_HUB_ROW(OnEnableAgentTowerButtonRewarded, EnableAgentTowerButtonRewarded),
    TARNHOLD_HUB_ROW(OnEnableDinoTowerButtonRewarded, EnableDinoTowerButtonRewarded),
    TARNHOLD_HUB_ROW(OnDisableAgentTowerButtonRewarded, DisableAgentTowerButtonRewarded),
    TARNHOLD_HUB_ROW(OnDisableDinoTowerButtonRewarded, DisableDinoTowerButtonRewarded),
    TARNHOLD_HUB_ROW(OnAddAgentTowerButton, AddAgentTower),
    TARNHOLD_HUB_ROW(OnAddAgentTowerButtonRewarded, AddAgentTowerRewarded),
    TARNHOLD_HUB_ROW(OnAddDinoTowerButtonRewarded, AddDinoTowerRewarded),
    TARNHOLD_HUB_ROW(OnAddDinoTowerButton, AddDinoTowerButton),
    TARNHOLD_HUB_ROW(OnEnableBattleButton, EnableBattleButton),
    TARNHOLD_HUB_ROW(OnDisableBattleButton, DisableBattleButton),
    TARNHOLD_HUB_ROW(OnClickingHandToBattleButton, ClickingHandToBattleButton),
    TARNHOLD_HUB_ROW(OnClickingHandToAgentTowerButton, ClickingHandToAgentTowerButton),
    TARNHOLD_HUB_ROW(OnClickingHandToDinoTowerButton, ClickingHandToDinoTowerButton),
    TARNHOLD_HUB_ROW(OnFastForwardValueChanged, FastForwardValueChanged),
    TARNHOLD_HUB_ROW(OnFastSpawningValueChanged, FastSpawningValueChanged),
    TARNHOLD_HUB_ROW(OnSoundEnable, SoundEnable),
    TARNHOLD_HUB_ROW(OnSoundDisable, SoundDisable),
    TARNHOLD_HUB_ROW(OnBattleButtonPressed, BattleButtonPressed),
    TARNHOLD_HUB_ROW(OnBattleComplete, BattleCompleted),
    TARNHOLD_HUB_ROW(OnDestroyAgents, DestroyAgents),
    TARNHOLD_HUB_ROW(OnTilesActivation, ActivateTiles),
    TARNHOLD_HUB_ROW(OnTilesDeactivation, DeactivateTiles),
    TARNHOLD_HUB_ROW(OnUpdateLevelInfo, UpdateLevelInfo),
    TARNHOLD_HUB_ROW(OnInItTiles, InItTiles),
    TARNHOLD_HUB_ROW(OnEnableClickingHand, EnableClickingHand),
    TARNHOLD_HUB_ROW(OnDisableClickingHand, DisableClickingHand),
    TARNHOLD_HUB_ROW(OnEnableDraggingHand, EnableDraggingHand),
    TARNHOLD_HUB_ROW(OnDisableDraggingHand, DisableDraggingHand),
    TARNHOLD_HUB_ROW(OnAddATowerButtonEnabled, EnableAddATowerButton),
    TARNHOLD_HUB_ROW(OnAddATowerButtonDisabled, DisableAddATowerButton),
    TARNHOLD_HUB_ROW(OnAddATowerButtonInteractable, EnableAddATowerButtonInteraction),
    TARNHOLD_HUB_ROW(OnAddATowerButtonNonInteractable, DisableAddATowerButtonInteraction),
    TARNHOLD_HUB_ROW(OnCheckAddATowerButton, CheckAddATowerButton),
    TARNHOLD_HUB_ROW(OnAddDTowerButtonEnabled, EnableAddDTowerButton),
    TARNHOLD_HUB_ROW(OnAddDTowerButtonDisabled, DisableAddDTowerButton),
    TARNHOLD_HUB_ROW(OnAddDTowerButtonInteractable, EnableAddDTowerButtonInteraction),
    TARNHOLD_HUB_ROW(OnAddDTowerButtonNonInteractable, DisableAddDTowerButtonInteraction),
    TARNHOLD_HUB_ROW(OnCheckAddDTowerButton, CheckAddDTowerButton),
    TARNHOLD_HUB_ROW(OnPlayWinningSound, WinningSound),
    TARNHOLD_HUB_ROW(OnPlayFailSound, FailSound),
    TARNHOLD_HUB_ROW(OnPlayButtonClickSound, ButtonClickSound),
    TARNHOLD_HUB_ROW(OnPlayConfetti, PlayConfetti),
    TARNHOLD_HUB_ROW(OnLoading2In, Loading2In),
    TARNHOLD_HUB_ROW(OnLaoding2Out, Loading2Out),
    TARNHOLD_HUB_ROW(OnEnableFastForwardButton, EnableFastForwardButton),
    TARNHOLD_HUB_ROW(OnDisableFastForwardButton, DisableFastForwardButton),
    TARNHOLD_HUB_ROW(OnEnableLevelProgress, EnableLevelProgress),
    TARNHOLD_HUB_ROW(OnDisableLevelProgress, DisableLevelProgress),
};

#undef TARNHOLD_HUB_ROW

}  // namespace

platform::Ref<GameplayEvents> GameplayEvents::Instance() { return _instance; }

// The span views a constant array of static storage, so callers may keep it and it does not depend
// on a hub being registered.
std::span<const GameplayNotificationInfo> GameplayEvents::Catalogue() { return kCatalogue; }

// The first hub to wake takes the registration; while it is alive, any later one removes itself.
// Once the registered hub is gone the Ref reads absent, so the next hub to wake can take its
// place.
void GameplayEvents::Awake() {
    if (_instance) {
        // A later scene brought its own hub; the first one keeps every subscriber.
        platform::Destroy(GetGameObject());
        // Without this return the later hub would overwrite the registration, and raises would
        // reach its empty lists instead of those the subscribers joined.
        return;
    }
    _instance = this;
    // The handler lists are members of this component, so they last across a scene load only if
    // its object does.
    platform::DontDestroyOnLoad(GetGameObject());
}

// Applies the one-hub rule again by identity. The registered hub passes untouched; a plain
// presence test would not do here, because it is also true for the registered hub itself.
void GameplayEvents::Start() {
    if (_instance.Get() != this) platform::Destroy(GetGameObject());
}

// Handles are compared because Get() no longer yields this object at this point. When a surplus
// hub is destroyed its handle differs from the stored one, so the first hub stays registered.
void GameplayEvents::OnDestroy() {
    // The Ref already reads absent; dropping the handle keeps it from outliving this engine.
    if (_instance.GetHandle() == GetHandle()) _instance.Reset();
}

// Like all raise operations below, this runs its handlers synchronously on the caller's stack.
// Invoke catches nothing, so an exception from one handler skips the remaining ones and reaches
// the caller.
void GameplayEvents::EnableAgentTowerButtonRewarded() const { OnEnableAgentTowerButtonRewarded.Invoke(); }
void GameplayEvents::EnableDinoTowerButtonRewarded() const { OnEnableDinoTowerButtonRewarded.Invoke(); }
void GameplayEvents::DisableAgentTowerButtonRewarded() const { OnDisableAgentTowerButtonRewarded.Invoke(); }
void GameplayEvents::DisableDinoTowerButtonRewarded() const { OnDisableDinoTowerButtonRewarded.Invoke(); }
// The operation's name lacks the "Button" of its notification, unlike AddDinoTowerButton below;
// the table lists both spellings.
void GameplayEvents::AddAgentTower() const { OnAddAgentTowerButton.Invoke(); }
void GameplayEvents::AddAgentTowerRewarded() const { OnAddAgentTowerButtonRewarded.Invoke(); }
void GameplayEvents::AddDinoTowerRewarded() const { OnAddDinoTowerButtonRewarded.Invoke(); }
void GameplayEvents::AddDinoTowerButton() const { OnAddDinoTowerButton.Invoke(); }
void GameplayEvents::EnableBattleButton() const { OnEnableBattleButton.Invoke(); }
void GameplayEvents::DisableBattleButton() const { OnDisableBattleButton.Invoke(); }
void GameplayEvents::ClickingHandToBattleButton() const { OnClickingHandToBattleButton.Invoke(); }
void GameplayEvents::ClickingHandToAgentTowerButton() const { OnClickingHandToAgentTowerButton.Invoke(); }
void GameplayEvents::ClickingHandToDinoTowerButton() const { OnClickingHandToDinoTowerButton.Invoke(); }
// No value travels with the notification, so a handler that needs the current one has to read it
// where it is kept.
void GameplayEvents::FastForwardValueChanged() const { OnFastForwardValueChanged.Invoke(); }
void GameplayEvents::FastSpawningValueChanged() const { OnFastSpawningValueChanged.Invoke(); }
void GameplayEvents::SoundEnable() const { OnSoundEnable.Invoke(); }
void GameplayEvents::SoundDisable() const { OnSoundDisable.Invoke(); }
void GameplayEvents::BattleButtonPressed() const { OnBattleButtonPressed.Invoke(); }
// EndBattle raises this before LevelComplete or LevelFailed sets GameEndTriggered, and it does not
// tell a win from a loss.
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
// Home, NextLevel and Restart raise this first. Retry does not, so Home, which ends by calling
// Retry, raises it once.
void GameplayEvents::ButtonClickSound() const { OnPlayButtonClickSound.Invoke(); }
void GameplayEvents::PlayConfetti() const { OnPlayConfetti.Invoke(); }
// Both outcome routines raise this and then wait a computed time before showing their panel; they
// do not wait for any answer from the overlay.
void GameplayEvents::Loading2In() const { OnLoading2In.Invoke(); }
// The notification's member is spelled OnLaoding2Out, and the table takes its name from that
// spelling, so a lookup by name must use it too.
void GameplayEvents::Loading2Out() const { OnLaoding2Out.Invoke(); }
void GameplayEvents::EnableFastForwardButton() const { OnEnableFastForwardButton.Invoke(); }
void GameplayEvents::DisableFastForwardButton() const { OnDisableFastForwardButton.Invoke(); }
void GameplayEvents::EnableLevelProgress() const { OnEnableLevelProgress.Invoke(); }
void GameplayEvents::DisableLevelProgress() const { OnDisableLevelProgress.Invoke(); }

}  // namespace tarnhold
