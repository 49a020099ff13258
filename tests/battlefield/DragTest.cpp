/*
 * Drives a pointer over a running battlefield and checks what becomes of the tower under it:
 * carried, settled, merged, sent back or not picked at all. Each test stores tile records, loads
 * the level so that they turn into towers, then queues pointer events and runs frames that let the
 * grabber act on them. The live towers and the stored layout are compared side by side, because
 * the next load builds the side from the layout.
 */
#include "BattlefieldFixture.h"

#include "platform/input/Input.h"

#include <algorithm>

namespace tarnhold::testing {
namespace {

class DragTest : public Battlefield {
protected:
    // The records must go in between the two calls, since LoadLevel turns what is stored into
    // towers. They add to the first-run layout, which holds a level 1 dino on tile 2: an empty
    // list gives one tower, two agent records give three.
    void BuildPlayerSide(const std::vector<TileInfo>& records) {
        StartGame();
        for (const TileInfo& record : records) saving->SaveData(record);
        LoadLevel();
    }
    /// Where the pointer is over a tile while a tower is carried at the lifted height.
    glm::vec2 Over(int tileId) {
        // The 1.75 is the height a carried tower is measured at below: its resting offset of 1.5
        // plus a lift of 0.25. The tile's own position would in general project to another screen
        // point, and the carried tower would end up beside the tile.
        return ScreenOf(PlayerTile(tileId).GetTransform().GetPosition() + glm::vec3(0.0f, 1.75f, 0.0f));
    }
    glm::vec2 At(Tower& tower) { return ScreenOf(tower.GetTransform().GetPosition()); }
    // Reads the stored records and not the tiles. Element 0 is tile 1, so {false, false, false,
    // true, false} means that tile 4 alone is taken. Every id up to kPlayerTiles needs a record,
    // as the result is dereferenced at once.
    std::vector<bool> Occupancy() {
        std::vector<bool> out;
        for (int id = 1; id <= kPlayerTiles; ++id) out.push_back(!Stored(id)->isEmpty);
        return out;
    }
};

TEST_F(DragTest, DraggedTowerTakesFreeTilesOnTheWayAndSettlesWhereItWasDropped) {
    BuildPlayerSide({});
    Tower& tower = *TowerOn(PlayerTile(2));

    input.QueuePointerDown(At(tower));
    // Queueing a press does nothing by itself; the grabber reacts in the frames run afterwards, so
    // checks belong behind Frame.
    Frame(2);
    ASSERT_EQ(grabber->SelectedObject(), &tower.GetGameObject());
    EXPECT_EQ(grabber->CurrentTower(), &tower);
    EXPECT_TRUE(tower.CanSearch());
    EXPECT_TRUE(tower.outlineEffect->IsEnabled());
    EXPECT_FALSE(platform::Input::IsCursorVisible());

    input.QueuePointerMove(Over(4));
    Frame(4);
    EXPECT_NEAR(tower.GetTransform().GetPosition().y, 1.75f, 1e-4f) << "carried at the offset height + 0.25";
    EXPECT_EQ(tower.CurrentPlacementTile(), &PlayerTile(4));
    // The stored layout follows while the tower is still in the air.
    EXPECT_EQ(Occupancy(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(Stored(4), TileInfo(4, false, TowerType::DinoTower, 1));

    // Tile 5 is crossed on the way to tile 3 to show that a tile taken in passing is given back:
    // of 4, 5 and 3, the last one alone stays marked.
    input.QueuePointerMove(Over(5));
    Frame(4);
    input.QueuePointerMove(Over(3));
    Frame(4);
    EXPECT_EQ(Occupancy(), (std::vector<bool>{false, false, true, false, false}));
    input.QueuePointerUp(Over(3));
    Frame(2);

    EXPECT_EQ(grabber->SelectedObject(), nullptr);
    EXPECT_TRUE(platform::Input::IsCursorVisible());
    EXPECT_FALSE(tower.CanSearch());
    EXPECT_FALSE(tower.outlineEffect->IsEnabled());
    EXPECT_EQ(TowerOn(PlayerTile(3)), &tower);
    EXPECT_EQ(tower.GetTransform().GetPosition(), PlayerTile(3).GetTransform().GetPosition() + tower.Offset());
    EXPECT_FALSE(PlayerTile(3).selectionObject->IsActiveSelf());
    // A move takes the tower off one tile and puts it on another, which must leave the count at
    // the single dino.
    EXPECT_EQ(gm->PlayerTowers, 1);

    // And back to where it started: the occupancy is as it was at the beginning.
    Drag(At(tower), {Over(2)});
    EXPECT_EQ(TowerOn(PlayerTile(2)), &tower);
    EXPECT_EQ(Occupancy(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(Stored(2), TileInfo(2, false, TowerType::DinoTower, 1));
}

TEST_F(DragTest, DroppingWhereItWasPickedUpChangesNothing) {
    BuildPlayerSide({TileInfo(4, false, TowerType::AgentTower, 1)});
    Tower& tower = *TowerOn(PlayerTile(2));
    // Copied by value before the drag, because the tower's transform changes while it is carried.
    const glm::vec3 resting = tower.GetTransform().GetPosition();
    const std::string layout = TileSavingSystem::TilesData();
    Drag(At(tower), {Over(2)});
    EXPECT_EQ(TileSavingSystem::TilesData(), layout);
    EXPECT_EQ(tower.GetTransform().GetPosition(), resting);
    EXPECT_EQ(Towers().size(), 2u);
}

// Follows one merge through everything it touches: both old towers, the new one, the tiles, the
// count, the stored records, the notification and a reload.
TEST_F(DragTest, TwoLevelOneAgentTowersMergeOnTheTileOfTheOneNotDragged) {
    BuildPlayerSide({TileInfo(1, false, TowerType::AgentTower, 1), TileInfo(3, false, TowerType::AgentTower, 1)});
    ASSERT_EQ(gm->PlayerTowers, 3);
    Tower& dragged = *TowerOn(PlayerTile(1));
    // Both originals die in the merge. A Ref tests false once its object is gone, while the plain
    // reference `dragged` must not be used after the drag; its data is copied below for the same
    // reason.
    const platform::Ref<Tower> draggedRef = &dragged;
    const platform::Ref<Tower> twin = TowerOn(PlayerTile(3));
    const TowerData draggedData = dragged.GetTowerData();
    std::vector<std::pair<TowerData, bool>> merges;
    const Notification<const TowerData&, bool>::Handler handler(
        this, "record", [&](const TowerData& data, bool enemy) { merges.emplace_back(data, enemy); });
    // OnTowerMerge belongs to the class and outlives the test, while the handler writes to a local
    // vector. It is therefore taken off right after the drag, with the same handler object that
    // was added.
    Tower::OnTowerMerge += handler;

    Drag(At(dragged), {Over(3)});
    Tower::OnTowerMerge -= handler;

    EXPECT_FALSE(draggedRef);
    EXPECT_FALSE(twin);
    Tower* merged = TowerOn(PlayerTile(3));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetTowerData().towerType, TowerType::AgentTower);
    // towerId acts as the level: two towers of level 1 become one of level 2.
    EXPECT_EQ(merged->GetTowerData().towerId, 2);
    EXPECT_EQ(merged->TowerBase(), playerBase);
    EXPECT_FALSE(merged->IsEnemyTower());
    EXPECT_EQ(merged->GetTransform().GetPosition(), PlayerTile(3).GetTransform().GetPosition() + merged->Offset());
    EXPECT_EQ(merged->renderers[0]->GetSharedMaterial(), nullptr) << "the merged tower keeps the template's material";
    EXPECT_TRUE(PlayerTile(1).IsEmpty());
    EXPECT_FALSE(PlayerTile(3).selectionObject->IsActiveSelf());
    // Three towers, minus the two that merged, plus the new one: the agent on tile 3 and the dino
    // on tile 2 remain.
    EXPECT_EQ(gm->PlayerTowers, 2);
    EXPECT_EQ(mergeEffects, 1);

    // The tile left behind keeps kind and level in its record; isEmpty is what changes.
    EXPECT_EQ(Stored(1), TileInfo(1, true, TowerType::AgentTower, 1));
    EXPECT_EQ(Stored(3), TileInfo(3, false, TowerType::AgentTower, 2));
    ASSERT_EQ(merges.size(), 1u);
    // Listeners receive the data of the dragged tower, still level 1, and not that of the merged
    // one.
    EXPECT_EQ(merges[0].first, draggedData);
    EXPECT_FALSE(merges[0].second);

    Frame();
    EXPECT_EQ(Towers().size(), 2u);
    LoadLevel();
    ASSERT_NE(TowerOn(PlayerTile(3)), nullptr);
    EXPECT_EQ(TowerOn(PlayerTile(3))->GetTowerData().towerId, 2) << "the merge survives a reload";
    EXPECT_EQ(gm->PlayerTowers, 2);
}

TEST_F(DragTest, FirstMergeOfTutorialStageThreePointsAtTheBattleButton) {
    BuildPlayerSide({TileInfo(3, false, TowerType::AgentTower, 1), TileInfo(4, false, TowerType::AgentTower, 1)});
    GameManager::SetTutorial(3);
    Tower& dragged = *TowerOn(PlayerTile(4));
    // Created after the level is loaded, so the log begins with what the drag raises.
    HubRecorder log(*hub);
    Drag(At(dragged), {Over(3)});
    EXPECT_EQ(GameManager::Tutorial(), 4);
    std::vector<std::string> tutorial;
    std::copy_if(log.raised.begin(), log.raised.end(), std::back_inserter(tutorial),
                 [](const std::string& n) { return n.find("Check") == std::string::npos; });
    // The towers' own purchase checks come when their objects are freed; the merge itself sends these.
    const std::vector<std::string> expected = {"OnDisableDraggingHand",        "OnEnableBattleButton",
                                               "OnAddATowerButtonDisabled",    "OnAddDTowerButtonDisabled",
                                               "OnClickingHandToBattleButton", "OnEnableClickingHand"};
    ASSERT_GE(tutorial.size(), expected.size());
    // The first six must match in this order, and more may follow. The size check above keeps
    // begin() + 6 inside the vector.
    EXPECT_EQ(std::vector<std::string>(tutorial.begin(), tutorial.begin() + 6), expected);
}

// Level 3 is the last agent level in the fixture's catalogue, so there is nothing to merge into
// and the dragged tower goes back to tile 1.
TEST_F(DragTest, TowersAtTheHighestLevelDoNotMerge) {
    BuildPlayerSide({TileInfo(1, false, TowerType::AgentTower, 3), TileInfo(3, false, TowerType::AgentTower, 3)});
    Tower& dragged = *TowerOn(PlayerTile(1));
    Tower& other = *TowerOn(PlayerTile(3));
    const std::string layout = TileSavingSystem::TilesData();
    Drag(At(dragged), {Over(3)});
    EXPECT_TRUE(dragged.GetGameObject().IsAlive());
    EXPECT_TRUE(other.GetGameObject().IsAlive());
    EXPECT_EQ(TowerOn(PlayerTile(1)), &dragged);
    EXPECT_EQ(dragged.GetTransform().GetPosition(), PlayerTile(1).GetTransform().GetPosition() + dragged.Offset());
    EXPECT_EQ(TileSavingSystem::TilesData(), layout);
    EXPECT_EQ(mergeEffects, 0);
    EXPECT_EQ(gm->PlayerTowers, 3);
}

// An equal level is not enough for a merge, the kinds must match too. The unchanged layout also
// shows that hovering over a taken tile leaves its record alone.
TEST_F(DragTest, AnAgentTowerDroppedOnADinoTowerOfTheSameLevelReturns) {
    BuildPlayerSide({TileInfo(1, false, TowerType::AgentTower, 1)});
    Tower& agent = *TowerOn(PlayerTile(1));
    Tower& dino = *TowerOn(PlayerTile(2));
    const std::string layout = TileSavingSystem::TilesData();
    Drag(At(agent), {Over(2)});
    EXPECT_EQ(TowerOn(PlayerTile(1)), &agent);
    EXPECT_EQ(TowerOn(PlayerTile(2)), &dino) << "nothing is swapped";
    EXPECT_EQ(agent.GetTransform().GetPosition(), PlayerTile(1).GetTransform().GetPosition() + agent.Offset());
    EXPECT_EQ(TileSavingSystem::TilesData(), layout);
}

TEST_F(DragTest, NothingIsPickedWhileTheGrabberIsOffOrFromUntaggedObjects) {
    BuildPlayerSide({});
    Tower& tower = *TowerOn(PlayerTile(2));
    gm->DisableGrabber();
    input.QueuePointerDown(At(tower));
    Frame(2);
    EXPECT_EQ(grabber->SelectedObject(), nullptr);
    // Ends the first press, so that the second attempt starts with a press of its own.
    input.QueuePointerUp(At(tower));
    Frame(2);

    gm->EnableGrabber();
    // The grabber is on again here, which leaves the tag as the sole reason for the refusal.
    tower.GetGameObject().SetTag("Untagged");
    input.QueuePointerDown(At(tower));
    Frame(2);
    EXPECT_EQ(grabber->SelectedObject(), nullptr);
    EXPECT_FALSE(tower.CanSearch());
}

TEST_F(DragTest, PickingUpASpawningTowerStopsItsTimer) {
    BuildPlayerSide({});
    Tower& tower = *TowerOn(PlayerTile(2));
    hub->BattleButtonPressed();
    // Without this check the later EXPECT_FALSE could pass on a tower that had never started
    // spawning.
    ASSERT_TRUE(tower.CanSpawnAgents());
    input.QueuePointerDown(At(tower));
    Frame(2);
    ASSERT_EQ(grabber->CurrentTower(), &tower);
    EXPECT_FALSE(tower.CanSpawnAgents());
}

}  // namespace
}  // namespace tarnhold::testing
