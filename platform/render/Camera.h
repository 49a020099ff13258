#pragma once
// Cameras. A camera looks along its transform's +Z with +Y up. Screen points are in pixels with
// the origin at the top-left corner and +y down (Screen.h); the conversions are pure math on the
// transform and Screen::Size(), so they work headless and in tests.
//
// Base cameras clear the target with their background colour and draw the scene, lowest depth
// first; each base camera then draws its overlay stack in order, clearing only depth, into the same
// image. Overlay cameras outside every stack draw nothing.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Ray.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace platform {

enum class CameraRenderType { Base, Overlay };
enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };
/// Antialiasing technique of a camera, a full-screen pass over the finished scene: Fast finds
/// edges by local contrast and resamples across them in one pass; Subpixel detects edges, weighs
/// each pixel's share of its neighbours by the shape of the edge's ends, then blends (three
/// passes, sharper). Quality sets how faint an edge is still smoothed and how far along it the
/// passes search.
enum class AntialiasingMode { None = 0, Fast = 1, Subpixel = 2 };
enum class AntialiasingQuality { Low = 0, Medium = 1, High = 2 };

/// What the device profile adapts per camera. The renderer reads it from the main camera.
struct CameraRenderData {
    AntialiasingMode antialiasing = AntialiasingMode::None;
    AntialiasingQuality antialiasingQuality = AntialiasingQuality::Low;
    /// Bloom on what emits light, a soft tone curve on the brightest colours and a light
    /// vignette. Off, the frame is exactly what it would be without it.
    bool postProcessing = false;
};

class Camera : public Component {
public:
    /// Vertical field of view in degrees (1..179). Default 60.
    float fieldOfView = 60.0f;
    /// Clip planes in metres, 0 < near < far. Defaults 0.3 and 1000.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Orthographic cameras show `orthographicSize` metres above and below the centre.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    /// Linear RGBA; alpha is kept in screenshots. Default a dark blue-grey.
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    CameraRenderType renderType = CameraRenderType::Base;
    /// Base cameras draw in ascending depth. Default 0.
    float depth = 0.0f;
    /// Bit n set: objects on layer n are drawn. Default all.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Overlay cameras drawn after this base camera, in order.
    std::vector<Ref<Camera>> stack;
    CameraRenderData renderData;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* Main();
    /// Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    /// Pixels (x right, y down, origin top-left) and z = distance along the view direction in metres
    /// (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The inverse: screen pixels with z = distance along the view direction.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Viewport space: (0,0) bottom-left, (1,1) top-right, z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// From the near plane through the screen point (pixels, top-left origin), unit direction.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    /// Width / height of the screen.
    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    /// Maps view space (+Z forward) to GL clip space.
    glm::mat4 ProjectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 ClampedClipPlanes() const;
};

}  // namespace platform
