/*
 * Looks up environment records by id and swaps the scenery scene as a routine over several frames.
 * LoadEnvironment settles the record first, then runs UnloadAll and LoadScene in turn, waiting for
 * each. The remembered id and the current record are separate state: after a request for an
 * unknown id, the id is the new one while the record is still the previous one.
 */
#include "levels/EnvironmentManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

#include <memory>

namespace tarnhold {

std::optional<std::size_t> EnvironmentManager::FindIndexById(int environmentId) const {
    for (std::size_t i = 0; i < environments.size(); ++i)
        if (environments[i].id == environmentId) return i;
    return std::nullopt;
}

platform::Sprite EnvironmentManager::GetEnvironmentIcon(int eId) const {
    const std::optional<std::size_t> index = FindIndexById(eId);
    return index ? environments[*index].icon : platform::Sprite{};
}

std::optional<std::string> EnvironmentManager::GetEnvironmentNameById(int environmentId) const {
    const std::optional<std::size_t> index = FindIndexById(environmentId);
    if (!index) return std::nullopt;
    return environments[*index].sceneName;
}

platform::Routine EnvironmentManager::LoadEnvironment(int environmentId) {
    if (_lastLoadedEnvironmentId >= 1 && _lastLoadedEnvironmentId == environmentId) co_return;
    // Set before the first wait, so a second request for the same id during the swap ends at once
    // instead of loading the scene twice.
    _lastLoadedEnvironmentId = environmentId;
    const std::optional<std::size_t> index = FindIndexById(environmentId);
    if (!index) {
        platform::Log::Error("EnvironmentManager: no environment record with id {}; the scenery is left as it is",
                             environmentId);
        co_return;
    }
    // A copy, so changes to the environments list during the waits below cannot affect this swap.
    _currentEnvironment = environments[*index];
    co_await UnloadAll();
    co_await LoadScene(_currentEnvironment.sceneName);
}

platform::Routine EnvironmentManager::UnloadAll() {
    platform::SceneManager& scenes = platform::Engine::Current().Scenes();
    const int count = scenes.SceneCount();
    for (int i = 0; i < count; ++i) {
        platform::Scene* scene = scenes.GetSceneAt(i);
        if (scene && scene->GetName() != kGameplaySceneName) scenes.UnloadSceneAsync(*scene);
    }
    // Gives the unloads started above a frame before the next scene's load begins.
    co_await platform::NextFrame();
}

platform::Routine EnvironmentManager::LoadScene(std::string sceneName) {
    std::shared_ptr<platform::AsyncOperation> load =
        platform::Engine::Current().Scenes().LoadSceneAsync(sceneName, platform::LoadSceneMode::Additive);
    // An unknown name has already been reported by the scene manager.
    if (!load) co_return;
    while (!load->IsDone()) co_await platform::NextFrame();
}

}  // namespace tarnhold
