#pragma once
// The sample's screens, each built the way a scene editor would lay it out. The splash and loading
// scenes are whole scenes; the rest are pieces of every level scene (SampleLevelScene.cpp puts
// them together and hands them to the framework's interface managers).
//
// Objects are named for automation: panels "splashPanel", "loadingPanel", "homePanel",
// "versusScreen", "levelCompletePanel", "levelFailedPanel", "levelDrawPanel", "fadePanel"; controls
// after their kit classes (PlayButton, SelectCharacterButton, LeaderboardButton, NextButton, ...).

#include "platform/core/Ref.h"

namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace Quorvel::Flow {
class QvFadePanel;
}  // namespace Quorvel::Flow

namespace Quorvel::UI {
class QvGameplayUIManager;
class QvMainMenu;
class QvUIManager;
}  // namespace Quorvel::UI

namespace sample::menu {

/// The title card: the framework's game and character managers (they live for the whole run),
/// then, after a moment, the first level through the "Loading" scene.
void BuildSplashScene(platform::Scene& scene);
/// The framework's "Loading" scene: its bar follows the game manager's load of the level.
void BuildLoadingScene(platform::Scene& scene);

/// The home screen under `canvas`: the level and the points, the characters to choose from with
/// their buy and select buttons, PlayButton and LeaderboardButton.
Quorvel::UI::QvMainMenu& BuildHomeScreen(platform::Transform& canvas);
/// The versus screen: the player's selected character against the level's opponent.
void BuildVersusScreen(platform::Transform& canvas, int levelNumber);
/// The level-complete, level-failed and draw panels, handed to `ui`.
void BuildResultPanels(platform::Transform& canvas, Quorvel::UI::QvGameplayUIManager& ui);
/// The profile and leaderboard screens, handed to `ui`; a player without a profile is asked for
/// one when the leaderboard opens. Also the uploader the flow hands each new win count to.
void BuildLeaderboard(platform::Transform& canvas, Quorvel::UI::QvUIManager& ui);
/// The full-screen fade the level flow covers and uncovers the screen with.
Quorvel::Flow::QvFadePanel& BuildFadePanel(platform::Transform& canvas);
/// What stays on screen while the level is played: the level number and the points.
void BuildHud(platform::Transform& canvas);

}  // namespace sample::menu
