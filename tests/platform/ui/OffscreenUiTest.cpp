// The interface drawn by the real renderer through SDL's offscreen GL driver, read back as pixels.
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

#include "UiTestSupport.h"

#include <filesystem>

namespace platform::test {
namespace {

// The window is 100 pixels square and the canvas has no scaler, so UI units equal pixels and
// layout coordinates can be passed straight to Image::At.
constexpr int kSize = 100;
constexpr glm::vec4 kBackground{0.0f, 0.0f, 0.0f, 1.0f};

// Owns an offscreen window, an engine with input, UI and render services, and a scene with a
// camera and a canvas. A missing GL context fails the test in SetUp instead of skipping it; the
// test body then doesn't run, but TearDown does, with the engine still null.
class OffscreenUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowConfig config;
        config.mode = DisplayMode::Offscreen;
        config.width = kSize;
        config.height = kSize;
        std::string error;
        window = Window::Create(config, &error);
        ASSERT_TRUE(window && window->HasGlContext()) << "offscreen GL is needed here: " << error;
        engine = std::make_unique<Engine>();
        input = &engine->AddService<InputService>();
        ui = &engine->AddService<UiSystem>();
        renderer = &engine->AddService<RenderSystem>(*window);
        ASSERT_TRUE(renderer->DrawsPixels());
        GameObject::Create("Main Camera").AddComponent<Camera>().backgroundColor = kBackground;
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        root = &canvas.GetTransform();
    }
    // The engine goes first because its RenderSystem was created with the window.
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    RectTransform& Element(Transform& parent, glm::vec2 topLeft, glm::vec2 size) {
        RectTransform& rt = RectTransform::Create("Element", &parent);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(topLeft);
        rt.SetSizeDelta(size);
        return rt;
    }
    // Runs one frame and reads back what it drew, so changes made before the call show in the
    // result.
    Image Frame() {
        engine->Step(1.0f / 60.0f);
        return renderer->ReadPixels();
    }
    static int CountNot(const Image& image, glm::u8vec4 colour) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += image.At(x, y) != colour;
        return n;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    InputService* input = nullptr;
    UiSystem* ui = nullptr;
    RenderSystem* renderer = nullptr;
    Transform* root = nullptr;
};

// Half of 60 x 60 is 1800 pixels. The tolerance of 60 equals one row or column, enough for a fill
// edge that rounds the other way. Counting can't tell which half is lit, so the end samples a
// point on each side of the horizontal fill's edge at x = 50.
TEST_F(OffscreenUiTest, FillAmountOfHalfFillsHalfTheImage) {
    UiImage& image = Element(*root, {20, 20}, {60, 60}).GetGameObject().AddComponent<UiImage>();
    image.SetType(UiImage::Type::Filled);
    image.SetFillAmount(0.5f);
    const glm::u8vec4 black{0, 0, 0, 255};
    for (UiImage::FillMethod method : {UiImage::FillMethod::Horizontal, UiImage::FillMethod::Vertical,
                                       UiImage::FillMethod::Radial360}) {
        image.SetFillMethod(method);
        const Image pixels = Frame();
        ASSERT_EQ(pixels.width, kSize);
        const int lit = CountNot(pixels, black);
        EXPECT_NEAR(lit, 1800, 60) << "method " << static_cast<int>(method) << ": half of 60 x 60";
    }
    image.SetFillMethod(UiImage::FillMethod::Horizontal);  // from the left
    const Image pixels = Frame();
    EXPECT_EQ(pixels.At(30, 50), (glm::u8vec4{255, 255, 255, 255}));
    EXPECT_EQ(pixels.At(70, 50), black);
}

// The buttons share the area from (40, 40) to (70, 70), and (55, 55) lies inside it. Blue there
// shows that the later sibling is on top, and the click must follow the same order.
TEST_F(OffscreenUiTest, TapOnOverlappingButtonsReachesOnlyTheOneDrawnOnTop) {
    int lowerClicks = 0, upperClicks = 0;
    RectTransform& lower = Element(*root, {10, 10}, {60, 60});
    lower.GetGameObject().AddComponent<UiImage>().SetColour({1, 0, 0, 1});
    lower.GetGameObject().AddComponent<Button>().AddListener([&] { ++lowerClicks; });
    RectTransform& upper = Element(*root, {40, 40}, {50, 50});
    upper.GetGameObject().AddComponent<UiImage>().SetColour({0, 0, 1, 1});
    upper.GetGameObject().AddComponent<Button>().AddListener([&] { ++upperClicks; });

    const Image before = Frame();
    EXPECT_EQ(before.At(55, 55), (glm::u8vec4{0, 0, 255, 255})) << "the upper button covers the overlap";
    input->QueuePointerDown({55, 55});
    input->QueuePointerUp({55, 55});
    // Two frames are needed, as the press and release of one button aren't read in the same frame.
    engine->StepFrames(2);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
}

TEST_F(OffscreenUiTest, LabelGlyphsReachThePixels) {
    if (!std::filesystem::exists(ui->Fonts().PathOf(FontLibrary::kRegular))) GTEST_SKIP() << "no DejaVu fonts";
    Text& text = Element(*root, {5, 30}, {90, 40}).GetGameObject().AddComponent<Text>();
    text.SetText("WIN");
    text.SetFontSize(30);
    const Image pixels = Frame();
    // Counts bright pixels inside the label's rectangle; the threshold of 128 ignores the faint
    // edges of smoothed glyphs.
    int lit = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 5; x < 95; ++x) lit += pixels.At(x, y).r > 128;
    EXPECT_GT(lit, 100) << "the letters show";
    EXPECT_LT(lit, 90 * 40 / 2) << "the glyph boxes themselves stay clear";
}

// Pictures drawn in code are painted when first drawn: one on a hidden element stays unpainted
// until it shows, and none is painted twice however many frames show it.
TEST_F(OffscreenUiTest, DeferredPicturesArePaintedOnceWhenFirstDrawn) {
    int shownPaints = 0, hiddenPaints = 0;
    // The paint callback runs after this lambda has returned, so it captures the colour and the
    // pointer by copy; the counter pointed to must outlive the drawing.
    auto solid = [](glm::u8vec4 colour, int* paints) {
        return Image::Deferred(8, 8, [colour, paints](Image& image) {
            ++*paints;
            image = Image(8, 8, colour);
        });
    };
    const ImagePtr red = solid({255, 0, 0, 255}, &shownPaints);
    const ImagePtr blue = solid({0, 0, 255, 255}, &hiddenPaints);
    EXPECT_FALSE(red->IsPainted());
    EXPECT_TRUE(red->rgba.empty()) << "no pixels before anything draws it";
    Element(*root, {0, 0}, {50, 100}).GetGameObject().AddComponent<UiImage>().SetSprite(Sprite{red});
    RectTransform& hidden = Element(*root, {50, 0}, {50, 100});
    hidden.GetGameObject().AddComponent<UiImage>().SetSprite(Sprite{blue});
    // Must happen before the first frame, or the blue picture would be drawn and painted.
    hidden.GetGameObject().SetActive(false);

    Frame();
    Frame();
    const Image first = Frame();
    EXPECT_EQ(shownPaints, 1);
    EXPECT_EQ(hiddenPaints, 0) << "a picture nobody sees is never painted";
    EXPECT_FALSE(blue->IsPainted());
    EXPECT_EQ(first.At(25, 50), (glm::u8vec4{255, 0, 0, 255}));
    EXPECT_EQ(first.At(75, 50), (glm::u8vec4{0, 0, 0, 255}));

    // Showing the element for one frame paints blue once, and red keeps its single painting after
    // four frames.
    hidden.GetGameObject().SetActive(true);
    const Image second = Frame();
    EXPECT_EQ(hiddenPaints, 1);
    EXPECT_EQ(shownPaints, 1);
    EXPECT_EQ(second.At(75, 50), (glm::u8vec4{0, 0, 255, 255}));
}

// The renderer is added before the UI system, unlike in the fixture, and Render is called with no
// engine step before it. The canvas must still be drawn, so the interface can't depend on a frame
// having run or on being added first. The box stretches over the whole 40 x 40 window, so the
// middle pixel must be green.
TEST(OffscreenUiOrderTest, InterfaceAddedAfterTheRendererShowsInTheVeryFirstRender) {
    WindowConfig config;
    config.mode = DisplayMode::Offscreen;
    config.width = config.height = 40;
    std::string error;
    auto window = Window::Create(config, &error);
    ASSERT_TRUE(window && window->HasGlContext()) << error;
    {
        // The inner scope destroys the engine, and the renderer with it, before the window.
        Engine engine;
        RenderSystem& renderer = engine.AddService<RenderSystem>(*window);
        engine.AddService<UiSystem>();
        GameObject::Create("Main Camera").AddComponent<Camera>().backgroundColor = kBackground;
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        RectTransform& box = RectTransform::Create("Box", &canvas.GetTransform());
        box.Stretch();
        box.GetGameObject().AddComponent<UiImage>().SetColour({0, 1, 0, 1});
        renderer.Render();  // a screenshot before any frame has run
        EXPECT_EQ(renderer.ReadPixels().At(20, 20), (glm::u8vec4{0, 255, 0, 255}));
    }
}

}  // namespace
}  // namespace platform::test
