#pragma once
// RewardHolder: one floating "+amount" label of the reward pool (RewardInfoSpawner). It is placed
// once over a world point, rises along the screen's up direction, starts to fade after a while
// and goes back to its pool `destroyAfter` seconds after it was shown.
//
// Needs a RectTransform on its object; `text` is the label's Text (on the object or a child).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace platform {
class Camera;
class Text;
}  // namespace platform

namespace tarnhold {

class RewardInfoSpawner;

class RewardHolder final : public platform::Component {
public:
    platform::Ref<platform::Text> text;
    /// Canvas units per second along the label's up direction on screen.
    float upSpeed = 5.0f;
    /// Seconds on screen before the label returns to its pool.
    float destroyAfter = 2.0f;
    /// Fraction of the remaining alpha taken per second once fading (per frame clamped to 0..1).
    float fadeSpeed = 5.0f;
    float fadeStartAfterSeconds = 1.0f;

    /// Stores `pp` and moves the label to the main camera's screen point of it.
    void SetPlacementPosition(glm::vec3 pp);
    void SetText(std::string value);
    void SetManager(RewardInfoSpawner& manager);
    /// Back to the pool, then Reset().
    void DestroyMe();
    /// Alpha 1, timer 0.
    void Reset();

    glm::vec3 PlacementPosition() const { return _placementPosition; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    platform::Camera* MainCamera();

    glm::vec3 _placementPosition{0.0f};
    platform::Ref<RewardInfoSpawner> _rewardInfoSpawner;
    platform::Ref<platform::Camera> _mainCamera;
    float _timePassed = 0.0f;
};

}  // namespace tarnhold
