#include "units/ChangeBasemap.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace tarnhold {

void ChangeBasemap::Start() { ChangeTexture(); }

void ChangeBasemap::ChangeTexture() {
    static const int baseMap = platform::Shader::PropertyToID("_BaseMap");
    static const int emissionMap = platform::Shader::PropertyToID("_EmissionMap");
    if (!_propertyBlock) _propertyBlock.emplace();
    _propertyBlock->SetTexture(baseMap, texture);
    _propertyBlock->SetTexture(emissionMap, texture);
    for (const auto& renderer : renderers)
        if (platform::Renderer* r = renderer.Get()) r->SetPropertyBlock(*_propertyBlock);
}

void ChangeBasemap::AssignRenderer() {
    renderers.clear();
    for (platform::Renderer* r : GetGameObject().GetComponentsInChildren<platform::Renderer>(true)) renderers.emplace_back(r);
}

}  // namespace tarnhold
