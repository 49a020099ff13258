/*
 * Loads the shipped scenes into a running engine and checks them by stepping simulated time,
 * pressing buttons by name and reading back game state. The game scene is checked first as it is
 * built, then after its loading has run, and last through two won tutorial battles. The start-up,
 * environment and shop scenes each get a shorter check of their own. Scenes do part of their work
 * over later frames, so the time stepped between a load or a press and the checks that follow is
 * part of each test.
 */
#include "ContentTestSupport.h"

#include "battlefield/EnemyBase.h"
#include "battlefield/Grabber.h"
#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "battlefield/Tower.h"
#include "content/Scenes.h"
#include "content/Templates.h"
#include "levels/EnvironmentManager.h"
#include "levels/LevelManager.h"
#include "levels/Loading.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "ui/CoinOffer.h"
#include "ui/RewardInfoSpawner.h"
#include "ui/Shop.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

#include <set>

namespace tarnhold::content::testing {
namespace {

template <class T>
std::size_t CountOf(const platform::Engine& engine) {
    return engine.FindObjectsOfType<T>(true).size();
}

// Empty references are skipped and equal ids collapse into one. A caller that also checks the size
// of the tiles list therefore learns that no id is missing or used twice.
std::set<int> TileIds(const Base& base) {
    std::set<int> ids;
    for (const platform::Ref<Tile>& tile : base.tiles)
        if (tile) ids.insert(tile->GetId());
    return ids;
}

// Gives null when the base has no such tile, when the tile holds nothing, and when what it holds
// is not a Tower, so callers assert on the result before using it.
Tower* TowerOn(const Base& base, int tileId) {
    Tile* tile = base.FindTileWithId(tileId);
    platform::GameObject* object = tile ? tile->GetContainerObject() : nullptr;
    return object ? object->GetComponent<Tower>() : nullptr;
}

class GameScene : public ContentTest {
protected:
    // Four seconds at 30 frames a second, about 120 frames. A failed ASSERT in here ends this
    // helper, not the test that called it.
    void LoadAndSettle() {
        ASSERT_NE(engine.Scenes().LoadScene(kGameScene), nullptr);
        // The loading bar, the environment swap and the level set-up run over a few seconds.
        engine.StepSeconds(4.0f, 1.0f / 30.0f);
    }
};

TEST_F(GameScene, HoldsOneOfEachManagerAndFifteenTilesPerBase) {
    ASSERT_NE(engine.Scenes().LoadScene(kGameScene), nullptr);
    // One frame only: these are the scene's contents as built, before the loading that
    // LoadAndSettle waits for has had its time.
    engine.StepFrames(1);
    EXPECT_EQ(CountOf<GameManager>(engine), 1u);
    EXPECT_EQ(CountOf<LevelManager>(engine), 1u);
    EXPECT_EQ(CountOf<EnvironmentManager>(engine), 1u);
    EXPECT_EQ(CountOf<UIManager>(engine), 1u);
    EXPECT_EQ(CountOf<Grabber>(engine), 1u);
    EXPECT_EQ(CountOf<RewardInfoSpawner>(engine), 1u);
    EXPECT_EQ(CountOf<SoundManager>(engine), 1u);
    EXPECT_EQ(CountOf<Loading>(engine), 1u);
    ASSERT_EQ(CountOf<PlayerBase>(engine), 1u);
    ASSERT_EQ(CountOf<EnemyBase>(engine), 1u);

    // Both bases number their tiles from 1 to kTilesPerBase. The size checks and the comparison of
    // sets belong together: fifteen tiles with ids 1 to 14 and a second 14 would pass the first
    // and fail the second.
    std::set<int> expected;
    for (int id = 1; id <= kTilesPerBase; ++id) expected.insert(id);
    PlayerBase* player = engine.FindObjectOfType<PlayerBase>(true);
    EnemyBase* enemy = engine.FindObjectOfType<EnemyBase>(true);
    ASSERT_EQ(player->tiles.size(), static_cast<std::size_t>(kTilesPerBase));
    ASSERT_EQ(enemy->tiles.size(), static_cast<std::size_t>(kTilesPerBase));
    EXPECT_EQ(TileIds(*player), expected);
    EXPECT_EQ(TileIds(*enemy), expected);
    // The ids are the same on both sides, so this flag is what tells an enemy tile from a player's
    // tile.
    for (const platform::Ref<Tile>& tile : enemy->tiles) EXPECT_TRUE(tile->IsEnemyTile());
    for (const platform::Ref<Tile>& tile : player->tiles) EXPECT_FALSE(tile->IsEnemyTile());

    GameManager* gm = engine.FindObjectOfType<GameManager>(true);
    EXPECT_EQ(gm->maxEnvironmentId, kMaxEnvironmentId);
    EXPECT_EQ(gm->LevelManager()->MaxLevelId(), kMaxLevelId);
    EXPECT_TRUE(gm->PlayerBase() && gm->EnemyBase() && gm->UIManager() && gm->Loading() && gm->grabber);
    EXPECT_GE(gm->agentTowersData.size(), 6u);
    EXPECT_GE(gm->enemyDinoTowersData.size(), 6u);

    // Find also returns inactive objects, so panels that start hidden can be listed here; the next
    // test uses it on the hidden loadingPanel.
    for (const char* name : {"BattleButton", "AgentTowerButton", "DinoTowerButton", "AgentTowerButtonRewarded",
                             "DinoTowerButtonRewarded", "FastForwardButton", "SoundButton", "ContinueButton", "ClaimButton",
                             "NoClaimButton", "RetryButton", "RestartButton", "PrivacyPolicyButton", "ShopButton", "mainPanel",
                             "levelCompletePanel", "levelCompletePanelWithRewardSys", "levelFailedPanel", "loadingPanel"})
        EXPECT_NE(Find(name), nullptr) << name;
}

TEST_F(GameScene, FirstLoadBuildsTheFirstRunTowerAndTheFirstLevel) {
    LoadAndSettle();
    GameManager* gm = engine.FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    // The environment is a scene of its own, loaded beside the game scene.
    EXPECT_NE(engine.Scenes().GetSceneByName(kEnvironmentScenes[0]), nullptr);
    EXPECT_FALSE(Find("loadingPanel")->IsActiveSelf());

    PlayerBase* player = engine.FindObjectOfType<PlayerBase>();
    EnemyBase* enemy = engine.FindObjectOfType<EnemyBase>();
    // The first-run tower stands on the player's tile 2 and its opponent on the enemy's tile 3.
    // Both were placed by the loading, without a press from the test.
    Tower* first = TowerOn(*player, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTowerData().towerType, TowerType::DinoTower);
    EXPECT_EQ(first->GetTowerData().towerId, 1);
    EXPECT_EQ(first->GetGameObject().GetTag(), "Drag");
    Tower* opponent = TowerOn(*enemy, 3);
    ASSERT_NE(opponent, nullptr);
    EXPECT_TRUE(opponent->IsEnemyTower());
    // The two sides differ in tag as well as layer: the player's tower carries "Drag", the enemy's
    // does not.
    EXPECT_EQ(opponent->GetGameObject().GetTag(), "Untagged");
    EXPECT_EQ(opponent->GetGameObject().GetLayer(), kEnemyTowerLayer);
    EXPECT_EQ(gm->PlayerTowers, 1);
    EXPECT_EQ(gm->EnemyTowers, 1);
    // Tutorial stage 0: only the battle button, with the hand on it.
    EXPECT_TRUE(Find("BattleButton")->IsActiveInHierarchy());
    EXPECT_TRUE(Find("ClickingHand")->IsActiveSelf());
}

// The tutorial's economy: the first battle is won with the first-run tower, the second with the
// agent tower bought before it, and the two battles pay for the second agent tower (its price
// at level 3 is 25 + 2 x 150).
TEST_F(GameScene, TutorialBattlesAreWonAndPayForTheSecondAgentTower) {
    LoadAndSettle();
    // Plays one battle from the button press to the scene after the level-complete panel. The
    // manager is looked up anew on each call, so no pointer is kept from before the ContinueButton
    // press of the previous battle.
    auto playBattle = [&]() {
        ASSERT_TRUE(Click("BattleButton"));
        GameManager* gm = engine.FindObjectOfType<GameManager>();
        // Time runs in slices of one second, up to 180, and stops at the first slice after which
        // the battle is decided.
        for (int second = 0; second < 180 && !gm->GameEndTriggered; ++second) engine.StepSeconds(1.0f, 1.0f / 30.0f);
        ASSERT_TRUE(gm->GameEndTriggered) << "the battle was not decided in three minutes";
        // GameEndTriggered says that the battle is over, not who won; an enemy without towers is
        // what makes it a win.
        EXPECT_EQ(gm->EnemyTowers, 0) << "the player lost";
        engine.StepSeconds(4.0f, 1.0f / 30.0f);
        ASSERT_TRUE(Find("levelCompletePanel")->IsActiveInHierarchy());
        ASSERT_TRUE(Click("ContinueButton"));
        engine.StepSeconds(3.0f, 1.0f / 30.0f);
    };
    playBattle();
    EXPECT_EQ(GameManager::CurrentLevel(), 2);
    EXPECT_EQ(GameManager::Tutorial(), 1);
    ASSERT_TRUE(Click("AgentTowerButton"));
    engine.StepFrames(2);
    EXPECT_EQ(GameManager::AddATowerCost(), 325);
    playBattle();
    EXPECT_EQ(GameManager::CurrentLevel(), 3);
    // Compared with the price at this moment, not with the 325 read earlier, so the savings must
    // cover what the button would charge now.
    EXPECT_GE(GameManager::StorageCash(), GameManager::AddATowerCost());
}

TEST_F(ContentTest, StartupSceneSwitchesToTheGameScene) {
    ASSERT_NE(engine.Scenes().LoadScene(kStartupScene), nullptr);
    // Ten seconds is the upper limit for the switch; the test presses nothing, so the start-up
    // scene has to move on by itself.
    engine.StepSeconds(10.0f, 1.0f / 30.0f);
    EXPECT_EQ(engine.Scenes().GetActiveScene().GetName(), kGameScene);
    EXPECT_NE(engine.FindObjectOfType<GameManager>(), nullptr);
}

TEST_F(ContentTest, EnvironmentScenesHaveTheirOwnScenery) {
    for (const char* name : kEnvironmentScenes) {
        SCOPED_TRACE(name);
        platform::Scene* scene = engine.Scenes().LoadScene(name);
        ASSERT_NE(scene, nullptr);
        engine.StepFrames(1);
        std::size_t renderers = 0;
        for (platform::GameObject* root : scene->GetRootGameObjects())
            renderers += root->GetComponentsInChildren<platform::MeshRenderer>().size();
        EXPECT_GT(renderers, 20u);
        // Every object stays off the battlefield, where units walk.
        for (platform::GameObject* root : scene->GetRootGameObjects())
            for (platform::MeshRenderer* r : root->GetComponentsInChildren<platform::MeshRenderer>()) {
                const std::string& name = r->GetGameObject().GetName();
                // These two may be centred on the field; other renderers may not.
                if (name == "Land" || name == "FieldCover") continue;
                glm::vec3 p = r->GetTransform().GetPosition();
                // The field is the rectangle with x between -9 and 9 and z between -17 and 17. An
                // object fails only when it is inside on both axes: (8, 16) fails, while (8, 17)
                // and (9, 0) pass. The object's position is tested, not the extent of its mesh, so
                // a wide object just outside the line still passes.
                EXPECT_FALSE(std::abs(p.x) < 9.0f && std::abs(p.z) < 17.0f) << r->GetGameObject().GetName();
            }
    }
}

TEST_F(ContentTest, ShopSceneHasItsControls) {
    ASSERT_NE(engine.Scenes().LoadScene(kShopScene), nullptr);
    engine.StepFrames(1);
    EXPECT_NE(engine.FindObjectOfType<Shop>(), nullptr);
    // One offer: coins for an advertisement, the amount stated on the card. No advertisement is
    // ready in this scene, so a press pays nothing.
    const platform::GameObject* card = Find("CoinOfferButton");
    ASSERT_NE(card, nullptr);
    const CoinOffer* offer = card->GetComponent<CoinOffer>();
    ASSERT_NE(offer, nullptr);
    // The expected text is built from CoinOffer::Reward(), so a new amount needs no change here,
    // but the wording around it does.
    EXPECT_EQ(offer->rewardText->GetText(), "+" + std::to_string(CoinOffer::Reward()) + " coins");
    const int before = GameManager::StorageCash();
    ASSERT_TRUE(Click("CoinOfferButton"));
    EXPECT_EQ(GameManager::StorageCash(), before);
    ASSERT_TRUE(Click("ShopBackButton"));
    engine.StepFrames(10);
    EXPECT_EQ(engine.Scenes().GetActiveScene().GetName(), kGameScene);
}

}  // namespace
}  // namespace tarnhold::content::testing
