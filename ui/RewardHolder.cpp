/*
 * Runs the life of one floating label. Enabling it starts a timer that ends in DestroyMe, Update
 * moves and fades it meanwhile, and DestroyMe returns it to its pool and resets it for the next
 * use. The spawner sets text and position before enabling it.
 */
#include "ui/RewardHolder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/RewardInfoSpawner.h"

#include <algorithm>

namespace tarnhold {

namespace {
// Invoke and CancelInvoke must use the same key, or the timer would not be cancelled.
constexpr const char* kDestroyMe = "DestroyMe";
}

void RewardHolder::Awake() {
    if (!text) text = GetGameObject().GetComponentInChildren<platform::Text>(true);
    _mainCamera = platform::Camera::Main();
}

void RewardHolder::OnEnable() { Invoke(kDestroyMe, destroyAfter, [this] { DestroyMe(); }); }

// A label hidden early must lose its timer, or the old countdown could end its next showing too
// soon.
void RewardHolder::OnDisable() { CancelInvoke(kDestroyMe); }

void RewardHolder::Update() {
    const float dt = platform::Time::DeltaTime();
    if (_timePassed <= fadeStartAfterSeconds) {
        _timePassed += dt;
    } else if (platform::Text* label = text.Get()) {
        const float alpha = label->GetColour().a;
        // With fadeSpeed 5 and a frame of 0.02 s a tenth of the alpha goes: 1, 0.9, 0.81. The
        // clamp keeps a long frame from taking alpha below zero.
        label->SetAlpha(alpha - alpha * std::clamp(fadeSpeed * dt, 0.0f, 1.0f));
    }
    // Interface space has +y pointing down the screen, so rising means a smaller y.
    if (auto* rect = GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition(rect->GetAnchoredPosition() + glm::vec2(0.0f, -upSpeed * dt));
}

platform::Camera* RewardHolder::MainCamera() {
    // Looks the camera up again when the remembered one is unset or gone.
    if (!_mainCamera) _mainCamera = platform::Camera::Main();
    return _mainCamera.Get();
}

void RewardHolder::SetPlacementPosition(glm::vec3 pp) {
    _placementPosition = pp;
    platform::Camera* camera = MainCamera();
    auto* rect = GetComponent<platform::RectTransform>();
    if (!camera || !rect) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(pp);
    rect->SetScreenPosition({screen.x, screen.y});
}

void RewardHolder::SetText(std::string value) {
    if (platform::Text* label = text.Get()) label->SetText(std::move(value));
}

void RewardHolder::SetManager(RewardInfoSpawner& manager) { _rewardInfoSpawner = manager; }

void RewardHolder::DestroyMe() {
    if (RewardInfoSpawner* pool = _rewardInfoSpawner.Get()) {
        pool->RemoveRewardHolder(GetGameObject());
    } else {
        GetGameObject().SetActive(false);
    }
    // Alpha and timer are restored after hiding, so the faded label does not flash back to full
    // strength.
    Reset();
}

void RewardHolder::Reset() {
    if (platform::Text* label = text.Get()) label->SetAlpha(1.0f);
    _timePassed = 0.0f;
}

}  // namespace tarnhold
