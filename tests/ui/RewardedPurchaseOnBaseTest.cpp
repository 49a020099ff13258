// The rewarded agent button against the real player base: what the player sees after watching an
// advertisement is towers on the first free tiles, with purse and prices untouched.

#include "UiGameTestSupport.h"

#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "battlefield/TileSavingSystem.h"
#include "battlefield/Tower.h"
#include "battlefield/TowerData.h"
#include "platform/render/Renderer.h"
#include "ui/AgentTowerButtonRewarded.h"

#include <string>

namespace tarnhold::testing {
namespace {

using platform::GameObject;

// Builds a base of four empty tiles backed by a saving system, with a single agent level to place.
// The tiles and the saving system are read separately after a tap, so a tower that appears on a
// tile but is not stored, or the reverse, fails the test.
class RewardedPurchaseOnBaseTest : public UiGameTest {
protected:
    static constexpr int kTiles = 4;

    RewardedPurchaseOnBaseTest() {
        agentLevel1.towerData.towerId = 1;
        agentLevel1.towerData.towerType = TowerType::AgentTower;
        agentLevel1.towerData.towerTemplate = {"AgentTower1"};
        agentLevel1.towerData.towerHealth = 100;
        // The template keeps this pointer and gives it to each tower it builds, so agentLevel1 has
        // to live as long as towers can still be created. As a fixture member it does.
        const TowerSo* definition = &agentLevel1;
        engine.Templates().Register("AgentTower1", [definition](GameObject& root) {
            root.AddComponent<Tower>().towerSo = definition;
        });
        engine.Templates().Register("HealthBar", [](GameObject&) {});

        engine.BeginBuild();
        saving = &GameObject::Create("TileSavingSystem").AddComponent<TileSavingSystem>();
        playerBase = &GameObject::Create("Player Base").AddComponent<PlayerBase>();
        playerBase->tileSavingSystem = *saving;
        for (int id = 1; id <= kTiles; ++id) {
            GameObject& object = GameObject::Create("Tile " + std::to_string(id), playerBase->GetTransform());
            // The tiles stand in a row at x = 2, 4, 6 and 8, in the same order as their ids and as
            // the base's list.
            object.GetTransform().SetPosition({2.0f * id, 0.0f, 0.0f});
            object.AddComponent<platform::MeshRenderer>();
            Tile& tile = object.AddComponent<Tile>();
            tile.tileInfo = TileInfo(id, true, TowerType::AgentTower, 1);
            tile.selectionObject = GameObject::Create("Selection", object.GetTransform());
            tile.armyBase = *playerBase;
            playerBase->tiles.emplace_back(tile);
        }
        engine.EndBuild();
        gm->agentTowersData = {&agentLevel1};
        gm->playerBase = *playerBase;
        gm->floatingCanvas = *canvas;
        gm->healthBarTemplate = {"HealthBar"};
        engine.Step(1.0f / 60.0f);

        GameManager::SetTutorial(4);
        GameManager::SetCurrentLevelNumber(6);
        // A purse of 10 is far below both prices, so a tower that appears cannot have been bought
        // the ordinary way.
        GameManager::SetStorageCash(10);
        GameManager::SetAddATowerCost(475);
        GameManager::SetAddDTowerCost(625);
    }

    int TowersOnTiles(std::vector<int>& ids) const {
        // Clearing first lets a caller reuse its vector. The ids come out in the order of the
        // base's tile list, which the constructor fills from 1 to 4, so results compare directly
        // with an ordered list.
        ids.clear();
        for (const platform::Ref<Tile>& tile : playerBase->tiles)
            if (!tile->IsEmpty()) ids.push_back(tile->GetId());
        return static_cast<int>(ids.size());
    }

    TowerSo agentLevel1;
    TileSavingSystem* saving = nullptr;
    PlayerBase* playerBase = nullptr;
};

// Both cases run on the same base and nothing is cleared between them. The plain reward fills tile
// 1, so the hot deal finds 2 and 3 free and the occupied list grows to {1, 2, 3}.
TEST_F(RewardedPurchaseOnBaseTest, WatchedAdvertisementPutsFreeTowersOnTheFirstFreeTiles) {
    struct Case {
        bool hotDeal;
        std::vector<int> occupiedAfter;
    };
    // A plain reward first, then one with the hot deal: the deal's two towers take the next two
    // free tiles.
    for (const Case& c : {Case{false, {1}}, Case{true, {1, 2, 3}}}) {
        SCOPED_TRACE(c.hotDeal ? "hot deal" : "plain");
        engine.BeginBuild();
        platform::Button& button = MakeButton(c.hotDeal ? "DealButton" : "PlainButton", {300, 300});
        auto& rewarded = button.GetGameObject().AddComponent<AgentTowerButtonRewarded>();
        // The threshold has to be in place before EndBuild, because bonusEnabled is read straight
        // after it. The two extreme values make the case decide the outcome, and the assertion
        // stops the test before the tap if it did not.
        rewarded.bonusProbabilityThreshold = c.hotDeal ? 1.0f : -1.0f;
        engine.EndBuild();
        ASSERT_EQ(rewarded.bonusEnabled, c.hotDeal);

        Tap(button);

        std::vector<int> occupied;
        TowersOnTiles(occupied);
        EXPECT_EQ(occupied, c.occupiedAfter);
        for (int id : c.occupiedAfter) {
            const std::optional<TileInfo> stored = saving->GetData(id);
            ASSERT_TRUE(stored.has_value()) << id;
            EXPECT_FALSE(stored->isEmpty);
            EXPECT_EQ(stored->towerType, TowerType::AgentTower);
            EXPECT_EQ(stored->towerId, 1);
        }
        EXPECT_EQ(GameManager::StorageCash(), 10) << "free towers cost nothing";
        EXPECT_EQ(GameManager::AddATowerCost(), 475);
        EXPECT_EQ(GameManager::AddDTowerCost(), 625);
        // Both cases put their button at the same screen position, so this one is removed before
        // the next is made.
        platform::Destroy(button.GetGameObject());
    }
}

}  // namespace
}  // namespace tarnhold::testing
