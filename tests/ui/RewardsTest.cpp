/*
 * Checks how earned coins are shown and paid out: the floating "+amount" labels and their pool,
 * the rounding of the bonus, the level-complete bonus panel, and an element pinned over a world
 * point. The label tests follow a label from the pool to its place on screen, through rising and
 * fading, and back to the pool. The panel tests drive a multiplier into the panel, then leave by
 * claiming or by going on without the bonus, and compare the purse, the panels and the requested
 * level loads. Time moves only through engine steps, so the durations passed to them bracket the
 * delays being tested.
 */
#include "UiGameTestSupport.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "ui/BonusMultiplier.h"
#include "ui/RewardHolder.h"
#include "ui/RewardInfoSpawner.h"
#include "ui/UIManager.h"
#include "ui/UiToWorldPos.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarnhold::testing {
namespace {

using platform::GameObject;

// Supplies a tagged main camera ten units in front of the world origin, so that tests can project
// a world point themselves and compare it with where an element was placed.
class RewardsTest : public UiGameTest {
protected:
    RewardsTest() {
        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<platform::Camera>();
    }

    /// A pool under the test canvas, started.
    RewardInfoSpawner& MakePool() {
        // The canvas and the template name are assigned inside the build block, before the pool
        // starts. The pool is read as filled only after the step. A test that wants the real label
        // must call RegisterLabelTemplate before this, since the name is looked up in the engine's
        // templates.
        engine.BeginBuild();
        auto& pool = GameObject::Create("RewardInfoSpawner").AddComponent<RewardInfoSpawner>();
        pool.canvas = *canvas;
        pool.rewardHolderTemplate = {"RewardLabel"};
        engine.EndBuild();
        engine.Step(1.0f / 60.0f);
        return pool;
    }
    void RegisterLabelTemplate() {
        engine.Templates().Register("RewardLabel", [](GameObject& root) {
            auto& rect = root.AddComponent<platform::RectTransform>();
            rect.SetSizeDelta({120, 40});
            auto& text = root.AddComponent<platform::Text>();
            // The holder needs its text reference set here, because the tests read the amount and
            // the fade through it.
            root.AddComponent<RewardHolder>().text = text;
        });
    }
    // Passing true includes inactive objects. Without it, labels waiting in the pool would be
    // missed and the size checks would count just the visible ones.
    std::vector<RewardHolder*> Labels() { return engine.FindObjectsOfType<RewardHolder>(true); }

    platform::Camera* camera = nullptr;
};

TEST_F(RewardsTest, LabelShowsTheAmountOverTheTargetAndRises) {
    RegisterLabelTemplate();
    auto& pool = MakePool();
    // MakePool leaves initialPool alone, so 20 is the component's default size.
    ASSERT_EQ(pool.AvailableCount(), 20u);
    EXPECT_EQ(Labels().size(), 20u);
    for (RewardHolder* label : Labels()) EXPECT_FALSE(label->GetGameObject().IsActiveSelf());

    GameObject& target = GameObject::Create("Target");
    target.GetTransform().SetPosition({1, 2, 0});
    pool.InstantiateRewardHolder(7, target.GetTransform());
    ASSERT_EQ(pool.InUseCount(), 1u);
    // With one label in use, one active holder is expected among the twenty, and the search finds
    // it by that state.
    RewardHolder* shown = nullptr;
    for (RewardHolder* label : Labels())
        if (label->GetGameObject().IsActiveSelf()) shown = label;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text->GetText(), "+7");
    // The expected point comes from the same camera, so the check holds whatever the screen size
    // is.
    const glm::vec3 expected = camera->WorldToScreenPoint({1, 2, 0});
    auto* rect = shown->GetComponent<platform::RectTransform>();
    const glm::vec2 placed = rect->GetScreenPosition();
    EXPECT_NEAR(placed.x, expected.x, 1e-3);
    EXPECT_NEAR(placed.y, expected.y, 1e-3);

    // The target moves left and down, away from the label. A label that followed it would change
    // x, and would sink where this one must rise. Screen y grows downwards, so rising means a
    // smaller y.
    target.GetTransform().SetPosition({-3, -3, 0});
    engine.StepSeconds(0.5f);
    EXPECT_NEAR(rect->GetScreenPosition().x, placed.x, 1e-3) << "placed once, does not follow its target";
    EXPECT_LT(rect->GetScreenPosition().y, placed.y) << "rises on screen";
}

// Takes 25 labels from a pool of 20 with no step in between, so none can return early and five
// more must be created. The second half checks that the enlarged pool keeps those extra labels.
TEST_F(RewardsTest, ABurstBeyondThePoolGrowsItAndEveryLabelComesBack) {
    RegisterLabelTemplate();
    auto& pool = MakePool();
    GameObject& target = GameObject::Create("Target");
    for (int i = 0; i < 25; ++i) pool.InstantiateRewardHolder(i, target.GetTransform());
    EXPECT_EQ(pool.InUseCount(), 25u);
    EXPECT_EQ(pool.AvailableCount(), 0u);
    EXPECT_EQ(Labels().size(), 25u);

    // The two steps bracket the label's lifetime: after 1.9 seconds the labels are still out and
    // fading, and after 2.1 seconds in total they are all back.
    engine.StepSeconds(1.9f);
    // Starts at full opacity, so the loop ends with the alpha of the most faded label.
    float lowest = 1.0f;
    for (RewardHolder* label : Labels()) lowest = std::min(lowest, label->text->GetColour().a);
    EXPECT_LT(lowest, 0.5f) << "fading by now";
    EXPECT_GT(lowest, 0.0f) << "never quite gone before the return";

    engine.StepSeconds(0.2f);
    EXPECT_EQ(pool.InUseCount(), 0u);
    EXPECT_EQ(pool.AvailableCount(), 25u);
    for (RewardHolder* label : Labels()) {
        EXPECT_FALSE(label->GetGameObject().IsActiveSelf());
        EXPECT_EQ(label->text->GetColour().a, 1.0f) << "reset for its next use";
    }
    // With 25 labels free again, one more request has to be served from the pool, so the total
    // number of holders stays at 25.
    pool.InstantiateRewardHolder(1, target.GetTransform());
    EXPECT_EQ(Labels().size(), 25u) << "reused, not grown";
}

// Compares two incomplete pools. The one with a canvas but no template still fills to its size of
// 2, while the one with no canvas reports an error, stays empty and ignores requests.
TEST_F(RewardsTest, PoolWithoutTemplateBuildsPlainLabelsAndWithoutCanvasMakesNone) {
    engine.BeginBuild();
    auto& pool = GameObject::Create("RewardInfoSpawner").AddComponent<RewardInfoSpawner>();
    pool.canvas = *canvas;
    pool.initialPool = 2;
    auto& bare = GameObject::Create("Bare").AddComponent<RewardInfoSpawner>();
    bare.initialPool = 3;
    engine.EndBuild();
    // Capturing has to begin before the step, because the missing canvas is reported while the
    // pools start.
    platform::CaptureLog log;
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(pool.AvailableCount(), 2u);
    EXPECT_EQ(bare.AvailableCount(), 0u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "'canvas' is not set"));
    GameObject& target = GameObject::Create("Target");
    // A request to the pool that could not be filled must pass without effect instead of creating
    // a label on demand.
    bare.InstantiateRewardHolder(5, target.GetTransform());
    EXPECT_EQ(bare.InUseCount(), 0u);
    pool.InstantiateRewardHolder(5, target.GetTransform());
    EXPECT_EQ(pool.InUseCount(), 1u);
}

// Pins down the arithmetic behind the claim as a plain function, with no engine or panel needed.
TEST(BonusFor, RoundsUpTheAuthoredProductAndStaysInRange) {
    struct Case {
        float multiplier;
        int cash;
        int bonus;
    };
    // The rows cover rounding, zero and the limits. 1.1f is slightly more than 1.1, so a plain
    // round-up of the exact product with 100 would give 111 instead of 110. A tiny product still
    // earns 1 coin, a huge one stops at INT_MAX, and a multiplier that is infinite or not a number
    // earns 0.
    const Case cases[] = {
        {2.5f, 130, 325},
        {1.25f, 130, 163},  // 162.5 rounded up
        {1.1f, 100, 110},   // the float's excess over 1.1 earns no extra coin
        {3.0f, 7, 21},
        {5.0f, 0, 0},
        {0.01f, 1, 1},
        {1000.0f, INT_MAX, INT_MAX},
        {std::numeric_limits<float>::infinity(), 10, 0},
        {std::numeric_limits<float>::quiet_NaN(), 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BonusMultiplier::BonusFor(c.multiplier, c.cash), c.bonus) << c.multiplier << " x " << c.cash;
}

// Sets up a won level with 130 coins earned, 1000 in the purse and level 6 stored, with the bonus
// panel showing and the main panel hidden. Leaving the panel reverses those two and loads level 6,
// which WentHome checks together.
class BonusPanelTest : public UiGameTest {
protected:
    BonusPanelTest() {
        engine.AddService<platform::AnimationSystem>();
        // The earnings are set before the panel is built and started, because the panel shows them
        // without any further call.
        GameManager::InLevelCash = 130;
        GameManager::SetStorageCash(1000);
        engine.BeginBuild();
        panel = &Element("levelCompletePanelWithRewardSys", {0, 0}, {1000, 800}).GetGameObject();
        claim = &MakeButton("ClaimButton", {100, 500});
        claim->GetTransform().SetParent(&panel->GetTransform());
        noClaim = &MakeButton("NoClaimButton", {300, 500});
        noClaim->GetTransform().SetParent(&panel->GetTransform());
        // The continue button starts hidden, so a test that later finds it active knows that the
        // panel's delay revealed it.
        noClaim->GetGameObject().SetActive(false);
        animator = &panel->AddComponent<platform::Animator>();
        bonus = &panel->AddComponent<BonusMultiplier>();
        bonus->claimButton = *claim;
        bonus->happyWithoutClaimButton = *noClaim;
        bonus->animator = *animator;
        bonus->multiplierText = Element("multiplierText").GetGameObject().AddComponent<platform::Text>();
        bonus->withoutMultiplierText = Element("withoutMultiplierText").GetGameObject().AddComponent<platform::Text>();
        mainPanel = &GameObject::Create("mainPanel");
        auto& hud = GameObject::Create("UIManager").AddComponent<UIManager>();
        hud.levelCompletePanelWithRewardSys = *panel;
        hud.levelCompletePanel = GameObject::Create("levelCompletePanel");
        hud.levelFailedPanel = GameObject::Create("levelFailedPanel");
        hud.mainPanel = *mainPanel;
        gm->uiManager = hud;
        engine.EndBuild();
        mainPanel->SetActive(false);
        GameManager::SetCurrentLevel(6);
        // The event is static and outlives the fixture, while the handler captures this. The owner
        // and the name "count" identify the subscription, so the destructor can remove it with an
        // empty function.
        GameManager::OnRewardedAdShown += {this, "count", [this] { ++rewardedShown; }};
        engine.Step(1.0f / 60.0f);
        loads.clear();  // the controller's own start-up load
    }
    ~BonusPanelTest() override { GameManager::OnRewardedAdShown -= {this, "count", {}}; }

    /// Home was taken: the bonus panel gave way to the main panel and the stored level loads.
    bool WentHome() const { return !panel->IsActiveSelf() && mainPanel->IsActiveSelf() && loads == std::vector<int>{6}; }

    GameObject* panel = nullptr;
    GameObject* mainPanel = nullptr;
    platform::Button* claim = nullptr;
    platform::Button* noClaim = nullptr;
    platform::Animator* animator = nullptr;
    BonusMultiplier* bonus = nullptr;
    int rewardedShown = 0;
};

TEST_F(BonusPanelTest, ShowsEarningsAndTheBonusAtTheIndicatorsMultiplier) {
    EXPECT_EQ(bonus->withoutMultiplierText->GetText(), "130");
    bonus->ChangeMultiplier(2.5f);
    EXPECT_EQ(bonus->multiplierText->GetText(), "325");
    // Sending the message by hand reaches the handler but carries no clip event, so there is no
    // multiplier to read. The handler must warn and keep 2.5 instead of falling back to some other
    // value.
    platform::CaptureLog log;
    ASSERT_TRUE(panel->SendMessage("ChangeMultiplier"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "outside a clip event"));
    EXPECT_EQ(bonus->Multiplier(), 2.5f);
}

// Runs the multiplier the way an animation does, through events on a one-second clip. The first
// event, at 0.25, sets 3.0 and the second, at 0.75, sets 1.5.
TEST_F(BonusPanelTest, ClipEventsSetTheMultiplier) {
    auto controller = std::make_shared<platform::AnimatorController>();
    platform::AnimationClip clip("Swing", 1.0f, true,
                                 {platform::AnimationEvent(0.25f, "ChangeMultiplier", 3.0f),
                                  platform::AnimationEvent(0.75f, "ChangeMultiplier", 1.5f)});
    controller->AddState("Swing", clip);
    animator->SetController(controller);
    engine.StepSeconds(0.5f);
    EXPECT_EQ(bonus->Multiplier(), 3.0f);
    // The clip is now at 0.9 seconds, past the second event and before its end. The label follows
    // the new multiplier: 130 x 1.5 = 195.
    engine.StepSeconds(0.4f);
    EXPECT_EQ(bonus->Multiplier(), 1.5f);
    EXPECT_EQ(bonus->multiplierText->GetText(), "195");
}

// Claims twice on the same panel: 130 x 2.5 = 325, and 130 x 1.25 = 162.5, which pays 163. The
// payment is added to the purse of 1000.
TEST_F(BonusPanelTest, SuccessfulClaimPaysTheRoundedUpBonusOnTopOfTheEarnings) {
    struct Case {
        float multiplier;
        int paid;
    };
    for (const Case c : {Case{2.5f, 325}, Case{1.25f, 163}}) {
        SCOPED_TRACE(c.multiplier);
        GameManager::SetStorageCash(1000);
        // The previous claim stopped the animator, so it is switched on again to make the later
        // check for a stopped one meaningful.
        animator->SetEnabled(true);
        bonus->ChangeMultiplier(c.multiplier);
        Tap(*claim);
        EXPECT_EQ(sdk.calls, std::vector<std::string>{"rewarded"});
        EXPECT_FALSE(animator->IsEnabled()) << "the indicator stops where it is";
        EXPECT_EQ(GameManager::StorageCash(), 1000 + c.paid);
        EXPECT_TRUE(WentHome());
        // Going home hid the panel and recorded a load. Both recordings and both panels are put
        // back, or the second case would see the first one's results.
        sdk.calls.clear();
        loads.clear();
        panel->SetActive(true);
        mainPanel->SetActive(false);
    }
    // The counter is not reset between the cases, so it totals one advertisement for each claim.
    EXPECT_EQ(rewardedShown, 2);
}

TEST_F(BonusPanelTest, FailedAdvertisementLeavesTheIndicatorFrozenAndContinueAvailable) {
    // The answer must be chosen before the tap, since the outcome is checked directly after it
    // with no step in between.
    sdk.rewardedAnswer = TestPublisherSdk::Answer::Failure;
    bonus->ChangeMultiplier(2.5f);
    Tap(*claim);
    EXPECT_FALSE(animator->IsEnabled());
    EXPECT_EQ(GameManager::StorageCash(), 1000);
    EXPECT_EQ(rewardedShown, 0);
    EXPECT_TRUE(panel->IsActiveSelf()) << "the panel stays";
    EXPECT_TRUE(loads.empty());
    // Steps past the delay of the continue button, which must still run although the indicator has
    // stopped.
    engine.StepSeconds(2.1f);
    ASSERT_TRUE(noClaim->GetGameObject().IsActiveSelf()) << "continue shows after its delay";
    Tap(*noClaim);
    EXPECT_EQ(GameManager::StorageCash(), 1000) << "going on without the bonus adds nothing";
    EXPECT_TRUE(WentHome());
}

// The delay lies between the two checks: the button is hidden after 1.5 seconds and visible after
// 2.1.
TEST_F(BonusPanelTest, ContinueControlWaitsAndShowingThePanelAgainRestartsTheIndicator) {
    engine.StepSeconds(1.5f);
    EXPECT_FALSE(noClaim->GetGameObject().IsActiveSelf());
    engine.StepSeconds(0.6f);
    EXPECT_TRUE(noClaim->GetGameObject().IsActiveSelf());

    bonus->NoClaim();
    EXPECT_FALSE(animator->IsEnabled());
    // Changing the earnings while the panel is stopped shows that enabling it again reads them
    // afresh, besides restarting the indicator.
    GameManager::InLevelCash = 40;
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_EQ(bonus->withoutMultiplierText->GetText(), "40");
}

// The bonus of 130 x 2 = 260 would overflow a purse already at INT_MAX, so the sum has to stop
// there. Calling ClaimAfterRewarded directly skips the advertisement, which is why the counter
// stays at 0.
TEST_F(BonusPanelTest, BonusOnTheFullDeveloperPurseDoesNotWrapIntoDebt) {
    GameManager::SetStorageCash(INT_MAX);
    bonus->ChangeMultiplier(2.0f);
    bonus->ClaimAfterRewarded();
    EXPECT_EQ(GameManager::StorageCash(), INT_MAX);
    EXPECT_TRUE(WentHome());
    EXPECT_EQ(rewardedShown, 0) << "granted without an advertisement";
}

TEST_F(RewardsTest, ElementIsPinnedOverItsWorldPointWhenEnabled) {
    GameObject& target = GameObject::Create("Tower");
    target.GetTransform().SetPosition({2, 0, 0});
    engine.BeginBuild();
    auto& rect = Element("HealthBar", {0, 0}, {50, 10});
    auto& pin = rect.GetGameObject().AddComponent<UiToWorldPos>();
    pin.placementPosition = target;
    // The offset is in world units and is added before projection, so the element belongs over {2,
    // 1, 0}. It is checked right after EndBuild, so it must be placed on enabling and not on a
    // later frame.
    pin.offset = {0, 1, 0};
    engine.EndBuild();
    const glm::vec3 expected = camera->WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(rect.GetScreenPosition().x, expected.x, 1e-3);
    EXPECT_NEAR(rect.GetScreenPosition().y, expected.y, 1e-3);
}

}  // namespace
}  // namespace tarnhold::testing
