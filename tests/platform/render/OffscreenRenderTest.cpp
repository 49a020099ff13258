// Real GL frames through SDL's offscreen driver, read back as pixels. GL is required here: a
// machine where the offscreen context cannot be made fails these tests rather than skipping them.
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageIo.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TrailRenderer.h"
#include "platform/window/Screenshot.h"
#include "platform/window/Window.h"
#include "platform/window/WindowOpening.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>

using namespace platform;

namespace {

// A small portrait frame keeps rendering and readback cheap. Its centre pixel is (45, 80).
constexpr int kWidth = 90, kHeight = 160;

// Reports a failure but still returns the null window, because the fatal ASSERT macros cannot be
// used in a function that returns a value. Callers therefore assert on the result before using it.
std::unique_ptr<Window> OpenOffscreen() {
    WindowConfig config;
    config.mode = DisplayMode::Offscreen;
    config.width = kWidth;
    config.height = kHeight;
    std::string error;
    auto window = Window::Create(config, &error);
    EXPECT_TRUE(window) << "offscreen GL is needed for these tests: " << error;
    return window;
}

::testing::AssertionResult Near(glm::u8vec4 actual, glm::vec4 expected, int tolerance = 3) {
    // Compares red, green and blue but not alpha. An expected 0.6 becomes 153, so the default
    // tolerance accepts 150 to 156.
    for (int c = 0; c < 3; ++c) {
        // Clamping lets callers pass a computed colour outside 0 to 1 and still compare it with
        // what a pixel can hold.
        const int want = static_cast<int>(std::lround(glm::clamp(expected[c], 0.0f, 1.0f) * 255.0f));
        if (std::abs(static_cast<int>(actual[c]) - want) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << "," << int(actual.g) << ","
                                                 << int(actual.b) << ") is not near (" << expected.r << ","
                                                 << expected.g << "," << expected.b << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Gives each test its own window, engine, camera and light. A test places objects, calls Frame to
// advance and read back one picture, then samples pixels whose positions come from the same
// camera.
class OffscreenRenderTest : public ::testing::Test {
protected:
    // The window comes first because the render system is built on it. A fatal failure here keeps
    // the test body from running with null pointers.
    void SetUp() override {
        window = OpenOffscreen();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->HasGlContext());
        engine = std::make_unique<Engine>();
        renderer = &engine->AddService<RenderSystem>(*window);
        ASSERT_TRUE(renderer->DrawsPixels());
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        // From z = -5 the camera looks along +z. A unit box at the origin has its front face at z
        // = -0.5, which is 4.5 in front of the camera; tests sample at that z to land on the face.
        cam.GetTransform().SetPosition({0, 0, -5});
        camera = &cam.AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        // Light straight along the view: front faces get ambient + full light.
        GameObject& sun = GameObject::Create("Sun");
        light = &sun.AddComponent<Light>();
        // Half from the light and half from the ambient term add up to 1, so a front face shows
        // its material colour unchanged and tests can compare with it directly.
        light->color = glm::vec3(0.5f);
        light->ambient = glm::vec3(0.5f);
    }
    // The engine owns the render system, which refers to the window and its GL context, so it has
    // to go first. The raw camera, light and renderer pointers are dead after this.
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    // Each call makes a separate object, but the material is shared: passing the same pointer
    // twice gives two boxes that change colour together.
    MeshRenderer& Box(const MaterialPtr& material, glm::vec3 position = {0, 0, 0}, glm::vec3 size = {1, 1, 1}) {
        GameObject& go = GameObject::Create("Box");
        go.GetTransform().SetPosition(position);
        auto& r = go.AddComponent<MeshRenderer>();
        r.SetMesh(Primitives::Box(size));
        r.SetSharedMaterial(material);
        return r;
    }

    // Changes made to the scene since the last call show up in this picture, since the step
    // renders before the readback. The size check holds for each pipeline setting too, so a
    // reduced internal resolution must still yield a full-size image.
    Image Frame() {
        engine->Step(1.0f / 60.0f);
        Image image = renderer->ReadPixels();
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }

    static constexpr glm::vec4 kBackground{0.1f, 0.2f, 0.6f, 1.0f};
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* renderer = nullptr;
    Camera* camera = nullptr;
    Light* light = nullptr;
};

TEST_F(OffscreenRenderTest, RedBoxShowsRedAtTheCentreAndTheBackgroundAtTheCorners) {
    // Nothing in the fixture sets the screen size by hand, so this value can only come from
    // opening the window.
    EXPECT_EQ(Screen::Size(), glm::ivec2(kWidth, kHeight)) << "the window sets the screen size";
    Box(MakeMaterial("Red", {1, 0, 0, 1}));
    const Image image = Frame();
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_TRUE(Near(image.At(x, y), kBackground)) << x << "," << y;
    }
    // Compares the number of draws the GL backend issued with the number listed in the frame
    // description, which catches passes that are skipped or drawn twice.
    EXPECT_EQ(renderer->DrawCallsLastFrame(), renderer->LastFrame().DrawCalls())
        << "the GL backend issues exactly the draws the frame counts";
}

// Both boxes share one material, so a different colour on the right must come from its property
// block.
TEST_F(OffscreenRenderTest, OverrideBlockRecoloursOneRendererOnly) {
    const MaterialPtr blue = MakeMaterial("Blue", {0, 0, 1, 1});
    Box(blue, {-1, 0, 0});
    MeshRenderer& right = Box(blue, {1, 0, 0});
    MaterialPropertyBlock block;
    block.SetColor(ShaderProperty::BaseColor(), {0, 1, 0, 1});
    right.SetPropertyBlock(block);

    Image image = Frame();
    // Projects a point on the front face of each box. The result uses a top-left origin like the
    // image rows, so it can index pixels without flipping y.
    const glm::vec3 leftPx = camera->WorldToScreenPoint({-1, 0, -0.5f});
    const glm::vec3 rightPx = camera->WorldToScreenPoint({1, 0, -0.5f});
    EXPECT_TRUE(Near(image.At(int(leftPx.x), int(leftPx.y)), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(image.At(int(rightPx.x), int(rightPx.y)), {0, 1, 0, 1}));
    EXPECT_EQ(blue->GetBaseColor(), glm::vec4(0, 0, 1, 1)) << "the shared material is untouched";

    // Changing the shared material is what recolours both: the override still wins on the right.
    blue->SetBaseColor({1, 0, 0, 1});
    // The earlier pixel positions stay valid because neither the camera nor the boxes have moved.
    image = Frame();
    EXPECT_TRUE(Near(image.At(int(leftPx.x), int(leftPx.y)), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(image.At(int(rightPx.x), int(rightPx.y)), {0, 1, 0, 1}));
}

// Uses two boxes with one material so that what differs between them comes from their blocks. The
// second half removes the blocks and lets the material decide.
TEST_F(OffscreenRenderTest, EmissionAndTexturesComeFromTheBlockOrTheMaterial) {
    light->color = glm::vec3(0.0f);
    light->ambient = glm::vec3(0.0f);  // unlit surfaces are black; only emission shows
    const MaterialPtr mat = MakeMaterial("Unit");
    MeshRenderer& hit = Box(mat, {-1, 0, 0});
    MeshRenderer& textured = Box(mat, {1, 0, 0});
    MaterialPropertyBlock flash;
    flash.SetColor("_EmissionColor", {0.5f, 0.25f, 0.0f, 1});
    // Intensity multiplies the emission colour: (0.5, 0.25, 0) times 2 gives the expected (1, 0.5,
    // 0).
    flash.SetFloat("_EmissionIntensity", 2.0f);
    hit.SetPropertyBlock(flash);
    auto green = std::make_shared<Image>(4, 4, glm::u8vec4(0, 255, 0, 255));
    MaterialPropertyBlock skin;
    skin.SetTexture("_EmissionMap", green);
    // The map is multiplied by the emission colour, whose default is black, so white is needed for
    // the green texture to show.
    skin.SetColor("_EmissionColor", {1, 1, 1, 1});
    textured.SetPropertyBlock(skin);

    const Image image = Frame();
    const glm::vec3 a = camera->WorldToScreenPoint({-1, 0, -0.5f});
    const glm::vec3 b = camera->WorldToScreenPoint({1, 0, -0.5f});
    EXPECT_TRUE(Near(image.At(int(a.x), int(a.y)), {1, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(image.At(int(b.x), int(b.y)), {0, 1, 0, 1}));

    // The base map multiplies the base colour.
    light->ambient = glm::vec3(1.0f);
    // Without the blocks emission returns to its black default, so what is seen next is base
    // colour times ambient light.
    hit.ClearPropertyBlock();
    textured.ClearPropertyBlock();
    mat->SetBaseMap(green);
    mat->SetBaseColor({0.5f, 1, 1, 1});
    const Image lit = Frame();
    // Green (0, 1, 0) times (0.5, 1, 1) is (0, 1, 0). A map that was ignored would show (0.5, 1,
    // 1) instead.
    EXPECT_TRUE(Near(lit.At(int(a.x), int(a.y)), {0, 1, 0, 1}));
}

// Textures and meshes are uploaded once and kept, so an edit in place has to be announced. Each
// half of the test draws first to get the old data onto the GPU, then edits, announces and draws
// again.
TEST_F(OffscreenRenderTest, EditedImagesAndMeshesReachTheGpuAgain) {
    auto skin = std::make_shared<Image>(2, 2, glm::u8vec4(255, 0, 0, 255));
    const MaterialPtr mat = MakeMaterial("Skin");
    mat->SetBaseMap(skin);
    light->color = glm::vec3(0.0f);
    light->ambient = glm::vec3(1.0f);
    MeshRenderer& box = Box(mat);
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) skin->Set(x, y, {0, 0, 255, 255});
    // The material still holds the same Image pointer, so the revision number is what reveals that
    // its pixels changed.
    ++skin->revision;
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {0, 0, 1, 1}));

    // A mesh of its own, shrunk in place: the centre shows the background once re-uploaded.
    auto own = std::make_shared<Mesh>(*Primitives::Box());
    // The mesh is a copy, so the edits below do not reach the one that Primitives::Box hands out.
    box.SetMesh(own);
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {0, 0, 1, 1}));
    // Scaling by 0.02 and moving by 1.5 leaves a speck about 0.02 wide near x = 1.5, well away
    // from the centre pixel.
    for (MeshVertex& v : own->vertices) v.position = v.position * 0.02f + glm::vec3(1.5f, 0, 0);
    own->MarkChanged();
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), kBackground));
}

// Far away a texture is read from its smaller levels, which must hold the mean of what they
// cover: a fine red and blue checker shows as purple, not as one of its colours or as the black of
// a texture with missing levels. Re-uploaded at another size, no level of the old one remains.
TEST_F(OffscreenRenderTest, DistantTexturesShowTheMeanOfTheirTexels) {
    // Texels whose x + y is odd get the first colour and the others the second, so any 2 x 2 block
    // holds two of each and its mean is halfway between them.
    auto checker = [](int width, int height, glm::u8vec4 a, glm::u8vec4 b) {
        auto image = std::make_shared<Image>(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image->Set(x, y, (x + y) % 2 ? a : b);
        return image;
    };
    light->color = glm::vec3(0.0f);
    light->ambient = glm::vec3(1.0f);
    auto skin = checker(128, 128, {255, 0, 0, 255}, {0, 0, 255, 255});
    const MaterialPtr mat = MakeMaterial("Checker");
    mat->SetBaseMap(skin);
    // The box covers only about nine pixels across while the texture has 128 texels, so one pixel
    // spans many texels and a smaller level is read.
    Box(mat, {0, 0, 0}, {0.3f, 0.3f, 0.3f});
    // Half red and half blue average to (0.5, 0, 0.5). The wider tolerance allows for filtering
    // between levels.
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {0.5f, 0, 0.5f, 1}, 12));

    *skin = *checker(64, 32, {0, 255, 0, 255}, {0, 0, 0, 255});
    // The Image object is the same as before, so a different revision is what tells the renderer
    // that both its size and its texels are new.
    skin->revision = 7;
    // Green averaged with black gives half green. Any trace of red or blue would come from a level
    // of the earlier texture.
    EXPECT_TRUE(Near(Frame().At(kWidth / 2, kHeight / 2), {0, 0.5f, 0, 1}, 12));
}

TEST_F(OffscreenRenderTest, BrokenMeshesAreSkippedWithALogLineAndOthersStillDraw) {
    auto broken = std::make_shared<Mesh>("Broken");
    broken->vertices.resize(3);
    // With three vertices the valid indices are 0 to 2, so 999 points outside the vertex data and
    // the mesh must not be drawn.
    broken->indices = {0, 1, 999};
    broken->MarkChanged();
    MeshRenderer& bad = Box(MakeMaterial("Bad"), {-1, 0, 0});
    bad.SetMesh(broken);
    Box(MakeMaterial("Red", {1, 0, 0, 1}), {1, 0, 0});
    // Capturing starts before the frame because the mesh is checked when it is drawn, not when it
    // is assigned.
    CaptureLog log;
    const Image image = Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Broken'"));
    const glm::vec3 good = camera->WorldToScreenPoint({1, 0, -0.5f});
    EXPECT_TRUE(Near(image.At(int(good.x), int(good.y)), {1, 0, 0, 1}));
}

// The glass is half blue at alpha 0.5 in front of a larger red box, so the centre blends to 0.5 *
// blue + 0.5 * red = (0.5, 0, 0.5).
TEST_F(OffscreenRenderTest, TransparentMaterialsBlendOverWhatIsBehind) {
    Box(MakeMaterial("Red", {1, 0, 0, 1}), {0, 0, 2}, {3, 3, 1});
    const MaterialPtr glass = MakeMaterial("Glass", {0, 0, 1, 0.5f});
    glass->SetTransparent(true);
    Box(glass, {0, 0, 0}, {1, 1, 0.1f});
    const Image image = Frame();
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), {0.5f, 0, 0.5f, 1}, 4));
    // x = 1.2 is on the red box, which reaches 1.5, but beyond the glass, which ends at 0.5. The
    // pixel must therefore stay pure red.
    const glm::vec3 aside = camera->WorldToScreenPoint({1.2f, 0, 1.5f});
    EXPECT_TRUE(Near(image.At(int(aside.x), int(aside.y)), {1, 0, 0, 1}));
}

TEST_F(OffscreenRenderTest, FogFadesDistantSurfacesToTheFogColour) {
    Box(MakeMaterial("Red", {1, 0, 0, 1}));
    // The face lies beyond the fog's last distance of 2, so nothing of the red is left and the
    // expected colour is exactly the fog colour.
    renderer->Fog() = {true, {0.9f, 0.9f, 0.2f, 1}, 0.0f, 2.0f};  // the box face is 4.5 m away
    Image image = Frame();
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), {0.9f, 0.9f, 0.2f, 1}));
    EXPECT_TRUE(Near(image.At(0, 0), kBackground)) << "the camera background is not fogged";
    // Fog returns the live settings by reference, so a change applies from the next frame.
    renderer->Fog().enabled = false;
    image = Frame();
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));
}

// Samples one row across the right side of the box: the rim, the background past it, and the box's
// own face.
TEST_F(OffscreenRenderTest, OutlineRimsTheSilhouetteWhileEnabled) {
    MeshRenderer& tower = Box(MakeMaterial("Red", {1, 0, 0, 1}));
    Outline& outline = tower.GetGameObject().AddComponent<Outline>();
    outline.color = {1, 1, 1, 1};
    outline.width = 4.0f;
    // Projects the right side of the front face, the widest part seen from this camera, to find
    // the pixel column where the box ends.
    const int edge = static_cast<int>(camera->WorldToScreenPoint({0.5f, 0, -0.5f}).x);
    const int y = kHeight / 2;
    Image image = Frame();
    // Two pixels out is inside the 4-pixel rim and nine pixels out is clear of it. Both keep a
    // margin from the rim's edges, so rounding of the column does not matter.
    EXPECT_TRUE(Near(image.At(edge + 2, y), {1, 1, 1, 1})) << "just outside the box";
    EXPECT_TRUE(Near(image.At(edge + 9, y), kBackground)) << "beyond the rim";
    EXPECT_TRUE(Near(image.At(kWidth / 2, y), {1, 0, 0, 1})) << "the box itself shows through";
    outline.SetEnabled(false);
    image = Frame();
    EXPECT_TRUE(Near(image.At(edge + 2, y), kBackground));
}

TEST_F(OffscreenRenderTest, InterfaceOverlayIsBlendedOverTheSceneInTopLeftPixels) {
    // The provider is called for a list of quads during rendering. The first quad is opaque white,
    // 10 wide and 20 high from the top-left corner; the second is half-transparent red in the
    // bottom-right corner.
    renderer->AddOverlayProvider([](UiDrawList& list) {
        list.AddQuad({0, 0}, {10, 20}, {0, 0}, {1, 1}, {1, 1, 1, 1}, nullptr);
        list.AddQuad({kWidth - 10.0f, kHeight - 10.0f}, {float(kWidth), float(kHeight)}, {0, 0}, {1, 1},
                     {1, 0, 0, 0.5f}, nullptr);
    });
    const Image image = Frame();
    // (5, 15) is inside the first quad and (15, 15) outside. Swapped axes would reverse the two,
    // and a bottom-left origin would put the quad at the other end of the picture.
    EXPECT_TRUE(Near(image.At(5, 15), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(image.At(15, 15), kBackground));
    // Half background and half red is (0.55, 0.1, 0.3), which shows that the quad's alpha is
    // applied once.
    EXPECT_TRUE(Near(image.At(kWidth - 5, kHeight - 5), glm::mix(kBackground, glm::vec4(1, 0, 0, 1), 0.5f), 4));
}

// A single still particle at the origin covers the centre, and a trail runs well above it, so each
// effect has a pixel of its own.
TEST_F(OffscreenRenderTest, ParticlesAndTrailsReachThePixels) {
    GameObject& fx = GameObject::Create("Sparkle");
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.shape = ParticleShape::Point;
    ps.startSpeed = {0, 0};
    ps.startSize = {2, 2};
    ps.startColorA = ps.startColorB = {1, 1, 0, 1};
    // Fading would lower the alpha with age and mix in the background, so it is off to keep the
    // colour exact.
    ps.fadeOut = false;
    ps.bursts = {{0, 1}};
    ps.Play();

    GameObject& arrow = GameObject::Create("Arrow");
    auto& trail = arrow.AddComponent<TrailRenderer>();
    trail.time = 10.0f;
    trail.startWidth = trail.endWidth = 0.5f;
    trail.startColor = trail.endColor = {0, 1, 1, 1};
    arrow.GetTransform().SetPosition({-1.5f, 2.0f, 0});
    // A trail needs two recorded positions. This step stores the left end; the next frame stores
    // the right end and draws the strip between them through x = 0.
    engine->Step(1.0f / 60.0f);
    arrow.GetTransform().SetPosition({1.5f, 2.0f, 0});
    const Image image = Frame();
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), {1, 1, 0, 1}, 6)) << "the particle's disc";
    const glm::vec3 onTrail = camera->WorldToScreenPoint({0, 2.0f, 0});
    EXPECT_TRUE(Near(image.At(int(onTrail.x), int(onTrail.y)), {0, 1, 1, 1}, 6));
}

// Sample count and render scale may change edges but not flat areas, so the checks look at the
// middle of the box and at the background near a corner.
TEST_F(OffscreenRenderTest, PipelineQualityChangesSamplingNotWhatIsShown) {
    Box(MakeMaterial("Red", {1, 0, 0, 1}));
    struct Case {
        RenderPipelineSettings pipeline;
        AntialiasingMode cameraAa;
    };
    for (const Case& c : {Case{{"Low", 1, 0.5f}, AntialiasingMode::None}, Case{{"High", 4, 1.0f}, AntialiasingMode::None},
                          Case{{"Medium", 1, 0.75f}, AntialiasingMode::Fast}}) {
        // The pipeline is switched on a running renderer, so each pass of the loop also tests that
        // its render targets are rebuilt for the new settings.
        renderer->SetPipeline(c.pipeline);
        camera->renderData.antialiasing = c.cameraAa;
        const Image image = Frame();
        EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), {1, 0, 0, 1})) << c.pipeline.name;
        EXPECT_TRUE(Near(image.At(1, 1), kBackground)) << c.pipeline.name;
    }
}

TEST_F(OffscreenRenderTest, ScreenshotWritesThePixelsOfTheLastFrame) {
    Box(MakeMaterial("Red", {1, 0, 0, 1}));
    const std::string path = std::string(TARNHOLD_TEST_BINARY_DIR) + "/render_screenshot.png";
    // Removes a file left by an earlier run, which could otherwise be loaded in place of the new
    // one.
    std::filesystem::remove(path);
    CaptureLog log;
    // Saving uses the pixels of the last rendered frame and does not render by itself, so before
    // the first frame it has to refuse.
    EXPECT_FALSE(Screenshot::Save(*renderer, path)) << "nothing rendered yet";
    const Image shown = Frame();
    ASSERT_TRUE(Screenshot::Save(*renderer, path));
    const auto loaded = LoadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, shown.width);
    EXPECT_EQ(loaded->height, shown.height);
    // PNG is lossless, so the bytes must match exactly, alpha included.
    EXPECT_EQ(loaded->rgba, shown.rgba);
    // The window's own back buffer got the same picture.
    const Image back = window->ReadPixels();
    EXPECT_TRUE(Near(back.At(kWidth / 2, kHeight / 2), {1, 0, 0, 1}));
    // The directory is not created on the way: saving returns false and logs the path.
    EXPECT_FALSE(Screenshot::Save(*renderer, std::string(TARNHOLD_TEST_BINARY_DIR) + "/no/such/dir/x.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no/such/dir"));
    std::filesystem::remove(path);
}

// Pixels that are neither of two colours (beyond a tolerance per channel): what smoothing makes.
static int Intermediate(const Image& image, glm::u8vec4 a, glm::u8vec4 b, int tolerance = 12) {
    // Two pixels count as the same when each colour channel differs by at most the tolerance.
    // Alpha is ignored.
    auto near = [&](glm::u8vec4 p, glm::u8vec4 q) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(p[c]) - int(q[c])) > tolerance) return false;
        return true;
    };
    int count = 0;
    // A pixel is counted when it is far from both colours, so flat areas of either one add nothing
    // to the result.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!near(image.At(x, y), a) && !near(image.At(x, y), b)) ++count;
    return count;
}

struct AaCase {
    AntialiasingMode mode;
    AntialiasingQuality quality;
};

static std::string AaCaseName(const AaCase& c) {
    static const char* const kQuality[] = {"Low", "Medium", "High"};
    // The quality is used as an array index, so the names must stay in the order of the enum
    // values. Modes other than Fast are named Subpixel, and the result has to be unique per case
    // because it becomes the test name.
    return std::string(c.mode == AntialiasingMode::Fast ? "Fast" : "Subpixel") + kQuality[static_cast<int>(c.quality)];
}

// Reuses the offscreen scene and adds the technique as a parameter, so each case gets a fresh
// window and renderer.
class AntialiasingTest : public OffscreenRenderTest, public ::testing::WithParamInterface<AaCase> {};

// Renders the same tilted box without and with antialiasing, then counts blended pixels. Flat
// areas must be identical in both pictures, which shows that smoothing touches just the edges.
TEST_P(AntialiasingTest, ATiltedEdgeGainsIntermediateColoursOnlyAlongIt) {
    // Luma-based techniques need luma contrast: pale yellow on the dark blue background.
    MeshRenderer& box = Box(MakeMaterial("Pale", {1, 1, 0.5f, 1}), {0, 0, 0}, {1.6f, 1.6f, 1});
    // A 17-degree tilt makes each side cross the pixel grid as a staircase. Sides in line with the
    // grid would give the techniques almost nothing to smooth.
    box.GetTransform().SetEulerAngles({0, 0, 17});
    const Image hard = Frame();
    // The two reference colours are taken from the picture itself, so the later comparisons can be
    // exact instead of allowing for rounding.
    const glm::u8vec4 inside = hard.At(kWidth / 2, kHeight / 2);
    const glm::u8vec4 outside = hard.At(1, 1);
    // A zero baseline is what lets each blended pixel counted later be credited to antialiasing,
    // so the test stops if it does not hold.
    ASSERT_EQ(Intermediate(hard, inside, outside), 0) << "without antialiasing the edge is a hard step";

    camera->renderData.antialiasing = GetParam().mode;
    camera->renderData.antialiasingQuality = GetParam().quality;
    const Image smooth = Frame();
    // The box's outline runs about 2 x (50 + 50) pixels here; a good share of them must blend.
    EXPECT_GT(Intermediate(smooth, inside, outside), 40);
    EXPECT_EQ(smooth.At(kWidth / 2, kHeight / 2), inside) << "the inside of the face is left alone";
    EXPECT_EQ(smooth.At(1, 1), outside);
    EXPECT_EQ(smooth.At(kWidth - 2, kHeight - 2), hard.At(kWidth - 2, kHeight - 2));
    // Smoothing adds passes of its own, and these must appear in the frame's draw count as well.
    EXPECT_EQ(renderer->DrawCallsLastFrame(), renderer->LastFrame().DrawCalls());
}

// Covers both techniques at all three qualities, six cases in total.
INSTANTIATE_TEST_SUITE_P(
    Techniques, AntialiasingTest,
    ::testing::Values(AaCase{AntialiasingMode::Fast, AntialiasingQuality::Low}, AaCase{AntialiasingMode::Fast, AntialiasingQuality::Medium},
                      AaCase{AntialiasingMode::Fast, AntialiasingQuality::High},
                      AaCase{AntialiasingMode::Subpixel, AntialiasingQuality::Low},
                      AaCase{AntialiasingMode::Subpixel, AntialiasingQuality::Medium},
                      AaCase{AntialiasingMode::Subpixel, AntialiasingQuality::High}),
    [](const auto& info) { return AaCaseName(info.param); });

// Adds up the three colour channels, giving 0 to 765. Thresholds in the test below are on this
// scale.
static int Brightness(glm::u8vec4 p) { return int(p.r) + int(p.g) + int(p.b); }

// Renders three pictures of an unchanged scene with post-processing off, on and off again, so any
// difference comes from the flag.
TEST_F(OffscreenRenderTest, PostProcessingBrightensWhatGlowsAndOffChangesNothing) {
    // Two boxes far enough apart that one's glow does not reach the other, and near enough the
    // centre that the vignette leaves them alone.
    MeshRenderer& lamp = Box(MakeMaterial("Lamp", {0.4f, 0.1f, 0.1f, 1}), {-0.8f, 0, 0}, {0.8f, 0.8f, 0.8f});
    MaterialPropertyBlock glow;
    // The emission adds to the lit base colour (0.4, 0.1, 0.1), giving about (0.85, 0.45, 0.1) on
    // the face, clearly brighter than the stone.
    glow.SetColor(ShaderProperty::EmissionColor(), {0.45f, 0.35f, 0.0f, 1});
    lamp.SetPropertyBlock(glow);
    Box(MakeMaterial("Stone", {0.3f, 0.3f, 0.35f, 1}), {0.8f, 0, 0}, {0.8f, 0.8f, 0.8f});
    const glm::vec3 lampPx = camera->WorldToScreenPoint({-0.8f, 0, -0.4f});
    // The lamp's top is at y = 0.4, so 0.55 lies on the background, where extra light can only be
    // glow from the lamp.
    const glm::vec3 besidePx = camera->WorldToScreenPoint({-0.8f, 0.55f, -0.4f});  // just above the lamp
    const glm::vec3 stonePx = camera->WorldToScreenPoint({0.8f, 0, -0.4f});

    const Image before = Frame();
    camera->renderData.postProcessing = true;
    const Image on = Frame();
    EXPECT_EQ(renderer->DrawCallsLastFrame(), renderer->LastFrame().DrawCalls());
    camera->renderData.postProcessing = false;
    const Image off = Frame();

    // Compares whole images byte for byte, so nothing from the post-processed frame may linger in
    // the renderer.
    EXPECT_EQ(off.rgba, before.rgba) << "switched off, the frame is exactly as before";
    auto at = [](const Image& image, glm::vec3 p) { return image.At(int(p.x), int(p.y)); };
    EXPECT_GT(Brightness(at(on, lampPx)), Brightness(at(before, lampPx)) + 30) << "the emissive part blooms";
    EXPECT_GT(Brightness(at(on, besidePx)), Brightness(at(before, besidePx)) + 6) << "its glow spills over";
    // Allows a total drift of 4 over three channels, where the lamp must gain more than 30.
    EXPECT_NEAR(Brightness(at(on, stonePx)), Brightness(at(before, stonePx)), 4) << "what does not glow keeps its colour";
    EXPECT_LT(Brightness(on.At(0, 0)), Brightness(before.At(0, 0))) << "the corners darken a little";
}

// Turns on multisampling, a reduced render scale, subpixel antialiasing and post-processing
// together, since passes that work alone can still disagree on target sizes or formats.
TEST_F(OffscreenRenderTest, EveryPassCombinesWithScaleAndMultisampling) {
    Box(MakeMaterial("Red", {1, 0, 0, 1}));
    RenderPipelineSettings pipeline{"Busy", 4, 0.75f};
    renderer->SetPipeline(pipeline);
    camera->renderData = {AntialiasingMode::Subpixel, AntialiasingQuality::High, true};
    CaptureLog log;
    const Image image = Frame();
    // The tone curve softens full red a little and the vignette darkens the rim: the picture stays.
    const glm::u8vec4 centre = image.At(kWidth / 2, kHeight / 2);
    // The limits are loose because tone mapping and the vignette shift colours. They still tell a
    // red box from a black, washed-out or wrongly coloured picture.
    EXPECT_GT(centre.r, 220);
    EXPECT_LT(centre.g + centre.b, 10);
    const glm::u8vec4 top = image.At(kWidth / 2, 2);
    // The background's blue of 0.6 is 153 before darkening, so more than 120 means the vignette
    // took just a part of it.
    EXPECT_GT(top.b, 120);
    EXPECT_LT(top.r, 30);
    // A GL error or a rejected render target may leave a plausible picture, so the log is checked
    // as well.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "GL error"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "not usable"));
}

// Without GL the window must still do its other jobs: set the screen size, poll events and accept
// a buffer swap. Reading or saving pixels fails cleanly instead.
TEST(WindowTest, HeadlessHasNoGlAndSaysSo) {
    WindowConfig config;
    config.mode = DisplayMode::Headless;
    config.width = 300;
    config.height = 500;
    auto window = Window::Create(config);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->HasGlContext());
    EXPECT_EQ(Screen::Size(), glm::ivec2(300, 500));
    EXPECT_TRUE(window->PollEvents());
    window->SwapBuffers();
    CaptureLog log;
    EXPECT_TRUE(window->ReadPixels().rgba.empty());
    EXPECT_FALSE(window->SavePng(std::string(TARNHOLD_TEST_BINARY_DIR) + "/never.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no pixels"));

    // Declared after the window, so it is destroyed before the window its render system refers to.
    Engine engine;
    auto& renderer = engine.AddService<RenderSystem>(*window);
    EXPECT_FALSE(renderer.DrawsPixels());
    engine.Step(0.016f);
    // Frames are counted even when no pixels are produced, so game code depending on the renderer
    // runs the same way headless.
    EXPECT_EQ(renderer.FramesRendered(), 1u);
    EXPECT_FALSE(Screenshot::Save(renderer, std::string(TARNHOLD_TEST_BINARY_DIR) + "/never.png"));
}

// The limit covers windows that are open now, not windows created so far: closing the first one
// makes room for another.
TEST(WindowTest, OnlyOneVideoWindowAtATime) {
    auto first = OpenOffscreen();
    ASSERT_TRUE(first);
    std::string error;
    WindowConfig config;
    config.mode = DisplayMode::Offscreen;
    EXPECT_FALSE(Window::Create(config, &error));
    EXPECT_NE(error.find("one window"), std::string::npos);
    first.reset();
    // The new window is a temporary that closes at the end of this statement, which leaves the
    // slot free for later tests.
    EXPECT_TRUE(OpenOffscreen()) << "the slot frees when the window closes";
}

// The game opens its offscreen window on a thread while it starts everything else; the frames are
// drawn on the game's thread as with a window opened there.
TEST(WindowOpeningTest, AWindowOpenedOnAThreadDrawsOnTheThreadThatTakesIt) {
    WindowConfig config;
    config.mode = DisplayMode::Offscreen;
    config.width = kWidth;
    config.height = kHeight;
    // A size no window here uses, so the next size check can pass only if WindowOpening sets it.
    Screen::SetSize(1, 1);
    std::unique_ptr<Window> window;
    // Declared after the window, so if an assertion ends the test early the engine is still
    // destroyed first.
    auto engine = std::make_unique<Engine>();
    {
        // The size is available at once, while the window itself is handed over by TakeWindow. The
        // backend is then taken from the same opening and given to the render system.
        WindowOpening opening(config);
        EXPECT_EQ(Screen::Size(), glm::ivec2(kWidth, kHeight)) << "the screen has the window's size from the start";
        std::string error;
        window = opening.TakeWindow(&error);
        ASSERT_TRUE(window) << error;
        EXPECT_TRUE(window->HasGlContext());
        engine->AddService<RenderSystem>(opening.TakeBackend());
    }  // the opening may go before its renderer is first used
    auto* renderer = engine->FindService<RenderSystem>();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -5});
    cam.AddComponent<Camera>().backgroundColor = {0.1f, 0.2f, 0.6f, 1.0f};
    GameObject& box = GameObject::Create("Box");
    auto& mesh = box.AddComponent<MeshRenderer>();
    mesh.SetMesh(Primitives::Box({1, 1, 1}));
    mesh.SetSharedMaterial(MakeMaterial("Red", {1, 0, 0, 1}));
    // Asked after the opening is gone, so the window and the backend must not depend on it any
    // longer.
    ASSERT_TRUE(renderer->DrawsPixels());
    engine->Step(1.0f / 60.0f);
    const Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, kWidth);
    // This scene has no Light object, so the limits ask for a clearly red box without fixing its
    // exact brightness.
    EXPECT_GT(image.At(kWidth / 2, kHeight / 2).r, 100);
    EXPECT_LT(image.At(kWidth / 2, kHeight / 2).b, 30);
    EXPECT_TRUE(Near(image.At(0, 0), {0.1f, 0.2f, 0.6f, 1.0f}));
    // Same order as in the fixture: the renderer lets go of its GL objects before the context
    // disappears with the window.
    engine.reset();
    window.reset();
    EXPECT_TRUE(OpenOffscreen()) << "the window and its context went with their owner";
}

// The constructor does not report the failure to its caller. It comes out of TakeWindow as a null
// window with the error text, and it is also logged.
TEST(WindowOpeningTest, AWindowThatCannotOpenIsReportedWhenTaken) {
    auto first = OpenOffscreen();
    ASSERT_TRUE(first);
    WindowConfig config;
    config.mode = DisplayMode::Offscreen;
    // Starts before the opening, because the failure may be logged before TakeWindow is called.
    CaptureLog log;
    WindowOpening opening(config);
    std::string error;
    EXPECT_FALSE(opening.TakeWindow(&error));
    EXPECT_NE(error.find("one window"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "one window"));
}

// Every channel of every pixel comes back, whatever the shape: alpha too, rows in order, widths
// that are no multiple of anything.
TEST(ImageIoTest, SavedPngsReadBackPixelForPixel) {
    // The last two are large enough to be compressed in pieces side by side (a screen's worth and
    // an odd one whose rows do not split evenly).
    for (glm::ivec2 size : {glm::ivec2(1, 1), glm::ivec2(7, 3), glm::ivec2(300, 2), glm::ivec2(2, 300), glm::ivec2(540, 1170),
                            glm::ivec2(1001, 997)}) {
        // The channels follow different patterns in x and y, so swapped channels, shifted rows or
        // mixed-up axes would show. Values wrap at 256: in column 7 red is 259, stored as 3.
        Image image(size.x, size.y);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                image.Set(x, y, {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 91),
                                 static_cast<std::uint8_t>((x * 13) ^ (y * 7)), static_cast<std::uint8_t>(255 - (x + y) % 256)});
        const std::string path = std::string(TARNHOLD_TEST_BINARY_DIR) + "/roundtrip.png";
        ASSERT_TRUE(SavePng(image, path)) << size.x << "x" << size.y;
        // Empty when the file cannot be read, so it is asserted before being dereferenced.
        const std::optional<Image> loaded = LoadPng(path);
        ASSERT_TRUE(loaded) << size.x << "x" << size.y;
        EXPECT_EQ(loaded->width, size.x);
        EXPECT_EQ(loaded->height, size.y);
        EXPECT_EQ(loaded->rgba, image.rgba) << size.x << "x" << size.y;
        // Each size writes to the same path, so the file is removed to keep a failed save from
        // reading the previous picture.
        std::filesystem::remove(path);
    }
    CaptureLog log;
    EXPECT_FALSE(SavePng(Image(2, 2), std::string(TARNHOLD_TEST_BINARY_DIR) + "/no/such/dir/x.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no/such/dir"));
}

TEST(ImageIoTest, SaveRefusesMalformedImagesAndLoadReportsMissingFiles) {
    CaptureLog log;
    Image broken(4, 4);
    // A 4 x 4 image needs 4 * 4 * 4 = 64 bytes, but just 3 are left, so writing by width and
    // height would read past the end of the buffer.
    broken.rgba.resize(3);
    EXPECT_FALSE(SavePng(broken, std::string(TARNHOLD_TEST_BINARY_DIR) + "/broken.png"));
    // An image without pixels is refused too, rather than written as an empty file.
    EXPECT_FALSE(SavePng(Image{}, std::string(TARNHOLD_TEST_BINARY_DIR) + "/empty.png"));
    EXPECT_FALSE(LoadPng(std::string(TARNHOLD_TEST_BINARY_DIR) + "/does-not-exist.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does-not-exist.png"));
}

}  // namespace
