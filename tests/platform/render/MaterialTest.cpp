/*
 * Checks the shader property registry, materials and property blocks without a renderer. A name
 * maps to a stable integer id, and values can be written through one form and read through the
 * other. Materials fall back to shader defaults for declared properties, while a block records
 * just what was set on it, so the two answer differently for a value nobody wrote.
 */
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ShaderTest, PropertyIdsAreStablePerNameAndDistinctAcrossNames) {
    const int base = Shader::PropertyToID("_BaseColor");
    EXPECT_GT(base, 0);
    EXPECT_EQ(Shader::PropertyToID("_BaseColor"), base);
    EXPECT_EQ(ShaderProperty::BaseColor(), base);
    EXPECT_NE(Shader::PropertyToID("_BaseMap"), base);
    EXPECT_NE(Shader::PropertyToID("_basecolor"), base) << "names are case-sensitive";
    EXPECT_EQ(Shader::PropertyName(base), "_BaseColor");
    EXPECT_EQ(Shader::PropertyName(0), "");
    // Zero and an id that was never handed out both give an empty name instead of failing.
    EXPECT_EQ(Shader::PropertyName(1 << 30), "");
}

TEST(MaterialTest, LitPropertiesExistWithShaderDefaults) {
    Material m("Blue");
    for (const char* name : {"_BaseMap", "_BaseColor", "_EmissionMap", "_EmissionColor", "_EmissionIntensity"}) {
        EXPECT_TRUE(m.HasProperty(name)) << name;
    }
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    EXPECT_EQ(m.GetBaseColor(), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(m.GetEmissionColor(), glm::vec4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.GetEmissionIntensity(), 1.0f);
    EXPECT_EQ(m.GetBaseMap(), nullptr);

    // Writing an undeclared property adds it to this material.
    m.SetFloat("_Glossiness", 0.5f);
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Glossiness")), 0.5f);
}

TEST(MaterialTest, ValuesByIdAndByNameAreTheSameProperty) {
    Material m;
    auto tex = std::make_shared<Image>(2, 2);
    m.SetColor(ShaderProperty::BaseColor(), {0.2f, 0.4f, 0.6f, 1});
    m.SetTexture("_EmissionMap", tex);
    EXPECT_EQ(m.GetColor("_BaseColor"), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(m.GetTexture(ShaderProperty::EmissionMap()), tex);
    EXPECT_EQ(m.GetEmissionMap(), tex);
    // A property keeps one type: a colour written as a float no longer reads as a colour.
    m.SetFloat("_BaseColor", 3.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_BaseColor"), 3.0f);
    // The float replaced the colour under the same id, so the colour getter falls back to the
    // shader default, white.
    EXPECT_EQ(m.GetBaseColor(), glm::vec4(1, 1, 1, 1));
}

// Enabling twice stores one entry, so a single disable is enough to remove it. Disabling an absent
// keyword does nothing.
TEST(MaterialTest, KeywordsToggleWithoutDuplicates) {
    Material m;
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.Keywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_NOT_THERE");
    EXPECT_TRUE(m.Keywords().empty());
}

// A block must tell apart three states: a value, an explicit null texture, and no entry at all.
// The Has methods make that distinction, because GetTexture returns null for both of the last two.
TEST(MaterialPropertyBlockTest, HoldsTypedOverridesAndClears) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    auto tex = std::make_shared<Image>(1, 1);
    block.SetColor("_BaseColor", {1, 0, 0, 1});
    block.SetFloat(ShaderProperty::EmissionIntensity(), 2.5f);
    block.SetTexture("_BaseMap", tex);
    block.SetTexture("_EmissionMap", nullptr);
    EXPECT_FALSE(block.IsEmpty());
    EXPECT_EQ(block.GetColor(ShaderProperty::BaseColor()), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(block.GetFloat("_EmissionIntensity"), 2.5f);
    EXPECT_EQ(block.GetTexture(ShaderProperty::BaseMap()), tex);
    // "No texture" is an override of its own, distinct from "not overridden".
    EXPECT_TRUE(block.HasTexture(ShaderProperty::EmissionMap()));
    EXPECT_EQ(block.GetTexture(ShaderProperty::EmissionMap()), nullptr);
    EXPECT_FALSE(block.HasColor(ShaderProperty::EmissionColor()));
    // An absent colour reads as all zeros here, unlike a material, which would give its default.
    EXPECT_EQ(block.GetColor("_EmissionColor"), glm::vec4(0.0f));

    block.SetColor("_BaseColor", {0, 1, 0, 1});
    EXPECT_EQ(block.GetColor("_BaseColor"), glm::vec4(0, 1, 0, 1));
    // Setting the base colour again replaced its entry. The four are base colour, emission
    // intensity, base map and the null emission map.
    EXPECT_EQ(block.Properties().Size(), 4u);
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetTexture(ShaderProperty::BaseMap()), nullptr);
}
