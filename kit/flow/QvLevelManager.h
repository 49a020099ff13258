#pragma once
// The framework's level manager: one per level scene. It runs the level through its states
// (Start, Load, the home screen, Progress, End) with timed routines, shows the versus screen, and
// decides the level's one outcome: won, failed or drawn.
//
//   Start    fade in at once, Start; levelLoadDelay later Load, fade out; then the home screen
//            rules: with directGameplay the level goes on at once, otherwise the home screen
//            stays until a play button (unless nonRepeatableHomeScreen has already passed it)
//   play     versus screen when ShowVersusScreen, main menu hidden, Progress
//   outcome  End, the outcome routine, then onLevelComplete / onLevelFailed / onLevelDraw; a
//            second outcome for the same level is ignored
//
// The win adds 1 to the win count and PointsOnLevelCompletion to the points after
// levelCompleteDelay; a loss or a draw adds a level attempt after levelFailedDelay. The level
// counters (CurrentLevel, LevelNumber) are left to the game. Interface managers are optional:
// without a QvUIManager or QvGameplayUIManager their fades and panels are skipped.

#include "framework/core/QvSingleton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvLevelStateEvent.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvCallbackList.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Routine.h"

#include <functional>

namespace Quorvel::Flow {

using Events::QvLevelState;

class QvLevelManager : public Core::QvSingleton<QvLevelManager>,
                       public Events::IQvEventListener<Events::QvUIButtonEvent> {
public:
    float levelCompleteDelay = 2.0f;  ///< game seconds before the win routine's work
    float levelFailedDelay = 2.0f;    ///< game seconds before the fail and draw routines' work
    float levelLoadDelay = 2.0f;      ///< game seconds between Start and Load
    float versusScreenShowTime = 2.0f;
    /// Show the home screen only once per process.
    bool nonRepeatableHomeScreen = false;
    /// Never show the home screen: the level goes on as soon as it is loaded.
    bool directGameplay = false;

    /// Attempts at the current level: 1 when a manager is created, one more per failed or drawn
    /// outcome, 1 again on a next-level press. Kept for the game; the framework does not read it.
    static inline int LevelAttempt = 1;
    /// Show the home screen at the next load even once it has been passed.
    static inline bool ForceHomeScreen = false;
    /// Open the character selection at the next load.
    static inline bool ForceOpenCharacterSelection = false;
    /// Raised when an outcome is decided (before its routine's delay has passed).
    static inline Core::QvCallbackList onLevelComplete;
    static inline Core::QvCallbackList onLevelFailed;
    static inline Core::QvCallbackList onLevelDraw;

    /// Points added per won level. 10 unless a derived manager says otherwise.
    virtual int PointsOnLevelCompletion() const { return kPointsOnLevelCompletion; }
    /// Whether the versus screen shows when the level starts. Off unless a derived manager says so.
    virtual bool ShowVersusScreen() const { return false; }
    /// False makes every load show the home screen. True unless a derived manager says otherwise.
    virtual bool ForceHomeScreenFilter() { return true; }

    QvLevelState LevelState() const { return _levelState; }
    /// Sets the state and raises QvLevelStateEvent with it.
    void SetLevelState(QvLevelState levelState);
    /// Whether the home screen has been passed in this process.
    static bool HomeScreenShown() { return _homeScreenShown; }

    /// Runs the load routine again (a new attempt at the level); `callback` runs once it reaches Load.
    void LoadLevel(std::function<void()> callback = {});
    void LevelComplete();
    void LevelFailed();
    void LevelDraw();
    void AddLevelAttempt();
    void ResetLevelAttempts();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvUIButtonEvent e) override;

    static constexpr int kPointsOnLevelCompletion = 10;
    /// Game seconds the versus screen's fade-in is held before the screen goes.
    static constexpr float kVersusFadeSeconds = 0.5f;

protected:
    /// Clears the process-wide home screen memory (for tests and a fresh start of the flow).
    static void ResetHomeScreen() { _homeScreenShown = false; }

private:
    platform::Routine LoadRoutine(std::function<void()> callback);
    platform::Routine StartLevelRoutine();
    platform::Routine WinRoutine();
    platform::Routine FailRoutine();
    platform::Routine DrawRoutine();
    /// Marks the outcome; false when the level already has one.
    bool EndLevel();
    void PlayPressed();

    QvLevelState _levelState = QvLevelState::Start;
    Core::QvSubscriptions _connections;
    static inline bool _homeScreenShown = false;
};

}  // namespace Quorvel::Flow
