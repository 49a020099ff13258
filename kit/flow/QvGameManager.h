#pragma once
// The framework's game manager: one per process. It keeps the framework's points, level counters
// and win count in the stored-settings store, loads level scenes (optionally through the "Loading"
// scene, whose bar follows QvLoadingEvent) and plays haptics.
//
//   QvGameManager::Instance().LoadLevel();       // "Level " + CurrentLevel, in the background
//   QvGameManager::SetPoints(QvGameManager::Points() + 5);   // raises QvPointsEvent
//
// The stored properties are static and read the store on every call (no cache), so they work
// without an instance. A scene load asked for while one runs is ignored.

#include "framework/core/QvSingleton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/ui/IQvLeaderboardHost.h"
#include "platform/core/Routine.h"
#include "platform/device/Haptics.h"

#include <optional>
#include <string>

namespace Quorvel::Flow {

class QvGameManager : public Core::QvPersistentSingleton<QvGameManager>,
                      public UI::IQvLeaderboardHost,
                      public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    /// Number of level scenes ("Level 1" to "Level maxLevels").
    int maxLevels = 1;
    /// First level of the repeat cycle once CurrentLevel has gone past maxLevels.
    int minLevelAfterMaxLevels = 4;
    /// Opened by a QvPrivacyPolicyButton; a project setting.
    std::string privacyPolicyURL;
    /// Test switch: the stored points become the int maximum when the manager is created.
    bool unlimitedPoints = false;
    /// Public key of the online leaderboard; in force (PublicLeaderboardKey) only with HasLeaderboard.
    std::string publicLeaderboardKey;

    /// Engine frame rate the manager asks for before its first frame.
    static constexpr int kTargetFrameRate = 300;
    /// What the engine's held-back load reports at most; the bar's progress is scaled by it.
    static constexpr float kHeldBackProgress = 0.9f;
    /// The bar closes this share of the remaining gap per second.
    static constexpr float kProgressRate = 3.0f;
    /// Smoothed progress at which the bar counts as full and the scene may activate.
    static constexpr float kProgressDone = 0.99f;

    // --- Stored properties ("QvPoints", "QvLevel", "QvLevelNumber", "QvPlayerWinCount") ---
    /// Default 0. Setting it also raises QvPointsEvent with the stored value.
    static int Points();
    static void SetPoints(int value);
    /// The level scene to load. Default 1.
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    /// The level number shown to the player. Default 1.
    static int LevelNumber();
    static void SetLevelNumber(int value);
    /// Default 0.
    static int WinCount();
    static void SetWinCount(int value);

    /// This game has an online leaderboard. Default false.
    bool HasLeaderboard() const override { return _hasLeaderboard; }
    void SetHasLeaderboard(bool value) { _hasLeaderboard = value; }
    /// The leaderboard key in force: copied from publicLeaderboardKey when a manager with
    /// HasLeaderboard is created; unset until then.
    static const std::optional<std::string>& PublicLeaderboardKey() { return s_publicLeaderboardKey; }

    int MaxLevels() const { return maxLevels; }
    /// True while a scene load started by LoadScene runs.
    bool SceneRoutineRunning() const { return _sceneRoutineRunning; }

    /// Loads `sceneToLoad`, first through the "Loading" scene when `loadFromLoadingScene` (that
    /// one asynchronously when `asyncLoading`), the scene itself asynchronously when `asyncScene`.
    /// Ignored while a load runs; an unknown scene is logged and ends the load.
    void LoadScene(std::string sceneToLoad, bool loadFromLoadingScene, bool asyncLoading, bool asyncScene);
    /// Loads GetCurrentLevel() in the background. Past maxLevels it first picks and stores a level
    /// of the repeat cycle, minLevelAfterMaxLevels to maxLevels - 1.
    void LoadLevel();
    /// Loads the active scene again, in the background.
    void RestartLevel();
    /// RestartLevel on the instance.
    static void Restart();
    /// "Level " followed by CurrentLevel.
    std::string GetCurrentLevel() const;
    static void PlayHaptics(platform::HapticType hapticType);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A QvPrivacyPolicyButton opens privacyPolicyURL in the browser.
    void OnQvEvent(Events::QvUIButtonEvent e) override;

private:
    platform::Routine LoadSceneRoutine(std::string sceneToLoad, bool loadFromLoadingScene, bool asyncLoading,
                                       bool asyncScene);
    int RepeatCycleLevel() const;

    bool _sceneRoutineRunning = false;
    bool _hasLeaderboard = false;
    Core::QvSubscriptions _connections;
    static inline std::optional<std::string> s_publicLeaderboardKey;
};

}  // namespace Quorvel::Flow
