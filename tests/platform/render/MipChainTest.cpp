#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Red carries the texel's column, green its row, blue a checker, alpha a constant: a level's
// texel shows which source texels went into it.
Image Pattern(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y, {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10),
                             static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0), 200});
    return image;
}

struct HalfCase {
    std::string name;
    int width, height;
    int halfWidth, halfHeight;
    glm::u8vec4 firstTexel;  // level texel (0, 0)
    glm::u8vec4 lastTexel;   // level texel (w - 1, h - 1)
};

class HalfSizeTest : public ::testing::TestWithParam<HalfCase> {};

TEST_P(HalfSizeTest, EachTexelIsTheRoundedMeanOfTheBlockItCovers) {
    const HalfCase& c = GetParam();
    const Image half = HalfSize(Pattern(c.width, c.height));
    ASSERT_EQ(half.width, c.halfWidth);
    ASSERT_EQ(half.height, c.halfHeight);
    ASSERT_EQ(half.rgba.size(), static_cast<std::size_t>(c.halfWidth) * c.halfHeight * 4);
    EXPECT_EQ(half.At(0, 0), c.firstTexel);
    EXPECT_EQ(half.At(c.halfWidth - 1, c.halfHeight - 1), c.lastTexel);
}

// Columns 0,1 give red (0+10)/2 = 5; a checker block always holds two 255s: (510+2)/4 = 128.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HalfSizeTest,
    ::testing::Values(HalfCase{"Square", 4, 4, 2, 2, {5, 5, 128, 200}, {25, 25, 128, 200}},
                      // The odd last column and row are left out: texel (1, 0) reads columns 2-3.
                      HalfCase{"OddSides", 5, 3, 2, 1, {5, 5, 128, 200}, {25, 5, 128, 200}},
                      // A side of 1 stays 1 and the other halves: pairs down the column.
                      HalfCase{"OneColumn", 1, 4, 1, 2, {0, 5, 128, 200}, {0, 25, 128, 200}},
                      HalfCase{"OneRowOfThree", 3, 1, 1, 1, {5, 0, 128, 200}, {5, 0, 128, 200}},
                      HalfCase{"OneTexel", 1, 1, 1, 1, {0, 0, 0, 200}, {0, 0, 0, 200}}),
    [](const auto& info) { return info.param.name; });

TEST(HalfSizeTest, RoundsHalvesUpAndGivesNothingForAnEmptyImage) {
    Image image(2, 2, {0, 0, 0, 0});
    image.Set(0, 0, {1, 2, 3, 255});  // sums 1, 2, 3, 255 over four texels
    EXPECT_EQ(HalfSize(image).At(0, 0), glm::u8vec4(0, 1, 1, 64));
    const Image empty = HalfSize(Image{});
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.rgba.empty());
}

TEST(MipLevelCountTest, CountsLevelsDownToOneByOne) {
    struct Size {
        int width, height, levels;
    };
    for (const Size s : std::vector<Size>{{1, 1, 1}, {2, 1, 2}, {1, 3, 2}, {64, 64, 7}, {63, 65, 7}, {540, 960, 10}, {0, 5, 0}}) {
        EXPECT_EQ(MipLevelCount(s.width, s.height), s.levels) << s.width << "x" << s.height;
        // The chain HalfSize walks has exactly that many levels.
        if (s.levels == 0) continue;
        Image level(s.width, s.height);
        int walked = 1;
        while (level.width > 1 || level.height > 1) {
            level = HalfSize(level);
            ++walked;
        }
        EXPECT_EQ(walked, s.levels) << s.width << "x" << s.height;
    }
}

}  // namespace
