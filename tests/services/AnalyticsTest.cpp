// The analytics adapters follow the framework's level flow in a real level scene.
#include "services/analytics/QvAnalyticsBase.h"
#include "services/analytics/QvPartnerAnalytics.h"

#include "framework/core/QvDevelopment.h"
#include "kit/KitTestSupport.h"
#include "kit/flow/QvLevelManager.h"
#include "kit/ui/QvNextButton.h"
#include "kit/ui/QvRestartButton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Quorvel::AnalyticsTests {
namespace {

using kit_testing::MakeButton;
using kit_testing::MakeOn;
using kit_testing::Press;

// Checks that level states, level outcomes and restart presses reach an analytics adapter as the
// right reports in the right order. The tests drive a real engine: they load a scene holding only
// a level manager, step it through its states and press buttons. A recording adapter turns each
// report into a string, so one list comparison catches missing, extra and misordered reports
// alike. The last test runs the partner adapter instead and compares the captured log, once per
// combination of switches.
constexpr float kFrame = 1.0f / 60.0f;

/// An adapter that writes down every report it gets.
class Recording : public Analytics::QvAnalyticsBase<Recording> {
public:
    // Each override appends its own name, so an expected list reads as the sequence of calls.
    void GameStart() override { reports.emplace_back("GameStart"); }
    void LevelStart() override { reports.emplace_back("LevelStart"); }
    void GameplayStart() override { reports.emplace_back("GameplayStart"); }
    void LevelComplete() override { reports.emplace_back("LevelComplete"); }
    void LevelFailed() override { reports.emplace_back("LevelFailed"); }
    void LevelRestart() override { reports.emplace_back("LevelRestart"); }
    std::vector<std::string> reports;
};

// Adds nothing to its base; it is there to show that a press counts as a restart for derived
// button types too.
class DerivedRestartButton : public UI::QvRestartButton {};

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        engine.AddService<platform::SettingsStore>();
        // The builder runs only when a test loads the scene, so tests that never load it have no
        // level manager from here.
        engine.Scenes().Register("Level 1", [](platform::Scene&) {
            MakeOn<Flow::QvLevelManager>("LevelManager").directGameplay = true;
        });
    }
    // The development switch lives outside the fixture, so it is put back here or a log case that
    // turned it on would affect later tests.
    ~AnalyticsTest() override { Core::SetDevelopmentRun(false); }

    // Looks the manager up on every call, so no reference is kept across LoadLevel. It
    // dereferences the result, so the scene must be loaded first.
    Flow::QvLevelManager& Levels() { return *Flow::QvLevelManager::Instance(); }

    platform::Engine engine;
};

using Reports = std::vector<std::string>;

TEST_F(AnalyticsTest, ReportsFollowTheLevelStatesOutcomesAndRestartPresses) {
    Recording& adapter = Recording::Instance();
    engine.Scenes().LoadScene("Level 1");
    engine.Step(kFrame);
    EXPECT_EQ(adapter.reports, (Reports{"GameStart", "LevelStart"}));
    engine.StepSeconds(2.1f);
    EXPECT_EQ(adapter.reports, (Reports{"GameStart", "LevelStart", "GameplayStart"})) << "Load says nothing";

    auto& restart = MakeButton<UI::QvRestartButton>("Restart");
    auto& derived = MakeButton<DerivedRestartButton>("DerivedRestart");
    auto& next = MakeButton<UI::QvNextButton>("Next");
    engine.Step(kFrame);
    adapter.reports.clear();
    ASSERT_TRUE(Press(restart));
    // The Next press sits among the restarts to show that other buttons add no report: four
    // presses, three entries.
    ASSERT_TRUE(Press(next));
    ASSERT_TRUE(Press(derived));
    ASSERT_TRUE(Press(restart));
    EXPECT_EQ(adapter.reports, (Reports{"LevelRestart", "LevelRestart", "LevelRestart"}));

    adapter.reports.clear();
    Levels().LevelFailed();
    // The level has already failed, so this second outcome must be ignored and add nothing.
    Levels().LevelComplete();
    EXPECT_EQ(adapter.reports, (Reports{"LevelFailed"})) << "End says nothing; the one outcome does";
    // The same adapter lives on through the load, so LevelStart comes again but GameStart does
    // not.
    Levels().LoadLevel();
    engine.StepSeconds(2.1f);
    Levels().LevelComplete();
    EXPECT_EQ(adapter.reports, (Reports{"LevelFailed", "LevelStart", "GameplayStart", "LevelComplete"}));

    adapter.SetEnabled(false);
    ASSERT_TRUE(Press(restart));
    Levels().LoadLevel();
    engine.StepSeconds(2.1f);
    // The four entries are those from before the adapter was disabled; the press and the reload
    // after it added none.
    EXPECT_EQ(adapter.reports.size(), 4u) << "a disabled adapter is off the bus and the notifications";
}

TEST_F(AnalyticsTest, ACopyThatIsNotTheInstanceIgnoresTheBus) {
    Recording& first = Recording::Instance();
    // GameStart comes with a stepped frame, not with Instance() itself, so this step puts it first
    // in the list expected below.
    engine.Step(kFrame);
    Recording* copy = nullptr;
    {
        kit_testing::SceneBuild build;
        copy = &MakeOn<Recording>("Copy");
    }
    // Awake and OnEnable have run; the copy removes itself before its first frame.
    Events::QvLevelStateEvent::Trigger(Events::QvLevelState::Start);
    auto& restart = MakeButton<UI::QvRestartButton>("Restart");
    ASSERT_TRUE(Press(restart));
    // The copy must be read before the next step, which destroys it and leaves this pointer
    // dangling.
    EXPECT_TRUE(copy->reports.empty());
    EXPECT_EQ(first.reports, (Reports{"GameStart", "LevelStart", "LevelRestart"}));
    engine.Step(kFrame);
    EXPECT_EQ(engine.FindObjectByName("Copy"), nullptr);
}

TEST_F(AnalyticsTest, AStateOutOfRangeIsAnArgumentError) {
    Recording& adapter = Recording::Instance();
    Events::QvLevelStateEvent record;
    record.State = static_cast<Events::QvLevelState>(7);
    try {
        // Called directly rather than through the bus, so the exception arrives straight in this
        // catch block.
        adapter.OnQvEvent(record);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("state"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(adapter.reports.empty());
}

struct LogCase {
    const char* name;
    bool enableLogs;
    bool developmentRun;
    Reports lines;
};

class PartnerLogTest : public AnalyticsTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(PartnerLogTest, OnlyGameplayStartIsLoggedAndOnlyInADevelopmentRun) {
    const LogCase& c = GetParam();
    Core::SetDevelopmentRun(c.developmentRun);
    // Capturing starts before the adapter exists, and the whole log is compared, so a stray line
    // from any source fails the case.
    platform::CaptureLog log;
    {
        kit_testing::SceneBuild build;
        MakeOn<Analytics::QvPartnerAnalytics>("Analytics").enableLogs = c.enableLogs;
    }
    engine.Scenes().LoadScene("Level 1");
    engine.StepSeconds(2.2f);
    // The outcome and the restart press below give the adapter more to report, none of which may
    // show up in the log.
    Levels().LevelComplete();
    auto& restart = MakeButton<UI::QvRestartButton>("Restart");
    ASSERT_TRUE(Press(restart));
    Reports lines;
    for (const platform::LogLine& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Switches, PartnerLogTest,
                         ::testing::Values(LogCase{"LogsInADevelopmentRun", true, true, {"Analytics => Gameplay Start"}},
                                           LogCase{"QuietInAPlayersRun", true, false, {}},
                                           LogCase{"QuietWithoutItsSwitch", false, true, {}}),
                         [](const ::testing::TestParamInfo<LogCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Quorvel::AnalyticsTests
