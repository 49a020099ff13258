#pragma once
// Canvas, CanvasScaler and CanvasGroup: the roots of interface hierarchies and the settings that
// apply to everything below them.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// The root of an interface hierarchy, drawn over the 3D scene (screen-space overlay). Canvases
/// draw in ascending sortingOrder (ties: creation order); within one, parents draw before their
/// children and later siblings over earlier ones. A Canvas below another Canvas is drawn as part
/// of the outer one. Needs a RectTransform on the same object (RectTransform::Create).
class Canvas : public Component {
public:
    Canvas();

    /// A new root object named `name` with a canvas drawn at `sortingOrder`, a CanvasScaler at its
    /// defaults (the 1080 x 1920 portrait reference, the width matched) and a RectTransform: how
    /// every screen of the games begins.
    static Canvas& CreateScaled(std::string name, int sortingOrder = 0);

    /// The canvases enabled on active objects, in creation order (main thread only). The interface
    /// finds its roots here every frame instead of searching every object of the scene, which at
    /// thousands of units cost more than drawing the interface itself.
    static const std::vector<Canvas*>& Enabled();

    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    /// Gives the object a RectTransform when it has none, so its children can lay out against it.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Screen pixels per canvas unit: from the CanvasScaler on the same object, else 1.
    float ScaleFactor() const;
    /// The camera a camera-bound canvas would use. Kept for the scenes that assign one; overlay
    /// canvases draw the same with or without it.
    Ref<Component> GetWorldCamera() const { return m_worldCamera; }
    void SetWorldCamera(Ref<Component> camera) { m_worldCamera = camera; }

private:
    static std::vector<Canvas*>& EnabledList();

    int m_sortingOrder = 0;
    Ref<Component> m_worldCamera;
    std::uint64_t m_serial;  ///< creation order
    bool m_listed = false;
};

/// Fits a canvas to the screen. ScaleWithScreenSize (the default) scales by
///   factor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
/// so match 0 keeps the reference width across the screen, 1 the reference height, and values
/// in between blend geometrically. ConstantPixelSize uses scaleFactor as it stands.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode GetScaleMode() const { return m_mode; }
    void SetScaleMode(ScaleMode mode) { m_mode = mode; }
    /// Reference resolution in canvas units; default 1080 x 1920 (portrait). Components <= 0 fall
    /// back to factor 1 with a log line.
    glm::vec2 GetReferenceResolution() const { return m_reference; }
    void SetReferenceResolution(glm::vec2 resolution) { m_reference = resolution; }
    /// 0 = match width, 1 = match height; clamped to 0..1. Default 0.
    float GetMatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);
    /// Factor for ConstantPixelSize (> 0); default 1.
    float GetScaleFactor() const { return m_constantFactor; }
    void SetScaleFactor(float factor) { m_constantFactor = factor > 0.0f ? factor : 1.0f; }

    /// The factor for a screen of `screenSize` pixels.
    float ComputeScaleFactor(glm::vec2 screenSize) const;

private:
    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 m_reference{1080.0f, 1920.0f};
    float m_match = 0.0f;
    float m_constantFactor = 1.0f;
    mutable bool m_reportedBadReference = false;
};

/// Applies to its object and everything below it: alpha multiplies the colour alpha of every
/// image and label (nested groups multiply), interactable false makes every button below
/// ignore clicks, blocksRaycasts false lets the pointer pass through to whatever lies beneath.
class CanvasGroup : public Component {
public:
    /// 0..1 (clamped); default 1.
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace platform
