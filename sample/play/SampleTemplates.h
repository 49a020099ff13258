#pragma once
// The things the sample builds more than once, the way a scene editor's templates would: the
// target the gates send, its health bar, the balls and shells that fly at it, the hit texts, and
// the look they share.

#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace sample {

class Target;

/// Tag of the targets: the only objects a tap can select and a turret looks for.
inline constexpr const char* kTargetTag = "Target";
/// Template names, registered by RegisterTemplates.
inline constexpr const char* kTargetTemplate = "Sample Target";
inline constexpr const char* kBallTemplate = "Sample Ball";    ///< thrown along a curve, or dragged
inline constexpr const char* kShellTemplate = "Sample Shell";  ///< a turret's shot
inline constexpr const char* kHitTextTemplate = "Sample Hit Text";
/// Hit points a ball and a turret's shell take from the target they meet.
inline constexpr float kBallDamage = 50.0f;
inline constexpr float kShellDamage = 10.0f;
/// Tag of the ball beside the player that a finger can hold and drag.
inline constexpr const char* kDraggableTag = "Draggable";

/// Registers the sample's templates with the running engine (once; later calls do nothing).
void RegisterTemplates();

/// A bar over `target`'s head in the interface object `parent`, mirroring its health.
platform::GameObject* BuildHealthBar(Target& target, platform::Transform& parent);

/// The sample's few colours, shared by everything of a kind.
platform::MaterialPtr GroundMaterial();
platform::MaterialPtr TargetMaterial();
platform::MaterialPtr PlayerMaterial();
platform::MaterialPtr GateMaterial();
platform::MaterialPtr HighlightMaterial();
platform::MaterialPtr BallMaterial();
platform::MaterialPtr TurretMaterial();

}  // namespace sample
