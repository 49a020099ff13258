/*
 * Lights one renderer at start by overriding its emission colour. Calling SetEmissionIntensity
 * again applies later changes to color or intensity.
 */
#include "units/ChangeEmissionIntensity.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace tarnhold {

void ChangeEmissionIntensity::Start() { SetEmissionIntensity(); }

void ChangeEmissionIntensity::SetEmissionIntensity() {
    if (!rend) rend = GetGameObject().GetComponent<platform::Renderer>();
    platform::Renderer* renderer = rend.Get();
    if (!renderer) {
        platform::Log::Warning("ChangeEmissionIntensity: {} has no renderer to light", Describe());
        return;
    }
    // Created on first use, then reused by later calls.
    if (!_propertyBlock) _propertyBlock.emplace();
    // A color of (1, 0.5, 0, 1) at intensity 2 becomes (2, 1, 0, 2).
    _propertyBlock->SetColor(platform::ShaderProperty::EmissionColor(), color * intensity);
    renderer->SetPropertyBlock(*_propertyBlock);
}

}  // namespace tarnhold
