#include "levels/Loading.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <memory>

namespace tarnhold {

void Loading::OnEnable() {
    _loadingComplete = false;
    _fill = 0.0f;
    ShowFill();
}

void Loading::Start() {
    if (!sceneSwitch) return;
    Invoke("SwitchScene", 1.0f, [this] { StartRoutine(SwitchScene()); });
}

void Loading::Update() {
    if (_loadingComplete) return;
    const float t = std::clamp(fillingSpeed * platform::Time::DeltaTime(), 0.0f, 1.0f);
    _fill += (1.0f - _fill) * t;
    if (_fill >= 0.99f) {
        _fill = 1.0f;
        _loadingComplete = true;
    }
    ShowFill();
}

void Loading::ShowFill() {
    if (platform::UiImage* bar = lightImg.Get()) bar->SetFillAmount(_fill);
}

platform::Routine Loading::SwitchScene() {
    std::shared_ptr<platform::AsyncOperation> load = platform::Engine::Current().Scenes().LoadSceneAsync(sceneName);
    if (!load) {
        platform::Log::Error("Loading on '{}': cannot switch to '{}'", GetGameObject().GetName(), sceneName);
        co_return;
    }
    load->allowSceneActivation = false;
    // A held-back load stands at 0.9 as the scene manager computes it, which may come out a hair
    // below the literal 0.9f; without the margin the switch would wait for ever.
    constexpr float kReadyProgress = 0.9f - 1e-4f;
    while (load->Progress() < kReadyProgress) co_await platform::NextFrame();
    while (!_loadingComplete) co_await platform::NextFrame();
    co_await TaskStep();
    co_await platform::WaitForSeconds(delayBeforeSwitching);
    load->allowSceneActivation = true;
}

platform::Routine Loading::TaskStep() { co_await platform::NextFrame(); }

}  // namespace tarnhold
