/*
 * Checks the stateless helpers against tables of inputs and exact outputs, and the rest against
 * small setups of objects, stored settings, routines and materials. Tests that need game objects
 * or stored settings create an engine first; the others run without one. The cached waits and the
 * package identifier are static and outlive a test, so the cache is checked by comparing addresses
 * and the identifier is cleared after use.
 */
#include "framework/utilities/QvUtilities.h"

#include "framework/core/QvConstants.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Quorvel::Utilities::QvUtilities;

template <class T>
struct ShorthandCase {
    T number;
    const char* text;
};

// The suffix is chosen before rounding to two decimals: 999999 becomes 999.999, which rounds to
// 1000 and stays with K. Exact halves go to the even digit, so 1.125 gives 1.12 and 1.375 gives
// 1.38. Negative numbers are written in full without a suffix.
TEST(ShorthandTest, IntegersFollowTheSuffixTable) {
    const ShorthandCase<int> cases[] = {
        {0, "0"},          {999, "999"},        {1000, "1K"},        {1500, "1.5K"},
        {1234, "1.23K"},   {1000000, "1M"},     {999999, "1000K"},   {2147483647, "2.15B"},
        {1125, "1.12K"},   {1375, "1.38K"},     {-5000, "-5000"},    {-2147483647 - 1, "-2147483648"},
        {12345678, "12.35M"}, {1000000000, "1B"},
    };
    for (const auto& c : cases) EXPECT_EQ(QvUtilities::ConvertNumberToShorthand(c.number), c.text) << c.number;
}

// D is the last suffix and stands for 10^33, so larger inputs grow in front of it: 1e37 gives
// 10000D. A small negative that rounds away, such as -0.001, loses its minus sign too.
TEST(ShorthandTest, FloatsAndDoubles) {
    const ShorthandCase<float> floats[] = {
        {1.1f, "1.1"},  // widened to double, still rounds to what was meant
        {0.125f, "0.12"},
        {0.375f, "0.38"},
        {-1234.5f, "-1234.5"},
        {-0.001f, "0"},
        {1e37f, "10000D"},
        {std::numeric_limits<float>::max(), "340282.35D"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : floats) EXPECT_EQ(QvUtilities::ConvertNumberToShorthand(c.number), c.text) << c.number;

    const ShorthandCase<double> doubles[] = {
        {1e15, "1Q"},
        {1e18, "1Qt"},
        {2.5e36, "2500D"},
        {2.5e40, "25000000D"},
        // Past the last suffix the number grows on; from 10^15 on it is written with an exponent.
        {1e300, "1.0000000000000002E+267D"},
        {12.345678, "12.35"},
    };
    for (const auto& c : doubles) EXPECT_EQ(QvUtilities::ConvertNumberToShorthand(c.number), c.text) << c.number;
}

struct TextCase {
    const char* text;
    // Expected answers in the order of the checks in the loop below; the rows fill them by
    // position.
    bool spaces, letters, onlyLetters, startsWithLetter;
    const char* extracted;
};

TEST(TextChecksTest, LettersAndSpaces) {
    // The only-letters check needs at least one letter and tolerates a single newline at the very
    // end, but not two. Letters are ASCII only, while spaces include tabs, newlines and the wider
    // Unicode spaces. Extraction drops everything but letters and joins the rest, so "R2-D2 x"
    // becomes "RDx".
    const TextCase cases[] = {
        {"", false, false, false, false, ""},
        {"Jackson", false, true, true, true, "Jackson"},
        {"Jack son", true, true, false, true, "Jackson"},
        {"Jack5", false, true, false, true, "Jack"},
        {"2Pac", false, true, false, false, "Pac"},
        {"R2-D2 x", true, true, false, true, "RDx"},
        {"Ava\n", true, true, true, true, "Ava"},
        {"Ava\n\n", true, true, false, true, "Ava"},
        {"\n", true, false, false, false, ""},
        {"Zo\xC3\xAB", false, true, false, true, "Zo"},                 // Zoë: ë is no ASCII letter
        {"Ava\xC2\xA0Lee", true, true, false, true, "AvaLee"},          // no-break space
        {"Ava\xE3\x80\x80Lee", true, true, false, true, "AvaLee"},      // ideographic space
        {"\xE2\x80\x8B", false, false, false, false, ""},               // zero-width space is no space
        {"\tTab", true, true, false, false, "Tab"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(QvUtilities::ContainSpaces(c.text), c.spaces);
        EXPECT_EQ(QvUtilities::ContainLetters(c.text), c.letters);
        EXPECT_EQ(QvUtilities::ContainOnlyLetters(c.text), c.onlyLetters);
        EXPECT_EQ(QvUtilities::StartsWithLetter(c.text), c.startsWithLetter);
        EXPECT_EQ(QvUtilities::ExtractLetters(c.text), c.extracted);
    }
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(BezierTest, EndsClampingAndTheReflectedThirdHandle) {
    // Only the first four points count: at 1 the curve ends in points[3], and the far fifth point
    // would pull the result away if it were used. Parameters outside 0 to 1 are clamped, so -2
    // acts as 0 and 7 as 1.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {100, 100, 100}};
    ExpectNear(*QvUtilities::CalculateBezierPoint(points, 0.0f), points[0]);
    ExpectNear(*QvUtilities::CalculateBezierPoint(points, 1.0f), points[3]);
    ExpectNear(*QvUtilities::CalculateBezierPoint(points, -2.0f), points[0]);
    ExpectNear(*QvUtilities::CalculateBezierPoint(points, 7.0f), points[3]);
    // Handles (0,0) (2,0) (3,1.5) (5,3) (0,3): the fourth lies beyond p2, away from p3. With
    // quartic weights 1 4 6 4 1 over 16 the middle is (46/16, 24/16).
    ExpectNear(*QvUtilities::CalculateBezierPoint(points, 0.5f), {2.875f, 1.5f, 0.0f});
}

TEST(BezierTest, FewerThanFourPositionsGiveNoPoint) {
    platform::CaptureLog log;
    const std::vector<glm::vec3> three = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(QvUtilities::CalculateBezierPoint(three, 0.5f).has_value());
    EXPECT_FALSE(QvUtilities::CalculateBezierPoint({}, 0.5f).has_value());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "at least 4 positions"));
}

class SceneUtilitiesTest : public ::testing::Test {
protected:
    platform::GameObject& At(const char* name, glm::vec3 position, const char* tag = "Untagged") {
        auto& object = platform::GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.SetTag(tag);
        return object;
    }
    platform::Engine engine;
};

TEST_F(SceneUtilitiesTest, TagFilterKeepsFirstSeenOrderWithoutDuplicates) {
    auto& a = At("A", {}, "Enemy");
    auto& b = At("B", {});
    auto& c = At("C", {}, "Enemy");
    // c stands twice and comes before a, and the null entry is skipped. The result is c once and
    // then a, in order of first appearance and not of creation.
    const std::vector<platform::GameObject*> objects = {&c, &b, &a, &c, nullptr, &a};
    EXPECT_EQ(QvUtilities::TagFilter(objects, "Enemy"), (std::vector<platform::GameObject*>{&c, &a}));
    EXPECT_TRUE(QvUtilities::TagFilter(objects, "Player").empty());
}

TEST_F(SceneUtilitiesTest, SortByDistanceSortsInPlaceAndReturnsACopy) {
    auto& reference = At("Reference", {10, 0, 0});
    auto& far = At("Far", {10, 0, 5});
    auto& near = At("Near", {10, 1, 0});
    auto& middle = At("Middle", {7, 0, 0});
    auto& lost = At("Lost", {std::nanf(""), 0, 0});
    std::vector<platform::GameObject*> objects = {&lost, &far, nullptr, &near, &middle};
    // Distances from the reference are 1 for Near, 3 for Middle and 5 for Far. The object with a
    // NaN position and the null entry have no distance to compare and go behind these three. Their
    // mutual order is not checked, only that all five entries remain.
    auto sorted = QvUtilities::SortByDistance(objects, reference.GetTransform());
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_EQ((std::vector<platform::GameObject*>{sorted[0], sorted[1], sorted[2]}),
              (std::vector<platform::GameObject*>{&near, &middle, &far}));
    EXPECT_EQ(objects, sorted) << "the given array is sorted as well";
}

TEST(SortTest, SortsVectorsAndFixedArraysByAComparison) {
    // A comparison returns a negative, zero or positive number, so b - a turns the order round.
    // The subtraction suits small values like these, as it must not overflow.
    const auto descending = [](int a, int b) { return b - a; };
    std::vector<int> list = {3, 9, 1, 5};
    QvUtilities::Sort(list, descending);
    EXPECT_EQ(list, (std::vector<int>{9, 5, 3, 1}));
    std::array<int, 4> array = {4, 2, 8, 6};
    QvUtilities::Sort(array, [](int a, int b) { return a - b; });
    EXPECT_EQ(array, (std::array<int, 4>{2, 4, 6, 8}));
}

TEST(PointsFilterTest, ComparesWithTheStoredPoints) {
    platform::Engine engine;
    // Stored settings go through this service, so it is added before the first read.
    engine.AddService<platform::SettingsStore>();
    const auto key = Quorvel::Core::QvConstants::QvData::QvPrefs::Points;
    EXPECT_TRUE(QvUtilities::PointsFilter(0.0f));
    EXPECT_FALSE(QvUtilities::PointsFilter(0.5f)) << "no stored points count as 0";
    platform::StoredSettings::SetInt(key, 10);
    EXPECT_TRUE(QvUtilities::PointsFilter(10.0f));
    EXPECT_TRUE(QvUtilities::PointsFilter(9.0f));
    // The threshold is compared with its fraction: cut to an int, 10.01 would become 10 and pass.
    EXPECT_FALSE(QvUtilities::PointsFilter(10.01f));
}

TEST(WaitCacheTest, OneSharedWaitPerDurationAndKind) {
    const auto& half = QvUtilities::GetWaitForSeconds(0.5f);
    EXPECT_EQ(&QvUtilities::GetWaitForSeconds(0.5f), &half);
    EXPECT_FLOAT_EQ(half.seconds, 0.5f);
    EXPECT_NE(&QvUtilities::GetWaitForSeconds(0.25f), &half);
    // The two waits have different types, so their addresses are compared as untyped pointers.
    EXPECT_NE(static_cast<const void*>(&QvUtilities::GetWaitForSecondsRealtime(0.5f)), static_cast<const void*>(&half));
    EXPECT_EQ(&QvUtilities::GetWaitForSecondsRealtime(0.5f), &QvUtilities::GetWaitForSecondsRealtime(0.5f));
    EXPECT_EQ(&QvUtilities::GetWaitForSeconds(-0.0f), &QvUtilities::GetWaitForSeconds(0.0f));
    // NaN is unequal to itself, so a lookup by plain equality would miss and store a new wait on
    // each call. The cache has to treat it as one key.
    EXPECT_EQ(&QvUtilities::GetWaitForSeconds(std::nanf("")), &QvUtilities::GetWaitForSeconds(std::nanf("")));
}

class Waiter : public platform::Component {
public:
    // Starts both routines together with equal durations, so the flags differ only by the clock
    // each wait follows.
    void Begin() {
        StartRoutine(Scaled());
        StartRoutine(Real());
    }
    bool scaledDone = false;
    bool realDone = false;

private:
    platform::Routine Scaled() {
        co_await QvUtilities::GetWaitForSeconds(0.5f);
        scaledDone = true;
    }
    platform::Routine Real() {
        co_await QvUtilities::GetWaitForSecondsRealtime(0.5f);
        realDone = true;
    }
};

TEST(WaitCacheTest, CachedWaitsWaitInScaledAndRealTime) {
    platform::Engine engine;
    auto& waiter = platform::GameObject::Create("Waiter").AddComponent<Waiter>();
    platform::Time::SetTimeScale(0.0f);
    waiter.Begin();
    // 0.6 seconds exceed the 0.5 waited for, but at scale 0 game time gains nothing and only the
    // real-time wait ends. The second run, at scale 1, completes the other.
    engine.StepSeconds(0.6f, 0.1f);
    EXPECT_FALSE(waiter.scaledDone) << "game time is frozen";
    EXPECT_TRUE(waiter.realDone);
    platform::Time::SetTimeScale(1.0f);
    engine.StepSeconds(0.6f, 0.1f);
    EXPECT_TRUE(waiter.scaledDone);
}

TEST(MaterialAccessorsTest, ReadFromTheMaterialAndWriteIntoTheBlock) {
    using Ids = Quorvel::Core::QvConstants::MaterialConstants::ShaderIds;
    auto texture = std::make_shared<platform::Image>();
    platform::Material material("Unit");
    material.SetBaseColor({0.1f, 0.2f, 0.3f, 1.0f});
    material.SetEmissionColor({0.2f, 0.7f, 0.4f, 1.0f});
    material.SetEmissionIntensity(5.0f);
    material.SetBaseMap(texture);
    EXPECT_EQ(QvUtilities::GetBaseTexture(material), texture);
    EXPECT_EQ(QvUtilities::GetEmissionTexture(material), nullptr);
    EXPECT_EQ(QvUtilities::GetBaseColor(material), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FLOAT_EQ(QvUtilities::GetEmissionIntensity(material), 0.7f) << "the brightest channel, not the intensity float";
    // A set emission colour does not count as enabled; the keyword decides.
    EXPECT_FALSE(QvUtilities::IsEmissionEnabled(material));
    material.EnableKeyword("_EmissionEnabled");
    EXPECT_TRUE(QvUtilities::IsEmissionEnabled(material));

    // The block starts with emission off and takes all the writes below. The material is read
    // again at the end to show that it kept its own colour.
    platform::MaterialPropertyBlock block;
    EXPECT_FALSE(QvUtilities::IsEmissionEnabled(block));
    QvUtilities::EnableEmission(block);
    EXPECT_TRUE(QvUtilities::IsEmissionEnabled(block));
    QvUtilities::DisableEmission(block);
    EXPECT_FALSE(QvUtilities::IsEmissionEnabled(block));
    QvUtilities::SetBaseColor(block, {1, 0, 0, 1});
    QvUtilities::SetEmissionColor(block, {0, 1, 0, 1});
    QvUtilities::SetBaseTexture(block, texture);
    QvUtilities::SetEmissionTexture(block, texture);
    EXPECT_EQ(block.GetColor(Ids::BaseColor()), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(block.GetColor("_EmissionColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(block.GetTexture("_BaseMap"), texture);
    EXPECT_EQ(block.GetTexture("_EmissionMap"), texture);
    EXPECT_EQ(QvUtilities::GetBaseColor(material), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f)) << "the material is untouched";
}

TEST(ConstantsTest, ShaderIdsAreTheEngineIdsOfTheNamesAndLevelScenesCarryThePrefix) {
    using Ids = Quorvel::Core::QvConstants::MaterialConstants::ShaderIds;
    EXPECT_EQ(Ids::EmissionIntensity(), platform::Shader::PropertyToID("_EmissionIntensity"));
    EXPECT_EQ(Ids::EmissionEnabled(), platform::Shader::PropertyToID("_EmissionEnabled"));
    EXPECT_EQ(Quorvel::Core::QvConstants::Scenes::LevelSceneName(7), "Level 7");
    platform::DeviceInfo::SetPackageIdentifier("com.example.merge");
    // The key is built from the current identifier, with nothing between it and the suffix.
    EXPECT_EQ(Quorvel::Core::QvConstants::QvData::QvPrefs::Quest(), "com.example.mergeQvQuest");
    platform::DeviceInfo::SetPackageIdentifier("");
    const auto& female = Quorvel::Core::QvConstants::FakeData::FemaleNames;
    // The list holds this name twice. Both positions are pinned, so dropping the repeat would fail
    // the test.
    EXPECT_EQ(female[12], "Elizabeth");
    EXPECT_EQ(female[33], "Elizabeth");
}

}  // namespace
