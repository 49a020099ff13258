/*
 * Checks the buttons that sell towers for coins or for a watched advertisement, and the labels
 * that show prices and coins. The fixture builds the two paid buttons, while MakeRewarded adds
 * rewarded ones with the hot deal made certain or impossible. A purchase is judged by the trail it
 * leaves: hub notifications in order, tutorial stage, SDK calls, purse and click sound. Some
 * events belong to classes and not to the fixture's objects, so handlers added to them are taken
 * off again before their captured locals go.
 */
#include "UiGameTestSupport.h"

#include "platform/data/Random.h"
#include "platform/log/Log.h"
#include "ui/AgentTowerButton.h"
#include "ui/AgentTowerButtonRewarded.h"
#include "ui/ButtonCostInfo.h"
#include "ui/CoinsInfo.h"
#include "ui/DinoTowerButton.h"
#include "ui/DinoTowerButtonRewarded.h"

#include <string>
#include <vector>

namespace tarnhold::testing {
namespace {

using platform::GameObject;
using Names = std::vector<std::string>;

class PurchaseButtonsTest : public UiGameTest {
protected:
    PurchaseButtonsTest() {
        engine.BeginBuild();
        agentButton = &MakeButton("AgentTowerButton", {0, 700});
        agent = &agentButton->GetGameObject().AddComponent<AgentTowerButton>();
        agent->button = *agentButton;
        agent->audioSource = MakeSource(agentButton->GetGameObject());
        dinoButton = &MakeButton("DinoTowerButton", {120, 700});
        dino = &dinoButton->GetGameObject().AddComponent<DinoTowerButton>();
        dino->button = *dinoButton;
        dino->audioSource = MakeSource(dinoButton->GetGameObject());
        engine.EndBuild();
        // Stage 4 stands for free play: a purchase there raises its own notification and leaves
        // the tutorial alone.
        GameManager::SetTutorial(4);
    }

    /// A rewarded button of type T on level number `levelNumber`, hot deal certain or impossible.
    template <class T>
    T& MakeRewarded(const std::string& name, glm::vec2 at, int levelNumber, bool dealCertain) {
        // The level has to be set before the button is built, because the hot deal is decided when
        // the button comes up and not when it is clicked.
        GameManager::SetCurrentLevelNumber(levelNumber);
        engine.BeginBuild();
        platform::Button& button = MakeButton(name, at);
        auto& rewarded = button.GetGameObject().AddComponent<T>();
        // The two extremes take chance out of the test: with 1.0 the draw lets the deal through,
        // with -1.0 it cannot.
        rewarded.bonusProbabilityThreshold = dealCertain ? 1.0f : -1.0f;
        rewarded.hotDeal = GameObject::Create(name + "HotDeal");
        rewarded.audioSource = MakeSource(button.GetGameObject());
        engine.EndBuild();
        return rewarded;
    }
    // The component must share its game object with a Button, as it does in the constructor and in
    // MakeRewarded.
    static platform::Button& ButtonOf(platform::Component& c) { return *c.GetComponent<platform::Button>(); }
    // Tells only that the source is playing now, so a button clicked earlier needs its source
    // stopped before the next check.
    static bool ClickSounded(platform::Component& c) {
        return c.GetComponent<platform::AudioSource>()->IsPlaying();
    }

    platform::Button* agentButton = nullptr;
    AgentTowerButton* agent = nullptr;
    platform::Button* dinoButton = nullptr;
    DinoTowerButton* dino = nullptr;
};

TEST_F(PurchaseButtonsTest, PaidClicksAnnounceThePurchaseAndStepTheTutorial) {
    struct Case {
        const char* what;
        bool agentButton;
        int stage;
        Names raised;
        int stageAfter;
        bool grabberOn;
    };
    // In these rows an agent click moves stage 1 to 2 and stage 2 to 3, and switches the grabber
    // on only in the second case. A dino click never moves the stage, but at stage 2 it raises
    // five tutorial notifications after its own.
    const Case cases[] = {
        {"agent in free play", true, 4, {"OnAddAgentTowerButton"}, 4, false},
        {"agent, stage 1",
         true,
         1,
         {"OnAddAgentTowerButton", "OnDisableClickingHand", "OnAddATowerButtonDisabled", "OnEnableBattleButton"},
         2,
         false},
        {"agent, stage 2",
         true,
         2,
         {"OnAddAgentTowerButton", "OnDisableBattleButton", "OnDisableClickingHand", "OnAddATowerButtonDisabled",
          "OnEnableDraggingHand"},
         3,
         true},
        {"agent, stage 3", true, 3, {"OnAddAgentTowerButton"}, 3, false},
        {"dino in free play", false, 4, {"OnAddDinoTowerButton"}, 4, false},
        {"dino, stage 1", false, 1, {"OnAddDinoTowerButton"}, 1, false},
        {"dino, stage 2",
         false,
         2,
         {"OnAddDinoTowerButton", "OnEnableBattleButton", "OnDisableClickingHand", "OnAddDTowerButtonDisabled",
          "OnClickingHandToBattleButton", "OnEnableClickingHand"},
         2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager::SetTutorial(c.stage);
        // Off before each row, so the check below shows whether this click switched it on.
        grabber->SetEnabled(false);
        // The two button types are unrelated, so one side is cast to their common base to give the
        // conditional expression a single type.
        platform::Component& clicked = c.agentButton ? static_cast<platform::Component&>(*agent) : *dino;
        // A sound still playing from an earlier row would pass the check for this one.
        clicked.GetComponent<platform::AudioSource>()->Stop();
        HubRecorder recorder(Hub());
        Tap(ButtonOf(clicked));
        EXPECT_EQ(recorder.raised, c.raised);
        EXPECT_EQ(GameManager::Tutorial(), c.stageAfter);
        EXPECT_EQ(grabber->IsEnabled(), c.grabberOn);
        EXPECT_TRUE(ClickSounded(clicked));
    }
}

TEST_F(PurchaseButtonsTest, HotDealIsNeverOfferedBeforeLevelFour) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // The deal is set to certain, so the level alone can be what holds it back.
        auto& button = MakeRewarded<AgentTowerButtonRewarded>("Agent" + std::to_string(level), {0, 0}, level, true);
        EXPECT_FALSE(button.bonusEnabled);
        EXPECT_FALSE(button.hotDeal->IsActiveSelf());
    }
    auto& fourth = MakeRewarded<DinoTowerButtonRewarded>("Dino4", {0, 0}, 4, true);
    EXPECT_TRUE(fourth.bonusEnabled);
    EXPECT_TRUE(fourth.hotDeal->IsActiveSelf());
}

TEST_F(PurchaseButtonsTest, ShuffleDrawsOnlyWhenTheDealMayBeOffered) {
    platform::Random::InitState(7);
    const platform::RandomGenerator::State before = platform::Random::Default().GetState();
    MakeRewarded<AgentTowerButtonRewarded>("Early", {0, 0}, 3, true);
    // An equal state means that not one number was drawn. Below level four a draw would change
    // nothing on screen, yet it would shift the later results of the shared generator.
    EXPECT_EQ(platform::Random::Default().GetState(), before);
    MakeRewarded<AgentTowerButtonRewarded>("Late", {0, 100}, 4, true);
    EXPECT_NE(platform::Random::Default().GetState(), before);
}

TEST_F(PurchaseButtonsTest, RewardedAgentPurchaseWithAndWithoutTheHotDeal) {
    struct Case {
        bool deal;
        std::size_t towers;
    };
    // The hot deal doubles the towers, not the advertisement: both rounds expect one SDK call and
    // one advertisement event, with one tower in the first round and two in the second.
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.deal ? "hot deal" : "plain");
        auto& button = MakeRewarded<AgentTowerButtonRewarded>(c.deal ? "Deal" : "Plain", {300, 300}, 5, c.deal);
        int classEvents = 0, rewarded = 0, ads = 0;
        std::vector<std::string> order;
        AgentTowerButtonRewarded::OnAgentSpawnByWatchingAd += {this, "count", [&] { ++classEvents; order.push_back("class"); }};
        GameManager::OnRewardedAdShown += {this, "count", [&] { ++rewarded; order.push_back("rewarded"); }};
        GameManager::OnAdsShown += {this, "count", [&] { ++ads; }};
        HubRecorder recorder(Hub());
        Hub().OnAddAgentTowerButtonRewarded += {this, "order", [&] { order.push_back("tower"); }};
        // Read just before the tap, so the later comparison covers this purchase alone.
        const int purse = GameManager::StorageCash();

        Tap(ButtonOf(button));

        EXPECT_EQ(sdk.calls, Names{"rewarded"});
        EXPECT_EQ(recorder.CountOf("OnAddAgentTowerButtonRewarded"), c.towers);
        EXPECT_EQ(classEvents, static_cast<int>(c.towers));
        EXPECT_EQ(rewarded, 1);
        EXPECT_EQ(ads, 1);
        // Guards the three index reads below. Without the deal the list holds exactly these three
        // entries; with it, more follow for the second tower.
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[0], "rewarded") << "the controller hears of the advertisement before the towers";
        EXPECT_EQ(order[1], "tower");
        EXPECT_EQ(order[2], "class");
        EXPECT_EQ(GameManager::StorageCash(), purse) << "a rewarded tower is free";
        EXPECT_EQ(button.BonusGiven(), c.deal);
        EXPECT_FALSE(button.hotDeal->IsActiveSelf()) << "no deal on offer after the reward";

        // Removal goes by owner and name, so the callback can be empty. The handlers refer to
        // locals of this round and would outlive them if they stayed on these class-wide events.
        AgentTowerButtonRewarded::OnAgentSpawnByWatchingAd -= {this, "count", {}};
        GameManager::OnRewardedAdShown -= {this, "count", {}};
        GameManager::OnAdsShown -= {this, "count", {}};
        Hub().OnAddAgentTowerButtonRewarded -= {this, "order", {}};
        // The fixture's SDK serves both rounds, and the next one again expects a single call.
        sdk.calls.clear();
    }
}

TEST_F(PurchaseButtonsTest, AgentHotDealIsGrantedOncePerButtonAndDinoOncePerShowing) {
    auto& agentAd = MakeRewarded<AgentTowerButtonRewarded>("AgentAd", {300, 300}, 6, true);
    auto& dinoAd = MakeRewarded<DinoTowerButtonRewarded>("DinoAd", {300, 400}, 6, true);
    // Calling AD(true) directly stands for a finished advertisement, without the tap and the SDK.
    // Each button spends its deal here.
    agentAd.AD(true);
    dinoAd.AD(true);
    EXPECT_FALSE(agentAd.bonusEnabled);
    EXPECT_FALSE(dinoAd.bonusEnabled);
    // Hiding and showing is what may renew a deal. The dino button decides anew each time, while
    // the agent button remembers that its deal was given.
    for (platform::Component* c : {static_cast<platform::Component*>(&agentAd), static_cast<platform::Component*>(&dinoAd)}) {
        c->GetGameObject().SetActive(false);
        c->GetGameObject().SetActive(true);
    }
    EXPECT_FALSE(agentAd.bonusEnabled) << "the agent deal does not come back for this button";
    EXPECT_FALSE(agentAd.hotDeal->IsActiveSelf());
    EXPECT_TRUE(dinoAd.bonusEnabled) << "the dino deal comes back each time the button shows";
    EXPECT_TRUE(dinoAd.hotDeal->IsActiveSelf());

    // Created only now, so it counts the second advertisement alone: one tower, since the deal has
    // been used up.
    HubRecorder recorder(Hub());
    agentAd.AD(true);
    EXPECT_EQ(recorder.CountOf("OnAddAgentTowerButtonRewarded"), 1u);
}

TEST_F(PurchaseButtonsTest, FailedAdvertisementGrantsNothingButTheClickStillSounds) {
    // At stage 1 a granted agent tower would move the tutorial on, so an unchanged stage is real
    // evidence that nothing was granted.
    GameManager::SetTutorial(1);
    sdk.rewardedAnswer = TestPublisherSdk::Answer::Failure;
    auto& button = MakeRewarded<AgentTowerButtonRewarded>("AgentAd", {300, 300}, 5, true);
    int events = 0;
    GameManager::OnRewardedAdShown += {this, "count", [&] { ++events; }};
    HubRecorder recorder(Hub());
    Tap(ButtonOf(button));
    EXPECT_EQ(sdk.calls, Names{"rewarded"});
    EXPECT_TRUE(recorder.raised.empty());
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(button.bonusEnabled) << "the offer stands";
    EXPECT_FALSE(button.BonusGiven());
    EXPECT_EQ(GameManager::Tutorial(), 1);
    // The sound belongs to the click and does not depend on how the advertisement ends.
    EXPECT_TRUE(ClickSounded(button));
    GameManager::OnRewardedAdShown -= {this, "count", {}};
}

TEST_F(PurchaseButtonsTest, WatchedAdvertisementStepsTheTutorialLikeAPaidTower) {
    GameManager::SetTutorial(1);
    // Level 2 with the deal ruled out gives exactly one tower, so the list holds a single purchase
    // followed by its tutorial steps.
    auto& agentAd = MakeRewarded<AgentTowerButtonRewarded>("AgentAd", {300, 300}, 2, false);
    HubRecorder recorder(Hub());
    agentAd.AD(true);
    EXPECT_EQ(recorder.raised, (Names{"OnAddAgentTowerButtonRewarded", "OnDisableClickingHand",
                                      "OnAddATowerButtonDisabled", "OnEnableBattleButton"}));
    EXPECT_EQ(GameManager::Tutorial(), 2);

    auto& dinoAd = MakeRewarded<DinoTowerButtonRewarded>("DinoAd", {300, 400}, 2, false);
    // The agent purchase has left the tutorial at stage 2, the stage at which a dino tower raises
    // its own steps, so the two halves cannot change places. Clearing the list lets the same
    // recorder serve both.
    recorder.raised.clear();
    dinoAd.AD(true);
    EXPECT_EQ(recorder.raised, (Names{"OnAddDinoTowerButtonRewarded", "OnEnableBattleButton", "OnDisableClickingHand",
                                      "OnAddDTowerButtonDisabled", "OnClickingHandToBattleButton",
                                      "OnEnableClickingHand"}));
    EXPECT_EQ(GameManager::Tutorial(), 2);
}

TEST_F(PurchaseButtonsTest, AnAnswerThatArrivesAfterTheButtonIsGoneGrantsNothing) {
    sdk.rewardedAnswer = TestPublisherSdk::Answer::Hold;
    auto& button = MakeRewarded<AgentTowerButtonRewarded>("AgentAd", {300, 300}, 5, false);
    Tap(ButtonOf(button));
    ASSERT_TRUE(sdk.HasHeldRewarded());
    platform::Destroy(button.GetGameObject());
    // The button has to be really gone before the answer comes, so the destruction gets its frame
    // first.
    engine.Step(1.0f / 60.0f);
    HubRecorder recorder(Hub());
    // True because the SDK still held the request. The callback runs with a success, and must
    // notice by itself that its button no longer exists.
    EXPECT_TRUE(sdk.FinishRewarded(true));
    EXPECT_TRUE(recorder.raised.empty());
}

TEST_F(PurchaseButtonsTest, PriceAndCoinLabelsShowShorthandAndRewriteOnlyOnChange) {
    engine.BeginBuild();
    auto& labels = GameObject::Create("Labels");
    auto& agentCost = labels.AddComponent<AgentButtonCostInfo>();
    agentCost.text = Element("AgentCost").GetGameObject().AddComponent<platform::Text>();
    auto& dinoCost = labels.AddComponent<DinoButtonCostInfo>();
    dinoCost.text = Element("DinoCost").GetGameObject().AddComponent<platform::Text>();
    auto& inLevel = labels.AddComponent<CoinsInfo>();
    // The two coin labels are of the same class and share one game object; only coinsType decides
    // which amount each shows.
    inLevel.coinsType = CoinsType::InLevel;
    inLevel.coinsText = Element("InLevel").GetGameObject().AddComponent<platform::Text>();
    auto& purse = labels.AddComponent<CoinsInfo>();
    purse.coinsType = CoinsType::Storage;
    purse.coinsText = Element("Purse").GetGameObject().AddComponent<platform::Text>();
    engine.EndBuild();

    GameManager::SetAddATowerCost(1500);
    GameManager::SetAddDTowerCost(25);
    GameManager::SetStorageCash(2147483647);
    GameManager::InLevelCash = 130;
    engine.Step(1.0f / 60.0f);
    // Amounts from a thousand up are shortened: 1500 becomes 1.5K and 2147483647 is rounded to
    // 2.15B, while 25 and 130 stay whole. Prices carry a plus sign, coin amounts do not.
    EXPECT_EQ(agentCost.text->GetText(), "+1.5K");
    EXPECT_EQ(dinoCost.text->GetText(), "+25");
    EXPECT_EQ(inLevel.coinsText->GetText(), "130");
    EXPECT_EQ(purse.coinsText->GetText(), "2.15B");

    // Changes the text behind the label's back. It survives the next frame only if the label
    // compares the price with the last one shown and does not write every frame.
    agentCost.text->SetText("untouched");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(agentCost.text->GetText(), "untouched") << "an unchanged price is not rewritten";
    GameManager::SetAddATowerCost(325);
    // Zero must appear as "0"; an empty label or the old 130 would be wrong.
    GameManager::InLevelCash = 0;
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(agentCost.text->GetText(), "+325");
    EXPECT_EQ(inLevel.coinsText->GetText(), "0");
}

TEST_F(PurchaseButtonsTest, CoinLabelOfAnUnknownTypeIsReportedAndLeftAlone) {
    // Asked directly, an unknown type is an exception. Inside a running label it must turn into
    // one log report, which the rest of the test checks.
    EXPECT_THROW(CoinsInfo::CoinsOf(static_cast<CoinsType>(2)), std::out_of_range);
    engine.BeginBuild();
    auto& info = GameObject::Create("Coins").AddComponent<CoinsInfo>();
    info.coinsType = static_cast<CoinsType>(7);
    info.coinsText = Element("Coins").GetGameObject().AddComponent<platform::Text>();
    info.coinsText->SetText("as authored");
    engine.EndBuild();
    // Capturing starts before the first frame, so the report made while the frames run is caught.
    platform::CaptureLog log;
    engine.StepFrames(3);
    EXPECT_EQ(info.coinsText->GetText(), "as authored");
    std::size_t reports = 0;
    // Each matching line adds one, so three frames with a report in each would give 3.
    for (const platform::LogLine& line : log.Lines()) reports += line.text.find("coinsType") != std::string::npos;
    EXPECT_EQ(reports, 1u) << "reported once, not every frame";
}

}  // namespace
}  // namespace tarnhold::testing
