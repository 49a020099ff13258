// A level of the sample played in its real scene: targets leave the gates, walk the Recast surface
// to the player, and the play tells the framework's level manager how the level ended.

#include "SampleTestSupport.h"

#include "framework/events/QvLevelStateEvent.h"
#include "kit/flow/QvGameManager.h"
#include "kit/tutorial/QvTutorialButton.h"
#include "kit/ui/QvRestartButton.h"
#include "sample/SampleFlow.h"
#include "sample/play/PlayerControls.h"
#include "sample/play/SampleTemplates.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace {

using namespace sample_testing;
using Outcome = sample::LevelPlay::Outcome;
using Quorvel::Events::QvLevelState;

TEST_F(SampleLevelTest, ATargetThatReachesThePlayerFailsTheLevel) {
    sample::LevelPlay& level = Load(2);
    int failed = 0;
    const auto id = Quorvel::Flow::QvLevelManager::onLevelFailed.Add([&] { ++failed; });

    ASSERT_EQ(level.StandingTargets().size(), 1u) << "the first target leaves its gate as the level begins";
    platform::Ref<sample::Target> first = level.StandingTargets().front();
    const glm::vec3 start = first->GetTransform().GetPosition();
    EXPECT_GT(start.z, 7.0f) << "it starts at the far end";
    StepSeconds(2.0f);
    EXPECT_LT(first->GetTransform().GetPosition().z, start.z - 1.5f) << "it walks toward the player";

    ASSERT_TRUE(StepUntil([&] { return level.GetOutcome() != Outcome::None; }, 60.0f));
    EXPECT_EQ(level.GetOutcome(), Outcome::Failed);
    ASSERT_TRUE(first) << "the turrets alone never bring a target down before it arrives";
    EXPECT_EQ(levels->LevelState(), QvLevelState::End);
    EXPECT_EQ(failed, 1);
    const glm::vec3 player = level.player->GetTransform().GetPosition();
    const glm::vec3 offset = first->GetTransform().GetPosition() - player;
    EXPECT_LE(glm::length(glm::vec2(offset.x, offset.z)), first->reachDistance + 0.05f);

    // The field freezes behind the result panel: nobody walks on, no gate sends another.
    const int spawned = level.SpawnedCount();
    const glm::vec3 stoppedAt = first->GetTransform().GetPosition();
    StepSeconds(5.0f);
    EXPECT_EQ(level.SpawnedCount(), spawned);
    EXPECT_LT(glm::length(first->GetTransform().GetPosition() - stoppedAt), 0.3f);
    EXPECT_EQ(failed, 1);
    Quorvel::Flow::QvLevelManager::onLevelFailed.Remove(id);
}

TEST_F(SampleLevelTest, TheLevelLoadedAgainAfterALossStartsAfresh) {
    sample::LevelPlay& lost = Load(2);
    ASSERT_TRUE(StepUntil([&] { return lost.GetOutcome() != Outcome::None; }, 60.0f));
    ASSERT_EQ(lost.GetOutcome(), Outcome::Failed);

    sample::LevelPlay& again = Load(2);  // what the result panel's Restart does, through the flow
    EXPECT_EQ(again.GetOutcome(), Outcome::None);
    EXPECT_EQ(again.SpawnedCount(), 1);
    EXPECT_EQ(engine.FindObjectsOfType<sample::Target>().size(), 1u) << "the lost level's targets went with it";
    EXPECT_EQ(engine.FindObjectsOfType<sample::LevelPlay>().size(), 1u);
    platform::Ref<sample::Target> first = again.StandingTargets().front();
    const float startZ = first->GetTransform().GetPosition().z;
    StepSeconds(2.0f);
    EXPECT_LT(first->GetTransform().GetPosition().z, startZ - 1.5f) << "the surface was baked again and it walks";
    EXPECT_EQ(sample::DumpTargets().size(), again.StandingTargets().size());
}

// Home after a loss loads the level again with its home screen. The lost level's objects are
// destroyed at once but leave the bus only at the frame's end: a press of the new home screen's
// Play in between is the new level's alone, and the old level manager, on its way out, starts
// nothing and decides nothing for the run.
TEST_F(SampleLevelTest, PlayPressedWhileTheLevelIsLoadedAgainStartsOnlyTheNewLevel) {
    sample::LevelPlay& lost = Load(2);
    ASSERT_TRUE(StepUntil([&] { return lost.GetOutcome() != Outcome::None; }, 60.0f));
    platform::Ref<Quorvel::Flow::QvLevelManager> old = levels;
    int progress = 0;
    struct ProgressCount : Quorvel::Events::IQvEventListener<Quorvel::Events::QvLevelStateEvent> {
        int& count;
        explicit ProgressCount(int& c) : count(c) { Quorvel::Events::QvEventStartListening<Quorvel::Events::QvLevelStateEvent>(this); }
        ~ProgressCount() override { Quorvel::Events::QvEventStopListening<Quorvel::Events::QvLevelStateEvent>(this); }
        void OnQvEvent(Quorvel::Events::QvLevelStateEvent e) override { count += e.State == QvLevelState::Progress; }
    } heard(progress);

    platform::CaptureLog log;
    Quorvel::Flow::QvLevelManager::ForceHomeScreen = true;  // as Home asks
    Open(2);
    ASSERT_FALSE(old) << "the lost level went with the load";
    platform::GameObject* play = engine.FindObjectByName("PlayButton");
    ASSERT_TRUE(play && play->IsActiveInHierarchy()) << "the new home screen is up";
    ASSERT_TRUE(play->GetComponent<platform::Button>()->Click());

    ASSERT_TRUE(StepUntil([&] { return this->play->HasBegun(); }, 10.0f));
    StepSeconds(3.0f);
    EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "StartRoutine")) << "no routine was started on the level going away";
    EXPECT_EQ(progress, 1) << "the new level went into play once";
    EXPECT_EQ(levels->LevelState(), QvLevelState::Progress);
    EXPECT_EQ(engine.FindObjectsOfType<Quorvel::Flow::QvLevelManager>().size(), 1u);
}

// The sample's own flow the same way: a Restart heard while the lost level goes away (say, from a
// result panel the new level shows at once) is the new level's flow's to answer.
TEST_F(SampleLevelTest, RestartHeardWhileTheLevelIsLoadedAgainIsAnsweredByTheNewFlowAlone) {
    sample::LevelPlay& lost = Load(2);
    ASSERT_TRUE(StepUntil([&] { return lost.GetOutcome() != Outcome::None; }, 60.0f));

    platform::CaptureLog log;
    Open(2);
    platform::Ref<sample::LevelPlay> loaded = play;
    std::vector<Quorvel::UI::QvRestartButton*> restarts = engine.FindObjectsOfType<Quorvel::UI::QvRestartButton>(true);
    ASSERT_FALSE(restarts.empty());
    Quorvel::Events::QvUIButtonEvent::Triggered(platform::Ref<Quorvel::UI::QvUIButton>(restarts.front()));

    ASSERT_TRUE(StepUntil([&] { return !loaded; }, 5.0f)) << "the new flow restarted the level after its fade";
    EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "StartRoutine")) << "the flow going away started nothing";
    EXPECT_EQ(engine.FindObjectsOfType<sample::SampleLevelFlow>().size(), 1u);
}

TEST_F(SampleLevelTest, EveryTargetDownCompletesTheLevelOnce) {
    sample::LevelPlay& level = Load(3);
    int completed = 0;
    const auto id = Quorvel::Flow::QvLevelManager::onLevelComplete.Add([&] { ++completed; });
    const int wins = Quorvel::Flow::QvGameManager::WinCount();

    // Knock each target down as it appears, in two hits, before it gets anywhere near.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (sample::Target* target : level.StandingTargets()) target->Hit(level.settings.targetHealth * 0.5f);
            return level.GetOutcome() != Outcome::None;
        },
        60.0f));
    EXPECT_EQ(level.GetOutcome(), Outcome::Won);
    EXPECT_EQ(level.SpawnedCount(), level.settings.targets);
    EXPECT_EQ(level.DownCount(), level.settings.targets);
    EXPECT_EQ(levels->LevelState(), QvLevelState::End);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(sample::DumpTargets().empty());
    StepSeconds(levels->levelCompleteDelay + 0.5f);
    EXPECT_EQ(Quorvel::Flow::QvGameManager::WinCount(), wins + 1);
    Quorvel::Flow::QvLevelManager::onLevelComplete.Remove(id);
}

// What a scenario does on the first level: the lesson's two Next buttons, then nothing but swipes
// up from the bottom of the screen, one every `kSwipeEvery` seconds. The throws aim themselves
// (the selected target, else the closest), so fixed screen points are enough to win.
TEST_F(SampleLevelTest, SwipesAloneWinTheFirstLevelAfterItsLesson) {
    sample::LevelPlay& level = Load(1);
    for (int press = 0; press < 2; ++press) {
        auto shown = engine.FindObjectsOfType<Quorvel::Tutorial::QvTutorialButton>();
        ASSERT_EQ(shown.size(), 1u);
        Tap(shown.front()->GetGameObject().GetComponent<platform::RectTransform>()->GetScreenRect().Centre());
    }
    ASSERT_FALSE(level.held);
    constexpr float kSwipeEvery = 0.8f;
    HeardHitTexts heard;
    int swipes = 0;
    while (level.GetOutcome() == Outcome::None && swipes < 60) {
        Drag({270.0f, 900.0f}, {270.0f, 760.0f}, 6);
        ++swipes;
        StepSeconds(kSwipeEvery);
    }
    EXPECT_EQ(level.GetOutcome(), Outcome::Won) << "after " << swipes << " swipes";
    EXPECT_EQ(levels->LevelState(), QvLevelState::End);
    // Throws lead their walking targets: every ball thrown hits, and two take a target down.
    const auto* controls = engine.FindObjectOfType<sample::PlayerControls>();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(heard.Count(HitText(sample::kBallDamage)), controls->ThrowCount());
    EXPECT_LE(controls->ThrowCount(), 2 * level.settings.targets);
}

TEST(SampleLevelSettingsTest, LaterLevelsSendMoreFasterTargetsAndOutOfRangeNumbersAreClamped) {
    const sample::LevelSettings one = sample::SettingsForLevel(1), two = sample::SettingsForLevel(2),
                                three = sample::SettingsForLevel(3);
    EXPECT_TRUE(one.tutorial);
    EXPECT_FALSE(two.tutorial);
    EXPECT_LT(one.targets, two.targets);
    EXPECT_LT(two.targets, three.targets);
    EXPECT_LT(one.targetSpeed, two.targetSpeed);
    EXPECT_LT(two.targetSpeed, three.targetSpeed);
    EXPECT_EQ(sample::SettingsForLevel(0).targets, one.targets);
    EXPECT_EQ(sample::SettingsForLevel(9).targets, three.targets);
}

}  // namespace
