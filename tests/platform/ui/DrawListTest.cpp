/*
 * Checks the draw list the UI system builds from a scene: which quads it holds, their order,
 * positions, texture coordinates and colours. Most tests place elements under the fixture's
 * canvas, call Build, and read the vertices in groups of four, where vertex 0 is a quad's top left
 * and vertex 2 its bottom right. Where order matters, an image's x coordinate doubles as its
 * expected rank, so ascending x values mean the right order. Text tests that need installed fonts
 * skip themselves without them, while the two font tests at the end call the font code with no
 * scene at all.
 */
#include "UiTestSupport.h"

#include "platform/log/Log.h"

#include <filesystem>
#include <memory>

namespace platform::test {
namespace {

class DrawListTest : public UiScene {
protected:
    UiImage& MakeImage(const std::string& name, Transform& parent, glm::vec2 topLeft, glm::vec2 size) {
        return Element(name, parent, topLeft, size).GetGameObject().AddComponent<UiImage>();
    }
    // Builds into a fresh list from the scene's current state and runs no engine frame, so a test
    // sees a changed property at once. Queued input needs an engine step first.
    UiDrawList Build() {
        UiDrawList list;
        ui.BuildDrawList(list);
        return list;
    }
};

TEST_F(DrawListTest, ImageIsOneQuadOverItsRectWithItsColourAndSprite) {
    UiImage& image = MakeImage("Icon", root, {10, 20}, {30, 40});
    image.SetColour({1, 0, 0, 0.5f});
    auto pixels = std::make_shared<Image>(4, 4);
    image.SetSprite({pixels, {0.25f, 0.0f}, {0.75f, 1.0f}});
    const UiDrawList list = Build();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].image, pixels);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].position, glm::vec2(10, 20));
    EXPECT_EQ(list.vertices[2].position, glm::vec2(40, 60));
    EXPECT_EQ(list.vertices[0].uv, glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(list.vertices[2].uv, glm::vec2(0.75f, 1.0f));
    EXPECT_EQ(list.vertices[0].colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_DOUBLE_EQ(DrawnArea(list), 1200.0);
}

// Front's image is added first but its canvas has sorting order 1, so it must come after
// everything on the order 0 canvas. Inside that canvas a parent comes before its child, and the
// child before the parent's next sibling.
TEST_F(DrawListTest, HierarchyDecidesDrawOrder) {
    // Canvas "Back" (order 0): A with child A1, then B. Canvas "Front" (order 1, created first): F.
    GameObject& frontCanvas = GameObject::Create("Front");
    frontCanvas.AddComponent<Canvas>().SetSortingOrder(1);
    MakeImage("F", frontCanvas.GetTransform(), {4, 0}, {1, 1});
    UiImage& a = MakeImage("A", root, {1, 0}, {1, 1});
    MakeImage("A1", a.GetTransform(), {1, 0}, {1, 1});  // at x = 2
    MakeImage("B", root, {3, 0}, {1, 1});
    const UiDrawList list = Build();
    std::vector<float> order;
    for (std::size_t i = 0; i < list.vertices.size(); i += 4) order.push_back(list.vertices[i].position.x);
    EXPECT_EQ(order, (std::vector<float>{1, 2, 3, 4}));
}

// Sorted by order, the canvases run Early (-1), the fixture's (0), Mid (1), then Late and LateToo
// (both 2). The tie needs a stable order: Late was created first, so x = 4 comes before x = 5.
TEST_F(DrawListTest, CanvasesDrawBySortingOrderAndEqualOrdersInCreationOrder) {
    // The fixture's canvas (order 0) holds x = 2; the others are created out of order.
    auto canvasWithImage = [&](const char* name, int order, float x) {
        GameObject& canvas = GameObject::Create(name);
        canvas.AddComponent<Canvas>().SetSortingOrder(order);
        MakeImage(std::string(name) + "Image", canvas.GetTransform(), {x, 0}, {1, 1});
    };
    canvasWithImage("Late", 2, 4);
    canvasWithImage("Mid", 1, 3);
    canvasWithImage("LateToo", 2, 5);
    canvasWithImage("Early", -1, 1);
    MakeImage("Root", root, {2, 0}, {1, 1});
    for (int frame = 0; frame < 2; ++frame) {  // the second frame reuses the first one's lists
        const UiDrawList list = Build();
        std::vector<float> order;
        for (std::size_t i = 0; i < list.vertices.size(); i += 4) order.push_back(list.vertices[i].position.x);
        EXPECT_EQ(order, (std::vector<float>{1, 2, 3, 4, 5})) << "frame " << frame;
    }
}

// All canvases share one order, so creation order alone decides. A canvas that is switched off and
// on again must return to its old place and not to the end: B comes back between 1 and 4, then A
// between 1 and 3.
TEST_F(DrawListTest, CanvasesLeaveWhenOffOrDestroyedAndComeBackInTheirCreationPlace) {
    // Equal orders: the fixture's canvas (x = 1), then A (x = 2), B (x = 3), C (x = 4).
    auto canvasWithImage = [&](const char* name, float x) -> GameObject& {
        GameObject& canvas = GameObject::Create(name);
        canvas.AddComponent<Canvas>();
        MakeImage(std::string(name) + "Image", canvas.GetTransform(), {x, 0}, {1, 1});
        return canvas;
    };
    MakeImage("Root", root, {1, 0}, {1, 1});
    GameObject& a = canvasWithImage("A", 2);
    GameObject& b = canvasWithImage("B", 3);
    GameObject& c = canvasWithImage("C", 4);
    auto drawn = [&] {
        const UiDrawList list = Build();
        std::vector<float> order;
        for (std::size_t i = 0; i < list.vertices.size(); i += 4) order.push_back(list.vertices[i].position.x);
        return order;
    };
    a.GetComponent<Canvas>()->SetEnabled(false);
    b.SetActive(false);
    EXPECT_EQ(drawn(), (std::vector<float>{1, 4}));
    b.SetActive(true);  // back before A, after the fixture's: where it was made
    EXPECT_EQ(drawn(), (std::vector<float>{1, 3, 4}));
    a.GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(drawn(), (std::vector<float>{1, 2, 3, 4}));
    Destroy(c);  // gone at once, though freed only at the end of the frame
    EXPECT_EQ(drawn(), (std::vector<float>{1, 2, 3}));
}

// Group alphas multiply down the hierarchy together with the image's own alpha. Direct gets 0.8 x
// 0.5 = 0.4, Nested gets 1 x 0.5 x 0.5 = 0.25, and Outside, under no group, keeps 1. Their quads
// start at vertices 0, 4 and 8 in hierarchy order.
TEST_F(DrawListTest, CanvasGroupAlphaMultipliesThroughChildren) {
    RectTransform& outer = Element("Outer", root, {0, 0}, {100, 100});
    outer.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    UiImage& direct = MakeImage("Direct", outer.GetTransform(), {0, 0}, {10, 10});
    direct.SetAlpha(0.8f);
    RectTransform& inner = Element("Inner", outer.GetTransform(), {0, 0}, {100, 100});
    inner.GetGameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage("Nested", inner.GetTransform(), {0, 0}, {10, 10});
    MakeImage("Outside", root, {0, 0}, {10, 10});

    const UiDrawList list = Build();
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(list.vertices[0].colour.a, 0.4f);
    EXPECT_FLOAT_EQ(list.vertices[4].colour.a, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[8].colour.a, 1.0f);

    outer.GetGameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    EXPECT_EQ(Build().vertices.size(), 4u) << "a fully transparent group draws nothing";
    EXPECT_NE(ui.RaycastTop({5, 5}), nullptr);
}

// One fill setting and the share of the image it should cover. The share is kept apart from the
// amount because amounts are clamped: 3.0 should cover 1.0.
struct FillCase {
    const char* name;
    UiImage::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    double expectedFraction;
};

class FillTest : public DrawListTest, public ::testing::WithParamInterface<FillCase> {};

// Measures the drawn area, so the check doesn't depend on how a fill is split into triangles. The
// full image is 200 x 120 = 24000, and an amount of 0.25 must give 6000. Area alone would miss a
// shape of the right size in the wrong place, so each vertex is also held inside (100, 100)-(300,
// 220).
TEST_P(FillTest, FillAmountCoversThatShareOfTheImage) {
    const FillCase& c = GetParam();
    UiImage& image = MakeImage("Bar", root, {100, 100}, {200, 120});
    image.SetType(UiImage::Type::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    const UiDrawList list = Build();
    EXPECT_NEAR(DrawnArea(list), c.expectedFraction * 200.0 * 120.0, 1e-2);
    for (const UiVertex& v : list.vertices) {
        EXPECT_GE(v.position.x, 100 - 1e-3);
        EXPECT_LE(v.position.x, 300 + 1e-3);
        EXPECT_GE(v.position.y, 100 - 1e-3);
        EXPECT_LE(v.position.y, 220 + 1e-3);
    }
}

// The radial amounts are whole quarter turns, for which the share of the angle equals the share of
// the area even on an image that is not square: a quarter turn from the middle of a side covers
// one 100 by 60 quadrant, 6000 of 24000. In between the two differ: an eighth of a turn from the
// bottom covers 1800, not 3000.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(FillCase{"HorizontalHalf", UiImage::FillMethod::Horizontal, 0, true, 0.5f, 0.5},
                      FillCase{"HorizontalFromRight", UiImage::FillMethod::Horizontal, 1, true, 0.25f, 0.25},
                      FillCase{"VerticalHalf", UiImage::FillMethod::Vertical, 0, true, 0.5f, 0.5},
                      FillCase{"RadialHalf", UiImage::FillMethod::Radial360, 0, true, 0.5f, 0.5},
                      FillCase{"RadialHalfFromLeftCounter", UiImage::FillMethod::Radial360, 3, false, 0.5f, 0.5},
                      FillCase{"RadialQuarter", UiImage::FillMethod::Radial360, 2, true, 0.25f, 0.25},
                      FillCase{"RadialThreeQuarters", UiImage::FillMethod::Radial360, 1, true, 0.75f, 0.75},
                      FillCase{"RadialFull", UiImage::FillMethod::Radial360, 0, true, 1.0f, 1.0},
                      FillCase{"Empty", UiImage::FillMethod::Horizontal, 0, true, 0.0f, 0.0},
                      FillCase{"AmountClampsAboveOne", UiImage::FillMethod::Vertical, 0, true, 3.0f, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A fill cuts the picture off and does not squeeze it: with the upper half gone, the top edge
// moves from y 0 to 50 and its v coordinate from 0 to 0.5, so the visible part keeps its scale.
TEST_F(DrawListTest, FillsKeepTheirOriginSideAndTextureCoordinates) {
    UiImage& image = MakeImage("Bar", root, {0, 0}, {100, 100});
    image.SetType(UiImage::Type::Filled);
    image.SetFillAmount(0.5f);
    image.SetFillMethod(UiImage::FillMethod::Vertical);  // from the bottom: the lower half on screen
    UiDrawList list = Build();
    EXPECT_EQ(list.vertices[0].position, glm::vec2(0, 50));
    EXPECT_EQ(list.vertices[2].position, glm::vec2(100, 100));
    EXPECT_EQ(list.vertices[0].uv, glm::vec2(0, 0.5f));

    image.SetFillMethod(UiImage::FillMethod::Radial360);  // from the bottom, clockwise: the left half
    list = Build();
    for (const UiVertex& v : list.vertices) EXPECT_LE(v.position.x, 50 + 1e-3);

    image.SetType(UiImage::Type::Simple);  // the amount only applies to filled images
    EXPECT_DOUBLE_EQ(DrawnArea(Build()), 10000.0);
}

// Press and release each need an engine step to be read from the input queue, whereas
// SetInteractable shows in the next Build with no step between.
TEST_F(DrawListTest, ButtonTintsItsGraphicWhilePressedAndWhenNotInteractable) {
    int clicks = 0;
    Button& button = MakeButton("B", root, {0, 0}, {100, 100}, clicks);
    EXPECT_EQ(Build().vertices[0].colour, glm::vec4(1.0f));
    input.QueuePointerDown({50, 50});
    engine.Step(0.016f);
    EXPECT_EQ(Build().vertices[0].colour, button.GetPressedColour());
    input.QueuePointerUp({50, 50});
    engine.Step(0.016f);
    EXPECT_EQ(Build().vertices[0].colour, glm::vec4(1.0f));
    button.SetInteractable(false);
    EXPECT_EQ(Build().vertices[0].colour, button.GetDisabledColour());
}

// The string has six characters, but the space gets no quad, hence 5 x 4 vertices. The rectangle's
// centre is (100 + 300 / 2, 100 + 60 / 2) = (250, 130); the tolerances leave room for glyphs that
// don't fill their line evenly.
TEST_F(DrawListTest, TextDrawsGlyphsFromTheFontAtlasInsideItsRect) {
    const std::string font = ui.Fonts().PathOf(FontLibrary::kRegular);
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed: " << font;
    RectTransform& rect = Element("Label", root, {100, 100}, {300, 60});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.SetText("X 1.5K");
    text.SetFontSize(32);
    text.SetColour({0, 1, 0, 1});
    text.SetAlignment(TextAnchor::MiddleCenter);
    const UiDrawList list = Build();
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_NE(list.batches[0].image, nullptr);
    EXPECT_EQ(list.vertices.size(), 5u * 4u) << "one quad per visible character";
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const UiVertex& v : list.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_EQ(v.colour, glm::vec4(0, 1, 0, 1));
    }
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 250.0f, 4.0f) << "centred horizontally";
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 130.0f, 6.0f) << "centred vertically";
    EXPECT_GT(hi.y - lo.y, 15.0f);
    EXPECT_LT(hi.y - lo.y, 40.0f);

    // Bold is another file and another atlas.
    text.SetFont(std::string(FontLibrary::kBold));
    const UiDrawList bold = Build();
    ASSERT_EQ(bold.batches.size(), 1u);
    EXPECT_NE(bold.batches[0].image, list.batches[0].image);
}

TEST_F(DrawListTest, LabelsChangedBetweenFramesAreLaidOutAnewAndApartFromEachOther) {
    if (!std::filesystem::exists(ui.Fonts().PathOf(FontLibrary::kRegular))) GTEST_SKIP() << "no DejaVu fonts";
    Text& first = Element("First", root, {0, 0}, {300, 40}).GetGameObject().AddComponent<Text>();
    Text& second = Element("Second", root, {0, 100}, {300, 40}).GetGameObject().AddComponent<Text>();
    first.SetText("ABC");
    second.SetText("D");
    // Counts quads whose first corner has a y smaller than the given one, which on screen means
    // higher up. The labels lie at y 0 to 40 and 100 to 140, so 50 separates them.
    auto quadsBelow = [](const UiDrawList& list, float y) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < list.vertices.size(); i += 4) n += list.vertices[i].position.y < y;
        return n;
    };
    UiDrawList list = Build();
    EXPECT_EQ(list.vertices.size(), 4u * 4u);
    EXPECT_EQ(quadsBelow(list, 50.0f), 3u) << "the first label's glyphs stay in its rectangle";

    first.SetText("A");
    second.SetText("DEFG");
    list = Build();
    EXPECT_EQ(list.vertices.size(), 5u * 4u);
    EXPECT_EQ(quadsBelow(list, 50.0f), 1u);

    // Same length, other characters: the glyphs change with the text.
    first.SetText("W");
    const UiDrawList wide = Build();
    first.SetText("i");
    const UiDrawList narrow = Build();
    const float wideWidth = wide.vertices[1].position.x - wide.vertices[0].position.x;
    const float narrowWidth = narrow.vertices[1].position.x - narrow.vertices[0].position.x;
    EXPECT_GT(wideWidth, narrowWidth * 2.0f);
}

// The label's text and font name stay the same throughout, so the changed folder alone has to
// discard the old layout. The glyphs must also return with the old folder, so a failed load can't
// be kept for good.
TEST_F(DrawListTest, FontFolderChangedAfterUseIsReadFromThen) {
    const std::string regular = ui.Fonts().PathOf(FontLibrary::kRegular);
    if (!std::filesystem::exists(regular)) GTEST_SKIP() << "no DejaVu fonts";
    CaptureLog log;
    Element("Label", root, {0, 0}, {100, 40}).GetGameObject().AddComponent<Text>().SetText("Hi");
    const std::string installed = ui.Fonts().Directory();
    EXPECT_EQ(Build().vertices.size(), 2u * 4u);
    ui.Fonts().SetDirectory("/nonexistent/fonts");
    EXPECT_EQ(Build().vertices.size(), 0u) << "the font is no longer where the label's name points";
    ui.Fonts().SetDirectory(installed);
    EXPECT_EQ(Build().vertices.size(), 2u * 4u);
}

// A glyph of size 300 has to come out about 300 / 40 = 7.5 times as tall as one of size 40, while
// the atlas stays within 2048 x 1024 pixels in total.
TEST_F(DrawListTest, BigTextStretchesABoundedAtlas) {
    if (!std::filesystem::exists(ui.Fonts().PathOf(FontLibrary::kRegular))) GTEST_SKIP() << "no DejaVu fonts";
    RectTransform& rect = Element("Title", root, {0, 0}, {1000, 400});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.SetText("H");
    auto glyphHeight = [&](int size) {
        text.SetFontSize(size);
        const UiDrawList list = Build();
        EXPECT_EQ(list.vertices.size(), 4u);
        const ImagePtr& atlas = list.batches.at(0).image;
        EXPECT_LE(static_cast<long>(atlas->width) * atlas->height, 2048L * 1024L) << "atlas at size " << size;
        return list.vertices[2].position.y - list.vertices[0].position.y;
    };
    const float small = glyphHeight(40);
    const float big = glyphHeight(300);
    EXPECT_NEAR(big / small, 300.0f / 40.0f, 0.5f);
}

TEST_F(DrawListTest, TextWrapsBetweenWordsToFitItsWidth) {
    if (!std::filesystem::exists(ui.Fonts().PathOf(FontLibrary::kRegular))) GTEST_SKIP() << "no DejaVu fonts";
    RectTransform& rect = Element("Label", root, {0, 0}, {60, 200});
    Text& text = rect.GetGameObject().AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("ab ab ab");
    // Groups glyphs into lines by their bottom edge. Bottoms of a and b on one line differ by less
    // than 5 pixels, while lines of size 20 text lie further apart. Top edges would not do,
    // because b is taller than a.
    auto lineCount = [&] {
        const UiDrawList list = Build();
        std::vector<float> tops;
        for (std::size_t i = 0; i < list.vertices.size(); i += 4) {
            const float y = list.vertices[i + 2].position.y;  // glyph bottoms sit on the baseline
            bool seen = false;
            for (float t : tops) seen = seen || std::abs(t - y) < 5.0f;
            if (!seen) tops.push_back(y);
        }
        return tops.size();
    };
    EXPECT_GT(lineCount(), 1u);
    text.SetWrap(false);
    EXPECT_EQ(lineCount(), 1u);
}

// One missing font must not stop the rest of the interface: the image after the label still draws
// its four vertices. Two builds run, yet the log may hold just one error with the path, so the
// failure isn't reported again each frame.
TEST_F(DrawListTest, MissingFontIsLoggedOnceAndTheLabelDrawsNothing) {
    CaptureLog log;
    ui.Fonts().SetDirectory("/nonexistent/fonts");
    RectTransform& rect = Element("Label", root, {0, 0}, {100, 40});
    rect.GetGameObject().AddComponent<Text>().SetText("Coins");
    MakeImage("Next", root, {0, 50}, {10, 10});
    EXPECT_EQ(Build().vertices.size(), 4u) << "only the image";
    Build();
    int lines = 0;
    for (const LogLine& line : log.Lines())
        lines += line.level == LogLevel::Error && line.text.find("/nonexistent/fonts/DejaVuSans.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(FontTest, BrokenFontDataIsRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(Font::Bake({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, 16, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Font::Bake({}, 16, error), nullptr);
}

// Covers a two byte and a three byte sequence, then two malformed inputs. FF can't begin a
// sequence, so it turns into U+FFFD and decoding resumes at the next byte; a C3 cut off by the end
// of the string gives one U+FFFD.
TEST(FontTest, Utf8DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9"), U"A\u00E9");
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), U"\u20AC");
    // The literal is split because a hex escape takes every hex digit that follows, so the a would
    // otherwise become part of it.
    EXPECT_EQ(DecodeUtf8("\xFF" "a"), U"\uFFFDa");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");
}

}  // namespace
}  // namespace platform::test
