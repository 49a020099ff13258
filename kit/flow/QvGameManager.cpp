/*
 * Keeps the player's counters in the stored settings and runs scene loads as a coroutine.
 * LoadLevel and RestartLevel both go through LoadScene, which drops a request while
 * _sceneRoutineRunning is set; LoadSceneRoutine sets that flag and clears it at each of its exits.
 * While enabled, the manager also answers button events.
 */
#include "kit/flow/QvGameManager.h"

#include "framework/core/QvConstants.h"
#include "framework/events/QvLoadingEvent.h"
#include "framework/events/QvPointsEvent.h"
#include "framework/utilities/QvUtilities.h"
#include "kit/ui/QvPrivacyPolicyButton.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/Random.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Quorvel::Flow {

namespace {

using Keys = Core::QvConstants::QvData::QvPrefs;
using platform::StoredSettings;

// The settle time after a synchronous scene load.
constexpr float kSceneSettleSeconds = 0.5f;

}  // namespace

int QvGameManager::Points() { return StoredSettings::GetInt(Keys::Points, 0); }

void QvGameManager::SetPoints(int value) {
    StoredSettings::SetInt(Keys::Points, value);
    // Raised after the write and with the value read back, so listeners get what the store now
    // holds.
    Events::QvPointsEvent::UpdatePoints(Points());
}

int QvGameManager::CurrentLevel() { return StoredSettings::GetInt(Keys::Level, 1); }
void QvGameManager::SetCurrentLevel(int value) { StoredSettings::SetInt(Keys::Level, value); }
int QvGameManager::LevelNumber() { return StoredSettings::GetInt(Keys::LevelNumber, 1); }
void QvGameManager::SetLevelNumber(int value) { StoredSettings::SetInt(Keys::LevelNumber, value); }
int QvGameManager::WinCount() { return StoredSettings::GetInt(Keys::PlayerWinCount, 0); }
void QvGameManager::SetWinCount(int value) { StoredSettings::SetInt(Keys::PlayerWinCount, value); }

void QvGameManager::Awake() {
    QvPersistentSingleton::Awake();
    if (HasLeaderboard()) s_publicLeaderboardKey = publicLeaderboardKey;
    // This overwrites the stored points, so the player's earlier total is lost, and it raises the
    // points event as well.
    if (unlimitedPoints) SetPoints(std::numeric_limits<int>::max());
}

void QvGameManager::Start() {
    QvPersistentSingleton::Start();
    platform::DeviceInfo::SetTargetFrameRate(kTargetFrameRate);
}

void QvGameManager::OnEnable() { _connections.Listen<Events::QvUIButtonEvent>(this); }

void QvGameManager::OnDisable() { _connections.Clear(); }

void QvGameManager::OnQvEvent(Events::QvUIButtonEvent e) {
    // The cast yields null for other kinds of button and for an empty reference, so both are
    // ignored here.
    if (!dynamic_cast<UI::QvPrivacyPolicyButton*>(e.ButtonType.Get())) return;
    if (privacyPolicyURL.empty()) {
        platform::Log::Warning("{}: no privacy policy address is set", Describe());
        return;
    }
    platform::Application::OpenURL(privacyPolicyURL);
}

std::string QvGameManager::GetCurrentLevel() const { return Core::QvConstants::Scenes::LevelSceneName(CurrentLevel()); }

int QvGameManager::RepeatCycleLevel() const {
    // The upper bound is exclusive: with maxLevels 10 and a cycle start of 4 the draw gives 4 to
    // 9. With maxLevels 3 and the same start the test fails, and the clamp below gives 3.
    if (minLevelAfterMaxLevels < maxLevels) return platform::Random::Range(std::max(minLevelAfterMaxLevels, 1), maxLevels);
    // No level lies between the cycle's start and the last level: picking from that empty range
    // would name a scene past the last one. Repeat the cycle's start, kept within the levels.
    return std::clamp(minLevelAfterMaxLevels, 1, std::max(maxLevels, 1));
}

void QvGameManager::LoadLevel() {
    // The pick replaces the stored level, so a later call loads the same scene again instead of
    // drawing anew. LevelNumber is left alone, so the number shown to the player can keep rising
    // while scenes repeat.
    if (CurrentLevel() > maxLevels) SetCurrentLevel(RepeatCycleLevel());
    LoadScene(GetCurrentLevel(), false, false, true);
}

void QvGameManager::RestartLevel() {
    LoadScene(platform::Engine::Current().Scenes().GetActiveScene().GetName(), false, false, true);
}

void QvGameManager::Restart() { Instance().RestartLevel(); }

void QvGameManager::PlayHaptics(platform::HapticType hapticType) { platform::Haptics::Pulse(hapticType); }

void QvGameManager::LoadScene(std::string sceneToLoad, bool loadFromLoadingScene, bool asyncLoading, bool asyncScene) {
    if (_sceneRoutineRunning) return;
    StartRoutine(LoadSceneRoutine(std::move(sceneToLoad), loadFromLoadingScene, asyncLoading, asyncScene));
}

// The name is taken by value so that the coroutine's frame owns it; a reference could dangle once
// LoadScene has returned while the routine is suspended.
platform::Routine QvGameManager::LoadSceneRoutine(std::string sceneToLoad, bool loadFromLoadingScene, bool asyncLoading,
                                                  bool asyncScene) {
    _sceneRoutineRunning = true;
    platform::SceneManager& scenes = platform::Engine::Current().Scenes();
    if (!scenes.IsRegistered(sceneToLoad)) {
        platform::Log::Error("{}: no scene named '{}' to load", Describe(), sceneToLoad);
        // An exit that left the flag set would make LoadScene ignore every later request.
        _sceneRoutineRunning = false;
        co_return;
    }

    // GCC 12 mixes up same-named locals of different scopes in a coroutine's frame: every
    // variable of this routine has a name of its own, declared at the top level.
    const std::string loadingScene(Core::QvConstants::Scenes::Loading);
    std::shared_ptr<platform::AsyncOperation> loadingOp;
    if (loadFromLoadingScene && !asyncLoading) {
        scenes.LoadScene(loadingScene);
        co_await platform::WaitForSeconds(kSceneSettleSeconds);
    } else if (loadFromLoadingScene) {
        // The loading scene has to be in place before the target's load starts, as its bar follows
        // the progress events sent below. A null operation ends the wait at once.
        loadingOp = scenes.LoadSceneAsync(loadingScene);
        while (loadingOp && !loadingOp->IsDone()) co_await platform::NextFrame();
    }

    if (!asyncScene) {
        scenes.LoadScene(sceneToLoad);
        // The flag stays set during this wait, so requests made while the new scene settles are
        // dropped too.
        co_await platform::WaitForSeconds(kSceneSettleSeconds);
        _sceneRoutineRunning = false;
        co_return;
    }

    std::shared_ptr<platform::AsyncOperation> op = scenes.LoadSceneAsync(sceneToLoad);
    // Activation is held back so that the scene cannot replace the loading screen before the bar
    // is full. Without the loading scene the block below is skipped and activation is allowed
    // again straight away.
    op->allowSceneActivation = false;
    float smoothed = 0.0f;
    if (loadFromLoadingScene) {
        // The engine holds a held-back load at 0.9, so the bar follows progress / 0.9, smoothed:
        // it needs about one and a half seconds to fill however fast the load is.
        while (!op->IsDone()) {
            // A reported progress of 0.45 becomes a target of 0.5, and the held-back 0.9 becomes
            // 1.
            const float target = std::clamp(op->Progress() / kHeldBackProgress, 0.0f, 1.0f);
            // A frame of 0.02 s closes 0.06 of the gap: toward a target of 1 the bar goes from 0
            // to 0.06, then to 0.1164. The clamp keeps a frame longer than a third of a second
            // from overshooting the target.
            smoothed += (target - smoothed) * std::clamp(platform::Time::DeltaTime() * kProgressRate, 0.0f, 1.0f);
            Events::QvLoadingEvent::UpdateProgress(smoothed);
            // Each step covers a share of the remaining gap, so the bar creeps toward 1 ever more
            // slowly; stopping at 0.99 keeps the wait short.
            if (smoothed >= kProgressDone) break;
            co_await platform::NextFrame();
        }
    }
    op->allowSceneActivation = true;
    _sceneRoutineRunning = false;
}

}  // namespace Quorvel::Flow
