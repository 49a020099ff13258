/*
 * Shows and hides the HUD's objects, driven in two ways: other game code calls the panel
 * operations directly, and hub notifications reach the handlers that Subscribe attaches from one
 * table. A scene reference that is not set is logged when it is needed and that one change is
 * dropped, so the rest of the HUD keeps working. The tapping hand is moved as well as shown,
 * through MoveHandTo and the rectangle cached in _rt. OnEnable and OnDisable work as a pair, one
 * adding the whole table and the other removing it.
 */
#include "ui/UIManager.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/AgentTowerButton.h"
#include "ui/BattleButton.h"
#include "ui/DinoTowerButton.h"
#include "ui/UiSupport.h"

namespace tarnhold {

namespace {

// Below this level id a win shows the plain panel; from it on, the panel with the bonus.
constexpr int kFirstRewardLevelId = 4;

}  // namespace

// The entry outlives OnDisable, so a disabled HUD can still be reached here and its panels
// switched by direct calls; only its notifications stop.
platform::Ref<UIManager> UIManager::Instance() { return _instance; }

// --- Direct operations ---

void UIManager::EnableMainPanel() { uisupport::SetActive(mainPanel, true, *this, "mainPanel"); }
void UIManager::DisableMainPanel() { uisupport::SetActive(mainPanel, false, *this, "mainPanel"); }

void UIManager::EnableLevelCompletePanel() {
    // A missing hub costs only the sound and is not logged; the panel is still shown.
    if (auto hub = GameplayEvents::Instance()) hub->WinningSound();
    // A stored id of 3 gives the plain panel, 4 already the one with the bonus. The panel not
    // chosen is left as it is, not hidden.
    if (GameManager::CurrentLevel() < kFirstRewardLevelId) {
        uisupport::SetActive(levelCompletePanel, true, *this, "levelCompletePanel");
    } else {
        uisupport::SetActive(levelCompletePanelWithRewardSys, true, *this, "levelCompletePanelWithRewardSys");
    }
}

// Hides both without looking at the level id: the id may have changed since the win was shown, so
// it cannot tell which panel is open.
void UIManager::DisableLevelCompletePanel() {
    uisupport::SetActive(levelCompletePanel, false, *this, "levelCompletePanel");
    uisupport::SetActive(levelCompletePanelWithRewardSys, false, *this, "levelCompletePanelWithRewardSys");
}

void UIManager::EnableLevelFailedPanel() {
    if (auto hub = GameplayEvents::Instance()) hub->FailSound();
    uisupport::SetActive(levelFailedPanel, true, *this, "levelFailedPanel");
}

void UIManager::DisableLevelFailedPanel() { uisupport::SetActive(levelFailedPanel, false, *this, "levelFailedPanel"); }
void UIManager::EnableLoadingPanel() { uisupport::SetActive(loadingPanel, true, *this, "loadingPanel"); }
void UIManager::DisableLoadingPanel() { uisupport::SetActive(loadingPanel, false, *this, "loadingPanel"); }

// The rating panel and the tutorial hands are not part of this; they keep their state until their
// own operations are called.
void UIManager::DisableAllPanels() {
    DisableMainPanel();
    DisableLevelCompletePanel();
    DisableLevelFailedPanel();
    DisableLoadingPanel();
}

void UIManager::EnablerateUspanel() { uisupport::SetActive(RateUsPanel, true, *this, "RateUsPanel"); }
void UIManager::RateUsYesBtn() {}

// --- Hub handlers ---

namespace {

// Gives the component, or logs and gives null so that the caller skips just this change. `field`
// has to be passed as text because an empty reference cannot say which member it is. The template
// parameter Button stands for whatever component type the reference holds, not for
// platform::Button.
template <class Button>
Button* ButtonOrLog(const platform::Ref<Button>& ref, const UIManager& owner, const char* field) {
    if (Button* b = ref.Get()) return b;
    platform::Log::Error("{}: '{}' is not set; the HUD change for it was skipped", owner.Describe(), field);
    return nullptr;
}

}  // namespace

// For the purchase buttons, showing and hiding act on the object behind the component's own
// `button` reference. Interaction is a separate switch, so a button can be visible and greyed out
// at once, and hiding it does not change whether it is pressable when shown again.
void UIManager::EnableAddATowerButton() {
    if (auto* b = ButtonOrLog(agentTowerButton, *this, "agentTowerButton")) b->EnableButton();
}
void UIManager::DisableAddATowerButton() {
    if (auto* b = ButtonOrLog(agentTowerButton, *this, "agentTowerButton")) b->DisableButton();
}
void UIManager::EnableAddATowerButtonInteraction() {
    if (auto* b = ButtonOrLog(agentTowerButton, *this, "agentTowerButton")) b->EnableInteraction();
}
void UIManager::DisableAddATowerButtonInteraction() {
    if (auto* b = ButtonOrLog(agentTowerButton, *this, "agentTowerButton")) b->DisableInteraction();
}
void UIManager::EnableAddDTowerButton() {
    if (auto* b = ButtonOrLog(dinoTowerButton, *this, "dinoTowerButton")) b->EnableButton();
}
void UIManager::DisableAddDTowerButton() {
    if (auto* b = ButtonOrLog(dinoTowerButton, *this, "dinoTowerButton")) b->DisableButton();
}
void UIManager::EnableAddDTowerButtonInteraction() {
    if (auto* b = ButtonOrLog(dinoTowerButton, *this, "dinoTowerButton")) b->EnableInteraction();
}
void UIManager::DisableAddDTowerButtonInteraction() {
    if (auto* b = ButtonOrLog(dinoTowerButton, *this, "dinoTowerButton")) b->DisableInteraction();
}

// The rewarded buttons are held as objects, not components. Activating one enables the components
// on it, and being enabled is what makes a rewarded button shuffle its hot deal.
void UIManager::EnableAgentTowerButtonRewarded() {
    uisupport::SetActive(agentTowerButtonRewarded, true, *this, "agentTowerButtonRewarded");
}
void UIManager::DisableAgentTowerButtonRewarded() {
    uisupport::SetActive(agentTowerButtonRewarded, false, *this, "agentTowerButtonRewarded");
}
void UIManager::EnableDinoTowerButtonRewarded() {
    uisupport::SetActive(dinoTowerButtonRewarded, true, *this, "dinoTowerButtonRewarded");
}
void UIManager::DisableDinoTowerButtonRewarded() {
    uisupport::SetActive(dinoTowerButtonRewarded, false, *this, "dinoTowerButtonRewarded");
}

// Switches the object the component itself sits on, unlike the purchase buttons, which switch the
// object of their `button` field.
void UIManager::EnableBattleButton() {
    if (auto* b = ButtonOrLog(battleButton, *this, "battleButton")) b->GetGameObject().SetActive(true);
}
void UIManager::DisableBattleButton() {
    if (auto* b = ButtonOrLog(battleButton, *this, "battleButton")) b->GetGameObject().SetActive(false);
}

void UIManager::EnableClickingHand() { uisupport::SetActive(clickingHand, true, *this, "clickingHand"); }
void UIManager::DisableClickingHand() { uisupport::SetActive(clickingHand, false, *this, "clickingHand"); }
void UIManager::EnableDraggingHand() { uisupport::SetActive(draggingHand, true, *this, "draggingHand"); }
void UIManager::DisableDraggingHand() { uisupport::SetActive(draggingHand, false, *this, "draggingHand"); }

void UIManager::ClickingHandToBattleButton() { MoveHandTo(battleButtonPos, "battleButtonPos"); }
void UIManager::ClickingHandToAgentTowerButton() { MoveHandTo(agentTowerButtonPos, "agentTowerButtonPos"); }
void UIManager::ClickingHandToDinoTowerButton() { MoveHandTo(dinoTowerButtonPos, "dinoTowerButtonPos"); }

// Copies the placeholder's anchored position to the hand: a placeholder at (120, -80) puts the
// hand at (120, -80). The same numbers mean the same spot only while both share parent and
// anchors. If either rectangle is missing, the hand stays where it was.
void UIManager::MoveHandTo(const platform::Ref<platform::RectTransform>& placeholder, const char* field) {
    // The level loader may point the hand before this component's first frame took the hand's
    // rectangle, so take it here as well.
    if (!_rt)
        if (platform::GameObject* hand = clickingHand.Get()) _rt = hand->GetComponent<platform::RectTransform>();
    // Null covers two cases, no clicking hand set and a hand without the rectangle. _rt then stays
    // empty, so the next call looks again.
    platform::RectTransform* hand = _rt.Get();
    if (!hand) {
        platform::Log::Error("{}: the clicking hand has no RectTransform, so it was not moved to '{}'", Describe(),
                             field);
        return;
    }
    platform::RectTransform* target = placeholder.Get();
    if (!target) {
        platform::Log::Error("{}: '{}' is not set, so the clicking hand was not moved", Describe(), field);
        return;
    }
    hand->SetAnchoredPosition(target->GetAnchoredPosition());
}

// --- Lifecycle ---

void UIManager::Start() {
    if (platform::GameObject* hand = clickingHand.Get()) _rt = hand->GetComponent<platform::RectTransform>();
}

void UIManager::OnEnable() {
    _instance = this;
    Subscribe(true);
}

void UIManager::OnDisable() { Subscribe(false); }

void UIManager::OnDestroy() {
    // Another UIManager may have been enabled before this one is destroyed; the entry then belongs
    // to it and must stay.
    if (_instance.GetHandle() == GetHandle()) _instance.Reset();
}

// Adding and removing share one loop over one table, so a new row is covered in both directions.
// Without a hub at enable time nothing is retried: the HUD hears nothing until it is disabled and
// enabled again.
void UIManager::Subscribe(bool on) {
    GameplayEvents* hub = GameplayEvents::Instance().Get();
    if (!hub) {
        // At shutdown the hub may go first, taking its lists with it; only a missing hub at enable
        // time is a wiring fault.
        if (on)
            platform::Log::Error("{}: no GameplayEvents hub exists yet, so the HUD will not follow notifications",
                                 Describe());
        return;
    }
    using Handler = Notification<>::Handler;
    // Member pointers name a notification and a handler without an object, so one constant table
    // serves every instance; `hub` and `this` supply the objects in the loop. Only notifications
    // without arguments fit a row.
    struct Row {
        Notification<> GameplayEvents::*notification;
        void (UIManager::*handler)();
    };
    static constexpr Row kRows[] = {
        {&GameplayEvents::OnAddATowerButtonEnabled, &UIManager::EnableAddATowerButton},
        {&GameplayEvents::OnAddATowerButtonDisabled, &UIManager::DisableAddATowerButton},
        {&GameplayEvents::OnAddATowerButtonInteractable, &UIManager::EnableAddATowerButtonInteraction},
        {&GameplayEvents::OnAddATowerButtonNonInteractable, &UIManager::DisableAddATowerButtonInteraction},
        {&GameplayEvents::OnAddDTowerButtonEnabled, &UIManager::EnableAddDTowerButton},
        {&GameplayEvents::OnAddDTowerButtonDisabled, &UIManager::DisableAddDTowerButton},
        {&GameplayEvents::OnAddDTowerButtonInteractable, &UIManager::EnableAddDTowerButtonInteraction},
        {&GameplayEvents::OnAddDTowerButtonNonInteractable, &UIManager::DisableAddDTowerButtonInteraction},
        {&GameplayEvents::OnEnableAgentTowerButtonRewarded, &UIManager::EnableAgentTowerButtonRewarded},
        {&GameplayEvents::OnDisableAgentTowerButtonRewarded, &UIManager::DisableAgentTowerButtonRewarded},
        {&GameplayEvents::OnEnableDinoTowerButtonRewarded, &UIManager::EnableDinoTowerButtonRewarded},
        {&GameplayEvents::OnDisableDinoTowerButtonRewarded, &UIManager::DisableDinoTowerButtonRewarded},
        {&GameplayEvents::OnEnableBattleButton, &UIManager::EnableBattleButton},
        {&GameplayEvents::OnDisableBattleButton, &UIManager::DisableBattleButton},
        {&GameplayEvents::OnEnableClickingHand, &UIManager::EnableClickingHand},
        {&GameplayEvents::OnDisableClickingHand, &UIManager::DisableClickingHand},
        {&GameplayEvents::OnEnableDraggingHand, &UIManager::EnableDraggingHand},
        {&GameplayEvents::OnDisableDraggingHand, &UIManager::DisableDraggingHand},
        {&GameplayEvents::OnClickingHandToBattleButton, &UIManager::ClickingHandToBattleButton},
        {&GameplayEvents::OnClickingHandToAgentTowerButton, &UIManager::ClickingHandToAgentTowerButton},
        {&GameplayEvents::OnClickingHandToDinoTowerButton, &UIManager::ClickingHandToDinoTowerButton},
        {&GameplayEvents::OnEnableFastForwardButton, &UIManager::EnableFastForwardButton},
        {&GameplayEvents::OnDisableFastForwardButton, &UIManager::DisableFastForwardButton},
        {&GameplayEvents::OnEnableLevelProgress, &UIManager::EnableLevelProgress},
        {&GameplayEvents::OnDisableLevelProgress, &UIManager::DisableLevelProgress},
    };
    for (const Row& row : kRows) {
        Notification<>& notification = hub->*row.notification;
        if (on) {
            notification += Handler(this, row.handler);
        } else {
            // Built from the same object and member pointer as the handler that was added, so that
            // the hub can find the subscription to remove.
            notification -= Handler(this, row.handler);
        }
    }
}

}  // namespace tarnhold
