#pragma once
// Presentation helpers of the game's own scenes: they only move or fade what the scene shows and
// hold no game state.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <glm/glm.hpp>

#include <memory>

namespace platform {
class Animator;
class AnimatorController;
class GameObject;
class RectTransform;
class UiImage;
}  // namespace platform

namespace tarnhold::content {

/// The bonus indicator: swings `needle` across the multiplier strip in step with the animator's
/// swing clip (BonusMultiplierStrip::NeedleOffset), so the zone under the needle is the one whose
/// clip event last fired.
class MultiplierNeedle final : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::RectTransform> needle;
    void LateUpdate() override;
};

/// The transition overlay's look: fades the overlay image in during the "In" state and out during
/// the "Out" state of the overlay's animator.
class OverlayFade final : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::UiImage> image;
    void LateUpdate() override;
};

/// The dragging hint: slides the hand back and forth between two tiles of the player base.
class DragHint final : public platform::Component {
public:
    /// Canvas units from the start position to each end of the slide.
    float amplitude = 180.0f;
    /// Seconds per full slide and back.
    float period = 1.6f;
    void OnEnable() override;
    void Update() override;

private:
    glm::vec2 _origin{0.0f};
    bool _hasOrigin = false;
    float _time = 0.0f;
};

/// The bonus strip's swing: one looping clip whose events (BonusMultiplierStrip::SwingEvents) call
/// ChangeMultiplier with the value of each zone the needle enters, going right and coming back.
std::shared_ptr<const platform::AnimatorController> MultiplierController();
/// The overlay's controller: Idle, "In" for AnimationId 1, "Out" for AnimationId 2.
std::shared_ptr<const platform::AnimatorController> OverlayController();


}  // namespace tarnhold::content

namespace tarnhold::content {

/// A unit's body language, read from its animator's state: a bob while running, a lunge on the
/// attack, a slow topple on death. Moves only `body` (the model's mesh child), so the unit's own
/// transform, collider and navigation stay where the game put them.
class UnitPose final : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> body;
    /// Metres of the running bob and of the attack lunge.
    float bobHeight = 0.08f;
    float lungeDistance = 0.3f;
    void LateUpdate() override;
};

}  // namespace tarnhold::content

namespace tarnhold::content {

/// A label with a dark rim all round its glyphs, so that it reads over snow, sand and grass
/// alike. It is a Text like any other to the components that write it (their text and alpha go
/// to the rim as well).
class OutlinedText final : public platform::Text {
public:
    /// Rim width in canvas units and its colour (the label's alpha applies on top).
    float outlineWidth = 4.0f;
    glm::vec4 outlineColour{0.06f, 0.07f, 0.12f, 0.85f};

    void Populate(platform::UiDrawList& list, const platform::UiPlacement& placement, glm::vec4 colour,
                  platform::UiDrawContext& context) override;
};

}  // namespace tarnhold::content
