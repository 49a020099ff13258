#pragma once
// The scene's menus outside the level results: the home screen menu, the full-screen fade and the
// leaderboard. Everything it drives is optional; what the scene did not set is skipped.

#include "framework/core/QvSingleton.h"
#include "kit/ui/IQvFadePanel.h"
#include "kit/ui/QvMainMenu.h"
#include "kit/ui/QvUIPanelBase.h"
#include "platform/core/Ref.h"

namespace Quorvel::UI {

class QvUIManager : public Core::QvSingleton<QvUIManager> {
public:
    platform::Ref<QvMainMenu> mainMenu;
    /// The flow's QvFadePanel (see IQvFadePanel.h).
    platform::Ref<IQvFadePanel> fadePanel;
    /// The leaderboard's panel.
    platform::Ref<QvUIPanelBase> leaderBoard;

    virtual void EnableMainMenu(bool state);
    /// Opens or closes the leaderboard only when there is one, the game has an online leaderboard
    /// (IQvLeaderboardHost) and the device has some internet reachability; otherwise nothing.
    virtual void EnableLeaderboard(bool state);
    virtual void FadeIn(bool fadeImmediately);
    virtual void FadeOut(bool fadeImmediately);
};

}  // namespace Quorvel::UI
