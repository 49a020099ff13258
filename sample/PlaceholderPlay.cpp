// Stands in for the level's play until sample/play provides BuildLevelPlay: an empty field, no
// outcome. Not the game: the level scenes call the real builder once it is there.
#include "sample/SamplePlay.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"

namespace tarnhold::sample {

void BuildLevelPlay(int) {
    auto& ground = platform::GameObject::Create("Ground");
    auto& renderer = ground.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(platform::Primitives::Plane({12.0f, 24.0f}));
    renderer.SetSharedMaterial(platform::MakeMaterial("SampleGround", {0.5f, 0.75f, 0.45f, 1.0f}));
}

}  // namespace tarnhold::sample
