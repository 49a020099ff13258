// Frame building with the null backend: what would be drawn, and in how many draw calls.
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace platform;

namespace {

// Fixture with an engine, its RenderSystem and a main camera at z = -10 that looks towards +z, so
// objects around the origin are in view. Tests build a scene with Spawn, advance it with Frame,
// then read the batches, instances and passes of the renderer's last frame.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : renderer(engine.AddService<RenderSystem>()) {
        Screen::SetSize(540, 960);
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
    }

    // Mesh and material may both be null, which the visibility test uses to make renderers with
    // nothing to draw. The returned reference lets a test change the component between frames.
    MeshRenderer& Spawn(const MeshPtr& mesh, const MaterialPtr& material, glm::vec3 position = {0, 0, 0}) {
        GameObject& go = GameObject::Create("Unit");
        go.GetTransform().SetPosition(position);
        auto& r = go.AddComponent<MeshRenderer>();
        r.SetMesh(mesh);
        r.SetSharedMaterial(material);
        return r;
    }

    // Advances the engine by one sixtieth of a second, which also renders, so the returned count
    // and the renderer's other last-frame figures describe the scene as it stood in this step.
    int Frame() {
        engine.Step(1.0f / 60.0f);
        return renderer.DrawCallsLastFrame();
    }

    // Must stay declared before renderer: members are initialised in declaration order, and the
    // constructor obtains renderer from this engine.
    Engine engine;
    RenderSystem& renderer;
    Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, ManyUnitsOfThreeKindsCostThreeDrawCalls) {
    const MeshPtr kinds[] = {Primitives::Capsule(0.3f, 1.2f), Primitives::Box({0.5f, 1, 0.5f}), Primitives::Cone(0.4f, 1)};
    const MaterialPtr red = MakeMaterial("Red", {1, 0, 0, 1});
    int previous = -1;
    int spawned = 0;
    // The scene grows rather than restarts: spawned carries over, so going from 3 to 30 adds 27
    // units. The number of draw calls has to stay at one per mesh kind while the instance count
    // follows the target.
    for (int target : {3, 30, 300, 900}) {
        for (; spawned < target; ++spawned) {
            // Lays the units out in rows of 30, 0.2 apart, so that even 900 of them span just -3
            // to 2.8 on both axes and stay in view; a culled unit would break the instance count.
            // Unit 31, for example, is a box at (-2.8, -2.8).
            MeshRenderer& r = Spawn(kinds[spawned % 3], red, {(spawned % 30) * 0.2f - 3.0f, (spawned / 30) * 0.2f - 3.0f, 0});
            if (spawned % 2 == 1) {  // half of them flashing: colour overrides must not split batches
                MaterialPropertyBlock block;
                block.SetColor(ShaderProperty::BaseColor(), {1, 1, 1, 1});
                block.SetColor(ShaderProperty::EmissionColor(), {1, 1, 1, 1});
                r.SetPropertyBlock(block);
            }
        }
        const int calls = Frame();
        EXPECT_EQ(calls, 3) << target << " units";
        EXPECT_EQ(renderer.InstancesLastFrame(), static_cast<std::size_t>(target));
        if (previous >= 0) {
            EXPECT_EQ(calls, previous);
        }
        previous = calls;
    }
}

TEST_F(RenderSystemTest, InstancesCarryTheirOverridesWithoutTouchingTheSharedMaterial) {
    const MaterialPtr blue = MakeMaterial("Blue", {0, 0, 1, 1});
    MeshRenderer& plain = Spawn(Primitives::Box(), blue, {-1, 0, 0});
    MeshRenderer& flashed = Spawn(Primitives::Box(), blue, {1, 0, 0});
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {1, 1, 0, 1});
    block.SetColor("_EmissionColor", {0.5f, 0.25f, 0, 1});
    block.SetFloat("_EmissionIntensity", 2.0f);
    flashed.SetPropertyBlock(block);
    block.Clear();  // the renderer keeps its own copy
    Frame();

    const RenderFrame& f = renderer.LastFrame();
    ASSERT_EQ(f.batches.size(), 1u);
    ASSERT_EQ(f.instances.size(), 2u);
    const InstanceData* a = &f.instances[0];
    const InstanceData* b = &f.instances[1];
    // The order of instances within a batch is not assumed. Column 3 of the model matrix holds the
    // translation, so the sign of x tells the plain unit at -1 from the flashed one at +1.
    if (a->model[3].x > 0) std::swap(a, b);
    EXPECT_EQ(a->baseColor, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(glm::vec3(a->emission), glm::vec3(0));
    EXPECT_EQ(b->baseColor, glm::vec4(1, 1, 0, 1));
    // The emission colour is multiplied by its intensity before it reaches the instance: (0.5,
    // 0.25, 0) times 2 gives (1, 0.5, 0).
    EXPECT_EQ(glm::vec3(b->emission), glm::vec3(1, 0.5f, 0));
    EXPECT_EQ(blue->GetBaseColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(blue->GetEmissionColor(), glm::vec4(0, 0, 0, 1));

    MaterialPropertyBlock readBack;
    flashed.GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_BaseColor"), glm::vec4(1, 1, 0, 1));
    // readBack still holds the flashed unit's colours at this point, so the check proves that
    // reading a renderer without overrides empties the block instead of leaving old values in it.
    plain.GetPropertyBlock(readBack);
    EXPECT_TRUE(readBack.IsEmpty());
}

TEST_F(RenderSystemTest, TextureOverridesSplitBatchesAndSharedTexturesRejoin) {
    const MaterialPtr mat = MakeMaterial("Unit");
    auto hit = std::make_shared<Image>(2, 2, glm::u8vec4(255, 0, 0, 255));
    std::vector<MeshRenderer*> units;
    for (int i = 0; i < 6; ++i) units.push_back(&Spawn(Primitives::Capsule(), mat, {i * 0.5f - 1.5f, 0, 0}));
    EXPECT_EQ(Frame(), 1);
    MaterialPropertyBlock block;
    block.SetTexture(ShaderProperty::BaseMap(), hit);
    block.SetTexture(ShaderProperty::EmissionMap(), hit);
    // Textures belong to the batch, unlike colours, which travel with the instance. Three units
    // with the hit image and three without therefore make two batches; a batch for each overridden
    // unit would make four.
    for (int i = 0; i < 3; ++i) units[static_cast<std::size_t>(i)]->SetPropertyBlock(block);
    EXPECT_EQ(Frame(), 2) << "three hit units share one textured batch";
    for (MeshRenderer* r : units) r->ClearPropertyBlock();
    EXPECT_EQ(Frame(), 1);
}

// A look made ready before it is shown (a unit's hit flash) draws nothing until then, and once
// shown draws with its own map, as one that was never prepared.
TEST_F(RenderSystemTest, APreparedLookDrawsOnlyOnceShownAndWithItsOwnMap) {
    const MaterialPtr mat = MakeMaterial("Unit");
    auto hit = std::make_shared<Image>(2, 2, glm::u8vec4(255, 0, 0, 255));
    MeshRenderer& struck = Spawn(Primitives::Capsule(), mat, {-1, 0, 0});
    Spawn(Primitives::Capsule(), mat, {1, 0, 0});
    // Preparing must not change what is shown: the next frame still has both units in one batch,
    // and the look appears only after SetPropertyBlock below.
    renderer.PrepareLook(struck, hit);
    EXPECT_EQ(Frame(), 1) << "both units in their own look, one batch";
    MaterialPropertyBlock block;
    block.SetTexture(ShaderProperty::BaseMap(), hit);
    block.SetTexture(ShaderProperty::EmissionMap(), hit);
    struck.SetPropertyBlock(block);
    EXPECT_EQ(Frame(), 2);
    int withHit = 0;
    int without = 0;
    for (const DrawBatch& b : renderer.LastFrame().batches) {
        // Once the look is shown, each unit should be alone in its batch. A batch holding both is
        // skipped, which leaves the two counters at 0 and fails the checks after the loop.
        if (b.instanceCount != 1) continue;
        (b.baseMap == hit && b.emissionMap == hit ? withHit : without) += 1;
    }
    EXPECT_EQ(withHit, 1);
    EXPECT_EQ(without, 1);
}

TEST_F(RenderSystemTest, TransparentBatchesDrawFarthestFirstAfterOpaqueOnes) {
    const MaterialPtr glass = MakeMaterial("Glass", {1, 1, 1, 0.5f});
    glass->SetTransparent(true);
    // Seen from the camera at z = -10, the glass is 8 away, the smoke 30 and the solid sphere 40.
    // They are created in the reverse of the expected drawing order, so a renderer that kept
    // creation order would fail. The sphere comes first although it is farthest, because it is
    // opaque.
    Spawn(Primitives::Box(), glass, {0, 0, -2});  // near
    GameObject& far = GameObject::Create("Smoke");
    far.GetTransform().SetPosition({0, 0, 20});
    auto& smoke = far.AddComponent<ParticleSystem>();
    // Without speed the particles stay where they are emitted, which keeps the distance used for
    // sorting at that of the smoke object.
    smoke.startSpeed = {0, 0};
    smoke.bursts = {{0, 3}};
    smoke.Play();
    Spawn(Primitives::Sphere(), MakeMaterial("Solid"), {0, 0, 30});
    Frame();
    const auto& batches = renderer.LastFrame().batches;
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_FALSE(batches[0].transparent);
    EXPECT_EQ(batches[1].mesh, Primitives::Quad()) << "the far smoke before the near glass";
    EXPECT_EQ(batches[2].mesh, Primitives::Box());
}

TEST_F(RenderSystemTest, OnlyEnabledLiveVisibleRenderersOnSeenLayersAreDrawn) {
    const MaterialPtr mat = MakeMaterial("M");
    MeshRenderer& shown = Spawn(Primitives::Box(), mat);
    MeshRenderer& disabled = Spawn(Primitives::Box(), mat);
    MeshRenderer& inactive = Spawn(Primitives::Box(), mat);
    MeshRenderer& destroyed = Spawn(Primitives::Box(), mat);
    MeshRenderer& behind = Spawn(Primitives::Box(), mat, {0, 0, -30});
    MeshRenderer& hiddenLayer = Spawn(Primitives::Box(), mat);
    MeshRenderer& noMaterial = Spawn(Primitives::Box(), nullptr);
    MeshRenderer& noMesh = Spawn(nullptr, mat);
    (void)shown;
    (void)behind;
    (void)noMaterial;
    (void)noMesh;
    disabled.SetEnabled(false);
    inactive.GetGameObject().SetActive(false);
    hiddenLayer.GetGameObject().SetLayer(5);
    // Clears bit 5 of the mask, so this camera skips layer 5 and still sees the others.
    camera->cullingMask = ~(1u << 5);
    engine.Destroy(destroyed.GetGameObject());  // absent at once, even before the end of the frame
    // Calls Render directly instead of Frame, because a full engine step would also run the end of
    // the frame and could hide a destroyed object that was still being drawn.
    renderer.Render();
    EXPECT_EQ(renderer.InstancesLastFrame(), 1u);
    EXPECT_EQ(renderer.DrawCallsLastFrame(), 1);

    disabled.SetEnabled(true);
    inactive.GetGameObject().SetActive(true);
    camera->cullingMask = ~0u;
    Frame();
    // Four come back: the shown one, the re-enabled one, the reactivated one and the one on layer
    // 5. The destroyed renderer, the one 20 units behind the camera and the two lacking a mesh or
    // material stay out.
    EXPECT_EQ(renderer.InstancesLastFrame(), 4u);
}

TEST_F(RenderSystemTest, OverlayStackAddsAPassPerCameraAndStrayOverlaysDrawNothing) {
    Spawn(Primitives::Box(), MakeMaterial("M"));
    GameObject& uiCam = GameObject::Create("UI Camera");
    uiCam.GetTransform().SetPosition({0, 0, -10});
    Camera& overlay = uiCam.AddComponent<Camera>();
    overlay.renderType = CameraRenderType::Overlay;
    Frame();
    ASSERT_EQ(renderer.LastFrame().passes.size(), 1u) << "an overlay outside every stack is not drawn";
    // An overlay camera takes part only through the stack of another camera. Its pass clears depth
    // alone, so the colours drawn by the main camera remain underneath.
    camera->stack.push_back(overlay);
    Frame();
    ASSERT_EQ(renderer.LastFrame().passes.size(), 2u);
    EXPECT_EQ(renderer.LastFrame().passes[0].clear, CameraClearFlags::SolidColor);
    EXPECT_EQ(renderer.LastFrame().passes[1].clear, CameraClearFlags::DepthOnly);
    // Both cameras see the same box, so it is drawn once in each pass.
    EXPECT_EQ(renderer.DrawCallsLastFrame(), 2);
    // The entry is left in the stack on purpose; the renderer has to notice that its camera is
    // gone.
    engine.Destroy(uiCam);
    Frame();
    EXPECT_EQ(renderer.LastFrame().passes.size(), 1u) << "a destroyed stack entry is skipped";
}

TEST_F(RenderSystemTest, OverlayProvidersRunEachFrameInOrderAndMayRemoveThemselves) {
    std::vector<int> calls;
    // Declared ahead of the provider so that the lambda can capture it by reference. The id is
    // assigned when AddOverlayProvider returns and read later, when the provider runs during a
    // frame.
    int selfId = 0;
    renderer.AddOverlayProvider([&](UiDrawList& list) {
        calls.push_back(1);
        list.AddQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, {1, 1, 1, 1}, nullptr);
    });
    selfId = renderer.AddOverlayProvider([&](UiDrawList&) {
        calls.push_back(2);
        // Removal happens while the providers are being run, and the third one must still get its
        // turn in the same frame.
        renderer.RemoveOverlayProvider(selfId);
    });
    renderer.AddOverlayProvider([&](UiDrawList&) {
        calls.push_back(3);
        // The exception must not escape the frame: it is logged as an error, the quad added by the
        // first provider is still drawn, and this provider stays registered for the next frame.
        throw std::runtime_error("bad widget");
    });
    CaptureLog log;
    EXPECT_EQ(Frame(), 1) << "one interface batch";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad widget"));
    Frame();
    // The first frame runs 1, 2 and 3; the second runs 1 and 3, since provider 2 removed itself
    // and throwing did not remove provider 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(RenderSystemTest, EffectsAddOneDrawEachWhileTheyHaveSomethingToShow) {
    const MaterialPtr mat = MakeMaterial("M");
    MeshRenderer& tower = Spawn(Primitives::Box(), mat);
    Outline& outline = tower.GetGameObject().AddComponent<Outline>();
    EXPECT_EQ(Frame(), 2) << "the tower and its outline";
    outline.SetEnabled(false);
    EXPECT_EQ(Frame(), 1);

    GameObject& fx = GameObject::Create("Explosion");
    auto& particles = fx.AddComponent<ParticleSystem>();
    particles.bursts = {{0.0f, 40}};
    particles.Play();
    // With the outline disabled, this is one draw for the tower and one for all particles
    // together: 1 + 40 instances in 2 calls.
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(renderer.InstancesLastFrame(), 41u);

    GameObject& arrow = GameObject::Create("Arrow");
    arrow.AddComponent<TrailRenderer>();
    // This frame gives the trail its first point, which is not enough to draw. The move that
    // follows adds the second, making three draws with the tower and the particles, which are
    // still alive after three frames or 0.05 seconds.
    Frame();
    arrow.GetTransform().SetPosition({0, 1, 0});
    EXPECT_EQ(Frame(), 3) << "a trail with two points draws";
}

TEST_F(RenderSystemTest, FullscreenPassesAddAFixedNumberOfDrawCalls) {
    const MeshPtr cube = Primitives::Box();
    const MaterialPtr material = MakeMaterial("M", {1, 1, 1, 1});
    // The integer division is intended: it gives the row. Unit 7 lands at (0, -1), and all 20
    // share one mesh and one material.
    for (int i = 0; i < 20; ++i) Spawn(cube, material, {float(i % 5) - 2.0f, float(i / 5) - 2.0f, 0});
    // The base count is measured rather than written down, so the cases below state just what the
    // camera settings add.
    const int plain = Frame();
    struct Case {
        CameraRenderData data;
        int extra;
    };
    // The additions are independent of each other: Subpixel costs 3 at either quality, the last
    // flag costs 4, and together they cost 7. Assigning the whole structure each time keeps one
    // case from leaking into the next.
    for (const Case& c : {Case{{AntialiasingMode::Fast, AntialiasingQuality::Low, false}, 1},
                          Case{{AntialiasingMode::Subpixel, AntialiasingQuality::High, false}, 3},
                          Case{{AntialiasingMode::None, AntialiasingQuality::Low, true}, 4},
                          Case{{AntialiasingMode::Subpixel, AntialiasingQuality::Low, true}, 7}}) {
        camera->renderData = c.data;
        EXPECT_EQ(Frame(), plain + c.extra);
    }
}

TEST_F(RenderSystemTest, TheParticleBudgetThinsEverySystemEvenly) {
    // The reference return type is spelled out because a plain auto return would try to copy the
    // component.
    auto burst = [&](const char* name, int count) -> ParticleSystem& {
        GameObject& object = GameObject::Create(name);
        auto& ps = object.AddComponent<ParticleSystem>();
        // A point shape, no speed and a ten second lifetime keep the particles in place and alive
        // over the frames run here, so the instance counts are exact.
        ps.shape = ParticleShape::Point;
        ps.startSpeed = {0, 0};
        ps.startLifetime = {10, 10};
        ps.maxParticles = 1000;
        ps.bursts = {{0, count}};
        ps.Play();
        return ps;
    };
    burst("Big", 300);
    burst("Small", 20);
    Frame();
    ASSERT_EQ(renderer.InstancesLastFrame(), 320u) << "no configuration: every particle";

    RenderPipelineSettings pipeline;
    // The step between kept particles is rounded up: 320 / 100 is 3.2, so it becomes 4. Keeping
    // every third would leave about 107, over the budget. Both systems use the same step, so the
    // small one shrinks to 5 instead of vanishing.
    pipeline.particleBudget = 100;
    renderer.SetPipeline(pipeline);
    EXPECT_EQ(Frame(), 2) << "both systems still drawn";
    // 320 over a budget of 100: every fourth particle of each.
    EXPECT_EQ(renderer.InstancesLastFrame(), 75u + 5u);
}

TEST_F(RenderSystemTest, OutlinesFollowTheConfigurationsScale) {
    GameObject& tower = GameObject::Create("Tower");
    auto& r = tower.AddComponent<MeshRenderer>();
    r.SetMesh(Primitives::Box());
    r.SetSharedMaterial(MakeMaterial("M", {1, 1, 1, 1}));
    auto& outline = tower.AddComponent<Outline>();
    outline.width = 4.0f;
    RenderPipelineSettings pipeline;
    pipeline.outlineScale = 0.5f;
    renderer.SetPipeline(pipeline);
    EXPECT_EQ(Frame(), 2);
    // Starts at 0 so that a frame without an outline batch fails the comparison; the expected
    // value is the component's width of 4 times the scale of 0.5.
    float width = 0.0f;
    for (const DrawBatch& b : renderer.LastFrame().batches)
        if (b.kind == DrawKind::Outline) width = b.outlineWidth;
    EXPECT_EQ(width, 2.0f);
    pipeline.outlineScale = 0.0f;
    renderer.SetPipeline(pipeline);
    EXPECT_EQ(Frame(), 1) << "a scale of 0 draws no outlines";
}

// A configuration's mesh detail picks the coarser versions a mesh carries, from the next frame on,
// and falls back on the nearest finer version a mesh has.
TEST_F(RenderSystemTest, TheConfigurationsMeshDetailPicksTheVersionDrawnFromTheNextFrame) {
    // Works on a copy because Primitives hands out shared meshes: attaching coarser versions to
    // the shared sphere would change it for everything else in the process that uses the same
    // parameters.
    const MeshPtr full = std::make_shared<Mesh>(*Primitives::Sphere(0.5f, 12, 8));
    const MeshPtr medium = Primitives::Sphere(0.5f, 8, 6);
    const MeshPtr low = Primitives::Sphere(0.5f, 5, 4);
    const MeshPtr mediumOnly = std::make_shared<Mesh>(*Primitives::Cylinder(0.3f, 1.0f, 12));
    const MeshPtr mediumOnlyCoarser = Primitives::Cylinder(0.3f, 1.0f, 6);
    full->SetCoarser(MeshDetail::Medium, medium);
    full->SetCoarser(MeshDetail::Low, low);
    // No Low version is attached here, so at Low this mesh has to fall back on its Medium one.
    mediumOnly->SetCoarser(MeshDetail::Medium, mediumOnlyCoarser);
    const MaterialPtr material = MakeMaterial("Unit", {1, 1, 1, 1});
    for (int i = 0; i < 10; ++i) Spawn(full, material, {i * 0.3f - 1.5f, 0, 0});
    Spawn(mediumOnly, material, {0, 1, 0});
    Spawn(Primitives::Box(), material, {0, -1, 0});  // no versions: the same at every detail

    struct Case {
        std::optional<MeshDetail> detail;  // nullopt: no configuration at all
        // Points at the local mesh pointers above, which outlive the loop over the cases.
        const MeshPtr* unit;
        const MeshPtr* other;
    };
    // The order matters: detail goes down to Low, up to High, then down through Medium to Low
    // again, so a version kept from an earlier frame would show up as a mismatch in either
    // direction.
    for (const Case& c : {Case{std::nullopt, &full, &mediumOnly}, Case{MeshDetail::Low, &low, &mediumOnlyCoarser},
                          Case{MeshDetail::High, &full, &mediumOnly}, Case{MeshDetail::Medium, &medium, &mediumOnlyCoarser},
                          Case{MeshDetail::Low, &low, &mediumOnlyCoarser}}) {
        const char* name = !c.detail ? "none" : *c.detail == MeshDetail::Low ? "low" : *c.detail == MeshDetail::Medium ? "medium" : "high";
        if (c.detail) {
            RenderPipelineSettings pipeline;
            pipeline.meshDetail = *c.detail;
            renderer.SetPipeline(pipeline);
        } else {
            renderer.SetPipeline(std::nullopt);
        }
        EXPECT_EQ(Frame(), 3) << name << ": one batch per mesh drawn, as at full detail";
        std::vector<const Mesh*> drawn;
        for (const DrawBatch& b : renderer.LastFrame().batches) drawn.push_back(b.mesh.get());
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.unit->get()), drawn.end()) << name;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.other->get()), drawn.end()) << name;
        // Counts triangles of the versions really drawn: ten units, the one mesh with just a
        // Medium version, and the box that is the same at every detail.
        const std::size_t expected =
            10 * (*c.unit)->TriangleCount() + (*c.other)->TriangleCount() + Primitives::Box()->TriangleCount();
        EXPECT_EQ(renderer.TrianglesLastFrame(), expected) << name;
    }
}

// The renderer keeps what it resolved for each renderer (world matrix, bounds, colours, textures,
// batch) from frame to frame; every change that feeds it must show in the very next frame.
struct KeptStateCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    // Runs after two settled frames, with the drawn unit and the parent object it hangs from.
    std::function<void(MeshRenderer& unit, GameObject& holder)> change;
    std::function<void(const RenderFrame& frame)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeptStateCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KeptStateCase& c, std::ostream* out) { *out << c.name; }

// Uses WithParamInterface and not TestWithParam, because RenderSystemTest already derives from
// ::testing::Test and a second such base would be ambiguous.
class RenderSystemKeptStateTest : public RenderSystemTest, public ::testing::WithParamInterface<KeptStateCase> {};

TEST_P(RenderSystemKeptStateTest, AChangeShowsInTheNextFrame) {
    GameObject& holder = GameObject::Create("Holder");
    holder.GetTransform().SetPosition({1, 0, 0});
    // The mesh is a copy and the material is new, so cases that edit them cannot affect the shared
    // box or other tests.
    MeshRenderer& unit = Spawn(std::make_shared<Mesh>(*Primitives::Box()), MakeMaterial("Unit", {0.2f, 0.4f, 0.6f, 1}));
    // With false the unit keeps its local position of (0, 0, 0), which puts it exactly at the
    // holder, at (1, 0, 0) in the world.
    unit.GetGameObject().GetTransform().SetParent(&holder.GetTransform(), false);
    Frame();
    Frame();  // the second frame draws from what the first one kept
    ASSERT_EQ(renderer.LastFrame().instances.size(), 1u);
    ASSERT_EQ(glm::vec3(renderer.LastFrame().instances[0].model[3]), glm::vec3(1, 0, 0));

    GetParam().change(unit, holder);
    Frame();
    GetParam().check(renderer.LastFrame());
}

// Returns a value, so it cannot use the ASSERT macros, which need a void function. On an empty
// frame it records a failure and returns a static default instance, so callers can still read from
// the reference; with several instances it fails too and returns the first.
const InstanceData& OnlyInstance(const RenderFrame& frame) {
    static const InstanceData none{};
    EXPECT_EQ(frame.instances.size(), 1u);
    return frame.instances.empty() ? none : frame.instances.front();
}

glm::vec3 Position(const RenderFrame& frame) { return glm::vec3(OnlyInstance(frame).model[3]); }

// Rows reach the kept state by different routes: the transform or its parent, the shared material,
// the property block and the mesh. An input that the renderer newly keeps between frames needs a
// row here as well.
INSTANTIATE_TEST_SUITE_P(
    Changes, RenderSystemKeptStateTest,
    ::testing::Values(
        KeptStateCase{"ParentMoved", [](MeshRenderer&, GameObject& holder) { holder.GetTransform().SetPosition({-2, 1, 0}); },
                      [](const RenderFrame& f) { EXPECT_EQ(Position(f), glm::vec3(-2, 1, 0)); }},
        KeptStateCase{"OwnScaleChanged",
                      [](MeshRenderer& unit, GameObject&) { unit.GetGameObject().GetTransform().SetLocalScale({3, 3, 3}); },
                      [](const RenderFrame& f) { EXPECT_FLOAT_EQ(glm::length(glm::vec3(OnlyInstance(f).model[0])), 3.0f); }},
        KeptStateCase{"Reparented",
                      [](MeshRenderer& unit, GameObject&) {
                          GameObject& other = GameObject::Create("Other");
                          other.GetTransform().SetPosition({0, -3, 0});
                          // The unit's local position stays zero, so it must appear at the new
                          // parent, (0, -3, 0), and no longer at the old holder.
                          unit.GetGameObject().GetTransform().SetParent(&other.GetTransform(), false);
                      },
                      [](const RenderFrame& f) { EXPECT_EQ(Position(f), glm::vec3(0, -3, 0)); }},
        KeptStateCase{"MovedOutOfView",
                      [](MeshRenderer&, GameObject& holder) { holder.GetTransform().SetPosition({0, 0, -40}); },
                      [](const RenderFrame& f) { EXPECT_TRUE(f.instances.empty()); }},
        KeptStateCase{"SharedMaterialRecoloured",
                      [](MeshRenderer& unit, GameObject&) {
                          unit.GetSharedMaterial()->SetBaseColor({1, 0, 0, 1});
                          unit.GetSharedMaterial()->SetEmissionColor({0, 1, 0, 1});
                          // Scales the green emission set above, so the instance is expected to
                          // carry (0, 0.5, 0).
                          unit.GetSharedMaterial()->SetEmissionIntensity(0.5f);
                      },
                      [](const RenderFrame& f) {
                          EXPECT_EQ(OnlyInstance(f).baseColor, glm::vec4(1, 0, 0, 1));
                          EXPECT_EQ(glm::vec3(OnlyInstance(f).emission), glm::vec3(0, 0.5f, 0));
                      }},
        KeptStateCase{"SharedMaterialMadeTransparent",
                      [](MeshRenderer& unit, GameObject&) { unit.GetSharedMaterial()->SetTransparent(true); },
                      [](const RenderFrame& f) {
                          ASSERT_EQ(f.batches.size(), 1u);
                          EXPECT_TRUE(f.batches[0].transparent);
                      }},
        KeptStateCase{"SharedMaterialTextured",
                      [](MeshRenderer& unit, GameObject&) {
                          unit.GetSharedMaterial()->SetBaseMap(std::make_shared<Image>(2, 2, glm::u8vec4(9, 9, 9, 255)));
                      },
                      [](const RenderFrame& f) {
                          ASSERT_EQ(f.batches.size(), 1u);
                          // Stops this check before the image is dereferenced on the next line;
                          // the assertion leaves just the lambda, which returns nothing.
                          ASSERT_NE(f.batches[0].baseMap, nullptr);
                          EXPECT_EQ(f.batches[0].baseMap->At(0, 0), glm::u8vec4(9, 9, 9, 255));
                      }},
        KeptStateCase{"MaterialReplaced",
                      [](MeshRenderer& unit, GameObject&) { unit.SetSharedMaterial(MakeMaterial("Other", {0, 0, 1, 1})); },
                      [](const RenderFrame& f) { EXPECT_EQ(OnlyInstance(f).baseColor, glm::vec4(0, 0, 1, 1)); }},
        KeptStateCase{"BlockSet",
                      [](MeshRenderer& unit, GameObject&) {
                          MaterialPropertyBlock block;
                          block.SetColor(ShaderProperty::BaseColor(), {1, 1, 1, 1});
                          unit.SetPropertyBlock(block);
                      },
                      [](const RenderFrame& f) { EXPECT_EQ(OnlyInstance(f).baseColor, glm::vec4(1, 1, 1, 1)); }},
        KeptStateCase{"BlockSetAgainWithAnotherValue",
                      [](MeshRenderer& unit, GameObject&) {
                          MaterialPropertyBlock block;
                          block.SetColor(ShaderProperty::BaseColor(), {1, 1, 1, 1});
                          unit.SetPropertyBlock(block);
                          // Same property, different value, with no frame in between: knowing that
                          // a block is present is not enough, the latest contents have to win.
                          block.SetColor(ShaderProperty::BaseColor(), {0, 1, 1, 1});
                          unit.SetPropertyBlock(block);
                      },
                      [](const RenderFrame& f) { EXPECT_EQ(OnlyInstance(f).baseColor, glm::vec4(0, 1, 1, 1)); }},
        KeptStateCase{"MeshReplaced",
                      [](MeshRenderer& unit, GameObject&) { unit.SetMesh(Primitives::Sphere()); },
                      [](const RenderFrame& f) {
                          ASSERT_EQ(f.batches.size(), 1u);
                          // Compares addresses, which works because equal parameters yield the
                          // same shared sphere.
                          EXPECT_EQ(f.batches[0].mesh, Primitives::Sphere());
                      }},
        KeptStateCase{"MeshEditedOutOfView",
                      [](MeshRenderer& unit, GameObject&) {
                          Mesh& mesh = *unit.GetMesh();
                          for (MeshVertex& v : mesh.vertices) v.position.z -= 40.0f;  // behind the camera
                          // The unit still points at the same mesh, so this call is what announces
                          // that its contents changed. Bounds kept from before would leave the
                          // unit in view, although its vertices now lie near z = -40.
                          mesh.MarkChanged();
                      },
                      [](const RenderFrame& f) { EXPECT_TRUE(f.instances.empty()); }}),
    [](const ::testing::TestParamInfo<KeptStateCase>& info) { return info.param.name; });

}  // namespace
