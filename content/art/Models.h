#pragma once
// Low-poly models made from the engine's primitives. Every model is one baked mesh (parts carry
// their colours as vertex colours), cached per parameter set so that every tower, unit or tile of
// one kind shares its mesh and batches with the others.
//
// Units are metres; models stand on y = 0 unless a note says otherwise and face +Z.

#include "battlefield/TowerType.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

#include <vector>

namespace tarnhold::content::art {

/// Highest tower level with a distinct look; higher levels reuse the last one.
inline constexpr int kMaxTowerLook = 6;

/// A tower of the kind and level (1 and up, clamped to 1..kMaxTowerLook). Its base sits at y = 0;
/// each level adds height, tiers and ornaments. Vertex colours are light so the side's material
/// tints it.
platform::MeshPtr TowerModel(TowerType kind, int level);

/// Units, about 1.2 m (soldier, archer) and 1.6 m (dino) tall.
platform::MeshPtr SoldierBody();
platform::MeshPtr SoldierSword();
platform::MeshPtr ArcherBody();
platform::MeshPtr ArcherBow();
/// An arrow along +Z, 0.8 m long, centred on its middle (used in hand and in flight).
platform::MeshPtr ArrowModel();
platform::MeshPtr DinoBody();

/// The unit models, each baked from one builder at every mesh detail: the meshes above draw at
/// High and carry their coarser versions (platform::Mesh::Coarser) for the render configurations
/// that draw less.
enum class UnitModel { SoldierBody, SoldierSword, ArcherBody, ArcherBow, Arrow, DinoBody };
inline constexpr UnitModel kUnitModels[] = {UnitModel::SoldierBody, UnitModel::SoldierSword, UnitModel::ArcherBody,
                                            UnitModel::ArcherBow,   UnitModel::Arrow,        UnitModel::DinoBody};
/// The shared mesh of a model (SoldierBody() for UnitModel::SoldierBody, ...).
platform::MeshPtr UnitModelMesh(UnitModel model);
/// The parts a model's mesh at `detail` is baked from (before they are combined).
std::vector<platform::MeshPart> UnitModelParts(UnitModel model, platform::MeshDetail detail);

/// A base tile, 2 m square, 0.15 m thick, top at y = 0.
platform::MeshPtr TileModel();
/// The ring shown under a highlighted tile, just above the tile's top.
platform::MeshPtr TileHighlightModel();
/// The battlefield ground between and around the bases.
platform::MeshPtr GroundModel();

/// Scenery pieces; `variant` picks among shapes of the same kind (any int).
platform::MeshPtr PineTree(int variant);
platform::MeshPtr LeafTree(int variant);
platform::MeshPtr Rock(int variant);
platform::MeshPtr Cactus(int variant);
platform::MeshPtr SnowPine(int variant);
platform::MeshPtr IceBlock(int variant);
platform::MeshPtr Fence();

}  // namespace tarnhold::content::art
