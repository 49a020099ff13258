/*
 * These tests load the game's JSON definitions (towers, levels, environments and render pipelines)
 * and check both the content and the loaders' error reports. The first half reads the shipped
 * files and expects a clean DefinitionReport along with balance rules, such as health that rises
 * with tower level. The second half points Resources at a scratch folder, writes faulty files
 * there and expects each fault to be reported while the good entries still load. Loaders add to
 * the report passed in, so one report can gather the errors of several calls.
 */
#include "ContentTestSupport.h"

#include "content/Definitions.h"
#include "content/Scenes.h"
#include "content/Templates.h"
#include "levels/LevelSo.h"
#include "platform/data/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace tarnhold::content::testing {
namespace {

using platform::Resources;

// One shipped tower folder, the tower kind its files must hold and the side it belongs to. The
// side decides which layers count as own and which as hostile.
struct CatalogueCase {
    const char* folder;
    TowerType kind;
    bool enemy;
};

// Joins the game fixture with a parameter, so the same checks run once for each of the four
// folders, each time on a fresh engine.
class ShippedCatalogue : public ContentTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(ShippedCatalogue, LoadsCleanWithSixOrMoreLevelsWithoutGaps) {
    const CatalogueCase& c = GetParam();
    DefinitionReport report;
    // Passing the template registry lets the loader check that the template names in the files
    // exist.
    TowerCatalogue catalogue = LoadTowerCatalogue(c.folder, c.kind, &engine.Templates(), report);
    EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.errors);
    ASSERT_GE(catalogue.towers.size(), 6u);
    // ContiguousLevels counts upwards from level 1 until a level is missing, so equality with the
    // number of towers means that they run from 1 to n.
    EXPECT_EQ(catalogue.ContiguousLevels(), static_cast<int>(catalogue.towers.size()));
    // Layers are bit positions, so each side's mask joins its tower bit and its unit bit.
    const std::uint32_t ownLayers = c.enemy ? (1u << kEnemyTowerLayer) | (1u << kEnemyUnitLayer)
                                            : (1u << kPlayerTowerLayer) | (1u << kPlayerUnitLayer);
    const std::uint32_t otherLayers = c.enemy ? (1u << kPlayerTowerLayer) | (1u << kPlayerUnitLayer)
                                              : (1u << kEnemyTowerLayer) | (1u << kEnemyUnitLayer);
    int previousHealth = 0;
    for (const TowerSo* so : catalogue.towers) {
        const TowerData& d = so->towerData;
        SCOPED_TRACE(d.towerId);
        EXPECT_EQ(d.towerType, c.kind);
        // Units must find the other side and never their own.
        EXPECT_EQ(d.targetLayer.value & otherLayers, otherLayers);
        // Together with the check above, the target mask must hold both hostile bits and neither
        // of its own. Bits outside these four layers are not judged.
        EXPECT_EQ(d.targetLayer.value & ownLayers, 0u);
        EXPECT_TRUE(ownLayers & (1u << d.towerLayer));
        EXPECT_TRUE(ownLayers & (1u << d.agentLayer));
        // A merge must be worth it: every level is sturdier than the one below.
        EXPECT_GT(d.towerHealth, previousHealth);
        // Carried into the next round, so the comparison relies on the catalogue listing its
        // towers by rising level. Starting from 0 also makes the first tower's health positive.
        previousHealth = d.towerHealth;
        if (c.enemy) EXPECT_EQ(d.attackReward, 0);
        else EXPECT_GT(d.attackReward, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedCatalogue,
                         ::testing::Values(CatalogueCase{kAgentTowersFolder, TowerType::AgentTower, false},
                                           CatalogueCase{kDinoTowersFolder, TowerType::DinoTower, false},
                                           CatalogueCase{kEnemyAgentTowersFolder, TowerType::AgentTower, true},
                                           CatalogueCase{kEnemyDinoTowersFolder, TowerType::DinoTower, true}));

TEST_F(ContentTest, ShippedLevelsCoverEveryIdAndGrowHarder) {
    DefinitionReport report;
    // No template registry is given here, since the catalogues only serve as the list of enemy
    // tower levels that the level files may name.
    TowerCatalogue agents = LoadTowerCatalogue(kEnemyAgentTowersFolder, TowerType::AgentTower, nullptr, report);
    TowerCatalogue dinos = LoadTowerCatalogue(kEnemyDinoTowersFolder, TowerType::DinoTower, nullptr, report);
    CheckLevelFiles(kMaxLevelId, kMaxEnvironmentId, agents, dinos, report);
    EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.errors);

    std::vector<const LevelSo*> levels = Resources::LoadAll<LevelSo>(kLevelsFolder);
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kMaxLevelId));
    // Strength of a layout: a tower of level n is worth two of level n - 1.
    std::map<int, int> strength;
    // Summed over the filled tiles: towers of levels 1 and 3 give 1 + 4 = 5. The shift needs a
    // towerId of at least 1.
    for (const LevelSo* level : levels)
        for (const TileInfo& t : level->tiles)
            if (!t.isEmpty) strength[level->id] += 1 << (t.towerId - 1);
    // Neighbouring levels may tie. The bound below makes the whole run grow: with strength 1 at
    // the first level, the last needs at least 16.
    for (int id = 2; id <= kMaxLevelId; ++id) EXPECT_GE(strength[id], strength[id - 1]) << "level " << id;
    EXPECT_GE(strength[kMaxLevelId], 16 * strength[1]);
    // The tutorial's first battle is one plain tower.
    EXPECT_EQ(strength[1], 1);
}

TEST_F(ContentTest, EnvironmentRecordsNameRegisteredScenes) {
    DefinitionReport report;
    // The loader gets the scene check as a callback, so a record that names an unregistered scene
    // ends up in the report.
    std::vector<EnvironmentRecord> records =
        LoadEnvironmentRecords([&](std::string_view name) { return engine.Scenes().IsRegistered(name); }, report);
    EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.errors);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kMaxEnvironmentId));
    // Ids start at 1 and the records must come in id order, so index 0 holds id 1 and is matched
    // with the first scene name.
    for (int i = 0; i < kMaxEnvironmentId; ++i) {
        EXPECT_EQ(records[i].id, i + 1);
        EXPECT_EQ(records[i].sceneName, kEnvironmentScenes[i]);
    }
}

TEST_F(ContentTest, RenderPipelinesGrowDearerFromLowToHigh) {
    DefinitionReport report;
    const RenderPipelineAssets assets = LoadRenderPipelines(report);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // for a clean report.
    EXPECT_TRUE(report.Ok()) << report.errors.front();
    // An assertion that stops the test, because the lines below dereference all three profiles.
    ASSERT_TRUE(assets.low && assets.medium && assets.high);
    EXPECT_EQ(assets.low->name, "Low");
    EXPECT_EQ(assets.medium->name, "Medium");
    EXPECT_EQ(assets.high->name, "High");
    EXPECT_LT(assets.low->renderScale, assets.medium->renderScale);
    EXPECT_LT(assets.medium->renderScale, assets.high->renderScale);
    EXPECT_LT(assets.low->particleBudget, assets.medium->particleBudget);
    // Zero means no limit here, so this budget cannot be compared with medium's by size as the
    // render scales are.
    EXPECT_EQ(assets.high->particleBudget, 0) << "High draws every particle";
    EXPECT_EQ(assets.low->meshDetail, platform::MeshDetail::Low);
    EXPECT_EQ(assets.medium->meshDetail, platform::MeshDetail::Medium);
    EXPECT_EQ(assets.high->meshDetail, platform::MeshDetail::High);
}

// Broken definitions in a scratch content root: each must be reported with its file and field.
class BrokenDefinitions : public ContentTest {
protected:
    // The base fixture has already registered the game under the shipped root. Only then is that
    // root remembered and replaced.
    BrokenDefinitions() : m_oldRoot(Resources::Root()) {
        // The folder is named after the running test, so tests do not share files, and it is
        // emptied first in case an earlier run left something behind.
        m_root = std::filesystem::path(TARNHOLD_TEST_BINARY_DIR) / ("broken_" + std::string(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_root);
        Resources::SetRoot(m_root);
    }
    ~BrokenDefinitions() override {
        // The root is static state shared by later tests, so it has to go back to the shipped
        // content.
        Resources::SetRoot(m_oldRoot);
        std::filesystem::remove_all(m_root);
    }
    // Creates the folders on the way and replaces a file that already exists, which lets one test
    // write the same definition several times.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << text;
    }
    // The extra text lands inside the towerData object after its last member, so it has to begin
    // with a comma.
    static std::string Tower(int id, int type, const std::string& extra = "") {
        return R"({"towerData":{"towerId":)" + std::to_string(id) + R"(,"towerType":)" + std::to_string(type) +
               R"(,"towerTemplate":"AgentTower1","agentToSpawn":"Soldier")" + extra + "}}";
    }
    // Both texts must occur in the same error line. An empty second text matches any line, which
    // turns the call into a search for the first alone.
    static bool Mentions(const DefinitionReport& report, const std::string& a, const std::string& b) {
        for (const std::string& line : report.errors)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }

private:
    std::filesystem::path m_oldRoot;
    std::filesystem::path m_root;
};

TEST_F(BrokenDefinitions, TowerFilesNameTheFileAndField) {
    // Type 0 is the kind this folder is loaded as. This file is the valid level 1 that the
    // duplicate in A 4 collides with.
    Write("Towers/T/A 1.json", Tower(1, 0));
    Write("Towers/T/A 2.json", Tower(2, 1));                           // wrong kind for the folder
    Write("Towers/T/A 3.json", Tower(3, 0, R"(,"towerHealth":0)"));    // destroyed as it is built
    Write("Towers/T/A 4.json", Tower(1, 0));                           // level used twice
    Write("Towers/T/A 5.json", R"({"towerData":{"towerId":5,"towerTemplate":"NoSuchTower","agentToSpawn":"Soldier"}})");
    Write("Towers/T/A 6.json", R"({"towerData":{"towerId":"six"}})");  // does not read
    Write("Towers/T/A 7.json", Tower(7, 0));                           // leaves a gap after level 1

    DefinitionReport report;
    TowerCatalogue catalogue = LoadTowerCatalogue("Towers/T/", TowerType::AgentTower, &engine.Templates(), report);

    // The gap is a fault of the set and not of one file, so it is reported against the folder.
    const std::pair<const char*, const char*> expected[] = {
        {"A 2.json", "towerType"}, {"A 3.json", "towerHealth"}, {"A 4.json", "towerId"},
        {"A 5.json", "towerTemplate"}, {"A 6.json", "does not read"}, {"Towers/T/", "without gaps"},
    };
    for (const auto& [file, field] : expected) EXPECT_TRUE(Mentions(report, file, field)) << file << " / " << field;
    ASSERT_EQ(catalogue.towers.size(), 2u);  // levels 1 and 7 are good files
    // Level 7 loads but does not count, because the run from 1 ends at the missing level 2.
    EXPECT_EQ(catalogue.ContiguousLevels(), 1);
}

TEST_F(BrokenDefinitions, LevelFilesNameTheFileAndField) {
    // The only enemy tower is level 1, so a tile that asks for level 4 has nothing to refer to.
    Write("Towers/E/E 1.json", Tower(1, 0));
    auto level = [](int id, int environment, const std::string& tiles) {
        return R"({"id":)" + std::to_string(id) + R"(,"environmentId":)" + std::to_string(environment) +
               R"(,"skyBoxColor":[0,0,0,1],"fogColor":[0,0,0,1],"tiles":[)" + tiles + "]}";
    };
    // Builds a full base in which only the first tile is filled. firstId goes to the second tile
    // (i == 1) and the others get i + 1, so 2 yields 1, 2, 3 and so on, while 1 repeats the first
    // tile's id.
    auto tiles = [](int firstId, int towerId) {
        std::string out;
        for (int i = 0; i < kTilesPerBase; ++i) {
            if (i) out += ",";
            out += R"({"tileId":)" + std::to_string(i == 1 ? firstId : i + 1) + R"(,"isEmpty":)" + (i == 0 ? "false" : "true") +
                   R"(,"towerType":0,"towerId":)" + std::to_string(towerId) + "}";
        }
        return out;
    };
    Write("Levels Data/Level 1.json", level(1, 1, tiles(2, 1)));
    Write("Levels Data/Level 2.json", level(2, 9, tiles(2, 1)));   // unknown environment
    Write("Levels Data/Level 3.json", level(3, 1, tiles(1, 1)));   // tile id 1 twice
    Write("Levels Data/Level 4.json", level(4, 1, tiles(2, 4)));   // no such enemy tower level
    Write("Levels Data/Level 6.json", level(6, 1, tiles(2, 1)));   // id 5 missing
    Write("Levels Data/Level 7.json", R"({"id":7,"fogColor":[1,2]})");

    DefinitionReport report;
    TowerCatalogue agents = LoadTowerCatalogue("Towers/E/", TowerType::AgentTower, nullptr, report);
    // Left empty on purpose: the tiles use towerType 0, which is looked up among the agent towers.
    TowerCatalogue dinos;
    CheckLevelFiles(6, kMaxEnvironmentId, agents, dinos, report);

    const std::pair<const char*, const char*> expected[] = {
        {"Level 2.json", "environmentId"}, {"Level 3.json", "tiles[1].tileId"}, {"Level 4.json", "tiles[0].towerId"},
        {"Levels Data/", "no level has id 5"}, {"Level 7.json", "does not read"},
    };
    for (const auto& [file, field] : expected) EXPECT_TRUE(Mentions(report, file, field)) << file << " / " << field;
    // The valid files must not be mentioned at all. Level 6 follows the missing id 5 and still is
    // not blamed for the gap.
    EXPECT_FALSE(Mentions(report, "Level 1.json", ""));
    EXPECT_FALSE(Mentions(report, "Level 6.json", ""));
}

TEST_F(BrokenDefinitions, RenderPipelinesNameTheProfileAndField) {
    // Low and medium hold numbers outside the accepted values, while high holds a string where a
    // number belongs. The two kinds of fault are worded differently in the report, hence the
    // separate checks below.
    Write(kRenderPipelinesFile, R"({"low": {"name": "Low", "renderScale": 0.1},
                                    "medium": {"name": "Medium", "msaaSamples": 3, "bloomDivisor": 1},
                                    "high": {"name": "High", "particleBudget": "many"}})");
    DefinitionReport report;
    RenderPipelineAssets assets = LoadRenderPipelines(report);
    for (const char* field : {"low.renderScale", "medium.msaaSamples", "medium.bloomDivisor"})
        EXPECT_TRUE(Mentions(report, "Render Pipelines.json", field)) << field;
    EXPECT_TRUE(Mentions(report, "Render Pipelines.json: high:", "'particleBudget'"));
    EXPECT_FALSE(assets.low || assets.medium || assets.high) << "a bad configuration is left out";

    Write(kRenderPipelinesFile, R"({"low": {"name": "Just low"}})");
    // Each round uses a new report, so errors from an earlier round cannot satisfy its checks.
    DefinitionReport missing;
    assets = LoadRenderPipelines(missing);
    EXPECT_TRUE(Mentions(missing, "Render Pipelines.json", "medium is missing"));
    EXPECT_TRUE(Mentions(missing, "Render Pipelines.json", "high is missing"));
    // A missing neighbour does not discard a valid profile: low still loads while medium and high
    // are reported.
    ASSERT_TRUE(assets.low);
    EXPECT_EQ(assets.low->renderScale, 1.0f) << "absent members keep their defaults";
    EXPECT_EQ(assets.low->meshDetail, platform::MeshDetail::High);

    // meshDetail has to be a known name: "tiny" is unknown and 1 is not a string, so both profiles
    // are dropped, while "high" is read as MeshDetail::High.
    Write(kRenderPipelinesFile, R"({"low": {"name": "Low", "meshDetail": "tiny"}, "medium": {"meshDetail": 1},
                                    "high": {"meshDetail": "high"}})");
    DefinitionReport details;
    assets = LoadRenderPipelines(details);
    EXPECT_TRUE(Mentions(details, "Render Pipelines.json: low:", "'meshDetail'"));
    EXPECT_TRUE(Mentions(details, "Render Pipelines.json: medium:", "'meshDetail'"));
    EXPECT_FALSE(assets.low || assets.medium);
    ASSERT_TRUE(assets.high);
    EXPECT_EQ(assets.high->meshDetail, platform::MeshDetail::High);
}

}  // namespace
}  // namespace tarnhold::content::testing
