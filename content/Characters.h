#pragma once
// The commanders a player picks and dresses: their models (one template per character), the
// selection screen on the shop scene, and the commander standing beside the player's base.
// The character module knows nothing of the game; this is where the two meet.

#include <glm/glm.hpp>

#include <string_view>

namespace platform {
class Engine;
class Transform;
}  // namespace platform

namespace tarnhold::content {

inline constexpr std::string_view kCharactersFolder = "CharactersData/";
inline constexpr std::string_view kAddonElementTemplate = "CharacterAddonElement";

/// Says what the definitions' icon and mesh names stand for, and registers every character's model
/// template and the add-on list element.
void RegisterCharacterTemplates(platform::Engine& engine);
/// The selected character, dressed as selected, at the pose (world position, yaw in degrees, scale).
/// The one object named "Commander" in a scene: the automation reads what it wears.
void BuildCommander(glm::vec3 position, float yawDegrees, float scale);
/// The selection screen under `canvas`: the panel "characterSelectionPanel" with the character tab
/// and one tab per add-on kind, the buy and select buttons, and a preview model in front of the
/// scene's camera. `top` and `bottom` bound it in canvas units.
void BuildCharacterSelection(platform::Transform& canvas, float top, float bottom);

}  // namespace tarnhold::content
