// The presentation components: side textures, the tower health bar, the pop-in, the attack sound,
// flying height and the fixed material tweaks.

#include "UnitsFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "units/AgentSoundManager.h"
#include "units/ChangeBasemap.h"
#include "units/ChangeEmissionIntensity.h"
#include "units/FloatingHealth.h"
#include "units/FlyingHelper.h"
#include "units/SpawningEffect.h"
#include "units/TexturesManager.h"

#include <memory>
#include <stdexcept>

namespace tarnhold::testing {
namespace {

using HitFeedbackTest = UnitsTest;

// The four images are separate objects and are compared by pointer, so equal size or content
// cannot hide a mix-up. The first two checks run before a side is set, which makes the player's
// textures the default.
TEST(TexturesManagerTest, PicksTheTexturesOfItsSide) {
    platform::Engine engine;
    auto& textures = platform::GameObject::Create("Unit").AddComponent<TexturesManager>();
    textures.playerAgentOriginal = std::make_shared<platform::Image>(1, 1);
    textures.playerAgentHit = std::make_shared<platform::Image>(1, 1);
    textures.agentOriginal = std::make_shared<platform::Image>(1, 1);
    textures.agentHit = std::make_shared<platform::Image>(1, 1);
    EXPECT_EQ(textures.AgentOriginal(), textures.playerAgentOriginal);
    EXPECT_EQ(textures.AgentHit(), textures.playerAgentHit);
    textures.SetIsEnemy(true);
    EXPECT_EQ(textures.AgentOriginal(), textures.agentOriginal);
    EXPECT_EQ(textures.AgentHit(), textures.agentHit);
}

TEST(FloatingHealthTest, FillIsCurrentOverTotalAndEmptyWithoutATotal) {
    platform::Engine engine;
    auto& bar = platform::GameObject::Create("Bar").AddComponent<FloatingHealth>();
    auto& filler = platform::GameObject::Create("Filler").AddComponent<platform::UiImage>();
    bar.fillerImage = &filler;
    // A quarter needs a division in floating point, since 25 / 100 in integers is 0. A total of
    // zero or below gives an empty bar, so neither a division by zero nor a negative fill such as
    // 3 / -4 reaches the image.
    const struct {
        int current, total;
        float fill;
    } cases[] = {{100, 100, 1.0f}, {25, 100, 0.25f}, {0, 100, 0.0f}, {7, 0, 0.0f}, {3, -4, 0.0f}};
    for (const auto& c : cases) {
        bar.UpdateStats(c.current, c.total);
        EXPECT_FLOAT_EQ(filler.GetFillAmount(), c.fill) << c.current << " of " << c.total;
    }
}

// The anchor jumps once and the bar is then watched for 120 steps. Its gap to the goal may not
// grow from one step to the next, and it must end almost closed.
TEST(FloatingHealthTest, TrailsAMovingAnchorSmoothlyWithoutOvershooting) {
    platform::Engine engine;
    platform::GameObject& cameraObject = platform::GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<platform::Camera>();
    auto& canvas = platform::RectTransform::Create("Canvas").GetGameObject().AddComponent<platform::Canvas>();
    platform::GameObject& anchor = platform::GameObject::Create("Anchor");
    auto& bar = platform::RectTransform::Create("Bar", &canvas.GetTransform()).GetGameObject().AddComponent<FloatingHealth>();
    bar.SetPlacementTransform(&anchor);
    // One step runs with the anchor still at its start, so the bar has that place to set out from
    // when the anchor jumps.
    engine.Step(1.0f / 60.0f);

    anchor.GetTransform().SetPosition({2, 1, 0});
    // The goal is a point on the screen, so only x and y are compared; the depth it also carries
    // means nothing for the bar.
    const glm::vec3 goal = camera.WorldToScreenPoint(anchor.GetTransform().GetPosition());
    float lastGap = glm::distance(glm::vec2(bar.GetTransform().GetLocalPosition()), glm::vec2(goal));
    // A bar that had already jumped to the goal, or a goal too close to it, would make the loop
    // below pass without any trailing.
    ASSERT_GT(lastGap, 10.0f);
    for (int frame = 0; frame < 120; ++frame) {
        engine.Step(1.0f / 60.0f);
        const glm::vec3 at = bar.GetTransform().GetLocalPosition();
        const float gap = glm::distance(glm::vec2(at), glm::vec2(goal));
        // The small allowance covers rounding once the gap is nearly closed.
        EXPECT_LT(gap, lastGap + 1e-3f) << "frame " << frame;
        // Never past the goal on either axis: it approaches from where it started.
        EXPECT_LE(at.x, goal.x + 1e-3f);
        // The anchor moved towards larger x and y, so passing the goal would mean exceeding it on
        // one of the axes.
        EXPECT_LE(at.y, goal.y + 1e-3f);
        lastGap = gap;
    }
    EXPECT_LT(lastGap, 0.5f);
}

TEST_F(HitFeedbackTest, SpawningEffectPopsFromNothingToFullSizeInSixSteps) {
    platform::GameObject& object = platform::GameObject::Create("Pop");
    // A size other than 1 is set first to show that the pop ignores it: the scale ends at 1, not
    // back at 2.
    object.GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& effect = object.AddComponent<SpawningEffect>();
    // Adding the component is enough to zero the scale. No frame runs first, so the object is not
    // seen at full size before it pops.
    EXPECT_EQ(object.GetTransform().GetLocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(SpawningEffect::Table().size(), 9u);
    Seconds(effect.t * 1.0f);
    const glm::vec3 early = object.GetTransform().GetLocalScale();
    EXPECT_NEAR(early.x, 1.5f, 0.1f) << "x stretches first";
    EXPECT_NEAR(early.z, 0.9f, 0.1f);
    // The extra 0.05 s covers frames that do not fall exactly on the end of the last step.
    Seconds(effect.t * 5.0f + 0.05f);
    const glm::vec3 done = object.GetTransform().GetLocalScale();
    EXPECT_NEAR(done.x, 1.0f, 1e-4f);
    EXPECT_NEAR(done.y, 1.0f, 1e-4f);
    EXPECT_NEAR(done.z, 1.0f, 1e-4f);
    EXPECT_FALSE(platform::Tweens::IsTweening(object));
}

TEST_F(HitFeedbackTest, DisablingTheSpawningEffectCancelsThePop) {
    platform::GameObject& object = platform::GameObject::Create("Pop");
    auto& effect = object.AddComponent<SpawningEffect>();
    Seconds(effect.t);
    // Disabling stops the tween where it is: the scale is neither finished nor put back, and it
    // must still be the same a second later.
    effect.SetEnabled(false);
    EXPECT_FALSE(platform::Tweens::IsTweening(object));
    const glm::vec3 frozen = object.GetTransform().GetLocalScale();
    Seconds(1.0f);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), frozen);
    effect.SetEnabled(true);
    EXPECT_EQ(object.GetTransform().GetLocalScale(), glm::vec3(0.0f)) << "every enable pops again";
}

// Goes through the kinds on one source, then a silent kind, an invalid kind and finally the sound
// switch. The state left by one part is the starting point of the next, so the order matters.
TEST_F(HitFeedbackTest, AttackSoundPlaysTheClipOfItsKindAndFollowsTheSoundSwitch) {
    // Added before any source exists, so that the sources created below have a running audio
    // system.
    engine.AddService<platform::AudioSystem>();
    platform::GameObject& object = platform::GameObject::Create("Unit");
    auto& source = object.AddComponent<platform::AudioSource>();
    // With this off, a playing source can only be the work of PlayAttackSound.
    source.SetPlayOnAwake(false);
    auto& sound = object.AddComponent<AgentSoundManager>();
    sound.swordSound = platform::MakeClip("Sword", std::vector<float>(44100, 0.1f));
    sound.arrowSound = platform::MakeClip("Arrow", std::vector<float>(44100, 0.1f));
    sound.roarSound = platform::MakeClip("Roar", std::vector<float>(44100, 0.1f));
    // The manager's source was not assigned, and it is expected to find the one beside it by the
    // end of this frame.
    Frame();
    ASSERT_EQ(sound.audioSource.Get(), &source) << "the source on its own object";

    const struct {
        AttackSounds kind;
        const platform::AudioClipPtr* clip;
    } cases[] = {{AttackSounds::Sword, &sound.swordSound}, {AttackSounds::Arrow, &sound.arrowSound},
                 {AttackSounds::Roar, &sound.roarSound}};
    // The source is not stopped between kinds, so each call has to replace a clip that may still
    // be playing.
    for (const auto& c : cases) {
        sound.attackSoundToPlay = c.kind;
        sound.PlayAttackSound();
        EXPECT_EQ(source.GetClip(), *c.clip);
        EXPECT_TRUE(source.IsPlaying());
    }
    // Cleared so that the clip left from the roar cannot be mistaken for something the silent kind
    // played.
    source.Stop();
    source.SetClip(nullptr);
    sound.attackSoundToPlay = AttackSounds::None;
    sound.PlayAttackSound();
    EXPECT_EQ(source.GetClip(), nullptr) << "None attacks silently";
    EXPECT_FALSE(source.IsPlaying());
    // A value outside the enum must throw and not pass for silence.
    sound.attackSoundToPlay = static_cast<AttackSounds>(7);
    EXPECT_THROW(sound.PlayAttackSound(), std::out_of_range);

    // A volume below 1 is chosen so that a switch which set the volume to 0 and back to 1, and did
    // not mute, would be caught.
    source.SetVolume(0.6f);
    hub->SoundDisable();
    EXPECT_TRUE(source.GetMute());
    EXPECT_EQ(source.GetVolume(), 0.6f);
    hub->SoundEnable();
    EXPECT_FALSE(source.GetMute());
    EXPECT_EQ(source.GetVolume(), 0.6f) << "back at its own volume, not at full volume";
    // The source is unmuted at this point, so it stays so only if the manager has stopped
    // listening to the hub.
    sound.SetEnabled(false);
    hub->SoundDisable();
    EXPECT_FALSE(source.GetMute()) << "a disabled manager no longer listens";
}

TEST_F(HitFeedbackTest, FlyingUnitRisesOnRequestAndWhenDeadSinksFastThenLosesItsNavigation) {
    // Registered under a name because AddStandingUnit builds units from templates. The differing
    // lowest and highest offsets give the unit room to rise.
    engine.Templates().Register("Flyer", [](platform::GameObject& root) {
        UnitBuild build = SoldierBuild();
        build.minBaseOffset = 0.5f;
        build.maxBaseOffset = 4.0f;
        BuildUnit(root, build);
    });
    Agent& unit = AddStandingUnit(false, {0, 0, 0}, 100, "Flyer");
    FlyingHelper* flying = unit.GetGameObject().GetComponentInChildren<FlyingHelper>();
    ASSERT_NE(flying, nullptr);
    platform::NavMeshAgent& nav = *unit.NavAgent();
    EXPECT_FLOAT_EQ(nav.baseOffset, 0.5f);

    // Sent by method name, as clip events are, so renaming the method would break it without a
    // compile error; the return value shows that a receiver was found.
    ASSERT_TRUE(flying->GetGameObject().SendMessage("MinToMax")) << "clip events reach it";
    Seconds(0.1f);
    const float rising = nav.baseOffset;
    EXPECT_GT(rising, 0.5f);
    EXPECT_LT(rising, 4.0f);
    Seconds(2.0f);
    // Compared exactly: the rise must stop on the maximum and not merely draw near it.
    EXPECT_EQ(nav.baseOffset, 4.0f);

    // Dead: the descent at speed 20 takes a fraction of a second, then the agent goes.
    unit.ReceiveDamage(100);
    Frame();
    // The height is an offset of the navigation agent, so switching the agent off at the moment of
    // death would end the descent in the air.
    EXPECT_TRUE(nav.IsEnabled()) << "kept on while it sinks";
    EXPECT_LT(nav.baseOffset, 4.0f);
    ASSERT_TRUE(StepUntil([&] { return !nav.IsEnabled(); }, 1.0f)) << "still at " << nav.baseOffset;
    EXPECT_EQ(nav.baseOffset, 0.5f) << "landed, not hovering a hair above";
}

// Two objects share one material, and each tweak must show only in the override block of its own
// renderers. The material is compared at the end, because a write to it would change everything
// that uses it.
TEST_F(HitFeedbackTest, FixedMaterialTweaksWriteOverrideBlocksOnceAndLeaveTheMaterial) {
    const int baseMap = platform::Shader::PropertyToID("_BaseMap");
    const int emissionMap = platform::Shader::PropertyToID("_EmissionMap");
    const int emissionColor = platform::Shader::PropertyToID("_EmissionColor");
    platform::MaterialPtr material = platform::MakeMaterial("Shared");
    const glm::vec4 sharedEmission = material->GetColor(emissionColor);

    platform::GameObject& model = platform::GameObject::Create("Model");
    auto& body = model.AddComponent<platform::MeshRenderer>();
    body.SetSharedMaterial(material);
    auto& arm = platform::GameObject::Create("Arm", model.GetTransform()).AddComponent<platform::MeshRenderer>();
    auto& basemap = model.AddComponent<ChangeBasemap>();
    // Collects the renderer on the object itself and the one on its child, hence the count of 2.
    basemap.AssignRenderer();
    ASSERT_EQ(basemap.renderers.size(), 2u);
    basemap.texture = std::make_shared<platform::Image>(2, 2);

    platform::GameObject& lamp = platform::GameObject::Create("Lamp");
    auto& glow = lamp.AddComponent<platform::MeshRenderer>();
    glow.SetSharedMaterial(material);
    auto& emission = lamp.AddComponent<ChangeEmissionIntensity>();
    emission.color = {0.5f, 0.25f, 1.0f, 1.0f};
    emission.intensity = 2.0f;
    // The tweaks are written during this frame, so texture, colour and intensity have to be set
    // before it.
    Frame();

    for (const platform::MeshRenderer* r : {&body, &arm}) {
        EXPECT_EQ(r->PropertyBlock().GetTexture(baseMap), basemap.texture);
        EXPECT_EQ(r->PropertyBlock().GetTexture(emissionMap), basemap.texture);
    }
    // Every channel is multiplied by the intensity of 2, alpha included: 0.5, 0.25, 1, 1 become 1,
    // 0.5, 2, 2. Values above 1 are not cut off.
    EXPECT_EQ(glow.PropertyBlock().GetColor(emissionColor), glm::vec4(1.0f, 0.5f, 2.0f, 2.0f));
    EXPECT_EQ(emission.rend.Get(), &glow) << "its own renderer when none was set";
    EXPECT_EQ(material->GetColor(emissionColor), sharedEmission);
    EXPECT_NE(material->GetTexture(baseMap), basemap.texture);
}

}  // namespace
}  // namespace tarnhold::testing
