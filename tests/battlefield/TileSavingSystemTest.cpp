#include "battlefield/JsonHelper.h"
#include "battlefield/TileSavingSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <gtest/gtest.h>

using namespace tarnhold;
using platform::StoredSettings;

namespace {

class TileSavingSystemTest : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::SettingsStore& store = engine.AddService<platform::SettingsStore>();
    TileSavingSystem& tiles = platform::GameObject::Create("TileSavingSystem").AddComponent<TileSavingSystem>();
};

TEST_F(TileSavingSystemTest, FirstRunDefaultIsStoredByteForByte) {
    EXPECT_TRUE(tiles.GetData().empty());
    tiles.SaveData(TileInfo(2, false, TowerType::DinoTower, 1));
    EXPECT_EQ(StoredSettings::GetString("TilesData"),
              R"({"items":[{"tileId":2,"isEmpty":false,"towerType":1,"towerId":1}]})");
}

TEST_F(TileSavingSystemTest, SaveReplacesInPlaceAndAppendsNewIds) {
    tiles.SaveData(TileInfo(2, false, TowerType::DinoTower, 1));
    tiles.SaveData(TileInfo(1, true, TowerType::AgentTower, 0));
    tiles.SaveData(TileInfo(2, false, TowerType::DinoTower, 2));
    const auto records = tiles.GetData();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], TileInfo(2, false, TowerType::DinoTower, 2));
    EXPECT_EQ(records[1], TileInfo(1, true, TowerType::AgentTower, 0));
    EXPECT_EQ(tiles.GetData(1), TileInfo(1, true, TowerType::AgentTower, 0));
    EXPECT_FALSE(tiles.GetData(9).has_value());
}

TEST_F(TileSavingSystemTest, ResetMarksEveryRecordEmptyKeepingKindAndLevel) {
    tiles.SaveData(TileInfo(3, false, TowerType::AgentTower, 4));
    tiles.SaveData(TileInfo(5, false, TowerType::DinoTower, 2));
    tiles.ResetTilesData();
    EXPECT_EQ(tiles.GetData(), (std::vector<TileInfo>{TileInfo(3, true, TowerType::AgentTower, 4),
                                                      TileInfo(5, true, TowerType::DinoTower, 2)}));
}

TEST_F(TileSavingSystemTest, UnreadableTextCountsAsNoRecordsAndIsKept) {
    const std::string broken = R"({"items":[{"tileId":"two"}]})";
    for (const std::string& text : {std::string("not json"), std::string("[1,2]"), broken}) {
        StoredSettings::DeleteKey(TileSavingSystem::kUnreadableKey);
        StoredSettings::SetString("TilesData", text);
        platform::CaptureLog log;
        EXPECT_TRUE(tiles.GetData().empty()) << text;
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "cannot be read")) << text;
        tiles.SaveData(TileInfo(1, false, TowerType::AgentTower, 1));
        EXPECT_EQ(StoredSettings::GetString(TileSavingSystem::kUnreadableKey), text);
        EXPECT_EQ(tiles.GetData().size(), 1u);
    }
}

TEST(JsonHelperTest, RoundTripAndEmptyText) {
    const std::vector<TileInfo> records{TileInfo(1, true, TowerType::AgentTower, 0), TileInfo(7, false, TowerType::DinoTower, 3)};
    EXPECT_EQ(JsonHelper::FromJson<TileInfo>(JsonHelper::ToJson(records)), records);
    EXPECT_EQ(JsonHelper::FromJson<TileInfo>(JsonHelper::ToJson(records, true)), records);
    EXPECT_NE(JsonHelper::ToJson(records, true).find('\n'), std::string::npos);
    EXPECT_TRUE(JsonHelper::FromJson<TileInfo>("").empty());
    EXPECT_EQ(JsonHelper::ToJson(std::vector<TileInfo>{}), R"({"items":[]})");
}

}  // namespace
