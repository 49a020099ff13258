// A player pressing whatever is on screen, in a fixed random order: the game never leaves them
// without a control to press, the purse never goes below zero, and between battles the stored
// layout is what stands on the base.
#include "JourneySupport.h"

#include "app/automation/Bot.h"
#include "game/GameManager.h"
#include "platform/data/Random.h"
#include "services/AdCard.h"

#include <vector>

namespace tarnhold::e2e {
namespace {

/// The last presses, for a failure message.
std::string Last(const std::vector<std::string>& pressed) {
    std::string text;
    for (std::size_t i = pressed.size() > 12 ? pressed.size() - 12 : 0; i < pressed.size(); ++i) text += pressed[i] + "; ";
    return std::to_string(pressed.size()) + " presses, the last: " + text;
}

class MonkeyTest : public JourneyFixture, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    /// Everything a press would reach now, the advertisement card's close control included.
    std::vector<std::string> Pressable() const {
        std::vector<std::string> names;
        for (const std::string& name : Offered()) names.push_back(name);
        if (driver->CanPress(AdCard::kCloseButtonName).ok) names.emplace_back(AdCard::kCloseButtonName);
        return names;
    }
    /// Building between battles: the main panel is up on a level that has been set up.
    bool Building() const {
        const GameManager* gm = GameManager::Instance().Get();
        return gm && !gm->GameEndTriggered && Shown("mainPanel") && !Shown("loadingPanel") && !LevelLoading() &&
               Dump()["controls"]["BattleButton"]["visible"].get<bool>();
    }
};

TEST_P(MonkeyTest, PressingEveryVisibleControlNeverStrandsThePlayer) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    platform::RandomGenerator random(GetParam());
    std::vector<std::string> pressed;
    constexpr int kPresses = 300;
    for (int step = 0; step < kPresses; ++step) {
        std::vector<std::string> offer;
        // Panels fade in, battles and advertisement cards run their course: a player waits.
        ASSERT_TRUE(StepUntil([&] { return !(offer = Pressable()).empty(); }, 120.0f))
            << "no control to press after " << Last(pressed);
        ASSERT_GE(GameManager::StorageCash(), 0) << "after " << Last(pressed);
        if (Building()) {
            ASSERT_EQ(app::Bot::CheckStoredLayout(session->Engine()), "") << "after " << Last(pressed);
            ASSERT_EQ(app::Bot::CheckTowerCounts(session->Engine()), "") << "after " << Last(pressed);
            // Now and then a drag between two tiles of the base, refused or not.
            if (random.Value() < 0.25f) {
                const int from = random.Range(1, 16);
                const int to = random.Range(1, 16);
                driver->Drag(from, to);
                pressed.push_back("drag " + std::to_string(from) + "->" + std::to_string(to));
                continue;
            }
        }
        const std::string& name = offer[static_cast<std::size_t>(random.Range(0, static_cast<int>(offer.size())))];
        // A tap in the frames a scene takes to switch may fall on nothing, as a player's would:
        // what matters is where the game ends up, checked above.
        const bool clicked = driver->Press(name).ok;
        pressed.push_back(clicked ? name : name + " (missed)");
        session->StepFrames(random.Range(1, 90));
    }
    EXPECT_GE(GameManager::StorageCash(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(7u, 2024u));

}  // namespace
}  // namespace tarnhold::e2e
