#include "units/ChangeBasemap.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace tarnhold {

void ChangeBasemap::Start() { ChangeTexture(); }

void ChangeBasemap::ChangeTexture() {
    if (!_propertyBlock) _propertyBlock.emplace();
    _propertyBlock->SetTexture(platform::ShaderProperty::BaseMap(), texture);
    _propertyBlock->SetTexture(platform::ShaderProperty::EmissionMap(), texture);
    for (const auto& renderer : renderers)
        if (platform::Renderer* r = renderer.Get()) r->SetPropertyBlock(*_propertyBlock);
}

void ChangeBasemap::AssignRenderer() {
    renderers.clear();
    for (platform::Renderer* r : GetGameObject().GetComponentsInChildren<platform::Renderer>(true)) renderers.emplace_back(r);
}

}  // namespace tarnhold
