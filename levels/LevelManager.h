#pragma once
// LevelManager: turns a level id into a ready battle, and moves the level-progress bar after
// each win. One per gameplay scene, held by the game controller (GameManager::LevelManager()).
//
// LoadLevel(id) sets the progress bar from the stored LevelProgress and starts the load routine,
// returning at once. The routine, in order:
//    1 OnDestroyAgents (towers remove their units and themselves)
//    2 destroys every active Agent still present
//    3 first load since the controller was created: FirstRun set, loading panel shown (its bar
//      restarts); every later load: OnLaoding2Out (the overlay plays out)
//    4 both tower counts and InLevelCash to 0
//    5 finds the definition; an unknown id ends the routine here
//    6 loads the environment (the level's own with loadLevelBasedEnvironments, else the stored
//      EnvironmentId) and waits for it
//    7 remembers the definition (LastLoadedLevelData)
//    8 HUD icons of the stored current and next environment
//    9 waits frame by frame until the loading bar is full
//   10 OnDisableFastForwardButton   11 the enemy base takes the level's tiles
//   12 hides the loading panel      13 OnUpdateLevelInfo
//   14 camera background and fog colours of the level
//   15 OnInItTiles (every tile builds its tower)   16 OnTilesActivation
//   17 FastForward 1, GameEndTriggered false, dragging on   18 OnUpdateLevelInfo
//   19 buttons and hint hands for the stored tutorial stage (see SetUpTutorial)
// A load does not cancel or wait for one under way; callers start one when the last has ended.
//
// The definitions are read once, when the component wakes, from `levelsPath`; a gap in the ids
// 1..maxLevelId, a repeated id or a maxLevelId below 5 is reported then, since the win flow can
// ask for any id from 5 to maxLevelId.

#include "levels/LevelSo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Camera;
}

namespace tarnhold {

class GameManager;
class GameplayEvents;

class LevelManager final : public platform::Component {
public:
    /// Resource folder of the level definitions.
    std::string levelsPath = "Levels Data/";
    /// True: each level loads its own environmentId; false: the stored EnvironmentId for all.
    bool loadLevelBasedEnvironments = false;
    /// Highest id of the hand-made level sequence (at least 5 for the random levels after it).
    int maxLevelId = 1;
    /// Wins that fill the level-progress bar once.
    int maxLevelForEnvironment = 5;

    /// Returns at once; the load runs over the next frames.
    void LoadLevel(int levelId);
    /// After a win: the progress bar one step on, or back to 0.2 once it was full.
    void CheckLevelProgress();
    /// Loads only the level's environment, then waits for the loading bar and hides the panel.
    void LoadEnvironment(int levelId);

    /// The definition of the latest load that reached its environment step; nullptr before.
    const LevelSo* LastLoadedLevelData() const { return _lastLoadedLevelData; }
    int MaxLevelId() const { return maxLevelId; }
    /// The level that stands in for a level id none of the loaded levels has: the loaded level with
    /// the next higher id, else the one with the lowest id; nothing when no level loaded at all.
    std::optional<std::size_t> PlayableLevelIndexFor(int levelId) const;
    /// Every definition found, in file-name order.
    const std::vector<const LevelSo*>& Levels() const { return _levels; }
    /// A load (or environment load) routine is under way.
    bool IsLoading() const;

    void Awake() override;
    void Start() override;

private:
    std::optional<std::size_t> FindLevelIndexById(int levelId) const;
    platform::Routine LoadLevelRoutine(int levelId);
    platform::Routine LoadEnvironmentRoutine(int levelId);
    /// Runs EnvironmentManager::LoadEnvironment on the environment manager and waits for it.
    platform::Routine LoadEnvironmentOf(const LevelSo& level);
    platform::Routine WaitForLoadingBar();
    void SetUpTutorial(GameManager& gm, GameplayEvents& hub) const;
    void ApplyColours(const LevelSo& level);
    void ValidateLevels() const;

    std::vector<const LevelSo*> _levels;
    const LevelSo* _lastLoadedLevelData = nullptr;
    platform::Ref<platform::Camera> _camera;
    platform::RoutineHandle _routine;
};

}  // namespace tarnhold
