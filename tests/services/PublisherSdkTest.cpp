/*
 * Exercises the advertisement SDK reached through PublisherSdk::Instance(): the fallback when none
 * is installed, the local SDK that plays timed cards, and the scripted test double. The fixture
 * sets up an engine with input and UI services and then creates the local SDK, so cards progress
 * with the frames a test steps. Answers hands out callbacks that append words to one list, and
 * tests compare the whole list, so a missing, early or doubled answer shows up. The installed SDK
 * is shared state, so two tests also check that it is gone once its owner has been destroyed.
 */
#include "services/AdCard.h"
#include "services/LocalPublisherSdk.h"
#include "services/PublisherSdk.h"
#include "services/TestPublisherSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputService.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnhold {
namespace {

// At this step Run(0.5f) is ten frames, and the waits below miss or pass a deadline by at least
// one frame.
constexpr float kFrame = 0.05f;

/// Every answer an SDK gives, in order, so a test sees both what came and how often.
struct Answers {
    std::vector<std::string> got;
    // The callback keeps a pointer to this object, so an Answers has to stay in place until its
    // last callback has come.
    std::function<void()> Closed() {
        return [this] { got.emplace_back("closed"); };
    }
    std::function<void(bool)> Result() {
        return [this](bool success) { got.emplace_back(success ? "success" : "failure"); };
    }
};

TEST(PublisherSdkTest, WithoutAnInstalledSdkNothingIsShownAndEveryCallbackComesAtOnce) {
    ASSERT_FALSE(PublisherSdk::HasInstance());
    Answers answers;
    // No engine exists here to step frames, so both callbacks must run inside the calls
    // themselves.
    EXPECT_FALSE(PublisherSdk::Instance().ShowInterstitial(answers.Closed()));
    EXPECT_FALSE(PublisherSdk::Instance().ShowRewarded(answers.Result(), "a tower"));
    EXPECT_EQ(answers.got, (std::vector<std::string>{"closed", "failure"}));
}

class LocalSdkTest : public ::testing::Test {
protected:
    // Short timings, in frames of kFrame: a rewarded card lasts 20, an interstitial 10, and the
    // spacing between interstitials is 40. Below level 4 an unforced interstitial is refused.
    LocalSdkTest() {
        sdk.rewardedSeconds = 1.0f;
        sdk.interstitialSeconds = 0.5f;
        sdk.interstitialInterval = 2.0f;
        sdk.firstInterstitialLevel = 4;
    }
    /// Runs frames of game time.
    void Run(float seconds) { engine.StepSeconds(seconds, kFrame); }

    // Declaration order matters: the services are added through the engine, and the SDK is created
    // once both are there.
    platform::Engine engine;
    platform::InputService& input = engine.AddService<platform::InputService>();
    platform::UiSystem& ui = engine.AddService<platform::UiSystem>();
    LocalPublisherSdk& sdk = LocalPublisherSdk::Create();
    Answers answers;
};

TEST_F(LocalSdkTest, InstallsItselfAndSurvivesSceneLoads) {
    engine.Scenes().Register("Other", [](platform::Scene&) {});
    EXPECT_EQ(&PublisherSdk::Instance(), &sdk);
    engine.Scenes().LoadScene("Other");
    // The other scene is empty, so an SDK that went down with the old scene would be missing after
    // this frame.
    engine.Step(kFrame);
    EXPECT_TRUE(sdk.IsAlive());
    EXPECT_EQ(&PublisherSdk::Instance(), &sdk);
}

TEST_F(LocalSdkTest, ASecondSdkRemovesItselfAndTheFirstStaysInstalled) {
    LocalPublisherSdk& second = LocalPublisherSdk::Create("PublisherSdk 2");
    // The second SDK is expected to be destroyed during the step, so it is watched through a Ref,
    // which then tests false, and not through the plain reference.
    platform::Ref<LocalPublisherSdk> secondRef = &second;
    engine.Step(kFrame);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(&PublisherSdk::Instance(), &sdk);
}

TEST_F(LocalSdkTest, RewardedCardStatesTheRewardAndGrantsItOnlyAtItsEnd) {
    ASSERT_TRUE(sdk.card);
    EXPECT_TRUE(sdk.ShowRewarded(answers.Result(), "a free tower"));
    EXPECT_TRUE(sdk.card->IsShowing());
    EXPECT_NE(sdk.card->Text().find("a free tower"), std::string::npos);
    Run(0.5f);
    EXPECT_TRUE(answers.got.empty());
    // Half of the one-second card has run. The tolerance of 0.06 is a little more than the 0.05
    // that one frame adds to the bar.
    EXPECT_NEAR(sdk.card->progressBar->GetFillAmount(), 0.5f, 0.06f);
    // Brings the total to 1.05 s, one frame past the end of the card.
    Run(0.55f);
    EXPECT_EQ(answers.got, std::vector<std::string>{"success"});
    EXPECT_FALSE(sdk.card->IsShowing());
    Run(2.0f);
    EXPECT_EQ(answers.got.size(), 1u);
}

TEST_F(LocalSdkTest, ClosingARewardedCardEarlyIsARefusalDeliveredOnce) {
    sdk.ShowRewarded(answers.Result());
    Run(0.5f);
    // Through the real close button, pressed with the pointer.
    const glm::vec2 at = platform::UiSystem::ScreenCentreOf(*sdk.card->closeButton->GetComponent<platform::RectTransform>());
    input.QueuePointerDown(at);
    input.QueuePointerUp(at);
    engine.StepFrames(2, kFrame);
    EXPECT_EQ(answers.got, std::vector<std::string>{"failure"});
    // Neither another close with no card up nor running past the card's full length may add a
    // second answer.
    sdk.CloseCard();
    Run(1.0f);
    EXPECT_EQ(answers.got, std::vector<std::string>{"failure"});
}

TEST_F(LocalSdkTest, ARequestWhileACardIsUpFailsAtOnceAndTheFirstRunsOn) {
    sdk.ShowRewarded(answers.Result());
    EXPECT_FALSE(sdk.ShowRewarded(answers.Result()));
    // The request is forced, so pacing cannot be what refuses it; only the card already up can.
    EXPECT_FALSE(sdk.ShowInterstitial(answers.Closed(), -1.0f, true));
    // Refused requests answer inside the call, so both words come ahead of the answer to the
    // request made first.
    EXPECT_EQ(answers.got, (std::vector<std::string>{"failure", "closed"}));
    Run(1.05f);
    EXPECT_EQ(answers.got, (std::vector<std::string>{"failure", "closed", "success"}));
}

TEST_F(LocalSdkTest, CardsRunInGameTimeAndStopWhileTimeIsFrozen) {
    sdk.ShowRewarded(answers.Result());
    platform::Time::SetTimeScale(0.0f);
    // Five times the card's length in frames, none of which may count towards it.
    Run(5.0f);
    EXPECT_TRUE(answers.got.empty());
    platform::Time::SetTimeScale(1.0f);
    Run(1.05f);
    EXPECT_EQ(answers.got, std::vector<std::string>{"success"});
}

TEST_F(LocalSdkTest, InterstitialClosesByItself) {
    // Level 5 is past the first interstitial level of 4, so the unforced request below passes the
    // pacing rules.
    sdk.ReportGameStarted(5);
    EXPECT_TRUE(sdk.ShowInterstitial(answers.Closed()));
    EXPECT_EQ(sdk.Showing(), LocalPublisherSdk::CardKind::Interstitial);
    Run(0.4f);
    EXPECT_TRUE(answers.got.empty());
    Run(0.15f);
    EXPECT_EQ(answers.got, std::vector<std::string>{"closed"});
    EXPECT_EQ(sdk.Showing(), LocalPublisherSdk::CardKind::None);
}

TEST_F(LocalSdkTest, InterstitialPacing) {
    // The rows share one SDK, so each depends on those before it and their order must be kept.
    // After the fifth row's card closes, 1.05 s pass before the sixth request and 1.6 s before the
    // seventh, still short of the 2 s spacing; by the eighth it is 3.65 s and the card shows.
    struct Step {
        int level;         // reported as started before the request
        float waitBefore;  // game seconds before the request
        bool force;
        bool shows;
    };
    // clang-format off
    const std::vector<Step> steps = {
        {1, 0.0f, false, false},  // first levels: none
        {3, 5.0f, false, false},
        {4, 0.0f, false, true},   // first level with one
        {4, 5.0f, false, false},  // never two in a row, however long ago
        {4, 0.0f, false, true},   // the run is broken, and the last card closed long enough ago
        {5, 1.0f, false, false},  // skipped for the row; the next request is within the spacing
        {5, 0.0f, false, false},  // within the spacing
        {5, 1.5f, false, true},
        {5, 0.0f, true, true},    // forced
    };
    // clang-format on
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        sdk.ReportGameStarted(steps[i].level);
        Run(steps[i].waitBefore);
        // Drops the previous row's answer, so the checks below see this request alone.
        answers.got.clear();
        EXPECT_EQ(sdk.ShowInterstitial(answers.Closed(), -1.0f, steps[i].force), steps[i].shows);
        // A refused request has answered by now, while a shown card still owes its answer. After
        // the run below both cases must hold exactly one.
        EXPECT_EQ(answers.got, steps[i].shows ? std::vector<std::string>{} : std::vector<std::string>{"closed"});
        Run(0.55f);  // lets a shown card close
        EXPECT_EQ(answers.got, std::vector<std::string>{"closed"});
    }
}

TEST_F(LocalSdkTest, ADestroyedSdkStillAnswersWhatWasPending) {
    sdk.ShowRewarded(answers.Result());
    platform::Destroy(sdk.GetGameObject());
    // The destruction is completed in this frame, and the waiting request gets its failure then
    // instead of being left without an answer.
    engine.Step(kFrame);
    EXPECT_EQ(answers.got, std::vector<std::string>{"failure"});
    EXPECT_FALSE(PublisherSdk::HasInstance());
}

TEST_F(LocalSdkTest, ReportsGoToTheLog) {
    platform::CaptureLog log;
    sdk.ReportGameStarted(7);
    sdk.ReportGameFinished(true, 0);
    sdk.ReportGameFinished(false, 0);
    EXPECT_TRUE(log.Contains("game started at level 7"));
    EXPECT_TRUE(log.Contains("game finished, won, score 0"));
    EXPECT_TRUE(log.Contains("game finished, lost, score 0"));
}

TEST_F(LocalSdkTest, WithoutACardTheTimingIsTheSame) {
    // Only the card goes; the SDK stays. The reward must still come between 0.9 s and 1.05 s,
    // which shows that the SDK keeps the time and not the card.
    platform::Destroy(sdk.card->GetGameObject());
    engine.Step(kFrame);
    ASSERT_FALSE(sdk.card);
    sdk.ShowRewarded(answers.Result());
    Run(0.9f);
    EXPECT_TRUE(answers.got.empty());
    Run(0.15f);
    EXPECT_EQ(answers.got, std::vector<std::string>{"success"});
}

TEST(TestPublisherSdkTest, AnswersAsChosenAndRecordsEveryCall) {
    Answers answers;
    {
        // The inner scope ends the double's life before the last check, which proves that it
        // uninstalls itself.
        TestPublisherSdk test;
        EXPECT_EQ(&PublisherSdk::Instance(), &test);
        test.rewardedAnswer = TestPublisherSdk::Answer::Failure;
        PublisherSdk::Instance().ShowRewarded(answers.Result(), "x2 coins");
        test.rewardedAnswer = TestPublisherSdk::Answer::Hold;
        PublisherSdk::Instance().ShowRewarded(answers.Result());
        // Fails at once and leaves the held request in place. This is the second "failure" in the
        // list below, the first being the answer chosen for "x2 coins".
        PublisherSdk::Instance().ShowRewarded(answers.Result());  // one is held already
        test.interstitialShows = true;
        PublisherSdk::Instance().ShowInterstitial(answers.Closed());
        PublisherSdk::Instance().ReportGameStarted(3);
        PublisherSdk::Instance().ReportGameFinished(false, 0);
        EXPECT_EQ(answers.got, (std::vector<std::string>{"failure", "failure"}));
        // Finishing hands the held callback its answer and lets go of it, so a repeat finds
        // nothing and returns false. CloseInterstitial follows the same rule.
        EXPECT_TRUE(test.FinishRewarded(true));
        EXPECT_FALSE(test.FinishRewarded(true));
        EXPECT_TRUE(test.CloseInterstitial());
        EXPECT_FALSE(test.CloseInterstitial());
        EXPECT_EQ(answers.got, (std::vector<std::string>{"failure", "failure", "success", "closed"}));
        // Requests are recorded whatever their answer, so the failed and the refused one both
        // count among the three "rewarded" entries.
        EXPECT_EQ(test.calls, (std::vector<std::string>{"rewarded", "rewarded", "rewarded", "interstitial",
                                                        "started 3", "finished lost 0"}));
        EXPECT_EQ(test.rewards.front(), "x2 coins");
    }
    EXPECT_FALSE(PublisherSdk::HasInstance());
}

}  // namespace
}  // namespace tarnhold
