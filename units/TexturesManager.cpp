/*
 * Writes one texture into a property block and hands that block to several renderers, skipping
 * references that yield null.
 */
#include "units/TexturesManager.h"

#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"

namespace tarnhold {

void ShowTexture(std::optional<platform::MaterialPropertyBlock>& block, const platform::ImagePtr& texture,
                 std::span<const platform::Ref<platform::Renderer>> renderers) {
    // Created on the first call only; later calls overwrite both maps in the same block.
    if (!block) block.emplace();
    block->SetTexture(platform::ShaderProperty::BaseMap(), texture);
    block->SetTexture(platform::ShaderProperty::EmissionMap(), texture);
    for (const auto& renderer : renderers)
        if (platform::Renderer* r = renderer.Get()) r->SetPropertyBlock(*block);
}

}  // namespace tarnhold
