/*
 * Pins down how the tile layout is stored: as JSON text under one settings key, with a list of
 * records inside an "items" object. Tests write through TileSavingSystem and compare the stored
 * text, or plant text in the settings and read it back through the system. Text that does not read
 * in full is logged and copied under a second key, so that the next save cannot destroy it. The
 * last tests go one step down, to the reading of a single record and to the helper that wraps the
 * list.
 */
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
    // Members are set up in the order of declaration. The engine has to come first, because the
    // store is added to it and the component is created after both.
    platform::Engine engine;
    platform::SettingsStore& store = engine.AddService<platform::SettingsStore>();
    TileSavingSystem& tiles = platform::GameObject::Create("TileSavingSystem").AddComponent<TileSavingSystem>();
};

TEST_F(TileSavingSystemTest, FirstRunDefaultIsStoredByteForByte) {
    EXPECT_TRUE(tiles.GetData().empty());
    tiles.SaveData(TileInfo(2, false, TowerType::DinoTower, 1));
    // Compared as literal text, since a round trip would not notice a change in member order,
    // spacing or the number that stands for a kind (1 for the dino).
    EXPECT_EQ(StoredSettings::GetString("TilesData"),
              R"({"items":[{"tileId":2,"isEmpty":false,"towerType":1,"towerId":1}]})");
}

TEST_F(TileSavingSystemTest, SaveReplacesInPlaceAndAppendsNewIds) {
    tiles.SaveData(TileInfo(2, false, TowerType::DinoTower, 1));
    tiles.SaveData(TileInfo(1, true, TowerType::AgentTower, 0));
    tiles.SaveData(TileInfo(2, false, TowerType::DinoTower, 2));
    const auto records = tiles.GetData();
    // Three saves leave two records: the third finds tile 2 and overwrites it where it is. The
    // order is that of the first save of each id, not of the ids, so tile 2 stays ahead of tile 1.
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
    // Three ways to fail: no JSON at all, JSON that is not an object, and an object whose one
    // record has no usable tileId.
    for (const std::string& text : {std::string("not json"), std::string("[1,2]"), broken}) {
        // Cleared in each round, so that a copy left by the round before cannot satisfy the check.
        StoredSettings::DeleteKey(TileSavingSystem::kUnreadableKey);
        StoredSettings::SetString("TilesData", text);
        platform::CaptureLog log;
        EXPECT_TRUE(tiles.GetData().empty()) << text;
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "cannot be read")) << text;
        tiles.SaveData(TileInfo(1, false, TowerType::AgentTower, 1));
        EXPECT_EQ(StoredSettings::GetString(TileSavingSystem::kUnreadableKey), text);
        // The save started a new layout with its own record, as none could be taken over from the
        // old text.
        EXPECT_EQ(tiles.GetData().size(), 1u);
    }
}

// One bad member must not cost the other records: they are kept, the bad one is logged and its tile
// comes up empty, and the old text is kept aside.
TEST_F(TileSavingSystemTest, ARecordThatDoesNotReadLeavesItsTileEmptyAndKeepsTheOthers) {
    const std::string text = R"({"items":[{"tileId":1,"isEmpty":false,"towerType":0,"towerId":2},)"
                             R"({"tileId":3,"isEmpty":0,"towerType":1,"towerId":1},)"
                             R"({"tileId":2.9,"isEmpty":false,"towerType":7,"towerId":-4},)"
                             R"({"tileId":5,"isEmpty":false,"towerType":1,"towerId":3}]})";
    StoredSettings::SetString("TilesData", text);
    platform::CaptureLog log;
    const std::vector<TileInfo> records = tiles.GetData();
    // The second record fails on isEmpty but still names tile 3, so that tile comes back as empty,
    // with kind and level at 0 and not the values from the text. The third gives 2.9 as its tile,
    // which names none, so it is left out.
    EXPECT_EQ(records, (std::vector<TileInfo>{TileInfo(1, false, TowerType::AgentTower, 2),
                                              TileInfo(3, true, TowerType::AgentTower, 0),
                                              TileInfo(5, false, TowerType::DinoTower, 3)}));
    // Records are numbered from 0 in the log: "record 1" is the one for tile 3, "record 2" the one
    // with 2.9.
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "record 1"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "isEmpty"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "record 2"));
    // The copy is already there after reading, before anything is saved.
    EXPECT_EQ(StoredSettings::GetString(TileSavingSystem::kUnreadableKey), text);
    EXPECT_EQ(tiles.GetData(3), TileInfo(3, true, TowerType::AgentTower, 0));

    // The next save rewrites the layout with every record that read and the bad tile as empty.
    tiles.SaveData(TileInfo(4, false, TowerType::AgentTower, 1));
    EXPECT_EQ(StoredSettings::GetString("TilesData"),
              R"({"items":[{"tileId":1,"isEmpty":false,"towerType":0,"towerId":2},)"
              R"({"tileId":3,"isEmpty":true,"towerType":0,"towerId":0},)"
              R"({"tileId":5,"isEmpty":false,"towerType":1,"towerId":3},)"
              R"({"tileId":4,"isEmpty":false,"towerType":0,"towerId":1}]})");
    // Still the damaged text, not the layout that the save has just written.
    EXPECT_EQ(StoredSettings::GetString(TileSavingSystem::kUnreadableKey), text);
}

struct RecordCase {
    const char* json;
    const char* member;  // named in the error; empty when the record reads
};

class TileRecordCodec : public ::testing::TestWithParam<RecordCase> {};

TEST_P(TileRecordCodec, ReadsStrictlyNamingTheMember) {
    platform::JsonResult<TileInfo> read = platform::FromJson<TileInfo>(GetParam().json);
    // An empty member string marks a record that must read.
    if (*GetParam().member == '\0') {
        EXPECT_TRUE(read.Ok()) << read.Error();
    } else {
        ASSERT_FALSE(read.Ok()) << GetParam().json;
        EXPECT_NE(read.Error().find(GetParam().member), std::string::npos) << read.Error();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileRecordCodec,
    ::testing::Values(RecordCase{R"({"tileId":2,"isEmpty":false,"towerType":1,"towerId":1})", ""},
                      RecordCase{R"({"tileId":2.0,"towerType":1})", ""},
                      RecordCase{R"({"tileId":2.9,"isEmpty":false,"towerType":1,"towerId":1})", "tileId"},
                      RecordCase{R"({"tileId":1e300})", "tileId"},
                      RecordCase{R"({"tileId":"2"})", "tileId"},
                      RecordCase{R"({"tileId":2,"isEmpty":0})", "isEmpty"},
                      RecordCase{R"({"tileId":2,"towerType":7})", "towerType"},
                      RecordCase{R"({"tileId":2,"towerType":true})", "towerType"},
                      RecordCase{R"({"tileId":2,"towerId":-4})", "towerId"},
                      RecordCase{R"({"tileId":2,"towerId":4294967296})", "towerId"},
                      RecordCase{R"([2,false,1,1])", "object"}));

TEST(JsonHelperTest, RoundTripAndEmptyText) {
    const std::vector<TileInfo> records{TileInfo(1, true, TowerType::AgentTower, 0), TileInfo(7, false, TowerType::DinoTower, 3)};
    EXPECT_EQ(JsonHelper::FromJson<TileInfo>(JsonHelper::ToJson(records)), records);
    // The second argument asks for text broken into lines, which must read back to the same
    // records as the compact form.
    EXPECT_EQ(JsonHelper::FromJson<TileInfo>(JsonHelper::ToJson(records, true)), records);
    EXPECT_NE(JsonHelper::ToJson(records, true).find('\n'), std::string::npos);
    EXPECT_TRUE(JsonHelper::FromJson<TileInfo>("").empty());
    // An empty list still writes the wrapping object, whereas empty text is accepted when reading
    // and gives no records.
    EXPECT_EQ(JsonHelper::ToJson(std::vector<TileInfo>{}), R"({"items":[]})");
}

}  // namespace
