#pragma once
// The state dump: one JSON object with what a scenario, the bot or a test wants to see of the
// game right now. Reading it changes nothing.
//
//   "framework"          the framework's stored {"Points", "WinCount", "CurrentLevel", "LevelNumber"}
//                        and "LevelState", the live level manager's state as its number (null
//                        without one)
//   "stored"             every stored key of the game controller and "TilesData", as the accessors
//                        read them (their default where a key is absent; TilesData parsed when it
//                        is JSON, else its text)
//   "PlayerTowers", "EnemyTowers", "FastForward", "GameEndTriggered"   the controller's run-time
//                        state (null without a controller)
//   "InLevelCash", "timeScale"
//   "playerTiles", "enemyTiles"   per tile in base order: {"tileId", "tower"}; "tower" is
//                        {"towerType", "towerId", "health"} or null
//   "units"              {"player": n, "enemy": n} living units
//   "audio"              {"audibleSources": n}: sound sources playing above volume 0 this frame
//   "bonus"              while the bonus panel shows: {"zone": m, "multiplier": m}, the multiplier
//                        of the zone under the needle and the one a claim would pay now
//   "controls"           per named control: {"visible", "interactable", "rect"} (visible and
//                        interactable false when missing); "rect" is [x, y, width, height] of its
//                        face in screen pixels, origin top left, as the input's screen space
//   "hands"              {"clicking": {"visible", "x", "y"}, "dragging": {...}}: the tutorial
//                        hands and their fingertips in the same space
//   "panels"             per panel: shown or not
//   "environmentScenes"  loaded scenes other than the gameplay, start-up, loading and shop scenes
//   "quests", "offlineEarning", "questBadge"   the meta layer (MetaDump.h)
//   "graphics"           {"profile": "Low"|"Medium"|"High", "antialiasing": {"mode": "None"|"FXAA"|
//                        "SMAA", "quality": "Low"|"Medium"|"High"}, "postProcessing", "fps"} of the
//                        main camera (null members without one; "fps" null before the first sample)
//   "characters", "loadedCharacter", "loadedAddon", "worn"   the commanders (CharacterDump.h)

#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <string_view>

namespace platform {
class Button;
class Engine;
class GameObject;
}  // namespace platform

namespace tarnhold::app {

using Json = nlohmann::ordered_json;

inline constexpr std::array<std::string_view, 25> kControlNames = {
    "BattleButton",      "AgentTowerButton",   "DinoTowerButton",          "AgentTowerButtonRewarded",
    "DinoTowerButtonRewarded", "FastForwardButton", "SoundButton",          "ContinueButton",
    "ClaimButton",       "NoClaimButton",      "RetryButton",              "RestartButton",
    "PrivacyPolicyButton", "ShopButton",      "CoinOfferButton",          "ShopBackButton",
    // The meta layer's; the quest rows' "QuestClaimButton:<id>" and "QuestGoButton:<id>" are
    // pressed by name as well, but are left out here since their number follows the quests.
    "QuestPanelButton", "QuestPanelCloseButton", "OfflineEarningClaimButton",
    // The leaderboard's.
    "LeaderboardButton", "LeaderboardCloseButton", "UsernameInput", "MaleButton", "FemaleButton", "SubmitButton"};

inline constexpr std::array<std::string_view, 9> kPanelNames = {
    "mainPanel", "levelCompletePanel", "levelCompletePanelWithRewardSys", "levelFailedPanel", "loadingPanel",
    "questPanel", "offlineEarningPanel", "leaderboardPanel", "profilePanel"};

/// Scenes that are never environments.
inline constexpr std::array<std::string_view, 5> kNonEnvironmentScenes = {"Tarnhold", "Loading", "sHOP", "Untitled",
                                                                          "DontDestroyOnLoad"};

/// The first live object with that name that is on show, else the first hidden one; nullptr if none.
platform::GameObject* FindNamedObject(const platform::Engine& engine, std::string_view name);
/// The Button of a named control: the one a framework button on the object names, else on the
/// object itself or below it; a control on show before a hidden one of the same name.
platform::Button* FindControl(const platform::Engine& engine, std::string_view name);

/// Per named control: {"visible", "interactable", "rect"} (the "controls" member of the dump).
Json DumpControls(const platform::Engine& engine, std::span<const std::string_view> names);
/// Per named panel: shown or not (the "panels" member of the dump).
Json DumpPanels(const platform::Engine& engine, std::span<const std::string_view> names);
/// The stored values only (the "stored" member of the dump).
Json DumpStored();
/// The framework's values (the "framework" member of the dump).
Json DumpFramework();
/// The whole state. `startupScene` is left out of "environmentScenes" too.
Json DumpState(platform::Engine& engine, std::string_view startupScene = {});

}  // namespace tarnhold::app
