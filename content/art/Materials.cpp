/*
 * Creates the materials and small unit textures in code and hands out shared pointers to them.
 * Each getter keeps its result in a function-local static, made on the first call and returned by
 * later ones, and C++ guarantees that this happens once even if threads race. Since callers share
 * one object, changing a returned material or image changes it for everyone who holds it.
 */
#include "content/art/Materials.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tarnhold::content::art {
namespace {

platform::ImagePtr Swatch(glm::u8vec4 colour) {
    // A tiny striped swatch: the lighter stripe reads as cloth folds on the low-poly bodies.
    auto image = std::make_shared<platform::Image>(8, 8, colour);
    // The sums are made in int, so they cannot wrap round before they are capped: a red of 240
    // becomes 270 and is held at 255. Alpha is kept.
    glm::u8vec4 light{static_cast<std::uint8_t>(std::min(255, colour.r + 30)), static_cast<std::uint8_t>(std::min(255, colour.g + 30)),
                      static_cast<std::uint8_t>(std::min(255, colour.b + 30)), colour.a};
    // The comma joins two writes per step, so rows 3 and 4, the middle of the eight, form the
    // stripe.
    for (int x = 0; x < 8; ++x) image->Set(x, 3, light), image->Set(x, 4, light);
    return image;
}

}  // namespace

platform::MaterialPtr RedBuilding() {
    static const platform::MaterialPtr m = platform::MakeMaterial("RedBuilding", {1.0f, 0.55f, 0.5f, 1.0f});
    return m;
}

platform::MaterialPtr BlueBuilding() {
    static const platform::MaterialPtr m = platform::MakeMaterial("BlueBuilding", {0.55f, 0.7f, 1.0f, 1.0f});
    return m;
}

platform::MaterialPtr RedArrowTrail() {
    // The lambda finishes setting the material up before the static is initialised, so no caller
    // sees it half configured. Its alpha of 0.8 only makes sense on a transparent material.
    static const platform::MaterialPtr m = [] {
        auto mat = platform::MakeMaterial("RedAgentArrowTrail", {1.0f, 0.35f, 0.3f, 0.8f});
        mat->SetTransparent(true);
        return mat;
    }();
    return m;
}

platform::MaterialPtr BlueArrowTrail() {
    static const platform::MaterialPtr m = [] {
        auto mat = platform::MakeMaterial("BlueAgentArrowTrail", {0.35f, 0.6f, 1.0f, 0.8f});
        mat->SetTransparent(true);
        return mat;
    }();
    return m;
}

platform::MaterialPtr UnitMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("Unit");
    return m;
}

platform::MaterialPtr TileMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("Tile", {0.82f, 0.86f, 0.9f, 1.0f});
    return m;
}

platform::MaterialPtr HighlightMaterial() {
    // Emission takes a colour, a strength and the keyword together; they are set in one place so
    // that the highlight glows from its first use.
    static const platform::MaterialPtr m = [] {
        auto mat = platform::MakeMaterial("TileHighlight", {1.0f, 0.9f, 0.35f, 1.0f});
        mat->SetEmissionColor({1.0f, 0.8f, 0.2f, 1.0f});
        mat->SetEmissionIntensity(0.6f);
        mat->EnableKeyword("_EMISSION");
        return mat;
    }();
    return m;
}

platform::MaterialPtr ParticleMaterial() {
    static const platform::MaterialPtr m = [] {
        auto mat = platform::MakeMaterial("Particle");
        mat->SetTransparent(true);
        return mat;
    }();
    return m;
}

platform::MaterialPtr PlainMaterial() {
    static const platform::MaterialPtr m = platform::MakeMaterial("Plain");
    return m;
}

platform::MaterialPtr GroundMaterial(int environmentId) {
    // The first call makes all three grounds, whichever one was asked for; they are separate
    // statics so that each keeps its own tint.
    static const platform::MaterialPtr meadow = platform::MakeMaterial("GroundMeadow", {0.55f, 0.78f, 0.42f, 1.0f});
    static const platform::MaterialPtr desert = platform::MakeMaterial("GroundDesert", {0.93f, 0.8f, 0.55f, 1.0f});
    static const platform::MaterialPtr snow = platform::MakeMaterial("GroundSnow", {0.93f, 0.96f, 1.0f, 1.0f});
    switch (environmentId) {
        case 2: return desert;
        case 3: return snow;
        // Covers environment 1 and any id outside the known range, so the result is not null for
        // an unexpected id.
        default: return meadow;
    }
}

platform::ImagePtr PlayerUnitTexture() {
    static const platform::ImagePtr t = Swatch({90, 140, 255, 255});
    return t;
}

platform::ImagePtr PlayerUnitHitTexture() {
    static const platform::ImagePtr t = Swatch({235, 240, 255, 255});
    return t;
}

platform::ImagePtr EnemyUnitTexture() {
    // With Swatch's lighter stripe this gives a body of (240, 90, 80) with folds of (255, 120,
    // 110). The hit version is almost white, so a struck unit flashes.
    static const platform::ImagePtr t = Swatch({240, 90, 80, 255});
    return t;
}

platform::ImagePtr EnemyUnitHitTexture() {
    static const platform::ImagePtr t = Swatch({255, 235, 230, 255});
    return t;
}

}  // namespace tarnhold::content::art
