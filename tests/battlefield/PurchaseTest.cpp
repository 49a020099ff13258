/*
 * Buys towers through the hub and checks which tile they take, what they cost and which button
 * notifications follow. A paid purchase needs a free tile and a purse that covers the price; it
 * then charges the purse, raises the price of that kind and stores the tile's record, while a
 * rewarded one leaves purse and prices alone. The tutorial stage decides between a fixed tile and
 * the first free one. The button checks are judged by recording the notifications and replaying
 * them into what the player would see. Stage, level number, purse and prices sit in GameManager,
 * and tests change them after LoadLevel.
 */
#include "BattlefieldFixture.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <ostream>

namespace tarnhold::testing {
namespace {

using PurchaseTest = Battlefield;

bool Raised(const HubRecorder& log, std::string_view name) { return log.CountOf(name) > 0; }

TEST_F(PurchaseTest, TutorialTowersLandOnTheirTilesAndPricesGrowByTheLevelNumber) {
    StartGame();
    LoadLevel();
    HubRecorder log(*hub);

    GameManager::SetTutorial(1);
    GameManager::SetCurrentLevelNumber(2);
    hub->AddAgentTower();
    ASSERT_NE(TowerOn(PlayerTile(3)), nullptr) << "tile 3 although tile 1 is free";
    EXPECT_TRUE(PlayerTile(1).IsEmpty());
    EXPECT_EQ(GameManager::StorageCash(), 0);
    // A purchase adds 150 times the level number to the price of its kind. It starts at 25, so
    // level 2 gives 25 + 2 * 150 = 325. The starting purse is 25 as well, which is why it is now
    // 0.
    EXPECT_EQ(GameManager::AddATowerCost(), 325);

    GameManager::SetTutorial(2);
    GameManager::SetCurrentLevelNumber(3);
    GameManager::SetStorageCash(300);
    {
        // A purse short of the price buys nothing, whatever the button showed.
        platform::CaptureLog lines;
        hub->AddAgentTower();
        EXPECT_EQ(TowerOn(PlayerTile(4)), nullptr);
        EXPECT_EQ(GameManager::StorageCash(), 300);
        EXPECT_EQ(GameManager::AddATowerCost(), 325);
        EXPECT_TRUE(lines.Contains("Not Enough Coins: the agent tower costs 325 and the purse holds 300"));
    }
    GameManager::SetStorageCash(325);
    hub->AddAgentTower();
    ASSERT_NE(TowerOn(PlayerTile(4)), nullptr);
    EXPECT_EQ(GameManager::StorageCash(), 0) << "a purse of exactly the price covers it";
    // Level 3 adds 3 * 150 = 450 to the 325 just paid. The refused attempt above added nothing,
    // and the dino price has not moved.
    EXPECT_EQ(GameManager::AddATowerCost(), 775);
    EXPECT_EQ(GameManager::AddDTowerCost(), 25);

    EXPECT_EQ(Stored(3), TileInfo(3, false, TowerType::AgentTower, 1));
    EXPECT_EQ(Stored(4), TileInfo(4, false, TowerType::AgentTower, 1));
    // Two agents bought, plus the dino that the first-run layout puts on tile 2.
    EXPECT_EQ(gm->PlayerTowers, 3);
    EXPECT_FALSE(Raised(log, "OnCheckAddATowerButton")) << "no checks before tutorial stage 3";
}

struct TutorialTileCase {
    TowerType type;
    int stage;
    int tile;
};

// GoogleTest finds this operator when it prints a parameter, so a failing case reads "agent stage
// 1 -> tile 3" and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const TutorialTileCase& c) {
    return os << (c.type == TowerType::AgentTower ? "agent" : "dino") << " stage " << c.stage << " -> tile " << c.tile;
}

class TutorialTileTest : public Battlefield, public ::testing::WithParamInterface<TutorialTileCase> {};

TEST_F(PurchaseTest, AnOccupiedTutorialTileIsPassedOverForTheFirstFreeTile) {
    StartGame();
    LoadLevel();
    GameManager::SetTutorial(1);
    hub->AddAgentTower();  // the agent takes tile 3
    GameManager::SetTutorial(2);
    // The agent used up the starting purse of 25, so it has to be filled again before the dino can
    // be paid for.
    GameManager::SetStorageCash(100);
    hub->AddDinoTowerButton();  // the dino's tile in stage 2 is 3, already taken
    Tower* agent = TowerOn(PlayerTile(3));
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->GetTowerData().towerType, TowerType::AgentTower);
    EXPECT_EQ(Stored(3), TileInfo(3, false, TowerType::AgentTower, 1)) << "the record matches the tower standing";
    Tower* dino = TowerOn(PlayerTile(1));
    ASSERT_NE(dino, nullptr) << "the dino goes to the first free tile";
    EXPECT_EQ(dino->GetTowerData().towerType, TowerType::DinoTower);
    EXPECT_EQ(Stored(1), TileInfo(1, false, TowerType::DinoTower, 1));
}

// No purse is set, because the starting 25 is exactly the first price of either kind.
TEST_P(TutorialTileTest, PaidPurchaseTakesTheTutorialTile) {
    const TutorialTileCase& c = GetParam();
    StartGame();
    LoadLevel();
    GameManager::SetTutorial(c.stage);
    if (c.type == TowerType::AgentTower) {
        hub->AddAgentTower();
    } else {
        hub->AddDinoTowerButton();
    }
    Tower* tower = TowerOn(PlayerTile(c.tile));
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetTowerData().towerType, c.type);
    EXPECT_EQ(tower->GetTowerData().towerId, 1);
    EXPECT_EQ(Towers().size(), 2u);
}

// In stages 1 and 2 the kinds swap tiles 3 and 4. Stages 4 and 0 have no fixed tile for the kind
// tried, so the purchase takes tile 1, the first free one, as the dino already stands on tile 2.
INSTANTIATE_TEST_SUITE_P(Stages, TutorialTileTest,
                         ::testing::Values(TutorialTileCase{TowerType::AgentTower, 1, 3},
                                           TutorialTileCase{TowerType::AgentTower, 2, 4},
                                           TutorialTileCase{TowerType::DinoTower, 1, 4},
                                           TutorialTileCase{TowerType::DinoTower, 2, 3},
                                           TutorialTileCase{TowerType::AgentTower, 4, 1},
                                           TutorialTileCase{TowerType::DinoTower, 0, 1}));

TEST_F(PurchaseTest, FreePlayPurchaseTakesTheFirstFreeTileAndRunsBothChecks) {
    StartGame();
    LoadLevel();
    GameManager::SetTutorial(4);
    GameManager::SetStorageCash(175);
    // The purse matches the price exactly, so the purchase empties it. The price then rises by one
    // step of 150, from 175 to 325, which an empty purse cannot cover.
    GameManager::SetAddATowerCost(175);
    HubRecorder log(*hub);

    hub->AddAgentTower();
    ASSERT_NE(TowerOn(PlayerTile(1)), nullptr);
    EXPECT_EQ(GameManager::StorageCash(), 0);
    EXPECT_EQ(GameManager::AddATowerCost(), 325);
    const auto agentCheck = std::find(log.raised.begin(), log.raised.end(), "OnCheckAddATowerButton");
    const auto dinoCheck = std::find(log.raised.begin(), log.raised.end(), "OnCheckAddDTowerButton");
    ASSERT_NE(agentCheck, log.raised.end());
    // Both iterators point into the same vector, so the smaller one was raised earlier: the agent
    // check runs before the dino check.
    EXPECT_LT(agentCheck, dinoCheck);
    EXPECT_TRUE(Raised(log, "OnAddATowerButtonNonInteractable")) << "the purse is now below the new price";
}

// With paid purchases, stage 1 would send the agent to tile 3 and the dino to tile 4. The rewarded
// ones take the first free tiles instead: 1, then 3, because 2 is occupied. A purse of 10 is below
// the price of 25 and still does not matter.
TEST_F(PurchaseTest, RewardedPurchasesAreFreeAndIgnoreTheTutorialTiles) {
    StartGame();
    LoadLevel();
    GameManager::SetTutorial(1);
    GameManager::SetStorageCash(10);
    hub->AddAgentTowerRewarded();
    hub->AddDinoTowerRewarded();
    ASSERT_NE(TowerOn(PlayerTile(1)), nullptr);
    ASSERT_NE(TowerOn(PlayerTile(3)), nullptr);
    EXPECT_EQ(TowerOn(PlayerTile(1))->GetTowerData().towerType, TowerType::AgentTower);
    EXPECT_EQ(TowerOn(PlayerTile(3))->GetTowerData().towerType, TowerType::DinoTower);
    EXPECT_EQ(GameManager::StorageCash(), 10);
    EXPECT_EQ(GameManager::AddATowerCost(), 25);
    EXPECT_EQ(GameManager::AddDTowerCost(), 25);
}

TEST_F(PurchaseTest, DinoAndAgentPricesGrowIndependently) {
    StartGame();
    LoadLevel();
    GameManager::SetTutorial(4);
    GameManager::SetStorageCash(1000);
    GameManager::SetCurrentLevelNumber(4);
    hub->AddDinoTowerButton();
    hub->AddDinoTowerButton();
    // At level 4 each purchase adds 4 * 150 = 600. The first dino costs 25 and the second 625,
    // which leaves 350 of the 1000, and the price for a third is 1225.
    EXPECT_EQ(GameManager::AddDTowerCost(), 25 + 600 + 600);
    EXPECT_EQ(GameManager::AddATowerCost(), 25);
    EXPECT_EQ(GameManager::StorageCash(), 1000 - 25 - 625);
}

TEST_F(PurchaseTest, NoFreeTileChargesNothing) {
    StartGame();
    LoadLevel();
    // Cuts the base's list down to the tile the dino stands on. The other tiles still exist in the
    // scene, but the purchase searches this list and finds nothing free.
    playerBase->tiles = {&PlayerTile(2)};
    GameManager::SetTutorial(4);
    const std::string layout = TileSavingSystem::TilesData();
    platform::CaptureLog log;
    hub->AddAgentTower();
    hub->AddDinoTowerRewarded();
    EXPECT_TRUE(log.Contains("No Empty Tile Found"));
    EXPECT_EQ(GameManager::StorageCash(), 25);
    EXPECT_EQ(GameManager::AddATowerCost(), 25);
    EXPECT_EQ(TileSavingSystem::TilesData(), layout);
    EXPECT_EQ(Towers().size(), 1u);
}

// --- Purchase button checks ---

/// What a player sees of one kind's two buttons, replayed from the notifications.
struct Buttons {
    bool paidShown = false;
    bool paidPressable = false;
    // Unchanged means that no notification about the rewarded button came at all, which the table
    // tells apart from an explicit Hidden.
    enum class Rewarded { Unchanged, Shown, Hidden } rewarded = Rewarded::Unchanged;

    // Turns a log into the final state of one kind's buttons. The paid flags begin as false, so a
    // button that is not enabled by the log counts as hidden.
    static Buttons Replay(const std::vector<std::string>& raised, bool agent) {
        const std::string a = agent ? "A" : "D";
        const std::string kind = agent ? "Agent" : "Dino";
        Buttons b;
        // Goes through the log in the order raised, so the last word on each button wins: hidden,
        // shown and hidden again ends as Hidden.
        for (const std::string& name : raised) {
            if (name == "OnAdd" + a + "TowerButtonEnabled") b.paidShown = true;
            if (name == "OnAdd" + a + "TowerButtonDisabled") b.paidShown = false;
            if (name == "OnAdd" + a + "TowerButtonInteractable") b.paidPressable = true;
            if (name == "OnAdd" + a + "TowerButtonNonInteractable") b.paidPressable = false;
            if (name == "OnEnable" + kind + "TowerButtonRewarded") b.rewarded = Rewarded::Shown;
            if (name == "OnDisable" + kind + "TowerButtonRewarded") b.rewarded = Rewarded::Hidden;
        }
        return b;
    }
};

// One row of the table, applied to both kinds. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct ButtonCase {
    const char* name;
    bool freeTile;
    int purse;
    int wins;
    bool paidShown;
    bool paidPressable;
    Buttons::Rewarded rewarded;
};

class ButtonCheckTest : public Battlefield, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonCheckTest, BothKindsFollowTheTable) {
    const ButtonCase& c = GetParam();
    StartGame();
    LoadLevel();
    if (!c.freeTile) playerBase->tiles = {&PlayerTile(2)};
    GameManager::SetStorageCash(c.purse);
    // Both kinds get the same price, so that one purse value per row means the same for each: 100
    // covers it, 99 falls short.
    GameManager::SetAddATowerCost(100);
    GameManager::SetAddDTowerCost(100);
    GameManager::SetShowAddAgentButton(c.wins);

    HubRecorder log(*hub);
    hub->CheckAddATowerButton();
    // A copy taken before the dino check runs, so that the last expectation can look at the agent
    // check's notifications alone.
    const std::vector<std::string> agentOnly = log.raised;
    hub->CheckAddDTowerButton();

    for (bool agent : {true, false}) {
        SCOPED_TRACE(agent ? "agent" : "dino");
        const Buttons b = Buttons::Replay(log.raised, agent);
        EXPECT_EQ(b.paidShown, c.paidShown);
        // Whether a hidden paid button could be pressed makes no difference to the player, so it
        // is compared for shown ones.
        if (c.paidShown) {
            EXPECT_EQ(b.paidPressable, c.paidPressable);
        }
        EXPECT_EQ(b.rewarded, c.rewarded);
    }
    EXPECT_EQ(Buttons::Replay(agentOnly, false).paidShown, false) << "the agent check sends nothing for the dino";
}

// The rewarded button appears when a tile is free, the purse is short and there are at least 2
// wins. With 1 win nothing is said about it. A covered price hides it, and so does the lack of a
// free tile, whatever the purse and the wins are.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonCheckTest,
    ::testing::Values(ButtonCase{"FreeTileAndPurseCovers", true, 100, 0, true, true, Buttons::Rewarded::Hidden},
                      ButtonCase{"ShortAfterTwoWins", true, 99, 2, true, false, Buttons::Rewarded::Shown},
                      ButtonCase{"ShortBeforeTwoWins", true, 99, 1, true, false, Buttons::Rewarded::Unchanged},
                      ButtonCase{"NoFreeTileRich", false, 500, 5, false, false, Buttons::Rewarded::Hidden},
                      ButtonCase{"NoFreeTileShortAfterWins", false, 0, 5, false, false, Buttons::Rewarded::Hidden}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(PurchaseTest, CheckWithoutFreeTileRaisesInTheOrderOfTheRules) {
    StartGame();
    LoadLevel();
    playerBase->tiles = {&PlayerTile(2)};
    GameManager::SetStorageCash(0);
    GameManager::SetShowAddAgentButton(3);
    HubRecorder log(*hub);
    // Called on the manager and not through the hub, so the log holds just what the check itself
    // raises.
    gm->CheckAddATowerButton();
    // The missing tile hides both buttons first. The purse of 0 with 3 wins then shows the
    // rewarded one and blocks the paid one, and a last notification hides the rewarded one again.
    // That final step must stay last, or the player would be offered a tower with no tile to put
    // it on.
    EXPECT_EQ(log.raised, (std::vector<std::string>{"OnDisableAgentTowerButtonRewarded", "OnAddATowerButtonDisabled",
                                                    "OnEnableAgentTowerButtonRewarded",
                                                    "OnAddATowerButtonNonInteractable",
                                                    "OnDisableAgentTowerButtonRewarded"}));
}

TEST_F(PurchaseTest, BuyingTheLastFreeTileHidesAllFourButtons) {
    StartGame();
    LoadLevel();
    // Tile 5 is the one free tile in the list. The purse is large enough that the hidden buttons
    // can only come from the lack of tiles, not from the price.
    playerBase->tiles = {&PlayerTile(2), &PlayerTile(5)};
    GameManager::SetTutorial(4);
    GameManager::SetStorageCash(10000);
    GameManager::SetShowAddAgentButton(4);
    HubRecorder log(*hub);
    hub->AddAgentTower();
    ASSERT_NE(TowerOn(PlayerTile(5)), nullptr);
    for (bool agent : {true, false}) {
        const Buttons b = Buttons::Replay(log.raised, agent);
        EXPECT_FALSE(b.paidShown);
        EXPECT_EQ(b.rewarded, Buttons::Rewarded::Hidden);
    }
}

TEST_F(PurchaseTest, ADisabledPlayerBaseNoLongerHandlesPurchases) {
    StartGame();
    LoadLevel();
    playerBase->SetEnabled(false);
    hub->AddAgentTower();
    hub->AddDinoTowerRewarded();
    EXPECT_EQ(Towers().size(), 1u);
    playerBase->SetEnabled(true);
    // The refused calls charged nothing, so the starting purse of 25 still pays for this agent.
    hub->AddAgentTower();
    EXPECT_EQ(Towers().size(), 2u) << "enabled again, it handles each purchase once";
}

}  // namespace
}  // namespace tarnhold::testing
