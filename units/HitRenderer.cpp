#include "units/HitRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "units/TexturesManager.h"

namespace tarnhold {

void HitRenderer::Start() {
    InIt();
    // The flash is first shown at the first blow, in the thick of the battle: its picture and draw
    // group are made now, when the unit walks out (the first units walk out at the battle's start).
    TexturesManager* textures = _texturesManager.Get();
    platform::Renderer* shown = rend.Get();
    if (textures && shown)
        if (auto* renderer = platform::Engine::Current().FindService<platform::RenderSystem>())
            renderer->PrepareLook(*shown, textures->AgentHit());
}

void HitRenderer::InIt() {
    if (!_propertyBlock) _propertyBlock.emplace();
    if (!_texturesManager) _texturesManager = GetGameObject().GetComponentInParent<TexturesManager>();
}

void HitRenderer::SetTexturesManager(TexturesManager* texturesManager) { _texturesManager = texturesManager; }

TexturesManager* HitRenderer::GetTexturesManager() const { return _texturesManager.Get(); }

void HitRenderer::Hit() {
    InIt();
    if (TexturesManager* textures = _texturesManager.Get()) {
        SetPropertyBlock(textures->AgentHit());
    } else {
        WarnNoTextures();
    }
}

void HitRenderer::Reset() {
    InIt();
    if (TexturesManager* textures = _texturesManager.Get()) {
        SetPropertyBlock(textures->AgentOriginal());
    } else {
        WarnNoTextures();
    }
}

void HitRenderer::SetPropertyBlock(const platform::ImagePtr& texture) {
    InIt();
    ShowTexture(_propertyBlock, texture, {&rend, 1});
}

void HitRenderer::WarnNoTextures() {
    if (_warnedNoTextures) return;
    _warnedNoTextures = true;
    platform::Log::Warning("HitRenderer: {} has no TexturesManager; it cannot flash", Describe());
}

void HitRenderer::AssignRenderer() { rend = GetGameObject().GetComponent<platform::Renderer>(); }

}  // namespace tarnhold
