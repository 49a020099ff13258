// The meta layer in the shipped game: quests advance with merges and wins from a fresh
// installation, and time away pays offline earnings at the next start.
#include "GameFixture.h"

#include "platform/core/Transform.h"
#include "platform/core/WallClock.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"

#include <cstdlib>

#include <cmath>

namespace tarnhold::e2e {
namespace {

// Plays the shipped game from a fresh start and follows its quests and offline earnings, mostly
// through state dumps. The helpers look quests up by id in a dump, so a dump taken before an
// action keeps showing the old state and a new one is needed after each step. One test compares
// rendered frames instead, and the table-driven journeys at the end move the clock to imitate time
// away.
class QuestJourneyTest : public GameFixture {};

// The quest of that id in a dump; null when there is none.
Json QuestOf(const Json& state, int id) {
    for (const Json& quest : state["quests"])
        if (quest["id"] == id) return quest;
    return nullptr;
}
// Progress is a fraction of the goal: one win towards level 2 reads 1/2 = 0.5. The quest itself
// has to be in the dump; -1, which no expected value here equals, means it has no objective with
// that id.
float ProgressOf(const Json& state, int questId, int objectiveId = 1) {
    const Json quest = QuestOf(state, questId);
    for (const Json& objective : quest["objectives"])
        if (objective["id"] == objectiveId) return objective["currentProgress"].get<float>();
    return -1.0f;
}
// A quest counts only while active, complete and not yet claimed. The journey uses this as the
// expected state of the quest badge.
bool AnyClaimable(const Json& state) {
    for (const Json& quest : state["quests"])
        if (quest["isActive"] == true && quest["isComplete"] == true && quest["isClaimed"] == false) return true;
    return false;
}
// Shipped quests these journeys lean on.
constexpr int kFirstMergeQuest = 1;  // merge 1 pair
constexpr int kWinLevelQuest = 3;    // win level 2
constexpr int kFirstMergeReward = 100;
constexpr int kWinLevelReward = 200;

// The order separates the two quests: two wins complete the win quest while the merge quest is
// still open, then a merge completes that one, and only then are both claimed.
TEST_F(QuestJourneyTest, MergesAndWinsAdvanceTheShippedQuests) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    Json first = Dump();
    ASSERT_GE(first["quests"].size(), 10u);
    for (const Json& quest : first["quests"]) {
        EXPECT_TRUE(quest["isActive"]) << quest;
        EXPECT_FALSE(quest["isComplete"]) << quest;
    }
    EXPECT_FALSE(first["questBadge"]);
    EXPECT_EQ(first["offlineEarning"], 0.0);

    ASSERT_TRUE(FightToResult());
    Json won1 = Dump();
    EXPECT_FLOAT_EQ(ProgressOf(won1, kWinLevelQuest), 0.5f) << "level 1 of 2 won";
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(WaitForNextLevel());

    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    ASSERT_TRUE(FightToResult());
    Json won2 = Dump();
    ASSERT_TRUE(won2["panels"]["levelCompletePanel"]);
    EXPECT_TRUE(QuestOf(won2, kWinLevelQuest)["isComplete"]);
    EXPECT_FALSE(QuestOf(won2, kFirstMergeQuest)["isComplete"]);
    ASSERT_NO_FATAL_FAILURE(Press("ContinueButton"));
    ASSERT_TRUE(WaitForNextLevel());

    // This second agent tower makes a pair with the one bought before level 2; dragging tile 4
    // onto tile 3 merges them.
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    app::StepOutcome drag = driver->Drag(4, 3);
    ASSERT_TRUE(drag.ok) << drag.error;
    session->StepFrames(10);
    Json merged = Dump();
    EXPECT_TRUE(QuestOf(merged, kFirstMergeQuest)["isComplete"]);
    EXPECT_FLOAT_EQ(ProgressOf(merged, kFirstMergeQuest), 1.0f);
    EXPECT_TRUE(merged["questBadge"]);

    // Both finished quests are claimed from the quest panel; each claim pays its reward.
    ASSERT_NO_FATAL_FAILURE(Press("QuestPanelButton"));
    // Both claims are measured from this one balance: starting from 50 coins, the purse would read
    // 150 after the merge quest and 350 after the win quest.
    const int coins = merged["stored"]["Storage Cash"].get<int>();
    ASSERT_NO_FATAL_FAILURE(Press("QuestClaimButton:" + std::to_string(kFirstMergeQuest)));
    session->StepFrames(2);
    Json claimed = Dump();
    EXPECT_EQ(claimed["stored"]["Storage Cash"], coins + kFirstMergeReward);
    EXPECT_TRUE(QuestOf(claimed, kFirstMergeQuest)["isClaimed"]);
    EXPECT_TRUE(claimed["questBadge"]) << "the win quest still waits";
    EXPECT_TRUE(AnyClaimable(claimed));
    EXPECT_FALSE(driver->CanPress("QuestClaimButton:" + std::to_string(kFirstMergeQuest)).ok) << "claimed once only";
    ASSERT_NO_FATAL_FAILURE(Press("QuestClaimButton:" + std::to_string(kWinLevelQuest)));
    session->StepFrames(2);
    Json both = Dump();
    EXPECT_EQ(both["stored"]["Storage Cash"], coins + kFirstMergeReward + kWinLevelReward);
    // Compared with the dump's own quests and not with false, since the same play may have
    // finished other shipped quests.
    EXPECT_EQ(both["questBadge"], AnyClaimable(both)) << "the badge shows while some other quest waits";
    ASSERT_NO_FATAL_FAILURE(Press("QuestPanelCloseButton"));
    session->StepFrames(2);
    EXPECT_FALSE(Dump()["panels"]["questPanel"]);
    // Taken again after both claims; the earlier dump still shows the quests unclaimed and would
    // not match the relaunched game.
    merged = Dump();

    // What the dump shows is what is stored: a relaunch restores it.
    std::string error;
    ASSERT_TRUE(session->Restart(&error)) << error;
    ASSERT_TRUE(session->StepUntilInteractive());
    Json relaunched = Dump();
    EXPECT_EQ(QuestOf(relaunched, kFirstMergeQuest), QuestOf(merged, kFirstMergeQuest));
    EXPECT_EQ(QuestOf(relaunched, kWinLevelQuest), QuestOf(merged, kWinLevelQuest));
}

// A row keeps a second objective line for the quests that have two; in a row whose quest has one,
// the unused line must leave the card blank under the first (no box where no objective is).
TEST_F(QuestJourneyTest, TheQuestPanelDrawsNoObjectiveLineAQuestDoesNotHave) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame(platform::DisplayMode::Offscreen));
    ASSERT_NO_FATAL_FAILURE(Press("QuestPanelButton"));
    session->StepFrames(5);
    // Draws and reads back a frame without stepping the game, so two shots in a row differ only by
    // what the test switched on or off in between.
    auto frame = [this] {
        session->Renderer().Render();
        return session->Renderer().ReadPixels();
    };
    const platform::GameObject* list = app::FindNamedObject(session->Engine(), "QuestList");
    ASSERT_NE(list, nullptr);
    // A line is unused when the row gave it no text; its icon, text and fill are then all blank.
    std::vector<platform::GameObject*> unused;
    for (platform::Transform* row : list->GetTransform().Children()) {
        if (!row->GetGameObject().IsActiveInHierarchy()) continue;
        // Icons and texts are collected in child order and paired by index, so a row must list
        // both in the same order; the size check below catches a line that lacks one of them.
        std::vector<platform::Transform*> icons, texts;
        for (platform::Transform* part : row->Children()) {
            if (part->GetGameObject().GetName() == "ObjectiveIcon") icons.push_back(part);
            if (part->GetGameObject().GetName() == "ObjectiveText") texts.push_back(part);
        }
        ASSERT_EQ(icons.size(), texts.size());
        for (std::size_t i = 0; i < icons.size(); ++i)
            if (texts[i]->GetGameObject().GetComponent<platform::Text>()->GetText().empty())
                unused.push_back(&icons[i]->GetGameObject());
    }
    // With no unused lines the two frames would be equal whatever the panel draws, so the test
    // insists on having some to hide.
    ASSERT_GE(unused.size(), 5u) << "the one-objective rows on show";

    const platform::Image shown = frame();
    // Hiding these icons must change nothing on screen: a box drawn by one of them would show up
    // as differing pixels between the two shots.
    for (platform::GameObject* icon : unused) icon->SetActive(false);
    const platform::Image hidden = frame();
    for (platform::GameObject* icon : unused) icon->SetActive(true);
    ASSERT_EQ(shown.width, hidden.width);
    int changed = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const glm::u8vec4 a = shown.At(x, y), b = hidden.At(x, y);
            // The colour differences are summed and small ones tolerated: 2+2+2 = 6 passes, 3+2+2
            // = 7 counts as changed. Alpha is ignored.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++changed;
        }
    EXPECT_EQ(changed, 0) << "pixels drawn by objective lines no quest has";
}

// One absence and its expected pay. Negative hours stand for a clock set back, and an offer of 0
// means that no panel may appear.
struct AwayCase {
    const char* name;
    double hours;
    int offered;  // whole coins shown
};
class OfflineJourney : public GameFixture, public ::testing::WithParamInterface<AwayCase> {
protected:
    // The wall clock is shared by the whole process. Resetting it in the destructor also covers a
    // test body left early by a failed assertion, so a moved clock does not reach the next test.
    ~OfflineJourney() override { platform::WallClock::Reset(); }
};

TEST_P(OfflineJourney, TimeAwayIsPaidAtTheNextStartOnlyAfterAnHour) {
    const AwayCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    app::StepOutcome away = driver->Away(c.hours);
    ASSERT_TRUE(away.ok) << away.error;
    Json back = Dump();
    // Real time passes while the test runs, a few seconds at most.
    EXPECT_EQ(static_cast<int>(std::lround(back["offlineEarning"].get<double>())), c.offered);
    // Rounding alone would accept anything from 2.5 to just under 3.5 for an offer of 3; this
    // limit allows only a hundredth of a coin above it.
    EXPECT_LT(back["offlineEarning"].get<double>(), c.offered + 0.01);
    ASSERT_EQ(back["panels"]["offlineEarningPanel"].get<bool>(), c.offered > 0);
    // Without an offer there is no panel to read or claim, so the half-hour and set-back cases end
    // here.
    if (c.offered == 0) return;

    const platform::GameObject* panel = app::FindNamedObject(session->Engine(), "offlineEarningPanel");
    ASSERT_NE(panel, nullptr);
    const auto* amount = panel->GetTransform().Find("Card")->Find("Earnings")->Find("Amount");
    ASSERT_NE(amount, nullptr);
    // The label shows whole coins, "3" for three hours, even if the earning has grown by a small
    // fraction meanwhile.
    EXPECT_EQ(amount->GetGameObject().GetComponent<platform::Text>()->GetText(), std::to_string(c.offered));
    const int coins = back["stored"]["Storage Cash"].get<int>();
    ASSERT_NO_FATAL_FAILURE(Press("OfflineEarningClaimButton"));
    session->StepFrames(2);
    Json claimed = Dump();
    // The claim pays the whole coins shown, and the earning then reads exactly zero, so nothing is
    // left over to be claimed again.
    EXPECT_EQ(claimed["stored"]["Storage Cash"], coins + c.offered);
    EXPECT_FALSE(claimed["panels"]["offlineEarningPanel"]);
    EXPECT_EQ(claimed["offlineEarning"], 0.0);
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, OfflineJourney,
                         ::testing::Values(AwayCase{"ThreeHours", 3.0, 3}, AwayCase{"HalfAnHour", 0.5, 0},
                                           AwayCase{"ClockSetBack", -5.0, 0}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnhold::e2e
