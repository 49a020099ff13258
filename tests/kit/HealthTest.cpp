// Hit points: clamping, the callbacks of each change in their order, the bar and the aim point.

#include "KitTestSupport.h"

#include "kit/health/QvHealth.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Quorvel::Health;

class HealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Outside a build block the component is live before its limits are set below. That is
        // still in time, because the starting health is taken from them during the first step.
        health = &kit_testing::MakeOn<QvHealth>("Target");
        health->initialHealth = 30.0f;
        health->maxHealth = 40.0f;
        engine.Step(0.0f);
        // The callbacks are attached after the first step, so the log holds only what the tests
        // cause. Amounts are cut to whole numbers and the ratio is written as a percentage: 10 of
        // 40 becomes "ratio 25".
        health->onSetHealth.Add([this](float h) { log.push_back("set " + std::to_string(int(h))); });
        health->onAddHealth.Add([this](float a) { log.push_back("add " + std::to_string(int(a))); });
        health->onRemoveHealth.Add([this](float r) { log.push_back("remove " + std::to_string(int(r))); });
        health->onZeroHealth.Add([this] { log.push_back("zero"); });
        health->onGetHealth.Add([this] { log.push_back("get"); });
        health->onHealthChange.Add([this](float ratio) { log.push_back("ratio " + std::to_string(int(ratio * 100))); });
    }
    platform::Engine engine;
    QvHealth* health = nullptr;
    std::vector<std::string> log;
};

TEST_F(HealthTest, StartsAtInitialHealthAndGetReportsTheRead) {
    // GetHealth raises a callback on every read. The other tests read CurrentHealth instead, which
    // leaves the log untouched.
    EXPECT_EQ(health->GetHealth(), 30.0f);
    EXPECT_EQ(log, std::vector<std::string>{"get"});
}

TEST_F(HealthTest, AddingBeyondTheMaximumStopsThereReportsTheFullAmountAndTheRatioTwice) {
    health->AddHealth(25.0f);
    EXPECT_EQ(health->CurrentHealth(), 40.0f);
    // 30 + 25 would be 55, so health stops at 40. The new value and its ratio are reported first,
    // then the amount asked for, 25 and not the 10 that fitted, and then the ratio again.
    EXPECT_EQ(log, (std::vector<std::string>{"set 40", "ratio 100", "add 25", "ratio 100"}));
}

TEST_F(HealthTest, RemovingPastZeroLeavesZeroAndEveryFurtherRemovalRaisesZeroAgain) {
    health->RemoveHealth(50.0f);
    EXPECT_EQ(health->CurrentHealth(), 0.0f);
    // 30 - 50 is clamped to 0. The zero callback comes after the removal and before the second
    // ratio.
    EXPECT_EQ(log, (std::vector<std::string>{"set 0", "ratio 0", "remove 50", "zero", "ratio 0"}));
    log.clear();
    // Health is already 0, yet the removal runs through the same sequence. A listener for zero
    // must therefore cope with being called more than once.
    health->RemoveHealth(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"set 0", "ratio 0", "remove 1", "zero", "ratio 0"}));
}

TEST_F(HealthTest, SetHealthClampsBelowZeroAndAPartialRemovalRaisesNoZero) {
    health->SetHealth(-5.0f);
    EXPECT_EQ(health->CurrentHealth(), 0.0f);
    health->SetHealth(20.0f);
    log.clear();
    health->RemoveHealth(10.0f);
    EXPECT_EQ(health->CurrentHealth(), 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"set 10", "ratio 25", "remove 10", "ratio 25"}));
}

TEST_F(HealthTest, BarMirrorsTheRatioOnlyWhileEnabled) {
    platform::UiImage* image = nullptr;
    QvHealthBar* bar = nullptr;
    {
        // The bar needs its health and filler set before it is enabled, so both are assigned
        // before the block closes.
        kit_testing::SceneBuild build;
        image = &kit_testing::MakeOn<platform::UiImage>("Filler");
        bar = &kit_testing::MakeOn<QvHealthBar>("Bar");
        bar->health = health;
        bar->filler = image;
    }
    health->RemoveHealth(10.0f);
    // 30 - 10 leaves 20 of 40, a ratio of 0.5.
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.5f);
    bar->SetEnabled(false);
    health->RemoveHealth(10.0f);
    // Health is now 10 of 40, but the disabled bar keeps its last fill of 0.5 and does not move to
    // 0.25.
    EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.5f);
}

TEST(HittablePointTest, AimsAtItsPointOrAtItsOwnObject) {
    platform::Engine engine;
    auto& marker = kit_testing::MakeOn<QvHittablePoint>("Target");
    marker.GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
    // No separate point is set yet, so reading and writing the point both work on the marker's own
    // transform.
    EXPECT_EQ(marker.GetHittablePoint(), glm::vec3(1.0f, 0.0f, 2.0f));
    marker.SetHittablePoint({1.0f, 0.0f, 3.0f});
    EXPECT_EQ(marker.GetTransform().GetPosition(), glm::vec3(1.0f, 0.0f, 3.0f));

    auto& chest = platform::GameObject::Create("Chest", marker.GetTransform());
    chest.GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    marker.hittablePoint = &chest;
    // The chest is a child of the marker, so its local height of 1.5 is added to the marker's (1,
    // 0, 3).
    EXPECT_EQ(marker.GetHittablePoint(), glm::vec3(1.0f, 1.5f, 3.0f));
    // The position is given in world space and moves only the chest; the marker, its parent, stays
    // where it was.
    marker.SetHittablePoint({0.0f, 2.0f, 0.0f});
    EXPECT_EQ(chest.GetTransform().GetPosition(), glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(marker.GetTransform().GetPosition(), glm::vec3(1.0f, 0.0f, 3.0f));
}

}  // namespace
