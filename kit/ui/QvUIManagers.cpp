// The two interface singletons the framework's level flow drives.

#include "kit/ui/IQvLeaderboardHost.h"
#include "kit/ui/QvGameplayUIManager.h"
#include "kit/ui/QvUIManager.h"
#include "platform/device/DeviceInfo.h"

namespace Quorvel::UI {

// Activate(false) ends in the panel's own DisablePanel, so a QvLevelCompletePanel scales out
// before its object goes inactive.
void QvGameplayUIManager::EnableLevelComplete(bool state) {
    if (QvLevelCompletePanelBase* panel = levelCompletePanel.Get()) panel->Activate(state);
}

void QvGameplayUIManager::EnableLevelFailed(bool state) {
    if (QvLevelFailedPanelBase* panel = levelFailedPanel.Get()) panel->Activate(state);
}

// A draw uses the failed panel's type, so its restart and home presses are handled in the same way
// as after a loss.
void QvGameplayUIManager::EnableLevelDraw(bool state) {
    if (QvLevelFailedPanelBase* panel = levelDrawPanel.Get()) panel->Activate(state);
}

void QvUIManager::EnableMainMenu(bool state) {
    QvMainMenu* menu = mainMenu.Get();
    if (!menu) return;
    if (state) menu->EnablePanel();
    else menu->DisablePanel();
}

void QvUIManager::EnableLeaderboard(bool state) {
    QvUIPanelBase* board = leaderBoard.Get();
    if (!board) return;
    // The host is looked up on each call, so no reference to it has to be kept valid between
    // calls. This check and the reachability check below apply to both states, closing as well as
    // opening.
    const IQvLeaderboardHost* host = platform::FindObjectOfType<IQvLeaderboardHost>();
    if (!host || !host->HasLeaderboard()) return;
    if (platform::DeviceInfo::Reachability() == platform::InternetReachability::NotReachable) return;
    if (state) board->EnablePanel();
    else board->DisablePanel();
}

void QvUIManager::FadeIn(bool fadeImmediately) {
    if (IQvFadePanel* fade = fadePanel.Get()) fade->FadeIn(fadeImmediately);
}

void QvUIManager::FadeOut(bool fadeImmediately) {
    if (IQvFadePanel* fade = fadePanel.Get()) fade->FadeOut(fadeImmediately);
}

}  // namespace Quorvel::UI
