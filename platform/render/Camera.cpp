/*
 * Converts points between world space, the viewport and screen pixels, and keeps the list of
 * enabled cameras that Main() searches. Nothing is cached: each conversion rebuilds its matrices
 * from the transform, the public fields and the current screen size. Going out, a point passes
 * through the view and projection matrices to the viewport and then to pixels. Coming back,
 * ScreenToWorldPoint undoes the projection by hand, so its field-of-view clamp and orthographic
 * extents must match ProjectionMatrix.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    // A camera destroyed this frame stays registered until the end of the frame, but is gone.
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->IsAlive()) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// This is the live list, so enabling or disabling a camera while iterating over it invalidates the
// iteration.
const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

void Camera::OnEnable() {
    auto& cameras = Registry();
    // A repeated enable keeps the camera's place and adds no duplicate.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

float Camera::Aspect() const {
    const glm::ivec2 size = Screen::Size();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::vec2 Camera::ClampedClipPlanes() const {
    // Bad planes would make the projection singular; keep the maths defined instead.
    const float nearPlane = nearClipPlane > 1e-5f ? nearClipPlane : 1e-5f;
    // Near 0 and far 0 become 0.00001 and 0.00011, so the depth range is not empty.
    const float farPlane = farClipPlane > nearPlane + 1e-4f ? farClipPlane : nearPlane + 1e-4f;
    return {nearPlane, farPlane};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale never distorts the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const glm::vec2 clip = ClampedClipPlanes();
    if (orthographic) {
        const float h = orthographicSize, w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, clip.x, clip.y);
    }
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    return glm::perspectiveLH_NO(fov, Aspect(), clip.x, clip.y);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // Behind the eye w is negative; dividing by |w| keeps x/y on the mirrored side as expected of a
    // projection while z still tells the caller the point is behind.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Depth is the view-space distance, not the projected one, so ScreenToWorldPoint can take it
    // back.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 vp = WorldToViewportPoint(world);
    const glm::vec2 size = Screen::Size();
    return {vp.x * size.x, (1.0f - vp.y) * size.y, vp.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 size = Screen::Size();
    // On a 1920 x 1080 screen, pixel (1440, 270) gives (0.5, 0.5): right of and above the centre.
    const float ndcX = screen.x / size.x * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / size.y * 2.0f;
    glm::vec3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, screen.z};
    } else {
        const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
        // The visible half-height grows with distance: at 90 degrees and z = 10 it is 10, so ndcY
        // 0.5 gives 5. At z = 0 every pixel lands on the eye.
        view = {ndcX * screen.z * tanHalf * Aspect(), ndcY * screen.z * tanHalf, screen.z};
    }
    return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(view, 1.0f));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const float nearPlane = ClampedClipPlanes().x;
    const glm::vec3 onNear = ScreenToWorldPoint({screen, nearPlane});
    // A second point one metre deeper under the same pixel gives the direction for both
    // projections: spreading rays in perspective, parallel ones in orthographic.
    const glm::vec3 further = ScreenToWorldPoint({screen, nearPlane + 1.0f});
    return {onNear, glm::normalize(further - onNear)};
}

}  // namespace platform
