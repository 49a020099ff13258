#pragma once
// TexturesManager: a unit's side textures, normal and hit, for the player side (blue) and the
// enemy side (red). The unit tells it its side when it is assigned to a base.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <optional>
#include <span>

namespace platform {
class Renderer;
}

namespace tarnhold {

class TexturesManager final : public platform::Component {
public:
    platform::ImagePtr playerAgentOriginal;
    platform::ImagePtr agentOriginal;
    platform::ImagePtr playerAgentHit;
    platform::ImagePtr agentHit;

    /// The normal texture of the unit's side.
    const platform::ImagePtr& AgentOriginal() const { return _isEnemy ? agentOriginal : playerAgentOriginal; }
    /// The hit texture of the unit's side.
    const platform::ImagePtr& AgentHit() const { return _isEnemy ? agentHit : playerAgentHit; }
    void SetIsEnemy(bool isEnemy) { _isEnemy = isEnemy; }
    bool IsEnemy() const { return _isEnemy; }

private:
    bool _isEnemy = false;
};

/// Shows `texture` as both the base and the emission map of `block` (made when missing) and puts
/// the block on each of `renderers`: how a unit and its parts wear a side's texture.
void ShowTexture(std::optional<platform::MaterialPropertyBlock>& block, const platform::ImagePtr& texture,
                 std::span<const platform::Ref<platform::Renderer>> renderers);

}  // namespace tarnhold
