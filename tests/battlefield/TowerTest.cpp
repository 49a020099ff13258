/*
 * Checks how towers on a battlefield are built from stored tile records, take damage and fall,
 * spawn units in game time, and move or offer a merge when dragged. Most tests store the records
 * first, load the level, and only then look a tower up by its tile, because the load is what turns
 * records into towers. Calls on the hub start and end the battle, and Frame moves game time on.
 * Results are read back from the towers, the counts in gm and the stored records.
 */
#include "BattlefieldFixture.h"

#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <ostream>

namespace tarnhold::testing {
namespace {

class TowerTest : public Battlefield {
protected:
    /// Starts the game with `records` stored (the first-run dino on tile 2 stays unless replaced)
    /// and builds the level.
    void BuildPlayerSide(const std::vector<TileInfo>& records) {
        // The records go in between the two calls: they are written on top of the started game,
        // and LoadLevel builds from what is stored by then. A record saved after the load needs
        // its tile's own InIt.
        StartGame();
        for (const TileInfo& record : records) saving->SaveData(record);
        LoadLevel();
    }
    Tower& On(int tileId) {
        // A missing tower throws instead of giving null, so callers can chain on the result;
        // GoogleTest reports the exception as a failure of that test and goes on with the next
        // one.
        Tower* tower = TowerOn(PlayerTile(tileId));
        if (!tower) throw std::runtime_error("no tower on tile " + std::to_string(tileId));
        return *tower;
    }
};

TEST_F(TowerTest, DestructionUncountsExplodesAnnouncesAndThenRemovesTheTower) {
    BuildPlayerSide({});
    Tower& tower = On(2);
    // Taken before any damage, so that an empty Ref seen later means the bar was destroyed and not
    // that it never existed.
    platform::Ref<platform::GameObject> bar = tower.HealthBarObject();
    ASSERT_TRUE(bar);

    // A copy of the state at the moment of the announcement, since the counters and objects change
    // again before the checks run. Each default differs from the value the test expects, so an
    // unfilled field fails.
    struct Seen {
        TowerData data;
        bool enemy = true;
        bool towerAlive = false;
        bool barAlive = true;
        int playerTowers = -1;
        int explosions = -1;
        bool battleChecked = false;
    };
    HubRecorder hubLog(*hub);
    std::vector<Seen> seen;
    // Named because the same handler has to be handed to -= later. OnTowerDestroy belongs to the
    // class and not to one tower, and the lambda refers to locals, so it is taken off again inside
    // the test.
    const Notification<const TowerData&, bool>::Handler handler(
        this, "record", [&](const TowerData& data, bool enemy) {
            // Searching the hub's log from inside the handler proves the order: the event is found
            // only if it was raised before this announcement.
            const bool checked = std::find(hubLog.raised.begin(), hubLog.raised.end(), "OnBattleComplete") !=
                                 hubLog.raised.end();
            seen.push_back({data, enemy, tower.GetGameObject().IsAlive(), bool(bar), gm->PlayerTowers, explosions,
                            checked});
        });
    Tower::OnTowerDestroy += handler;

    // The tower starts at 100: a hit of 30 leaves 70 and announces nothing, and the hit of 500
    // ends at 0, not at -430.
    tower.ReceiveDamage(30);
    EXPECT_EQ(tower.CurrentHealth(), 70);
    EXPECT_TRUE(seen.empty());
    tower.ReceiveDamage(500);
    tower.ReceiveDamage(10);  // ignored: the health is already 0
    Tower::OnTowerDestroy -= handler;

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].data, tower.GetTowerData());
    EXPECT_FALSE(seen[0].enemy);
    EXPECT_TRUE(seen[0].towerAlive) << "announced before the tower's object is destroyed";
    EXPECT_FALSE(seen[0].barAlive);
    EXPECT_EQ(seen[0].playerTowers, 0);
    EXPECT_EQ(seen[0].explosions, 1);
    EXPECT_TRUE(seen[0].battleChecked) << "the battle check runs before the announcement";
    EXPECT_TRUE(gm->GameEndTriggered);
    EXPECT_EQ(tower.CurrentHealth(), 0);
    EXPECT_FALSE(tower.GetGameObject().IsAlive());
    EXPECT_EQ(gm->PlayerTowers, 0);
    // The second value is the empty flag. It is still false, so the next load builds this tower
    // again.
    EXPECT_EQ(Stored(2), TileInfo(2, false, TowerType::DinoTower, 1)) << "destruction leaves the record";

    // Once the object is gone the purchase buttons are checked again, agent first.
    HubRecorder log(*hub);
    Frame();
    ASSERT_EQ(log.raised.size() >= 2, true);
    const auto agent = std::find(log.raised.begin(), log.raised.end(), "OnCheckAddATowerButton");
    const auto dino = std::find(log.raised.begin(), log.raised.end(), "OnCheckAddDTowerButton");
    ASSERT_NE(agent, log.raised.end());
    EXPECT_LT(agent, dino);
}

TEST_F(TowerTest, RealTimeDestructionMakesNoExplosion) {
    BuildPlayerSide({});
    Tower& tower = On(2);
    // The flag holds back only the explosion; the tower still goes at zero health. SetHealth(0)
    // also shows that destruction does not depend on a hit through ReceiveDamage.
    tower.realTimeDestruction = true;
    tower.SetHealth(0);
    EXPECT_EQ(explosions, 0);
    EXPECT_FALSE(tower.GetGameObject().IsAlive());
}

TEST_F(TowerTest, TowersDestroyedInBattleComeBackAtTheNextLoad) {
    BuildPlayerSide({TileInfo(4, false, TowerType::AgentTower, 2)});
    // Both ways to zero are covered: health set directly, and a hit of 1000 on a tower that has
    // 200.
    On(2).SetHealth(0);
    On(4).ReceiveDamage(1000);
    Frame();
    EXPECT_TRUE(Towers().empty());
    EXPECT_EQ(gm->PlayerTowers, 0);

    // The records of tiles 2 and 4 still say occupied, so this load builds both towers again and
    // the count goes from 0 back to 2.
    LoadLevel();
    EXPECT_EQ(On(2).GetTowerData().towerType, TowerType::DinoTower);
    EXPECT_EQ(On(4).GetTowerData().towerId, 2);
    EXPECT_EQ(On(4).CurrentHealth(), 200) << "rebuilt at full health";
    EXPECT_EQ(gm->PlayerTowers, 2);
}

TEST_F(TowerTest, LevelLoadClearsUnitsAndTowersWithoutExplosionOrAnnouncement) {
    BuildPlayerSide({});
    Tower& tower = On(2);
    hub->BattleButtonPressed();
    ASSERT_EQ(tower.SpawnedAgentCount(), 1);
    // The Ref turns empty once the unit is destroyed, which is how the check below sees that it is
    // gone.
    platform::Ref<Agent> unit = tower.SpawnedAgents()[0];
    int announced = 0;
    const Notification<const TowerData&, bool>::Handler handler(this, "count",
                                                               [&](const TowerData&, bool) { ++announced; });
    Tower::OnTowerDestroy += handler;
    const std::string layout = TileSavingSystem::TilesData();

    // This one call takes away towers as well as units, and does so quietly: no announcement, no
    // explosion, and the same stored layout text before and after.
    hub->DestroyAgents();
    Tower::OnTowerDestroy -= handler;
    EXPECT_FALSE(unit);
    EXPECT_EQ(tower.SpawnedAgentCount(), 0);
    EXPECT_FALSE(tower.GetGameObject().IsAlive());
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(explosions, 0);
    EXPECT_EQ(TileSavingSystem::TilesData(), layout);
}

TEST_F(TowerTest, SpawnedUnitsAreSetUpFromTheTowersRecord) {
    StartGame();
    const TileInfo enemyRecord(1, false, TowerType::AgentTower, 3);
    // The enemy side gets its records from its base, not from the save, and must have them before
    // LoadLevel builds the towers.
    enemyBase->AssignTilesData(std::span(&enemyRecord, 1));
    LoadLevel();
    Tower& player = On(2);
    Tower& enemy = *TowerOn(EnemyTile(1));

    hub->BattleButtonPressed();
    ASSERT_EQ(player.SpawnedAgentCount(), 1);
    ASSERT_EQ(enemy.SpawnedAgentCount(), 1);
    EXPECT_TRUE(player.CanSpawnAgents());
    EXPECT_TRUE(player.HealthBarObject()->IsActiveSelf()) << "the health bar shows during the battle";

    // Both sides run through the same checks, with the expected values read from each tower's own
    // data. Only the reward depends on the side: an enemy unit carries 0, a player's unit the
    // tower's attackReward.
    for (Tower* tower : {&player, &enemy}) {
        SCOPED_TRACE(tower->IsEnemyTower() ? "enemy" : "player");
        const Agent& unit = *tower->SpawnedAgents()[0];
        const TowerData& data = tower->GetTowerData();
        EXPECT_EQ(unit.Health(), float(data.agentHealth));
        EXPECT_EQ(unit.Damage(), data.agentDamage);
        EXPECT_EQ(unit.GetGameObject().GetLayer(), data.agentLayer);
        EXPECT_EQ(unit.TargetLayer(), data.targetLayer);
        EXPECT_EQ(unit.AgentTower(), tower);
        EXPECT_EQ(unit.AgentTowerData(), data);
        EXPECT_EQ(unit.AgentBase(), tower->TowerBase());
        EXPECT_EQ(unit.Reward(), tower->IsEnemyTower() ? 0 : data.attackReward);
        const platform::Transform& spawnPoint = tower->spawnPoint->GetTransform();
        EXPECT_LT(glm::distance(unit.GetTransform().GetPosition(), spawnPoint.GetPosition()), 1e-4f);
    }
}

TEST_F(TowerTest, SpawnIntervalFollowsTheAnnouncedSpeedFactorInGameTime) {
    BuildPlayerSide({});
    Tower& tower = On(2);
    EXPECT_FLOAT_EQ(tower.SpawnInSeconds(), 2.0f);

    gm->FastForward = 3;
    EXPECT_FLOAT_EQ(tower.SpawnInSeconds(), 2.0f) << "nothing changes until the change is announced";
    hub->FastForwardValueChanged();
    EXPECT_NEAR(tower.SpawnInSeconds(), 2.0f / 3.0f, 1e-6f);

    // A tower built later starts at its definition's interval again.
    saving->SaveData(TileInfo(5, false, TowerType::AgentTower, 1));
    // The level is already loaded, so the tile is told to build its tower from the record just
    // saved.
    PlayerTile(5).InIt();
    EXPECT_FLOAT_EQ(On(5).SpawnInSeconds(), 2.0f);
    gm->FastForward = 2;
    // The new interval is worked out from the definition's 2 s, not from the current one: the
    // first tower stood at 0.667 s and goes to 2 / 2 = 1 s, where dividing again would give 0.333
    // s.
    hub->FastSpawningValueChanged();
    EXPECT_FLOAT_EQ(On(5).SpawnInSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(tower.SpawnInSeconds(), 1.0f);
}

TEST_F(TowerTest, SpawnTimerCountsGameTimeAndRespectsTheLimitOfLivingUnits) {
    BuildPlayerSide({});
    Tower& tower = On(2);
    hub->BattleButtonPressed();
    EXPECT_EQ(tower.SpawnedAgentCount(), 1) << "one unit at once";

    // Frames last 1/60 s, so 110 of them stay just short of the 2 s interval and 15 more pass it.
    Frame(110);  // 1.83 s
    EXPECT_EQ(tower.SpawnedAgentCount(), 1);
    Frame(15);  // 2.08 s
    EXPECT_EQ(tower.SpawnedAgentCount(), 2);

    platform::Time::SetTimeScale(0.0f);
    Frame(300);
    EXPECT_EQ(tower.SpawnedAgentCount(), 2) << "no focus, no game time";
    platform::Time::SetTimeScale(1.0f);

    hub->BattleCompleted();
    // These 300 frames are 5 s, long enough for two more units if the timer still spawned.
    Frame(300);
    EXPECT_EQ(tower.SpawnedAgentCount(), 2) << "spawning stops when the battle is decided";
    EXPECT_FALSE(tower.CanSpawnAgents());
}

TEST_F(TowerTest, OneUnitAtATimeSpawnsAgainOnlyAfterItDied) {
    TowerSo& limited = definitions.front();  // agent level 1
    // Changed before the level is built, so the tower is made from the limited definition.
    limited.towerData.maxAgentsAtATime = 1;
    BuildPlayerSide({TileInfo(1, false, TowerType::AgentTower, 1)});
    Tower& tower = On(1);
    hub->BattleButtonPressed();
    ASSERT_EQ(tower.SpawnedAgentCount(), 1);
    Agent* first = tower.SpawnedAgents()[0].Get();
    // Five seconds cover two expiries of the 2 s timer, and neither may add or replace a unit
    // while the first one lives.
    Frame(300);
    EXPECT_EQ(tower.SpawnedAgentCount(), 1);
    EXPECT_EQ(tower.SpawnedAgents()[0].Get(), first);

    tower.RemoveAgent(first);  // what a dying unit does
    EXPECT_EQ(tower.SpawnedAgentCount(), 0);
    // The timer kept running into the limit; the next unit comes at its next expiry.
    Frame(125);
    ASSERT_EQ(tower.SpawnedAgentCount(), 1);
    EXPECT_NE(tower.SpawnedAgents()[0].Get(), first);
}

struct TwinCase {
    const char* name;
    TileInfo dragged;  // the dragged tower's tile 1
    TileInfo other;    // what stands on tile 3
    bool merge;
};

class TwinTest : public TowerTest, public ::testing::WithParamInterface<TwinCase> {};

TEST_P(TwinTest, TileHoldingATwinBecomesTheMergeCandidate) {
    const TwinCase& c = GetParam();
    BuildPlayerSide({c.dragged, c.other});
    Tower& dragged = On(1);
    const std::string layout = TileSavingSystem::TilesData();
    // Tile 3 is occupied, so this can only note a merge candidate, and only for the same kind and
    // level. The tower keeps its tile and the stored layout stays as it was, even when a merge is
    // possible.
    dragged.SetPlacementTile(&PlayerTile(3));
    EXPECT_EQ(dragged.MergerPossible(), c.merge);
    EXPECT_EQ(dragged.MergerPossibleTile(), c.merge ? &PlayerTile(3) : nullptr);
    EXPECT_EQ(dragged.CurrentPlacementTile(), &PlayerTile(1)) << "an occupied tile is never taken";
    EXPECT_EQ(TileSavingSystem::TilesData(), layout);

    // Back over its own tile: it stays, the highlight is off and the candidate is gone.
    dragged.SetPlacementTile(&PlayerTile(1));
    EXPECT_FALSE(dragged.MergerPossible());
    EXPECT_EQ(dragged.MergerPossibleTile(), nullptr);
    EXPECT_EQ(dragged.CurrentPlacementTile(), &PlayerTile(1));
    EXPECT_FALSE(PlayerTile(1).selectionObject->IsActiveSelf());
}

// The second and third case each change one thing against the first, the kind or the level. The
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TwinTest,
    ::testing::Values(TwinCase{"SameKindAndLevel", {1, false, TowerType::AgentTower, 2}, {3, false, TowerType::AgentTower, 2}, true},
                      TwinCase{"OtherKind", {1, false, TowerType::AgentTower, 2}, {3, false, TowerType::DinoTower, 2}, false},
                      TwinCase{"OtherLevel", {1, false, TowerType::AgentTower, 2}, {3, false, TowerType::AgentTower, 3}, false}),
    [](const ::testing::TestParamInfo<TwinCase>& info) { return std::string(info.param.name); });

TEST_F(TowerTest, MovingOntoAFreeTileWritesBothRecords) {
    BuildPlayerSide({});
    Tower& tower = On(2);
    // The pulse count is shared by the whole process, so it is cleared to count this move alone.
    platform::Haptics::Reset();
    tower.SetPlacementTile(&PlayerTile(5));
    EXPECT_EQ(tower.CurrentPlacementTile(), &PlayerTile(5));
    EXPECT_TRUE(PlayerTile(2).IsEmpty());
    EXPECT_EQ(TowerOn(PlayerTile(5)), &tower);
    EXPECT_EQ(Stored(2), TileInfo(2, true, TowerType::DinoTower, 1)) << "kind and level stay with an emptied tile";
    EXPECT_EQ(Stored(5), TileInfo(5, false, TowerType::DinoTower, 1));
    EXPECT_TRUE(PlayerTile(5).selectionObject->IsActiveSelf());
    EXPECT_FALSE(PlayerTile(2).selectionObject->IsActiveSelf());
    EXPECT_EQ(platform::Haptics::PulseCount(), 1u);
    tower.GoToPlacementPosition();
    EXPECT_EQ(tower.GetTransform().GetPosition(), PlayerTile(5).GetTransform().GetPosition() + tower.Offset());
}

TEST_F(TowerTest, ATemplateWithoutDefinitionIsRefusedWithAMessage) {
    // Registers a tower whose definition is never set; InIt must then leave it uninitialised and
    // log an error naming the field.
    engine.Templates().Register("Bare", [](platform::GameObject& root) { root.AddComponent<Tower>(); });
    platform::CaptureLog log;
    Tower* tower = platform::Instantiate(platform::Template{"Bare"})->GetComponent<Tower>();
    tower->InIt();
    EXPECT_FALSE(tower->IsDataInitialized());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "towerSo"));
}

}  // namespace
}  // namespace tarnhold::testing
