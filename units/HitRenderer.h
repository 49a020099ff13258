#pragma once
// HitRenderer: one renderer of a unit that flashes when the unit is hit. It shows its side's hit
// texture (Hit) or normal texture (Reset) through its own override block, so the shared material
// is never touched.
//
// Lifecycle: Start runs InIt().

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <optional>

namespace platform {
class Renderer;
}

namespace tarnhold {

class TexturesManager;

class HitRenderer final : public platform::Component {
public:
    platform::Ref<platform::Renderer> rend;

    /// Shows the hit texture of the unit's side.
    void Hit();
    /// Shows the normal texture of the unit's side.
    void Reset();
    /// InIt(), then the texture as "_BaseMap" and "_EmissionMap" of the block, applied to `rend`.
    void SetPropertyBlock(const platform::ImagePtr& texture);
    /// Creates the block if missing; takes the nearest TexturesManager of this object or its
    /// parents when none is set.
    void InIt();
    void SetTexturesManager(TexturesManager* texturesManager);
    TexturesManager* GetTexturesManager() const;

    // --- Template set-up ---
    /// rend := the renderer on the same object.
    void AssignRenderer();

    void Start() override;

private:
    void WarnNoTextures();

    platform::Ref<TexturesManager> _texturesManager;
    std::optional<platform::MaterialPropertyBlock> _propertyBlock;
    bool _warnedNoTextures = false;
};

}  // namespace tarnhold
