/*
 * Lets the bot play a fresh game and holds its record of the levels against the game's own
 * figures. Run() has to succeed before Levels() is read, because the checks index into that list
 * and add up its wins. The results are then compared with GameManager's level number and cash, or
 * with the SDK object's count of rewarded advertisements.
 */
#include "GameFixture.h"

#include "app/automation/Bot.h"
#include "game/GameManager.h"
#include "services/LocalPublisherSdk.h"

#include <algorithm>

namespace tarnhold::e2e {
namespace {

class BotTest : public GameFixture {};

TEST_F(BotTest, PlaysLevelsWithoutBreakingAnInvariant) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    std::vector<std::string> lines;
    app::BotConfig config;
    config.levels = 3;
    config.claimChance = 1.0f;
    config.print = [&lines](const std::string& line) { lines.push_back(line); };
    app::Bot bot(*session, config);
    ASSERT_TRUE(bot.Run()) << bot.Failure();
    ASSERT_EQ(bot.Levels().size(), 3u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], app::Bot::FormatLine(bot.Levels()[0]));
    EXPECT_EQ(bot.Levels()[0].levelNumber, 1);
    EXPECT_GE(bot.Levels()[0].towers, 1);
    int wins = 0;
    for (const app::BotLevel& level : bot.Levels()) wins += level.won ? 1 : 0;
    // The number moves on with a win and stays on a loss: from level 1, two wins in three battles
    // give 3.
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 1 + wins);
    EXPECT_EQ(bot.Levels().back().coins, GameManager::StorageCash());
}

// The content's promise: a player who never watches an advertisement still wins every level, each
// at the first attempt, buying and merging from what the battles earn.
class LongPlayBotTest : public GameFixture {};

TEST_F(LongPlayBotTest, WinsEveryLevelWithoutAdvertisements) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    app::BotConfig config;
    config.levels = 30;
    config.claimChance = 0.0f;
    app::Bot bot(*session, config);
    ASSERT_TRUE(bot.Run()) << bot.Failure();
    int mostTowers = 0;
    for (const app::BotLevel& level : bot.Levels()) {
        EXPECT_TRUE(level.won) << app::Bot::FormatLine(level);
        mostTowers = std::max(mostTowers, level.towers);
    }
    EXPECT_EQ(GameManager::CurrentLevelNumber(), 31);
    EXPECT_GT(mostTowers, 4) << "later levels are won with purchases beyond the tutorial's towers";
    const LocalPublisherSdk* sdk = session->Engine().FindObjectOfType<LocalPublisherSdk>();
    ASSERT_NE(sdk, nullptr);
    // The SDK object's own count backs up the claim chance of 0, without relying on what the bot
    // reports.
    EXPECT_EQ(sdk->RewardedShown(), 0);
}

}  // namespace
}  // namespace tarnhold::e2e
