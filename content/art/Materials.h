#pragma once
// The shared materials of the game's models. Each is made once per process and shared by every
// renderer that uses it; per-renderer changes go through property blocks, never into these.

#include "platform/render/Image.h"
#include "platform/render/Material.h"

namespace tarnhold::content::art {

/// Side colours of towers (the game controller hands them to the tiles).
platform::MaterialPtr RedBuilding();
platform::MaterialPtr BlueBuilding();
/// Arrow trails of each side.
platform::MaterialPtr RedArrowTrail();
platform::MaterialPtr BlueArrowTrail();
/// Units: white, tinted by their side texture through the override block.
platform::MaterialPtr UnitMaterial();
platform::MaterialPtr TileMaterial();
platform::MaterialPtr HighlightMaterial();
/// Particles: transparent white, coloured per particle.
platform::MaterialPtr ParticleMaterial();
/// Ground and scenery: vertex colours carry the colours.
platform::MaterialPtr PlainMaterial();
/// Ground tint per environment (1 meadow, 2 desert, 3 snow).
platform::MaterialPtr GroundMaterial(int environmentId);

/// Side textures of units: normal and hit, player (blue) and enemy (red).
platform::ImagePtr PlayerUnitTexture();
platform::ImagePtr PlayerUnitHitTexture();
platform::ImagePtr EnemyUnitTexture();
platform::ImagePtr EnemyUnitHitTexture();

}  // namespace tarnhold::content::art
