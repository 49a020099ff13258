#pragma once
// The framework's sample game: a second, small game built only on the engine, the framework, the
// kit and its flow, the character module and the leaderboard. It is the kit's living example: read
// it from here.
//
//   "Splash"            the title card; then the level through the framework's "Loading" scene
//   "Loading"           the framework's loading bar (QvLoading), filled by the game manager
//   "Level 1".."Level 3"  one scene per level (kLevelCount), run by the framework's level manager:
//                       the home screen (once per run), the versus screen, the play, the result
//                       panels; after the last level the flow repeats the first ones
//
//   RegisterSampleGame(engine);
//   engine.Scenes().LoadScene(sample::kStartupScene);
//
// What the scenes hold is built in sample/menu (screens) and sample/play (the level's play).

#include "sample/play/SampleLevel.h"

#include <array>
#include <string_view>

namespace platform {
class Engine;
}  // namespace platform

namespace sample {

inline constexpr const char* kStartupScene = "Splash";
/// The leaderboard this game uploads to; a shared service must serve this key.
inline constexpr const char* kLeaderboardPublicKey = "sample";
/// Character definitions of the sample (a resource folder).
inline constexpr std::string_view kCharactersFolder = "Sample Characters/";

/// The sample's controls, named after their kit classes without the prefix: what automation
/// presses and what the state dump lists.
inline constexpr std::array<std::string_view, 13> kControlNames = {
    "PlayButton",    "SelectCharacterButton", "LeaderboardButton",  "CharacterBuyButton",     "NextButton",
    "RestartButton", "HomeButton",            "TutorialNextButton", "LeaderboardCloseButton", "UsernameInput",
    "MaleButton",    "FemaleButton",          "SubmitButton"};
/// Panels by object name, shown or not in the state dump.
inline constexpr std::array<std::string_view, 9> kPanelNames = {
    "splashPanel",       "loadingPanel",     "homePanel",        "versusScreen",   "levelCompletePanel",
    "levelFailedPanel",  "levelDrawPanel",   "leaderboardPanel", "profilePanel"};
/// Shown while the screen is covered: nothing can be pressed and nothing is settled.
inline constexpr std::array<std::string_view, 2> kCoverNames = {"loadingPanel", "fadePanel"};

/// Registers the sample's scenes and templates with the engine.
void RegisterSampleGame(platform::Engine& engine);

}  // namespace sample
