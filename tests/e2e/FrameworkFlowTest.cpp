// The framework's figures follow the shipped game: every won battle is a framework win (1 win,
// 10 points), every lost one a framework level failed (one more attempt), while the game's own
// stored values and battles come out exactly as they do without the adapter that links the two.
#include "GameFixture.h"

#include "app/automation/Bot.h"
#include "content/Definitions.h"
#include "content/FrameworkLevelAdapter.h"
#include "framework/core/QvDevelopment.h"
#include "kit/flow/QvLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace tarnhold::e2e {
namespace {

using Quorvel::Flow::QvLevelManager;

class FrameworkFlowTest : public GameFixture {
protected:
    struct Run {
        std::vector<app::BotLevel> levels;
        Json state;
        int levelAttempt = 0;
    };

    /// The same frame in both runs; only the adapter's switch differs, so both engines hold the
    /// same objects in the same order.
    void SetAdapter(bool on) {
        platform::GameObject* flow = app::FindNamedObject(session->Engine(), "FrameworkFlow");
        ASSERT_NE(flow, nullptr);
        auto* adapter = flow->GetComponent<content::FrameworkLevelAdapter>();
        ASSERT_NE(adapter, nullptr);
        adapter->SetEnabled(on);
        session->StepFrame();
    }

    /// The bot wins the first two levels of a fresh game; then the player jumps to the last
    /// level and, building nothing, loses it with the two towers the first battles left.
    Run Play(bool withAdapter) {
        Run run;
        StartFreshGame();
        if (!session || HasFatalFailure()) return run;
        SetAdapter(withAdapter);
        app::BotConfig wins;
        wins.levels = 2;
        wins.claimChance = 0.0f;
        app::Bot winner(*session, wins);
        EXPECT_TRUE(winner.Run()) << winner.Failure();
        run.levels = winner.Levels();

        session->Store().SetInt("CurrentLevelId", content::kMaxLevelId);
        std::string error;
        EXPECT_TRUE(session->Restart(&error)) << error;
        EXPECT_TRUE(session->StepUntilInteractive());
        SetAdapter(withAdapter);
        app::BotConfig loss = wins;
        loss.levels = 1;
        loss.loseEvery = 1;
        app::Bot loser(*session, loss);
        EXPECT_TRUE(loser.Run()) << loser.Failure();
        run.levels.insert(run.levels.end(), loser.Levels().begin(), loser.Levels().end());

        // The framework counts an outcome after its 2 s delay; the bot has gone on by then, but
        // give the last one its time.
        session->StepSeconds(3.0f);
        run.state = Dump();
        run.levelAttempt = QvLevelManager::LevelAttempt;
        TearDown();
        return run;
    }
};

TEST_F(FrameworkFlowTest, WinsAndLossesMoveTheFrameworkFiguresAndLeaveTheGamesValuesAlone) {
    const Run with = Play(true);
    ASSERT_EQ(with.levels.size(), 3u);
    ASSERT_TRUE(with.levels[0].won && with.levels[1].won && !with.levels[2].won)
        << app::Bot::FormatLine(with.levels[0]) << "; " << app::Bot::FormatLine(with.levels[1]) << "; "
        << app::Bot::FormatLine(with.levels[2]);
    const Json& framework = with.state["framework"];
    EXPECT_EQ(framework["WinCount"], 2);
    EXPECT_EQ(framework["Points"], 20);
    EXPECT_EQ(framework["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::Progress))
        << "the bot took Retry: the retried battle is a new framework level, under way";
    EXPECT_EQ(framework["CurrentLevel"], 1) << "the framework's own level counters are not the game's";
    EXPECT_EQ(framework["LevelNumber"], 1);
    EXPECT_EQ(with.levelAttempt, 2) << "the loss is one more attempt";

    const Run without = Play(false);
    ASSERT_EQ(without.levels.size(), 3u);
    EXPECT_EQ(without.state["framework"]["WinCount"], 0);
    EXPECT_EQ(without.state["framework"]["Points"], 0);
    EXPECT_EQ(without.state["framework"]["LevelState"], static_cast<int>(Quorvel::Events::QvLevelState::Progress))
        << "the scene's framework level runs on, with nobody to decide it";
    EXPECT_EQ(without.levelAttempt, 1);
    EXPECT_EQ(with.state["stored"], without.state["stored"]) << "the game's own stored values";
    for (std::size_t i = 0; i < with.levels.size(); ++i) {
        EXPECT_EQ(app::Bot::FormatLine(with.levels[i]), app::Bot::FormatLine(without.levels[i]));
    }
}

TEST_F(FrameworkFlowTest, ADevelopmentRunShowsTheAnalyticsLine) {
    for (bool development : {false, true}) {
        Quorvel::Core::SetDevelopmentRun(development);
        platform::CaptureLog log;
        StartFreshGame();
        if (HasFatalFailure()) break;
        // The scene's framework level reaches Progress two seconds after the scene started.
        session->StepSeconds(2.5f);
        EXPECT_EQ(log.Contains(platform::LogLevel::Info, "Analytics => Gameplay Start"), development);
        EXPECT_FALSE(log.Contains("=> Level Start")) << "the partner adapter sends nothing else";
        TearDown();
    }
    Quorvel::Core::SetDevelopmentRun(false);
}

}  // namespace
}  // namespace tarnhold::e2e
