#pragma once
// Swaps a renderer's textures and colours while selected. The renderer's overrides as they were
// when the component was created are the deselected look; the selected look is built then, from
// the properties that `selectionType` picks. Only the renderer's own override block changes: the
// shared material is never touched.

#include "kit/selection/QvSelectionBase.h"
#include "platform/core/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace Quorvel::Selection {

enum class MaterialSelectionType : std::int32_t { Texture = 0, Color = 1, Both = 2 };

struct TextureSelection {
    platform::ImagePtr baseTexture;
    bool effectEmission = false;
    platform::ImagePtr emissionTexture;
};

struct ColorSelection {
    bool transparent = false;  ///< carried for the scenes; nothing applies it
    glm::vec4 baseColor{1.0f};
    bool effectEmission = false;
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct TextureColorSelection {
    bool transparent = false;  ///< carried for the scenes; nothing applies it
    platform::ImagePtr baseTexture;
    glm::vec4 baseColor{1.0f};
    bool effectEmission = false;
    platform::ImagePtr emissionTexture;
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class QvSelectionMaterial : public QvSelectionBase {
public:
    platform::Ref<platform::Renderer> render;
    MaterialSelectionType selectionType = MaterialSelectionType::Both;
    TextureSelection textureSelectionProperties;
    ColorSelection colorSelectionProperties;
    TextureColorSelection textureColorSelectionProperties;

    void Select() override;
    void Deselect() override;
    virtual void ApplyProperties(const platform::MaterialPropertyBlock& block);

    void Awake() override;

private:
    platform::MaterialPropertyBlock _defaultMaterialPropertyBlock;
    platform::MaterialPropertyBlock _selectionMaterialPropertyBlock;
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Selection
