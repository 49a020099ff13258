/*
 * Prepares two property blocks once, in Awake, and afterwards only hands one or the other to the
 * renderer: the block read from it for Deselect, the block built from the settings for Select.
 * Awake therefore has to run before either call. Neither block is rebuilt, so properties edited
 * later, or overrides that other code sets on the renderer later, do not reach them.
 */
#include "kit/selection/QvSelectionMaterial.h"

#include "framework/utilities/QvUtilities.h"
#include "kit/core/QvKitChecks.h"

namespace Quorvel::Selection {

using Utilities::QvUtilities;

void QvSelectionMaterial::Awake() {
    _defaultMaterialPropertyBlock = {};
    _selectionMaterialPropertyBlock = {};
    if (platform::Renderer* renderer = render.Get()) renderer->GetPropertyBlock(_defaultMaterialPropertyBlock);
    else Core::ReportMissingReference(*this, "render", _reportedMissing);

    // This block starts empty and not as a copy of the defaults, so it holds only what the chosen
    // case writes.
    platform::MaterialPropertyBlock& block = _selectionMaterialPropertyBlock;
    switch (selectionType) {
        case MaterialSelectionType::Texture: {
            const TextureSelection& p = textureSelectionProperties;
            QvUtilities::SetBaseTexture(block, p.baseTexture);
            // With effectEmission off, no emission entry goes into the block at all, whatever
            // emissionTexture holds.
            if (p.effectEmission) {
                QvUtilities::EnableEmission(block);
                QvUtilities::SetEmissionTexture(block, p.emissionTexture);
            }
            break;
        }
        case MaterialSelectionType::Color: {
            const ColorSelection& p = colorSelectionProperties;
            QvUtilities::SetBaseColor(block, p.baseColor);
            if (p.effectEmission) {
                QvUtilities::SetEmissionColor(block, p.emissionColor);
                QvUtilities::EnableEmission(block);
            }
            break;
        }
        case MaterialSelectionType::Both: {
            const TextureColorSelection& p = textureColorSelectionProperties;
            QvUtilities::SetBaseTexture(block, p.baseTexture);
            QvUtilities::SetBaseColor(block, p.baseColor);
            if (p.effectEmission) {
                QvUtilities::EnableEmission(block);
                QvUtilities::SetEmissionTexture(block, p.emissionTexture);
                QvUtilities::SetEmissionColor(block, p.emissionColor);
            }
            break;
        }
        // An unlisted value ends Awake with an error, after the default block has been read.
        default: Core::ThrowOutOfRange("selectionType", static_cast<long long>(selectionType));
    }
}

void QvSelectionMaterial::Select() { ApplyProperties(_selectionMaterialPropertyBlock); }

void QvSelectionMaterial::Deselect() { ApplyProperties(_defaultMaterialPropertyBlock); }

// The reference is resolved on each call, and _reportedMissing is shared with the check in Awake.
void QvSelectionMaterial::ApplyProperties(const platform::MaterialPropertyBlock& block) {
    if (platform::Renderer* renderer = render.Get()) renderer->SetPropertyBlock(block);
    else Core::ReportMissingReference(*this, "render", _reportedMissing);
}

}  // namespace Quorvel::Selection
