#include "sample/SampleLevelScene.h"

#include "kit/flow/QvFadePanel.h"
#include "kit/ui/QvGameplayUIManager.h"
#include "kit/ui/QvMainMenu.h"
#include "kit/ui/QvUIManager.h"
#include "platform/core/GameObject.h"
#include "sample/SampleFlow.h"
#include "sample/play/SampleLevel.h"
#include "sample/SampleUi.h"
#include "sample/menu/Screens.h"

namespace sample {

// Canvases are drawn in order: the HUD, the play's own canvas (order 5), then the menus over it, the versus screen over
// those, the leaderboard over everything a player can open, and the fade over it all.
namespace {
constexpr int kHudOrder = 0;
constexpr int kMenuOrder = 10;
constexpr int kResultOrder = 20;
constexpr int kVersusOrder = 30;
constexpr int kLeaderboardOrder = 40;
constexpr int kFadeOrder = 100;
}  // namespace

void BuildLevelScene(platform::Scene&, int levelNumber) {
    // The framework's level flow: the level manager runs the level's states and decides its
    // outcome; SampleLevelFlow says where Next, Restart and Home lead.
    auto& flow = platform::GameObject::Create("LevelFlow");
    auto& levels = flow.AddComponent<SampleLevelManager>();
    // The home screen shows at the first level of a run (and after Home); later levels start at once.
    levels.nonRepeatableHomeScreen = true;
    flow.AddComponent<SampleLevelFlow>();

    menu::BuildHud(ui::ScreenCanvas("HudCanvas", kHudOrder));

    // The interface managers the flow drives: the home screen, the fade and the leaderboard...
    auto& menus = ui::ScreenCanvas("MenuCanvas", kMenuOrder).GetGameObject();
    auto& interface = menus.AddComponent<Quorvel::UI::QvUIManager>();
    interface.mainMenu = menu::BuildHomeScreen(menus.GetTransform());
    interface.fadePanel = platform::Ref<Quorvel::UI::IQvFadePanel>(&menu::BuildFadePanel(ui::ScreenCanvas("FadeCanvas", kFadeOrder)));
    menu::BuildLeaderboard(ui::ScreenCanvas("LeaderboardCanvas", kLeaderboardOrder), interface);
    // ...and the result panels.
    auto& results = ui::ScreenCanvas("ResultCanvas", kResultOrder).GetGameObject();
    menu::BuildResultPanels(results.GetTransform(), results.AddComponent<Quorvel::UI::QvGameplayUIManager>());
    menu::BuildVersusScreen(ui::ScreenCanvas("VersusCanvas", kVersusOrder), levelNumber);

    // The level's play (sample/play): the arena, its camera, the targets, turrets and the ball; it
    // starts when the level manager reaches Progress and reports the outcome to it.
    BuildLevel(levelNumber);
}

}  // namespace sample
