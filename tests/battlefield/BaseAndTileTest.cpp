/*
 * Checks how tile records turn into standing towers on the player's and the enemy's base.
 * StartGame runs the first frame, which puts the first-run layout into the empty store; LoadLevel
 * then clears the field and rebuilds it from the records, so a test that wants another layout
 * writes it between those two calls. Player records go through the saving system, while the enemy
 * base holds a layout handed to it in memory.
 */
#include "BattlefieldFixture.h"

#include "framework/events/AgentEvent.h"
#include "framework/events/IQvEventListener.h"
#include "platform/device/Haptics.h"
#include "platform/log/Log.h"
#include "platform/storage/StoredSettings.h"

#include <array>

namespace tarnhold::testing {
namespace {

using Quorvel::Events::AgentEvent;
using Quorvel::Events::AgentEvents;

/// Every AgentEvent delivered on the framework bus while it exists.
struct AgentEventLog : Quorvel::Events::IQvEventListener<AgentEvent> {
    // Listening starts at construction, so a log must exist before the LoadLevel whose spawns it
    // counts.
    AgentEventLog() { Quorvel::Events::QvEventStartListening<AgentEvent>(this); }
    ~AgentEventLog() override { Quorvel::Events::QvEventStopListening<AgentEvent>(this); }
    void OnQvEvent(AgentEvent e) override { events.push_back(e); }
    std::vector<AgentEvent> events;
};

using BaseAndTileTest = Battlefield;

TEST_F(BaseAndTileTest, FreshInstallationShowsOneDinoTowerOnTileTwoAndStoresEveryTile) {
    AgentEventLog spawns;
    StartGame();
    // Checked before LoadLevel, while the store holds only the one first-run record. The text pins
    // the saved form: towerType 1 is DinoTower, so renumbering the enum or renaming a field fails
    // here.
    EXPECT_EQ(platform::StoredSettings::GetString("TilesData"),
              R"({"items":[{"tileId":2,"isEmpty":false,"towerType":1,"towerId":1}]})");
    LoadLevel();

    const std::vector<Tower*> towers = Towers();
    ASSERT_EQ(towers.size(), 1u);
    Tower& tower = *towers[0];
    EXPECT_EQ(tower.CurrentPlacementTile(), &PlayerTile(2));
    EXPECT_EQ(TowerOn(PlayerTile(2)), &tower);
    EXPECT_EQ(tower.GetTowerData().towerType, TowerType::DinoTower);
    EXPECT_EQ(tower.GetTowerData().towerId, 1);
    EXPECT_FALSE(tower.IsEnemyTower());
    EXPECT_EQ(tower.TowerBase(), playerBase);
    EXPECT_EQ(tower.GetGameObject().GetLayer(), 8);
    EXPECT_EQ(tower.CurrentHealth(), 100);
    EXPECT_EQ(tower.GetTransform().GetPosition(), PlayerTile(2).GetTransform().GetPosition() + glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(tower.renderers[0]->GetSharedMaterial(), blue);
    EXPECT_TRUE(tower.GetGameObject().CompareTag("Drag"));
    EXPECT_FALSE(PlayerTile(2).selectionObject->IsActiveSelf()) << "the placement highlight is hidden again";
    ASSERT_NE(tower.HealthBarObject(), nullptr);
    EXPECT_FALSE(tower.HealthBarObject()->IsActiveSelf());
    EXPECT_EQ(&tower.HealthBarObject()->GetTransform().GetParent()->GetGameObject(), &gm->floatingCanvas->GetGameObject());
    EXPECT_EQ(gm->PlayerTowers, 1);
    EXPECT_EQ(gm->EnemyTowers, 0);

    // Tile 2's record came first; every other tile added the record it carries in the scene.
    const std::vector<TileInfo> layout = StoredLayout();
    ASSERT_EQ(layout.size(), 5u);
    EXPECT_EQ(layout[0], TileInfo(2, false, TowerType::DinoTower, 1));
    // The other tiles follow in scene order and skip id 2: index 1 holds tile 1, then indices 2, 3
    // and 4 hold tiles 3, 4 and 5.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(layout[i], TileInfo(i == 1 ? 1 : i + 1, true, TowerType::AgentTower, 1));

    ASSERT_EQ(spawns.events.size(), 1u);
    EXPECT_EQ(spawns.events[0].Event, AgentEvents::Spawn);
    EXPECT_EQ(spawns.events[0].AgentTowerData, tower.GetTowerData());
    EXPECT_FALSE(spawns.events[0].IsEnemyAgent);
}

TEST_F(BaseAndTileTest, SecondStartKeepsTheStoredLayout) {
    StartGame();
    // The tower moves from tile 2 to tile 5 in the store. If the second InIt wrote the first-run
    // record again, tile 2 would hold a tower once more and the checks below would fail.
    saving->SaveData(TileInfo(2, true, TowerType::DinoTower, 1));
    saving->SaveData(TileInfo(5, false, TowerType::AgentTower, 2));
    // A new controller in a later run: the first-run layout is not stored again.
    gm->InIt();
    LoadLevel();
    ASSERT_EQ(Towers().size(), 1u);
    ASSERT_NE(TowerOn(PlayerTile(5)), nullptr);
    EXPECT_EQ(TowerOn(PlayerTile(5))->GetTowerData().towerId, 2);
}

TEST_F(BaseAndTileTest, EnemyTowersFaceThePlayerCarryRedAndCannotBeDragged) {
    AgentEventLog spawns;
    StartGame();
    const std::array<TileInfo, 3> level = {TileInfo(1, false, TowerType::AgentTower, 2),
                                           TileInfo(2, true, TowerType::AgentTower, 1),
                                           TileInfo(3, false, TowerType::DinoTower, 1)};
    enemyBase->AssignTilesData(level);
    LoadLevel();

    Tower* enemy = TowerOn(EnemyTile(1));
    Tower* player = TowerOn(PlayerTile(2));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(TowerOn(EnemyTile(2)), nullptr);
    ASSERT_NE(TowerOn(EnemyTile(3)), nullptr);
    EXPECT_TRUE(enemy->IsEnemyTower());
    // The template's model starts at 10 degrees and the enemy side adds a half turn, 10 + 180 =
    // 190, while the player's tower keeps its 10. Child 0 is the model because the template
    // creates it first.
    EXPECT_NEAR(enemy->GetTransform().GetChild(0).GetLocalEulerAngles().y, 190.0f, 1e-3f);
    EXPECT_NEAR(player->GetTransform().GetChild(0).GetLocalEulerAngles().y, 10.0f, 1e-3f);
    EXPECT_EQ(enemy->renderers[0]->GetSharedMaterial(), red);
    EXPECT_TRUE(enemy->GetGameObject().CompareTag("Untagged"));
    EXPECT_EQ(gm->EnemyTowers, 2);
    EXPECT_EQ(gm->PlayerTowers, 1);
    ASSERT_EQ(spawns.events.size(), 3u);
    EXPECT_EQ(std::count_if(spawns.events.begin(), spawns.events.end(), [](const AgentEvent& e) { return e.IsEnemyAgent; }), 2);

    // Enemy tiles are never shown, and the level's own layout is never written to.
    EXPECT_FALSE(EnemyTile(1).GetComponent<platform::MeshRenderer>()->IsEnabled());
    // Id 2 matches a record, so index 1 is overwritten in place; id 9 matches none and is
    // appended, taking the list from 3 records to 4. The array must still show tile 2 as empty,
    // since the base edits its own copy.
    enemyBase->UpdateData(TileInfo(2, false, TowerType::DinoTower, 2));
    enemyBase->UpdateData(TileInfo(9, false, TowerType::AgentTower, 1));
    EXPECT_EQ(level[1], TileInfo(2, true, TowerType::AgentTower, 1));
    ASSERT_EQ(enemyBase->TilesData()->size(), 4u);
    EXPECT_EQ((*enemyBase->TilesData())[1], TileInfo(2, false, TowerType::DinoTower, 2));
    EXPECT_EQ((*enemyBase->TilesData())[3].tileId, 9);

    // A press on the enemy tower picks nothing.
    input.QueuePointerDown(ScreenOf(enemy->GetTransform().GetPosition()));
    // The press is only queued, so frames must pass before the grabber can react; checking at once
    // would prove nothing.
    Frame(2);
    EXPECT_EQ(grabber->SelectedObject(), nullptr);
    EXPECT_FALSE(enemy->CanSearch());
}

TEST_F(BaseAndTileTest, EnemyBaseWithoutALevelLayoutBuildsAndWritesNothing) {
    StartGame();
    LoadLevel();
    EXPECT_FALSE(enemyBase->TilesData().has_value());
    EXPECT_FALSE(enemyBase->GetTileData(1).has_value());
    // With no layout assigned, an update is dropped rather than starting a new list.
    enemyBase->UpdateData(TileInfo(1, false, TowerType::AgentTower, 1));
    EXPECT_FALSE(enemyBase->TilesData().has_value());
    EXPECT_EQ(gm->EnemyTowers, 0);
    // A reset creates the list even where none existed, and its records start at tile id 0, not 1.
    enemyBase->ResetTilesData();
    ASSERT_EQ(enemyBase->TilesData()->size(), 15u);
    EXPECT_EQ(enemyBase->TilesData()->front(), TileInfo(0, false, TowerType::AgentTower, 0));
}

TEST_F(BaseAndTileTest, FindEmptyTileFollowsTheArrayOrderNotTheIds) {
    StartGame();
    LoadLevel();  // tile 2 is taken
    playerBase->tiles = {&PlayerTile(2), &PlayerTile(4), &PlayerTile(1)};
    // Tile 2 is occupied, so the search passes it and returns tile 4, which stands ahead of tile 1
    // in the list despite its higher id.
    EXPECT_EQ(playerBase->FindEmptyTile(), &PlayerTile(4));
    EXPECT_EQ(playerBase->FindTileWithId(1), &PlayerTile(1));
    EXPECT_EQ(playerBase->FindTileWithId(3), nullptr);
    // PlayerTile searches this same list; the right side is evaluated before the assignment, so
    // tile 2 is still found in the old one.
    playerBase->tiles = {&PlayerTile(2)};
    EXPECT_EQ(playerBase->FindEmptyTile(), nullptr);
}

TEST_F(BaseAndTileTest, ATileWhoseRecordSaysEmptyKeepsTheTowerStandingOnIt) {
    StartGame();
    LoadLevel();
    Tower* standing = TowerOn(PlayerTile(2));
    ASSERT_NE(standing, nullptr);
    saving->SaveData(TileInfo(2, true, TowerType::DinoTower, 1));
    // InItTiles is called directly because LoadLevel would first clear the tower whose survival is
    // checked here.
    hub->InItTiles();
    EXPECT_EQ(TowerOn(PlayerTile(2)), standing);
    EXPECT_TRUE(PlayerTile(2).tileInfo.isEmpty) << "the record is copied into the tile";
    // And a record that names a tower does not build a second one over it.
    saving->SaveData(TileInfo(2, false, TowerType::AgentTower, 3));
    hub->InItTiles();
    EXPECT_EQ(Towers().size(), 1u);
    EXPECT_EQ(TowerOn(PlayerTile(2)), standing);
}

TEST_F(BaseAndTileTest, HighlightingAnAlreadyHighlightedTilePlaysNoSecondHaptic) {
    Tile& tile = PlayerTile(1);
    tile.EnableSelection();
    tile.EnableSelection();
    EXPECT_TRUE(tile.selectionObject->IsActiveSelf());
    EXPECT_EQ(platform::Haptics::PulseCount(), 1u);
    EXPECT_EQ(platform::Haptics::Pulses().back().type, platform::HapticType::Selection);
    // Turning the highlight off makes the next call a real change; otherwise the count of 1 could
    // come from the repeat check instead of the lack of haptics support.
    tile.DisableSelection();
    platform::Haptics::SetSupported(false);
    tile.EnableSelection();
    EXPECT_TRUE(tile.selectionObject->IsActiveSelf()) << "no haptics, the highlight still shows";
    EXPECT_EQ(platform::Haptics::PulseCount(), 1u);
}

TEST_F(BaseAndTileTest, TilesShowAndHideWithTheHubAndTheBaseSides) {
    StartGame();
    hub->DeactivateTiles();
    for (int id = 1; id <= kPlayerTiles; ++id) EXPECT_FALSE(PlayerTile(id).GetComponent<platform::MeshRenderer>()->IsEnabled());
    hub->ActivateTiles();
    for (int id = 1; id <= kPlayerTiles; ++id) {
        EXPECT_TRUE(PlayerTile(id).GetComponent<platform::MeshRenderer>()->IsEnabled());
        EXPECT_FALSE(PlayerTile(id).IsEnemyTile());
    }
    for (int id = 1; id <= kEnemyTiles; ++id) EXPECT_TRUE(EnemyTile(id).IsEnemyTile());
    EXPECT_FALSE(playerBase->IsEnemyBase);
    EXPECT_TRUE(enemyBase->IsEnemyBase);
}

TEST_F(BaseAndTileTest, AddAgentTowerReplacesWhatStandsOnTheTile) {
    StartGame();
    LoadLevel();
    Tower* dino = TowerOn(PlayerTile(2));
    // Unlike InItTiles, which leaves a standing tower alone, this call removes the old tower,
    // builds the new one and stores the record.
    playerBase->AddAgentTower(TileInfo(2, false, TowerType::AgentTower, 2));
    EXPECT_FALSE(dino->IsAlive());
    ASSERT_NE(TowerOn(PlayerTile(2)), nullptr);
    EXPECT_EQ(TowerOn(PlayerTile(2))->GetTowerData().towerType, TowerType::AgentTower);
    EXPECT_EQ(Stored(2), TileInfo(2, false, TowerType::AgentTower, 2));

    platform::CaptureLog log;
    // An id without a tile logs a warning and leaves no record behind.
    playerBase->AddAgentTower(TileInfo(99, false, TowerType::AgentTower, 1));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "No Tile Found With Id: 99"));
    EXPECT_FALSE(Stored(99).has_value());
}

TEST_F(BaseAndTileTest, BadRecordsLeaveTheirTileEmptyAndTheOthersBuild) {
    StartGame();
    // Saving after StartGame keeps the first-run record of tile 2 as the good one. Agent
    // definitions stop at level 3, so 7 finds nothing, and type 5 matches neither kind of tower.
    saving->SaveData(TileInfo(1, false, TowerType::AgentTower, 7));                // no such level
    saving->SaveData(TileInfo(3, false, static_cast<TowerType>(5), 1));            // a damaged record
    platform::CaptureLog log;
    LoadLevel();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "No Tower Found"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "towerType"));
    EXPECT_TRUE(PlayerTile(1).IsEmpty());
    EXPECT_TRUE(PlayerTile(3).IsEmpty());
    EXPECT_NE(TowerOn(PlayerTile(2)), nullptr) << "one bad record does not stop the load";
    EXPECT_EQ(Stored(1), TileInfo(1, false, TowerType::AgentTower, 7)) << "the record still names the tower";
    EXPECT_EQ(gm->PlayerTowers, 1);
}

}  // namespace
}  // namespace tarnhold::testing
