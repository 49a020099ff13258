#pragma once
// UIManager: the gameplay scene's screen controller. It switches the panels and main controls of
// the HUD on direct calls (game controller, level loader, battle button) and on the hub's
// notifications, and places the tutorial's tapping hand over the control to press next. It also
// holds the level-progress bar and the two environment icons that the level loader fills.
//
// Scene wiring (every field is set by the scene builder; a missing one is logged when it is used):
//   mainPanel                        object "mainPanel": purchase buttons, battle button
//   levelCompletePanel               object "levelCompletePanel": win panel below level id 4
//   levelCompletePanelWithRewardSys  object "levelCompletePanelWithRewardSys": win panel with the
//                                    bonus multiplier (BonusMultiplier on it)
//   levelFailedPanel                 object "levelFailedPanel"
//   loadingPanel                     object "loadingPanel": cover while a level loads
//   agentTowerButton, dinoTowerButton               the paid purchase buttons' components
//   agentTowerButtonRewarded, dinoTowerButtonRewarded  the rewarded buttons' objects
//   battleButton, fastForwardButton  their components (the fast-forward control is only held)
//   clickingHand, draggingHand       tutorial hands; clickingHand needs a RectTransform
//   agentTowerButtonPos, dinoTowerButtonPos, battleButtonPos
//                                    placeholder rectangles that share the clicking hand's parent,
//                                    so copying their anchored position lines the hand up
//   progressLevelImage, currentEnvironmentIcon, nextEnvironmentIcon  filled by the level loader
//   levelProgress, RateUsPanel       the progress group (only held) and the rating panel
//
// Lifecycle: Start takes the clicking hand's rectangle; OnEnable makes this the Instance and
// subscribes the handlers; OnDisable unsubscribes them.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class RectTransform;
class UiImage;
}  // namespace platform

namespace tarnhold {

class AgentTowerButton;
class DinoTowerButton;
class BattleButton;
class FastForwardButton;

class UIManager final : public platform::Component {
public:
    /// The UIManager enabled last; absent once it is destroyed.
    static platform::Ref<UIManager> Instance();

    platform::Ref<platform::GameObject> mainPanel;
    platform::Ref<platform::GameObject> levelCompletePanel;
    platform::Ref<platform::GameObject> levelCompletePanelWithRewardSys;
    platform::Ref<platform::GameObject> levelFailedPanel;
    platform::Ref<platform::GameObject> loadingPanel;
    platform::Ref<AgentTowerButton> agentTowerButton;
    platform::Ref<DinoTowerButton> dinoTowerButton;
    platform::Ref<platform::GameObject> agentTowerButtonRewarded;
    platform::Ref<platform::GameObject> dinoTowerButtonRewarded;
    platform::Ref<BattleButton> battleButton;
    platform::Ref<FastForwardButton> fastForwardButton;
    platform::Ref<platform::GameObject> clickingHand;
    platform::Ref<platform::GameObject> draggingHand;
    platform::Ref<platform::RectTransform> agentTowerButtonPos;
    platform::Ref<platform::RectTransform> dinoTowerButtonPos;
    platform::Ref<platform::RectTransform> battleButtonPos;
    platform::Ref<platform::UiImage> progressLevelImage;
    platform::Ref<platform::UiImage> currentEnvironmentIcon;
    platform::Ref<platform::UiImage> nextEnvironmentIcon;
    platform::Ref<platform::GameObject> levelProgress;
    platform::Ref<platform::GameObject> RateUsPanel;

    /// The level-progress fill image; the level loader writes its fill amount.
    platform::Ref<platform::UiImage> ProgressLevelImage() const { return progressLevelImage; }
    /// Environment icons; the level loader sets their sprites.
    platform::Ref<platform::UiImage> CurrentEnvironmentIcon() const { return currentEnvironmentIcon; }
    platform::Ref<platform::UiImage> NextEnvironmentIcon() const { return nextEnvironmentIcon; }

    // --- Direct operations ---
    void EnableMainPanel();
    void DisableMainPanel();
    /// Raises the win sound, then shows levelCompletePanel while the stored level id is below 4,
    /// else levelCompletePanelWithRewardSys. Called after the level id has advanced.
    void EnableLevelCompletePanel();
    /// Hides both win panels.
    void DisableLevelCompletePanel();
    /// Raises the fail sound, then shows levelFailedPanel.
    void EnableLevelFailedPanel();
    void DisableLevelFailedPanel();
    void EnableLoadingPanel();
    void DisableLoadingPanel();
    /// Hides the main, both win, the loss and the loading panels.
    void DisableAllPanels();
    void EnablerateUspanel();
    /// The rating panel's confirm control; it does nothing further.
    void RateUsYesBtn();

    // --- Hub handlers ---
    void EnableAddATowerButton();
    void DisableAddATowerButton();
    void EnableAddATowerButtonInteraction();
    void DisableAddATowerButtonInteraction();
    void EnableAddDTowerButton();
    void DisableAddDTowerButton();
    void EnableAddDTowerButtonInteraction();
    void DisableAddDTowerButtonInteraction();
    void EnableAgentTowerButtonRewarded();
    void DisableAgentTowerButtonRewarded();
    void EnableDinoTowerButtonRewarded();
    void DisableDinoTowerButtonRewarded();
    void EnableBattleButton();
    void DisableBattleButton();
    void EnableClickingHand();
    void DisableClickingHand();
    void EnableDraggingHand();
    void DisableDraggingHand();
    /// Moves the tapping hand; showing it is a separate notification.
    void ClickingHandToBattleButton();
    void ClickingHandToAgentTowerButton();
    void ClickingHandToDinoTowerButton();
    /// The fast-forward control and the progress group stay as the scene places them.
    void EnableFastForwardButton() {}
    void DisableFastForwardButton() {}
    void EnableLevelProgress() {}
    void DisableLevelProgress() {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MoveHandTo(const platform::Ref<platform::RectTransform>& placeholder, const char* field);
    void Subscribe(bool on);

    platform::Ref<platform::RectTransform> _rt;
    static inline platform::Ref<UIManager> _instance;
};

}  // namespace tarnhold
