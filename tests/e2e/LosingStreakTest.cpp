// A player who stops building loses now and then; every lost level is retried and won later.
#include "GameFixture.h"

#include "app/automation/Bot.h"
#include "game/GameManager.h"

#include <string>
#include <vector>

namespace tarnhold::e2e {
namespace {

class LongPlayLosingStreakTest : public GameFixture {};

// Careless battles meet nearly even sides (2 or 3 towers a side from level 5 on), whose armies can
// hold each other at a spawn point or in the middle of the field with no tower struck; such a
// battle goes to the side with more tower health left, so every level here is decided.
TEST_F(LongPlayLosingStreakTest, EveryLostLevelIsRetriedAndWonLater) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    // Past the tutorial with nothing but the first tower, at a level well beyond it: the first
    // battle is lost, and every careless stretch after that soon meets an enemy stronger than
    // what stands on the base.
    ASSERT_TRUE(driver->Store({{"TutorialCount", 4}, {"CurrentLevelId", 12}, {"CurrentLevelNumber", 12}}).ok);
    std::string error;
    ASSERT_TRUE(session->Restart(&error)) << error;
    ASSERT_TRUE(session->StepUntilInteractive());

    app::BotConfig config;
    config.levels = 20;
    config.claimChance = 0.0f;
    config.fastForward = false;
    config.loseEvery = 4;
    std::string printed;
    config.print = [&printed](const std::string& line) { printed += line + "\n"; };
    app::Bot bot(*session, config);
    ASSERT_TRUE(bot.Run()) << bot.Failure() << "\n" << printed;
    ASSERT_EQ(bot.Levels().size(), 20u);

    std::vector<app::BotLevel> levels = bot.Levels();
    // A loss in the last battles is followed until it is won too (the bot plays well after it).
    for (int extra = 0; extra < 3 && !levels.back().won; ++extra) {
        app::BotConfig more = config;
        more.levels = 1;
        more.loseEvery = 0;
        app::Bot next(*session, more);
        ASSERT_TRUE(next.Run()) << next.Failure();
        levels.push_back(next.Levels().front());
    }

    int losses = 0;
    int pending = 0;  // the level number of a loss not yet won back
    std::string lines;
    for (const app::BotLevel& level : levels) lines += app::Bot::FormatLine(level) + "\n";
    for (const app::BotLevel& level : levels) {
        // The level-failed panel offers only Retry: after a loss the next battle is the same level.
        if (pending != 0) {
            EXPECT_EQ(level.levelNumber, pending) << "a lost level was not retried\n" << lines;
        }
        if (level.won) {
            pending = 0;
        } else {
            ++losses;
            pending = level.levelNumber;
        }
    }
    EXPECT_EQ(pending, 0) << "level " << pending << " was lost and never won\n" << lines;
    EXPECT_GE(losses, 2) << "the careless stretches lost nothing\n" << lines;
}

}  // namespace
}  // namespace tarnhold::e2e
