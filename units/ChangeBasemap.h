#pragma once
// ChangeBasemap: a fixed texture on a model's renderers, written once before the first frame as
// "_BaseMap" and "_EmissionMap" of an override block (the shared material stays as it is).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <optional>
#include <vector>

namespace platform {
class Renderer;
}

namespace tarnhold {

class ChangeBasemap final : public platform::Component {
public:
    std::vector<platform::Ref<platform::Renderer>> renderers;
    platform::ImagePtr texture;

    /// Writes `texture` to the block and applies it to every renderer in `renderers`.
    void ChangeTexture();

    // --- Template set-up ---
    /// renderers := every renderer in this object's children.
    void AssignRenderer();

    void Start() override;

private:
    std::optional<platform::MaterialPropertyBlock> _propertyBlock;
};

}  // namespace tarnhold
