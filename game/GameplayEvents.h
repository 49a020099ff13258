#pragma once
// GameplayEvents: the game's hub of parameterless notifications. Buttons, the level loader, towers
// and the game controller announce what happened; interested components react, without holding
// references to each other. (Notifications that carry records go through the framework's event bus.)
//
//   void Tower::OnEnable() {
//       GameplayEvents::Instance()->OnBattleComplete += {this, &Tower::StopSpawningAgents};
//   }
//   void Tower::OnDisable() {
//       if (auto hub = GameplayEvents::Instance()) hub->OnBattleComplete -= {this, &Tower::StopSpawningAgents};
//   }
//   GameplayEvents::Instance()->BattleCompleted();     // same as ->OnBattleComplete.Invoke()
//
// Subscription identity, order, duplicates and removal follow Notification (Notification.h).
//
// One hub lives per run: the first one created registers itself and is kept across scene loads, so
// its subscriber lists survive them; any later hub destroys its own object when it is created. The
// hub must exist before any subscriber is enabled, so it sits in the first scene or is built before
// the objects that subscribe.

#include "game/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tarnhold {

class GameplayEvents;

/// One row of the hub's table: the notification, its raise operation and their names.
struct GameplayNotificationInfo {
    std::string_view notificationName;
    std::string_view raiseName;
    Notification<> GameplayEvents::*notification;
    void (GameplayEvents::*raise)() const;
};

class GameplayEvents final : public platform::Component {
public:
    /// The registered hub; absent before the first hub was created and after it was destroyed.
    /// Dereferencing an absent Ref throws AbsentRefError, which the engine logs around callbacks.
    static platform::Ref<GameplayEvents> Instance();

    /// Every notification with its raise operation, in declaration order (48 rows), for the
    /// automation layer and diagnostics that address notifications by name.
    static std::span<const GameplayNotificationInfo> Catalogue();

    // --- Notifications, in declaration order ---
    Notification<> OnEnableAgentTowerButtonRewarded;
    Notification<> OnEnableDinoTowerButtonRewarded;
    Notification<> OnDisableAgentTowerButtonRewarded;
    Notification<> OnDisableDinoTowerButtonRewarded;
    Notification<> OnAddAgentTowerButton;
    Notification<> OnAddAgentTowerButtonRewarded;
    Notification<> OnAddDinoTowerButtonRewarded;
    Notification<> OnAddDinoTowerButton;
    Notification<> OnEnableBattleButton;
    Notification<> OnDisableBattleButton;
    Notification<> OnClickingHandToBattleButton;
    Notification<> OnClickingHandToAgentTowerButton;
    Notification<> OnClickingHandToDinoTowerButton;
    Notification<> OnFastForwardValueChanged;
    Notification<> OnFastSpawningValueChanged;
    Notification<> OnSoundEnable;
    Notification<> OnSoundDisable;
    Notification<> OnBattleButtonPressed;
    Notification<> OnBattleComplete;
    Notification<> OnDestroyAgents;
    Notification<> OnTilesActivation;
    Notification<> OnTilesDeactivation;
    Notification<> OnUpdateLevelInfo;
    Notification<> OnInItTiles;
    Notification<> OnEnableClickingHand;
    Notification<> OnDisableClickingHand;
    Notification<> OnEnableDraggingHand;
    Notification<> OnDisableDraggingHand;
    Notification<> OnAddATowerButtonEnabled;
    Notification<> OnAddATowerButtonDisabled;
    Notification<> OnAddATowerButtonInteractable;
    Notification<> OnAddATowerButtonNonInteractable;
    Notification<> OnCheckAddATowerButton;
    Notification<> OnAddDTowerButtonEnabled;
    Notification<> OnAddDTowerButtonDisabled;
    Notification<> OnAddDTowerButtonInteractable;
    Notification<> OnAddDTowerButtonNonInteractable;
    Notification<> OnCheckAddDTowerButton;
    Notification<> OnPlayWinningSound;
    Notification<> OnPlayFailSound;
    Notification<> OnPlayButtonClickSound;
    Notification<> OnPlayConfetti;
    Notification<> OnLoading2In;
    Notification<> OnLaoding2Out;
    Notification<> OnEnableFastForwardButton;
    Notification<> OnDisableFastForwardButton;
    Notification<> OnEnableLevelProgress;
    Notification<> OnDisableLevelProgress;

    // --- Raise operations: each invokes its notification; with no handler nothing happens ---
    void EnableAgentTowerButtonRewarded() const;
    void EnableDinoTowerButtonRewarded() const;
    void DisableAgentTowerButtonRewarded() const;
    void DisableDinoTowerButtonRewarded() const;
    void AddAgentTower() const;
    void AddAgentTowerRewarded() const;
    void AddDinoTowerRewarded() const;
    void AddDinoTowerButton() const;
    void EnableBattleButton() const;
    void DisableBattleButton() const;
    void ClickingHandToBattleButton() const;
    void ClickingHandToAgentTowerButton() const;
    void ClickingHandToDinoTowerButton() const;
    void FastForwardValueChanged() const;
    void FastSpawningValueChanged() const;
    void SoundEnable() const;
    void SoundDisable() const;
    void BattleButtonPressed() const;
    void BattleCompleted() const;
    void DestroyAgents() const;
    void ActivateTiles() const;
    void DeactivateTiles() const;
    void UpdateLevelInfo() const;
    void InItTiles() const;
    void EnableClickingHand() const;
    void DisableClickingHand() const;
    void EnableDraggingHand() const;
    void DisableDraggingHand() const;
    void EnableAddATowerButton() const;
    void DisableAddATowerButton() const;
    void EnableAddATowerButtonInteraction() const;
    void DisableAddATowerButtonInteraction() const;
    void CheckAddATowerButton() const;
    void EnableAddDTowerButton() const;
    void DisableAddDTowerButton() const;
    void EnableAddDTowerButtonInteraction() const;
    void DisableAddDTowerButtonInteraction() const;
    void CheckAddDTowerButton() const;
    void WinningSound() const;
    void FailSound() const;
    void ButtonClickSound() const;
    void PlayConfetti() const;
    void Loading2In() const;
    void Loading2Out() const;
    void EnableFastForwardButton() const;
    void DisableFastForwardButton() const;
    void EnableLevelProgress() const;
    void DisableLevelProgress() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<GameplayEvents> _instance;
};

}  // namespace tarnhold
