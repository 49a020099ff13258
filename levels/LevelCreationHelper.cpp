/*
 * Hides marker objects whenever they are enabled and can put a texture on a marker's renderer. The
 * two are independent, and a missing renderer only costs a warning.
 */
#include "levels/LevelCreationHelper.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace tarnhold {

int LevelCreationHelper::BaseMap() { return platform::ShaderProperty::BaseMap(); }

void LevelCreationHelper::OnEnable() { GetGameObject().SetActive(false); }

void LevelCreationHelper::ApplyTexture() {
    platform::Renderer* renderer = GetComponent<platform::Renderer>();
    if (!renderer) {
        platform::Log::Warning("LevelCreationHelper on '{}': no renderer to show the texture on",
                               GetGameObject().GetName());
        return;
    }
    // The texture goes into a property block, so markers sharing one material can each show a
    // different picture.
    platform::MaterialPropertyBlock block;
    block.SetTexture(BaseMap(), tex);
    renderer->SetPropertyBlock(block);
}

}  // namespace tarnhold
