/*
 * Selecting an object changes its looks or its place, and these tests check that deselecting
 * brings back what was there before. One fixture lifts a model through SelectionOffset, with and
 * without tweens, and steps the engine part of the way to interrupt a lift in mid-air. The other
 * builds a chest whose QvSelectableObject passes Select and Deselect on to its material, outline,
 * particle and object parts, and reads the outcome from the renderer and the children. The last
 * test covers an object with no parts and an unknown material selection type.
 */
#include "KitTestSupport.h"

#include "framework/core/QvConstants.h"
#include "framework/utilities/QvUtilities.h"
#include "kit/selection/QvSelectableObject.h"

#include "platform/core/Engine.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Quorvel;
using namespace Quorvel::Selection;
using Core::QvConstants;

// Tweens advance with the frames, so 0.1 s is two frames, early enough to catch a lift under way.
constexpr float kSelectionFrame = 0.05f;

class SelectionOffsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder = &platform::GameObject::Create("Model");
        // A rest place away from the origin, so that returning to zero instead of to rest would
        // show.
        holder->GetTransform().SetLocalPosition({1.0f, 0.0f, 2.0f});
        // The component sits on the tile but moves the model, a separate object named by
        // modelHolder.
        offset = &platform::GameObject::Create("Tile").AddComponent<SelectionOffset>();
        offset->modelHolder = holder;
        offset->selectionOffset = {0.0f, 1.0f, 0.0f};
        engine.Step(0.0f);
    }
    glm::vec3 At() const { return holder->GetTransform().GetLocalPosition(); }

    platform::Engine engine;
    platform::GameObject* holder = nullptr;
    SelectionOffset* offset = nullptr;
    const glm::vec3 rest{1.0f, 0.0f, 2.0f};
    // The rest place plus the selection offset of one unit up.
    const glm::vec3 lifted{1.0f, 1.0f, 2.0f};
};

// Without tweens both calls move the model at once, so no frame is run between them and the places
// are compared for exact equality.
TEST_F(SelectionOffsetTest, WithoutTweensSelectThenDeselectEndsExactlyAtRest) {
    offset->useTween = false;
    offset->ApplySelectionOffset();
    EXPECT_EQ(At(), lifted);
    offset->RemoveSelectionOffset();
    EXPECT_EQ(At(), rest);
}

TEST_F(SelectionOffsetTest, SelectingTwiceQuicklyLiftsOnceToTheSameEnd) {
    offset->ApplySelectionOffset();
    engine.StepSeconds(0.1f, kSelectionFrame);
    // These two make sure the second call really comes in mid-air; otherwise the rest of the test
    // would prove nothing.
    ASSERT_GT(At().y, 0.0f);
    ASSERT_LT(At().y, 1.0f);
    offset->ApplySelectionOffset();  // redirect, not a second lift from mid-air
    // The goal is counted from the saved rest place. Were it counted from the current height, a
    // model caught at y = 0.4 would end at 1.4 instead of 1.
    engine.StepSeconds(0.5f, kSelectionFrame);
    EXPECT_NEAR(At().y, 1.0f, 1e-5f);
    // The second call must not save the mid-air position, or a later deselect would return the
    // model to the wrong place.
    EXPECT_EQ(offset->SavedData().position, rest);
}

TEST_F(SelectionOffsetTest, DeselectingDuringALiftReturnsToRest) {
    offset->ApplySelectionOffset();
    engine.StepSeconds(0.1f, kSelectionFrame);
    // The lift has to give way to the return. If both went on, they would pull the model in
    // opposite directions and it would not settle at rest.
    offset->RemoveSelectionOffset();
    engine.StepSeconds(0.05f, kSelectionFrame);
    // A sample taken on the way down: the later, lower reading shows that the return is itself a
    // movement over time, not a jump.
    const float falling = At().y;
    engine.StepSeconds(0.3f, kSelectionFrame);
    EXPECT_LT(At().y, falling);
    EXPECT_NEAR(glm::distance(At(), rest), 0.0f, 1e-5f);
}

// Disabling freezes the model where it is: it neither jumps to the end of the lift nor falls back
// to rest.
TEST_F(SelectionOffsetTest, DisablingStopsBothTweens) {
    offset->ApplySelectionOffset();
    engine.StepSeconds(0.1f, kSelectionFrame);
    const glm::vec3 stopped = At();
    offset->SetEnabled(false);
    engine.StepSeconds(0.5f, kSelectionFrame);
    EXPECT_EQ(At(), stopped);
}

class SelectableObjectTest : public ::testing::Test {
protected:
    // A chest with all five highlight parts but the offset, built the way a scene is.
    void Build() {
        // Lives until Build returns, so the parts and the references between them are all set
        // within one scene build.
        kit_testing::SceneBuild build;
        auto& go = platform::GameObject::Create("Chest");
        renderer = &go.AddComponent<platform::MeshRenderer>();
        platform::MaterialPropertyBlock tint;
        tint.SetColor(QvConstants::MaterialConstants::ShaderIds::BaseColor(), kRestColour);
        // The rest colour is put on the renderer as an override, not in a material. Deselecting
        // must restore this override, so it has to be there before the first selection.
        renderer->SetPropertyBlock(tint);
        outline = &go.AddComponent<platform::Outline>();
        sparkle = &platform::GameObject::Create("Sparkle", go.GetTransform()).AddComponent<platform::ParticleSystem>();
        // Neither particle system starts by itself, so one that plays was started by Select or
        // Deselect.
        sparkle->playOnAwake = false;
        puff = &platform::GameObject::Create("Puff", go.GetTransform()).AddComponent<platform::ParticleSystem>();
        puff->playOnAwake = false;
        arrow = &platform::GameObject::Create("Arrow", go.GetTransform());
        arrow->SetActive(false);

        auto& material = go.AddComponent<QvSelectionMaterial>();
        material.render = renderer;
        material.selectionType = MaterialSelectionType::Color;
        material.colorSelectionProperties.baseColor = kSelectedColour;
        material.colorSelectionProperties.effectEmission = true;
        material.colorSelectionProperties.emissionColor = kGlow;
        auto& outliner = go.AddComponent<QvSelectionOutliner>();
        outliner.outlineEffect = outline;
        auto& particles = go.AddComponent<QvSelectionParticles>();
        particles.selectionParticles.emplace_back(sparkle);
        particles.deselectionParticles.emplace_back(puff);
        auto& objects = go.AddComponent<QvSelectionObjects>();
        objects.selectionObjects.emplace_back(*arrow);
        selectable = &go.AddComponent<QvSelectableObject>();
        // Four parts are wired up and the offset is left unset, which also shows that Select and
        // Deselect cope with a missing part.
        selectable->selectionMaterial = &material;
        selectable->selectionOutliner = &outliner;
        selectable->selectionParticles = &particles;
        selectable->selectionObjects = &objects;
    }
    glm::vec4 BaseColour() const {
        return renderer->PropertyBlock().GetColor(QvConstants::MaterialConstants::ShaderIds::BaseColor());
    }

    static constexpr glm::vec4 kRestColour{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr glm::vec4 kSelectedColour{1.0f, 0.9f, 0.1f, 1.0f};
    static constexpr glm::vec4 kGlow{0.5f, 0.5f, 0.0f, 1.0f};

    platform::Engine engine;
    platform::MeshRenderer* renderer = nullptr;
    platform::Outline* outline = nullptr;
    platform::ParticleSystem* sparkle = nullptr;
    platform::ParticleSystem* puff = nullptr;
    platform::GameObject* arrow = nullptr;
    QvSelectableObject* selectable = nullptr;
};

TEST_F(SelectableObjectTest, ForwardsToEveryPartThatIsSet) {
    Build();
    engine.Step(0.0f);
    EXPECT_FALSE(outline->IsEnabled());  // the outliner starts deselected

    selectable->Select();
    EXPECT_EQ(BaseColour(), kSelectedColour);
    EXPECT_TRUE(Utilities::QvUtilities::IsEmissionEnabled(renderer->PropertyBlock()));
    // Effect on the emission takes two settings, the switch and the colour, so both are read back
    // from the property block.
    EXPECT_EQ(renderer->PropertyBlock().GetColor(QvConstants::MaterialConstants::ShaderIds::EmissionColor()), kGlow);
    EXPECT_TRUE(outline->IsEnabled());
    EXPECT_TRUE(sparkle->IsPlaying());
    // The two particle lists are kept apart: selecting plays the first and leaves the second for
    // deselecting.
    EXPECT_FALSE(puff->IsPlaying());
    EXPECT_TRUE(arrow->IsActiveSelf());

    selectable->Deselect();
    EXPECT_EQ(BaseColour(), kRestColour);  // the overrides it found, not the material's
    EXPECT_FALSE(Utilities::QvUtilities::IsEmissionEnabled(renderer->PropertyBlock()));
    EXPECT_FALSE(outline->IsEnabled());
    EXPECT_TRUE(puff->IsPlaying());
    EXPECT_FALSE(arrow->IsActiveSelf());
}

TEST_F(SelectableObjectTest, WithoutPartsNothingHappensAndABadSelectionTypeIsAnOutOfRangeError) {
    auto& bare = kit_testing::MakeOn<QvSelectableObject>("Bare");
    bare.Select();
    bare.Deselect();

    auto& material = platform::GameObject::Create("Odd").AddComponent<QvSelectionMaterial>();
    material.selectionType = static_cast<MaterialSelectionType>(7);
    try {
        // Awake is called by hand, after the bad value is set, so that its exception arrives
        // inside this try block.
        material.Awake();
        // Reached when Awake returns normally, which would mean the value 7 was let through.
        FAIL() << "an unknown selection type was accepted";
    } catch (const std::out_of_range& e) {
        // The message has to name the field, so that whoever set up the scene can find the wrong
        // value.
        EXPECT_NE(std::string(e.what()).find("selectionType"), std::string::npos);
    }
}

}  // namespace
