#pragma once
// FloatingHealth: a tower's health bar on the floating canvas. It follows the screen point of a
// world anchor (the tower's health anchor) and shows current / total health as the fill of its
// filler image.
//
// Lifecycle:
//   Start   takes the main camera
//   Update  moves toward the anchor's screen point by movementSpeed x frame time (clamped to 0..1)
//           of the remaining distance, so it trails a moving anchor and never overshoots it
//
// The bar's transform is expected to sit directly in a screen-space canvas with its anchors at the
// canvas's top-left corner, so its local x and y are canvas units from that corner; the screen point
// is converted with the canvas's scale factor.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace platform {
class Camera;
class GameObject;
class UiImage;
}  // namespace platform

namespace tarnhold {

class FloatingHealth final : public platform::Component {
public:
    /// Fraction of the remaining distance covered per second (clamped per frame to 0..1).
    float movementSpeed = 5.0f;
    /// The world point to follow.
    platform::Ref<platform::GameObject> placementPosition;
    /// The image whose fill amount shows the health.
    platform::Ref<platform::UiImage> fillerImage;

    /// The world point to follow.
    void SetPlacementTransform(platform::GameObject* placement);
    /// Fill = currentAmount / totalAmount, clamped to 0..1; a total of 0 or less shows empty.
    void UpdateStats(int currentAmount, int totalAmount);

    void Start() override;
    void Update() override;

private:
    /// Where the anchor's screen point lies in the bar's parent space, or false when it cannot be
    /// placed (no camera, no anchor, anchor behind the camera).
    bool TargetPosition(glm::vec3& out) const;

    platform::Ref<platform::Camera> _mainCamera;
};

}  // namespace tarnhold
