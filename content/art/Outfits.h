#pragma once
// The commanders' bodies, clothes and the pictures of the selection screen. Outfit pieces are
// named after their add-on files ("Hat Cap", "Torso Robe"); a name that is not known gives no mesh.
//
// A commander is about 1.8 m tall, stands on y = 0 and faces +Z; every piece is placed in that
// frame, so a piece's object sits at the model's origin.

#include "platform/render/Image.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <string_view>

namespace tarnhold::content::art {

/// Head, neck and eyes in the skin tone.
platform::MeshPtr CommanderHead(glm::vec4 skin);
/// The piece an add-on shows; hair has a full cut ("Hair Short") and a short one under a hat
/// ("Hair Short/half"). nullptr for an unknown name and for a bare head ("Hat Bare").
platform::MeshPtr OutfitPiece(std::string_view name);
/// The list picture of an add-on or a character, by the same names ("Commander" for a character).
platform::Sprite OutfitIcon(std::string_view name);

}  // namespace tarnhold::content::art
