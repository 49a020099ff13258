/*
 * Reads the level definitions once on waking, then runs each level load as a routine spread over
 * many frames: clear the old battle, choose a definition, swap the scenery, wait for the loading
 * bar, hand over tiles and colours, set the controls. LoadLevel and LoadEnvironment share one
 * routine handle, so IsLoading speaks only for the latest one started. Objects can vanish while a
 * routine is suspended, so the controller and hub are looked up again after a wait.
 * CheckLevelProgress stands apart from loading and moves the stored bar value and the win counter
 * together.
 */
#include "levels/LevelManager.h"

#include "battlefield/EnemyBase.h"
#include "game/GameManager.h"
#include "framework/utilities/SaturatingMath.h"
#include "game/GameplayEvents.h"
#include "levels/EnvironmentManager.h"
#include "levels/Loading.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiImage.h"
#include "ui/UIManager.h"
#include "units/Agent.h"

#include <algorithm>
#include <set>

namespace tarnhold {

using Quorvel::Utilities::SaturatingAdd;

namespace {

// The bar restarts here after a full cycle, whatever maxLevelForEnvironment is.
constexpr float kProgressAfterFullBar = 0.2f;

// Gives nullptr when there is no UI manager or its image is not set, so callers test the result
// before use.
platform::UiImage* ProgressImage(GameManager& gm) {
    if (platform::Ref<UIManager> ui = gm.UIManager()) return ui->ProgressLevelImage().Get();
    return nullptr;
}

}  // namespace

void LevelManager::Awake() {
    _levels = platform::Resources::LoadAll<LevelSo>(levelsPath);
    ValidateLevels();
    if (_levels.empty()) platform::Log::Error("LevelManager: no playable level under '{}'", levelsPath);
}

void LevelManager::Start() { _camera = platform::Camera::Main(); }

// Only reports and drops nothing: a repeated id stays in _levels, and FindLevelIndexById settles
// it by returning the first match.
void LevelManager::ValidateLevels() const {
    std::set<int> ids;
    for (const LevelSo* level : _levels) {
        if (!ids.insert(level->id).second)
            platform::Log::Warning("LevelManager: more than one level under '{}' has id {}; the first one is used",
                                   levelsPath, level->id);
    }
    for (int id = 1; id <= maxLevelId; ++id) {
        if (!ids.contains(id)) {
            platform::Log::Error("LevelManager: no level with id {} under '{}'; a load of it stops before the battle "
                                 "is set up", id, levelsPath);
        }
    }
    if (maxLevelId < 5)
        platform::Log::Warning("LevelManager: maxLevelId is {}; the levels after the last one are drawn from 5 to "
                               "maxLevelId, so it should be at least 5", maxLevelId);
}

std::optional<std::size_t> LevelManager::FindLevelIndexById(int levelId) const {
    for (std::size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i]->id == levelId) return i;
    return std::nullopt;
}

// One pass keeps two candidates: the lowest id above levelId and the lowest id overall. With
// levels 1, 2, 4 and 7 loaded, a request for 3 gives level 4, and a request for 9 finds nothing
// higher and wraps round to level 1. The result is an index into _levels, not an id, and is empty
// only when _levels is empty.
std::optional<std::size_t> LevelManager::PlayableLevelIndexFor(int levelId) const {
    std::optional<std::size_t> after;
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const int id = _levels[i]->id;
        if (id > levelId && (!after || id < _levels[*after]->id)) after = i;
        if (!first || id < _levels[*first]->id) first = i;
    }
    return after ? after : first;
}

bool LevelManager::IsLoading() const { return _routine && IsRoutineRunning(_routine); }

void LevelManager::LoadLevel(int levelId) {
    if (platform::Ref<GameManager> gm = GameManager::Instance()) {
        if (platform::UiImage* bar = ProgressImage(*gm)) bar->SetFillAmount(GameManager::LevelProgress());
    }
    // Overwrites the handle without stopping the routine it named, so callers should check
    // IsLoading before starting another load.
    _routine = StartRoutine(LoadLevelRoutine(levelId));
}

void LevelManager::LoadEnvironment(int levelId) { _routine = StartRoutine(LoadEnvironmentRoutine(levelId)); }

platform::Routine LevelManager::LoadEnvironmentOf(const LevelSo& level) {
    const int environmentId = loadLevelBasedEnvironments ? level.environmentId : GameManager::EnvironmentId();
    platform::Ref<GameManager> gm = GameManager::Instance();
    platform::Ref<EnvironmentManager> environments = gm ? gm->EnvironmentManager() : nullptr;
    if (!environments) {
        platform::Log::Error("LevelManager: no EnvironmentManager; environment {} was not loaded", environmentId);
        co_return;
    }
    // Run on the environment manager, so the swap lives and dies with it rather than with us.
    const platform::RoutineHandle swap = environments->StartRoutine(environments->LoadEnvironment(environmentId));
    // A swap that has already ended, as when the environment was loaded before, needs no wait. The
    // manager is tested again because starting the routine may have run code that removed it.
    if (swap && environments && environments->IsRoutineRunning(swap)) co_await platform::WaitForRoutine(swap);
}

platform::Routine LevelManager::WaitForLoadingBar() {
    platform::Ref<GameManager> gm = GameManager::Instance();
    platform::Ref<Loading> bar = gm ? gm->Loading() : nullptr;
    if (!bar) {
        platform::Log::Error("LevelManager: no Loading bar set on the game controller; the load goes on without it");
        co_return;
    }
    while (bar && !bar->LoadingComplete()) co_await platform::NextFrame();
}

// Clears the battle, then rebuilds it in steps separated by waits. If the controller or hub is
// gone after a wait, the routine ends there, leaving the remaining steps undone.
platform::Routine LevelManager::LoadLevelRoutine(int levelId) {
    platform::Ref<GameManager> gm = GameManager::Instance();
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    if (!gm || !hub) {
        platform::Log::Error("LevelManager: level {} needs the game controller and the GameplayEvents hub", levelId);
        co_return;
    }

    hub->DestroyAgents();
    for (Agent* agent : platform::FindObjectsOfType<Agent>()) platform::Destroy(agent->GetGameObject());

    platform::Ref<UIManager> ui = gm->UIManager();
    // FirstRun is false until the first load gets here and true afterwards, so the test reads the
    // opposite way round from the name.
    if (!gm->FirstRun) {
        gm->FirstRun = true;
        if (ui) {
            ui->EnableLoadingPanel();
        } else {
            platform::Log::Error("LevelManager: no UIManager; the loading panel is not shown");
        }
    } else {
        hub->Loading2Out();
    }

    gm->ResetTowerCount();
    GameManager::InLevelCash = 0;

    std::optional<std::size_t> index = FindLevelIndexById(levelId);
    if (!index) {
        // A level that did not load (a bad file) must not hold the game on the loading panel: the
        // next level that did load stands in for it.
        index = PlayableLevelIndexFor(levelId);
        // Nothing comes back only when no level loaded at all, which is the one case that quits
        // the game.
        if (!index) {
            platform::Log::Error("LevelManager: no playable level under '{}'; the game cannot go on", levelsPath);
            platform::Engine::Current().Quit();
            co_return;
        }
        platform::Log::Error("LevelManager: no level with id {}; loading level {} instead", levelId, _levels[*index]->id);
    }
    const LevelSo* level = _levels[*index];

    co_await LoadEnvironmentOf(*level);
    // Set only after the environment step, so during that wait LastLoadedLevelData still gives the
    // previous level.
    _lastLoadedLevelData = level;

    // Looked up afresh because the scene work above took several frames and either object may have
    // gone meanwhile.
    gm = GameManager::Instance();
    hub = GameplayEvents::Instance();
    if (!gm || !hub) co_return;
    ui = gm->UIManager();
    // The icons follow the stored ids, even when loadLevelBasedEnvironments makes the scenery
    // follow the level's own id. An id without a record gives an unset sprite.
    if (platform::Ref<EnvironmentManager> environments = gm->EnvironmentManager(); environments && ui) {
        if (platform::Ref<platform::UiImage> icon = ui->CurrentEnvironmentIcon())
            icon->SetSprite(environments->GetEnvironmentIcon(GameManager::EnvironmentId()));
        if (platform::Ref<platform::UiImage> icon = ui->NextEnvironmentIcon())
            icon->SetSprite(environments->GetEnvironmentIcon(GameManager::NextEnvironmentId()));
    }

    // Holds back the new battle until the bar is full; the tiles, colours and controls all come
    // after this point.
    co_await WaitForLoadingBar();

    gm = GameManager::Instance();
    hub = GameplayEvents::Instance();
    if (!gm || !hub) co_return;
    ui = gm->UIManager();

    hub->DisableFastForwardButton();
    // The layout must reach the enemy base before InItTiles, since that is when the tiles build
    // their towers.
    if (platform::Ref<EnemyBase> enemy = gm->EnemyBase()) {
        enemy->AssignTilesData(level->tiles);
    } else {
        platform::Log::Error("LevelManager: no EnemyBase; level {}'s enemy layout was not handed over", levelId);
    }
    hub->UpdateLevelInfo();
    ApplyColours(*level);
    hub->InItTiles();
    hub->ActivateTiles();
    // The towers the tiles replaced leave at the end of this frame and re-check the purchase
    // buttons on their way out; the stage's controls are set after that, or the checks would
    // show buttons the tutorial keeps hidden.
    co_await platform::NextFrame();
    gm = GameManager::Instance();
    hub = GameplayEvents::Instance();
    if (!gm || !hub) co_return;
    ui = gm->UIManager();
    // Must come before SetUpTutorial: the reset turns dragging on, and tutorial stages 0 to 2 turn
    // it off again. Swapped round, the player could drag towers during the tutorial.
    gm->ResetGameManager();
    hub->UpdateLevelInfo();
    SetUpTutorial(*gm, *hub);
    // The loading panel goes last, so no frame shows the level half set up.
    if (ui) ui->DisableLoadingPanel();
}

// Each stage sets all three buttons on or off, so nothing depends on what the previous level left
// behind. Stages 1 and 2 make the same set of calls. Any other value, negative ones included,
// counts as free play.
void LevelManager::SetUpTutorial(GameManager& gm, GameplayEvents& hub) const {
    switch (GameManager::Tutorial()) {
        case 0:  // first battle with the starting tower: only Battle
            gm.DisableGrabber();
            hub.EnableBattleButton();
            hub.DisableAddDTowerButton();
            hub.DisableAddATowerButton();
            hub.ClickingHandToBattleButton();
            hub.EnableClickingHand();
            break;
        case 1:  // first agent tower
            gm.DisableGrabber();
            hub.DisableBattleButton();
            hub.EnableAddATowerButton();
            hub.DisableAddDTowerButton();
            hub.ClickingHandToAgentTowerButton();
            hub.EnableClickingHand();
            break;
        case 2:  // second agent tower
            gm.DisableGrabber();
            hub.DisableBattleButton();
            hub.DisableAddDTowerButton();
            hub.EnableAddATowerButton();
            hub.ClickingHandToAgentTowerButton();
            hub.EnableClickingHand();
            break;
        default:  // free play; dragging stays on
            hub.EnableBattleButton();
            hub.EnableAddATowerButton();
            hub.EnableAddDTowerButton();
            hub.DisableClickingHand();
            hub.DisableDraggingHand();
            // These checks come after the enables above, so their result is the one that stands
            // for the two tower buttons.
            hub.CheckAddATowerButton();
            hub.CheckAddDTowerButton();
            break;
    }
}

void LevelManager::ApplyColours(const LevelSo& level) {
    // Tries again when Start found no camera or the one it found has since gone.
    if (!_camera) _camera = platform::Camera::Main();
    if (platform::Camera* camera = _camera.Get()) {
        camera->backgroundColor = level.skyBoxColor;
    } else {
        platform::Log::Warning("LevelManager: no main camera; level {}'s sky colour is not shown", level.id);
    }
    // The fog does not depend on the camera: it is set even after the warning above, and skipped
    // silently when there is no engine or render system.
    if (platform::Engine* engine = platform::Engine::TryCurrent()) {
        if (auto* render = engine->FindService<platform::RenderSystem>()) render->Fog().color = level.fogColor;
    }
}

platform::Routine LevelManager::LoadEnvironmentRoutine(int levelId) {
    const std::optional<std::size_t> index = FindLevelIndexById(levelId);
    if (!index) co_return;
    co_await LoadEnvironmentOf(*_levels[*index]);
    co_await WaitForLoadingBar();
    if (platform::Ref<GameManager> gm = GameManager::Instance()) {
        if (platform::Ref<UIManager> ui = gm->UIManager()) ui->DisableLoadingPanel();
    }
}

// With maxLevelForEnvironment at 5, each step is 0.2. Starting from counter 1 and a fill of 0.2,
// four wins bring the counter to 5 and the fill to 1.0. The fifth win finds the counter no longer
// below 5 and goes back to 0.2 and 1, so the reset itself counts as the first win of the new
// cycle.
void LevelManager::CheckLevelProgress() {
    platform::Ref<GameManager> gm = GameManager::Instance();
    if (!gm) {
        platform::Log::Error("LevelManager: no game controller; the level progress did not move");
        return;
    }
    const int counter = gm->LevelCounter();
    platform::Log::Info("Level counter: {}", counter);
    platform::UiImage* bar = ProgressImage(*gm);
    if (counter < maxLevelForEnvironment) {
        const float step = 1.0f / static_cast<float>(maxLevelForEnvironment);
        // The image clamps its fill to 0..1; without one the same rule applies to the stored value.
        float fill = std::clamp(GameManager::LevelProgress() + step, 0.0f, 1.0f);
        if (bar) {
            bar->SetFillAmount(bar->GetFillAmount() + step);
            // Reads the fill back after the image has clamped it, so the stored value matches the
            // bar and LoadLevel can restore it later.
            fill = bar->GetFillAmount();
        }
        GameManager::SetLevelProgress(fill);
        gm->SetLevelCounter(SaturatingAdd(counter, 1));
    } else {
        // The stored value is reset even without a bar, so progress stays right when the UI is
        // absent.
        if (bar) bar->SetFillAmount(kProgressAfterFullBar);
        GameManager::SetLevelProgress(kProgressAfterFullBar);
        gm->SetLevelCounter(1);
    }
}

}  // namespace tarnhold
