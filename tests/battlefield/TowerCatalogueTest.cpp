/*
 * Covers the tower definitions: finding them by level and kind, reading them from JSON files, and
 * a few authoring operations on the bases. Lookups use four catalogues on the manager, one per
 * kind for the player and for the enemy, which the tests extend or cut directly. The file tests do
 * without the battlefield: their fixture points the resource root at a directory of its own and
 * restores the old root afterwards.
 */
#include "BattlefieldFixture.h"

#include "levels/LevelCreationHelper.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <unistd.h>

namespace tarnhold::testing {
namespace {

using CatalogueTest = Battlefield;

// An empty expected name also says that the definition lookup must return null, so one field
// covers both results.
struct LookupCase {
    bool enemy;
    int towerId;
    TowerType type;
    const char* expected;  // template name, "" for none
};

// Used for the trace of the lookup loop. The kind is printed as its number, so an enemy dino of
// level 4 reads "enemy 1 level 4".
std::ostream& operator<<(std::ostream& os, const LookupCase& c) {
    return os << (c.enemy ? "enemy " : "player ") << static_cast<int>(c.type) << " level " << c.towerId;
}

TEST_F(CatalogueTest, LookupsFindTheFirstDefinitionOfTheLevelInTheCatalogueOfTheKind) {
    // The player catalogues get a second definition of agent level 2, and the enemy ones their own.
    Definition(TowerType::AgentTower, 2, "LateAgent2");
    // The catalogues hold pointers into `definitions`. The new entry goes to the end, behind the
    // existing Agent2, so level 2 must still find the earlier one.
    gm->agentTowersData.push_back(&definitions.back());
    gm->enemyAgentTowersData = {Definition(TowerType::AgentTower, 1, "EnemyAgent1")};
    // A definition sits in the dino catalogue although its record says agent: the catalogue decides.
    gm->enemyDinoTowersData = {Definition(TowerType::AgentTower, 4, "EnemyDino4")};

    // The player has agents of levels 1 to 3 and dinos of levels 1 and 2; levels 0 and 4 lie just
    // outside. Enemy agent level 2 must come back empty although the player's catalogue has one,
    // so there is no falling back to the other side.
    const LookupCase cases[] = {
        {false, 1, TowerType::AgentTower, "Agent1"}, {false, 2, TowerType::AgentTower, "Agent2"},
        {false, 3, TowerType::AgentTower, "Agent3"}, {false, 4, TowerType::AgentTower, ""},
        {false, 0, TowerType::AgentTower, ""},       {false, 2, TowerType::DinoTower, "Dino2"},
        {false, 3, TowerType::DinoTower, ""},        {true, 1, TowerType::AgentTower, "EnemyAgent1"},
        {true, 2, TowerType::AgentTower, ""},        {true, 4, TowerType::DinoTower, "EnemyDino4"},
        {true, 1, TowerType::DinoTower, ""},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const TowerSo* so = c.enemy ? gm->GetEnemyTowerSo(c.towerId, c.type) : gm->GetTowerSo(c.towerId, c.type);
        const platform::Template tower = c.enemy ? gm->GetEnemyTower(c.towerId, c.type) : gm->GetTower(c.towerId, c.type);
        EXPECT_EQ(tower.name, c.expected);
        // The definition lookup reports a miss as null, the template lookup as a template with an
        // empty name; the two must agree.
        EXPECT_EQ(so != nullptr, *c.expected != '\0');
        if (so) {
            EXPECT_EQ(so->towerData.towerTemplate.name, c.expected);
        }
    }
}

TEST_F(CatalogueTest, BiggerTowerIsAvailableBelowTheHighestLevelOfThePlayerCatalogue) {
    EXPECT_TRUE(gm->IsBiggerTowerAvailable(2, TowerType::AgentTower));
    EXPECT_FALSE(gm->IsBiggerTowerAvailable(3, TowerType::AgentTower));
    EXPECT_TRUE(gm->IsBiggerTowerAvailable(1, TowerType::DinoTower));
    EXPECT_FALSE(gm->IsBiggerTowerAvailable(2, TowerType::DinoTower));
    // A level 9 dino would make level 2 upgradable if the enemy's catalogue were searched as well.
    gm->enemyDinoTowersData.push_back(Definition(TowerType::DinoTower, 9, "Dino9"));
    EXPECT_FALSE(gm->IsBiggerTowerAvailable(2, TowerType::DinoTower)) << "enemy catalogues do not count";
}

TEST_F(CatalogueTest, UnknownTowerTypeIsAnOutOfRangeErrorNamingTheParameter) {
    // An enum class can hold any value of its underlying type, so 7 reaches the lookups although
    // no kind has that number.
    const auto unknown = static_cast<TowerType>(7);
    for (const auto& lookup : std::vector<std::function<void()>>{
             [&] { gm->GetTowerSo(1, unknown); }, [&] { gm->GetEnemyTowerSo(1, unknown); },
             [&] { gm->GetTower(1, unknown); }, [&] { gm->GetEnemyTower(1, unknown); },
             [&] { gm->IsBiggerTowerAvailable(1, unknown); }}) {
        try {
            lookup();
            // Reached when the lookup returns normally. An exception of another type is not caught
            // here and fails the test through GoogleTest.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("towerType"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find('7'), std::string::npos) << e.what();
        }
    }
}

TEST_F(CatalogueTest, AMergeWithAGapInTheCatalogueKeepsBothTowers) {
    gm->agentTowersData.erase(gm->agentTowersData.begin() + 1);  // levels 1 and 3 only
    StartGame();
    saving->SaveData(TileInfo(1, false, TowerType::AgentTower, 1));
    saving->SaveData(TileInfo(3, false, TowerType::AgentTower, 1));
    LoadLevel();
    Tower& dragged = *TowerOn(PlayerTile(1));
    // Puts the dragged tower over its twin directly, without pointer events, so that StopSearching
    // below acts as the drop.
    dragged.SetPlacementTile(&PlayerTile(3));
    // The merge counts as possible even though level 2 is gone. The gap shows when StopSearching
    // looks for the template, so neither tower may be given up before that lookup has succeeded.
    ASSERT_TRUE(dragged.MergerPossible());
    platform::CaptureLog log;
    dragged.StopSearching();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no tower template for level 2"));
    EXPECT_TRUE(dragged.GetGameObject().IsAlive());
    ASSERT_NE(TowerOn(PlayerTile(3)), nullptr);
    EXPECT_EQ(gm->PlayerTowers, 3);
    EXPECT_EQ(Stored(3), TileInfo(3, false, TowerType::AgentTower, 1));
}

// --- Definitions from JSON ---

class TowerDefinitionFiles : public ::testing::Test {
protected:
    // The process id in the directory name keeps test programs that run at the same time apart.
    // The previous root is read in the initialiser list, before SetRoot replaces it.
    TowerDefinitionFiles()
        : m_root(std::filesystem::path(TARNHOLD_TEST_BINARY_DIR) / ("tower-defs-" + std::to_string(::getpid()))),
          m_previousRoot(platform::Resources::Root()) {
        std::filesystem::create_directories(m_root / "Towers");
        platform::Resources::SetRoot(m_root);
    }
    // Puts the root back first, so that it does not point at a deleted directory. The error_code
    // overload reports a failed removal without throwing, which matters in a destructor.
    ~TowerDefinitionFiles() override {
        platform::Resources::SetRoot(m_previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before anything loads it.
        std::ofstream(m_root / "Towers" / name) << text;
    }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previousRoot;
};

TEST_F(TowerDefinitionFiles, LoadWithDefaultsAndRefuseBadMembersNamingFileAndMember) {
    Write("Agent 1.json", R"({"towerData": {"towerId": 1, "towerType": 0, "towerTemplate": "AgentTower1",
        "maxAgentsAtATime": 4, "agentToSpawn": "Soldier", "agentHealth": 80, "towerHealth": 300,
        "agentDamage": 12, "towerDamage": 6, "attackReward": 7, "spawnInSeconds": 1.5,
        "towerLayer": 8, "agentLayer": 9, "targetLayer": 3072}})");
    Write("Agent 2.json", R"({"towerData": {"towerId": 2, "towerType": 1}})");
    Write("Bad kind.json", R"({"towerData": {"towerId": 3, "towerType": 3}})");
    Write("Bad layer.json", R"({"towerData": {"towerId": 4, "agentLayer": 40}})");
    Write("Bad template.json", R"({"towerData": {"towerTemplate": 5}})");

    platform::CaptureLog log;
    const std::vector<const TowerSo*> loaded = platform::Resources::LoadAll<TowerSo>("Towers/");
    // Five files, two definitions: a single bad member refuses the whole file, and the other files
    // still load. The indexes below count on "Agent 1" coming before "Agent 2".
    ASSERT_EQ(loaded.size(), 2u);

    TowerData expected;
    expected.towerId = 1;
    expected.towerTemplate = {"AgentTower1"};
    expected.maxAgentsAtATime = 4;
    expected.agentToSpawn = {"Soldier"};
    expected.agentHealth = 80;
    expected.towerHealth = 300;
    expected.agentDamage = 12;
    expected.towerDamage = 6;
    expected.attackReward = 7;
    expected.spawnInSeconds = 1.5f;
    expected.towerLayer = 8;
    expected.agentLayer = 9;
    // 3072 is 1024 + 2048, so bits 10 and 11 are set. This member is a mask, while agentLayer
    // holds one layer number, which is why 40 is refused there.
    expected.targetLayer = platform::LayerMask(3072u);
    EXPECT_EQ(loaded[0]->GetData(), expected);

    TowerData defaults;
    defaults.towerId = 2;
    defaults.towerType = TowerType::DinoTower;
    EXPECT_EQ(loaded[1]->towerData, defaults) << "absent members keep the record's defaults";
    // The default mask has bit 0 set, so it selects layer 0 and is not empty.
    EXPECT_EQ(defaults.targetLayer.value, 1u);

    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Bad kind.json"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "towerData.towerType"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "towerData.agentLayer"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "towerData.towerTemplate"));

    // What the writer produces reads back the same.
    const platform::JsonResult<TowerSo> back = platform::FromJson<TowerSo>(platform::ToJson(*loaded[0]));
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->towerData, expected);
}

// --- Authoring operations ---

TEST_F(CatalogueTest, AuthoringOperationsNumberAndEmptyEveryTileBelowTheBase) {
    // One tile is switched off first, to show that collecting the tiles does not skip inactive
    // ones.
    PlayerTile(4).GetGameObject().SetActive(false);
    playerBase->tiles.clear();
    playerBase->AssignTiles();
    ASSERT_EQ(playerBase->tiles.size(), 5u) << "inactive tiles count";
    // Gives every tile a wrong id and marks it taken, so that the two operations below have
    // something to correct.
    for (const auto& tile : playerBase->tiles) {
        tile->SetId(0);
        tile->SetIsEmpty(false);
    }
    playerBase->AssignTileIds();
    playerBase->EmptyAllTiles();
    for (std::size_t i = 0; i < playerBase->tiles.size(); ++i) {
        // Ids start at 1, one above the index in the list.
        EXPECT_EQ(playerBase->tiles[i]->GetId(), static_cast<int>(i) + 1);
        EXPECT_TRUE(playerBase->tiles[i]->tileInfo.isEmpty);
    }
}

TEST_F(CatalogueTest, EnemyBaseAppliesTheTexturesOfItsMarkers) {
    // The marker hangs below a tile and not directly below the base, so AssignHelpers has to
    // search deeper than its own children's level if tiles sit there.
    auto& marker = platform::GameObject::Create("Marker", EnemyTile(1).GetTransform());
    marker.AddComponent<platform::MeshRenderer>();
    marker.AddComponent<LevelCreationHelper>().tex = std::make_shared<platform::Image>();
    enemyBase->AssignHelpers();
    ASSERT_EQ(enemyBase->helpers.size(), 1u);
    enemyBase->ApplyHelperTextures();
    // The texture reaches the marker's renderer as a property block, which is what the check looks
    // for.
    EXPECT_TRUE(marker.GetComponent<platform::MeshRenderer>()->HasPropertyBlock());
}

}  // namespace
}  // namespace tarnhold::testing
