/*
 * Drives a tutorial manager with start, next, previous and end commands and compares the exact
 * order of what follows. One log takes both the manager's static notifications, such as "onNext",
 * and the callbacks of single steps, such as "run A" or "end A", so a single comparison covers
 * their order too. The commands come straight from the event, from pressed buttons or from a
 * trigger volume. Tests clear the log after their setup, so that the expected list holds only the
 * part under test.
 */
#include "KitTestSupport.h"

#include "framework/events/QvEventManager.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/tutorial/QvNextTutorialOnTrigger.h"
#include "kit/tutorial/QvTutorialButton.h"
#include "kit/tutorial/QvTutorialEventDispatcher.h"
#include "kit/tutorial/QvTutorialManager.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Quorvel;
using namespace Quorvel::Tutorial;
using Names = std::vector<std::string>;

class TutorialStepsTest : public ::testing::Test {
protected:
    TutorialStepsTest() {
        // The notification lists are static members, so they are connected before a manager
        // exists. Each lambda keeps its own string copy of the name, because the loop's binding is
        // gone after its pass.
        for (auto [list, name] : {std::pair{&QvTutorialManager::onStartTutorial, "onStart"},
                                  std::pair{&QvTutorialManager::onNextTutorial, "onNext"},
                                  std::pair{&QvTutorialManager::onPreviousTutorial, "onPrevious"},
                                  std::pair{&QvTutorialManager::onEndTutorial, "onEnd"}})
            followers.Connect(*list, [this, name = std::string(name)] { log.push_back(name); });
    }

    // Builds a manager with the given number of child steps, named A, B, C and so on. The scene
    // stays open until the function returns, so callbacks and the step list are in place before it
    // closes.
    QvTutorialManager& MakeManager(int steps) {
        kit_testing::SceneBuild build;
        auto& manager = kit_testing::MakeOn<QvTutorialManager>("Tutorial");
        for (int i = 0; i < steps; ++i) {
            // Makes a one-letter string: i = 0 gives "A" and i = 2 gives "C".
            const std::string name(1, static_cast<char>('A' + i));
            auto& step = kit_testing::MakeOn<QvTutorial>("Step " + name, &manager.GetTransform());
            step.onExecute.Add([this, name] { log.push_back("run " + name); });
            step.onEnd.Add([this, name] { log.push_back("end " + name); });
            manager.tutorials.emplace_back(&step);
        }
        return manager;
    }

    platform::Engine engine;
    Names log;
    // Declared after the log and so destroyed before it: no connection outlives the list it writes
    // to.
    Core::QvSubscriptions followers;  // leaves the static notifications when the test ends
};

TEST_F(TutorialStepsTest, NextOnTheLastStepEndsTheTutorialLastStepFirst) {
    QvTutorialManager& manager = MakeManager(3);
    Events::QvTutorialEvent::StartTutorial();
    Events::QvTutorialEvent::Next();
    Events::QvTutorialEvent::Next();
    EXPECT_EQ(manager.CurrentIndex(), 2);
    log.clear();

    // The index is already 2 of 0 to 2, so this Next has no step to move to. It still announces
    // "onNext", then turns into an end: all three steps end from C back to A and the index returns
    // to 0.
    Events::QvTutorialEvent::Next();
    EXPECT_EQ(log, (Names{"onNext", "onEnd", "end C", "end B", "end A"}));
    EXPECT_EQ(manager.CurrentIndex(), 0);
}

TEST_F(TutorialStepsTest, WalkingForthAndBackEndsTheCurrentStepFirst) {
    MakeManager(3);
    Events::QvTutorialEvent::StartTutorial();
    Events::QvTutorialEvent::Previous();  // at the first step: only the notification
    Events::QvTutorialEvent::Next();
    Events::QvTutorialEvent::Previous();
    // Each real move ends the step being left before it runs the other one. The first "onPrevious"
    // has no entries after it, since A is neither ended nor run again at the lower bound.
    EXPECT_EQ(log, (Names{"onStart", "run A", "onPrevious", "onNext", "end A", "run B", "onPrevious", "end B", "run A"}));
}

// Pins two asymmetries: a restart goes back to the first step without ending the current one,
// while an end calls onEnd on all steps, run or not.
TEST_F(TutorialStepsTest, EndingEndsStepsThatNeverRanAndStartDoesNotEndARunningStep) {
    QvTutorialManager& manager = MakeManager(3);
    Events::QvTutorialEvent::StartTutorial();
    Events::QvTutorialEvent::Next();
    log.clear();
    Events::QvTutorialEvent::StartTutorial();  // B is still running and stays so
    EXPECT_EQ(log, (Names{"onStart", "run A"}));
    EXPECT_EQ(manager.CurrentIndex(), 0);

    log.clear();
    Events::QvTutorialEvent::EndTutorial();
    // C never ran and A had already been running twice, yet each gets exactly one end call, in
    // reverse order.
    EXPECT_EQ(log, (Names{"onEnd", "end C", "end B", "end A"}));
}

TEST_F(TutorialStepsTest, ADisabledManagerMissesCommandsAndAnUnknownCommandIsOutOfRange) {
    QvTutorialManager& manager = MakeManager(2);
    manager.SetEnabled(false);
    Events::QvTutorialEvent::StartTutorial();
    EXPECT_TRUE(log.empty());
    // The manager must be listening again, or the bad command would reach nobody and nothing could
    // throw.
    manager.SetEnabled(true);
    try {
        // The exception has to pass through the event dispatch to the sender. Its message must
        // contain the event's name, so that the log of a failure points at the source.
        Events::QvTutorialEvent::Trigger(static_cast<Events::QvTutorialEventType>(4));
        FAIL() << "an unknown command was accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("TutorialEvent"), std::string::npos);
    }
    // Covers both halves: neither the missed start nor the rejected command left even a
    // notification.
    EXPECT_TRUE(log.empty());
}

TEST_F(TutorialStepsTest, StartingWithoutStepsIsOneLogLineAndNothingBreaks) {
    // Opened before the manager is built, so that lines logged during setup count as well.
    platform::CaptureLog capture;
    MakeManager(0);
    Events::QvTutorialEvent::StartTutorial();
    Events::QvTutorialEvent::StartTutorial();
    Events::QvTutorialEvent::Next();
    Events::QvTutorialEvent::Previous();
    // Notifications go out even with no steps. Next finds nothing to move to and becomes an end,
    // hence "onNext" followed by "onEnd", while Previous only announces itself.
    EXPECT_EQ(log, (Names{"onStart", "onStart", "onNext", "onEnd", "onPrevious"}));
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "'tutorials'"));
    // Two starts and two moves on an empty list still add up to one error line.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(TutorialStepsTest, TutorialButtonsReportThePressThenMoveTheTutorial) {
    MakeManager(3);
    class PressLog : public platform::Component, public Events::IQvEventListener<Events::QvUIButtonEvent> {
    public:
        // Set only after the component has been created. It is read on a press and not on
        // enabling, so the null value in between does no harm.
        Names* log = nullptr;
        void OnEnable() override { Events::QvEventStartListening<Events::QvUIButtonEvent>(this); }
        void OnDisable() override { Events::QvEventStopListening<Events::QvUIButtonEvent>(this); }
        void OnQvEvent(Events::QvUIButtonEvent e) override { log->push_back("press " + e.ButtonType->GetGameObject().GetName()); }
    };
    kit_testing::MakeOn<PressLog>("PressLog").log = &log;
    // Its action is left at the default, which the expected log shows to be a move forward.
    auto& next = kit_testing::MakeButton<QvTutorialButton>("Next");
    auto& back = kit_testing::MakeButton<QvTutorialButton>("Back");
    back.buttonAction = ButtonAction::Previous;
    kit_testing::MakeOn<QvTutorialEventDispatcher>("Dispatcher").StartTutorial();
    log.clear();

    kit_testing::Press(next);
    kit_testing::Press(back);
    // The press record comes before the tutorial's reaction for both buttons: the bus hears "press
    // Next" first, and only then does A end and B run.
    EXPECT_EQ(log, (Names{"press Next", "onNext", "end A", "run B", "press Back", "onPrevious", "end B", "run A"}));

    back.buttonAction = static_cast<ButtonAction>(5);
    log.clear();
    platform::CaptureLog capture;
    kit_testing::Press(back);  // the press itself still counts; the bad action is logged
    EXPECT_EQ(log, (Names{"press Back"}));
    EXPECT_TRUE(capture.Contains("buttonAction"));
}

TEST_F(TutorialStepsTest, TriggerVolumeMovesOnOnlyForTheTag) {
    // Added before any collider is created, so the colliders find a physics world.
    engine.AddService<platform::PhysicsWorld>();
    MakeManager(3);
    Events::QvTutorialEvent::StartTutorial();
    log.clear();

    auto& spot = platform::GameObject::Create("Spot");
    auto& zone = spot.AddComponent<platform::BoxCollider>();
    zone.SetSize({2, 2, 2});
    zone.SetTrigger(true);
    spot.AddComponent<QvNextTutorialOnTrigger>().tagToTrigger = "Player";

    auto& stranger = platform::GameObject::Create("Stranger");
    stranger.GetTransform().SetPosition({10, 0, 0});
    stranger.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    auto& player = platform::GameObject::Create("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition({-10, 0, 0});
    player.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    // Lets physics see both spheres outside the zone first, so the later moves count as entering
    // it.
    engine.StepFrames(2, 0.02f);

    stranger.GetTransform().SetPosition({0.5f, 0, 0});
    engine.StepFrames(3, 0.02f);
    // The stranger overlaps the zone but lacks the tag, so no command was sent. It stays inside
    // while the player enters, which shows that the single move below belongs to the player.
    EXPECT_TRUE(log.empty());
    player.GetTransform().SetPosition({-0.5f, 0, 0});
    engine.StepFrames(3, 0.02f);
    EXPECT_EQ(log, (Names{"onNext", "end A", "run B"}));
}

}  // namespace
