/*
 * Exercises loading JSON records from a content folder, by folder and by single name, with the
 * cache the two share and with files that do not parse or convert. Each fixture test gets its own
 * temporary root, fills it through Write and then loads through the static Resources calls, so a
 * file must be written before the first load that should see it. A bad file does not throw to the
 * caller: it is left out or gives null, and the reason goes to the log, where a CaptureLog made
 * before the load can find it.
 */
#include "platform/data/Resources.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace defs {

// The defaults let a test file give only an id. The namespace and type name appear in the expected
// log text, so renaming either breaks the checks on bad files.
struct LevelDef {
    int id = 1;
    int environmentId = 1;
    std::vector<int> tiles;
    TARNHOLD_JSON_RECORD(LevelDef, id, environmentId, tiles)
};

struct QuestDef {
    std::string id;
    int goal = 1;
    // A missing id makes at() throw, a missing goal becomes 1, and a goal of zero or less throws
    // here. The loader is expected to turn these exceptions into log lines and drop the record.
    static QuestDef FromJson(const platform::JsonValue& json) {
        QuestDef out;
        out.id = json.at("id").get<std::string>();
        out.goal = json.value("goal", 1);
        if (out.goal <= 0) throw std::invalid_argument("field 'goal' must be positive");
        return out;
    }
};

}  // namespace defs

namespace {

using defs::LevelDef;
using platform::Resources;

class ResourcesFolder : public ::testing::Test {
protected:
    // The process id and a random number keep test processes that run at the same time out of each
    // other's folders. The old root is read before it is replaced, so that the destructor can put
    // it back.
    ResourcesFolder() {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() /
                 ("tarnhold-resources-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_root);
        m_oldRoot = Resources::Root();
        Resources::SetRoot(m_root);
    }
    ~ResourcesFolder() override {
        Resources::SetRoot(m_oldRoot);
        // With an error code remove_all reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    // Creates the parent folders as needed and replaces a file that already exists, which the
    // caching tests use to change a record on disk after it was read.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Level(int id) { return "{\"id\":" + std::to_string(id) + "}"; }

    std::filesystem::path m_root;
    std::filesystem::path m_oldRoot;
};

TEST_F(ResourcesFolder, LoadsEveryJsonFileInNaturalOrder) {
    // Written out of order, so a sorted result cannot come from the order of creation. Plain text
    // order would also fail, as it puts 10 and 11 before 2.
    for (int n : {10, 2, 1, 11, 3}) Write("Levels Data/Level " + std::to_string(n) + ".json", Level(n));
    Write("Levels Data/level 4.JSON", Level(4));
    Write("Levels Data/notes.txt", "not json");
    Write("Levels Data/Sub/Level 5.json", Level(5));  // subfolders are not read

    auto levels = Resources::LoadAll<LevelDef>("Levels Data/");
    std::vector<int> ids;
    for (const LevelDef* level : levels) ids.push_back(level->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 10, 11}));

    // Cached and shared: the same addresses with or without the slash, no re-read.
    Write("Levels Data/Level 12.json", Level(12));
    auto again = Resources::LoadAll<LevelDef>("Levels Data");
    EXPECT_EQ(again, levels);
    Resources::UnloadUnused();
    // The records must outlive UnloadUnused, since callers hold plain pointers to them.
    EXPECT_EQ(levels[0]->id, 1);
}

TEST(ResourcesOrder, NaturalLess) {
    // Letter case is ignored, so "level 9" falls between 2 and 10. Where the numbers are equal,
    // the one without a leading zero comes first: "Level 2" before "Level 02".
    std::vector<std::string> names{"Level 10", "level 9", "Level 2", "Level 02", "Level 1b",
                                   "Level 1a", "Level", "Level 1", "a", "B", "Level 100"};
    std::sort(names.begin(), names.end(), Resources::NaturalLess);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "B", "Level", "Level 1", "Level 1a", "Level 1b", "Level 2",
                                               "Level 02", "level 9", "Level 10", "Level 100"}));
    // An item must not sort before itself, or std::sort has undefined behaviour.
    EXPECT_FALSE(Resources::NaturalLess("x", "x"));
    // These numbers have 20 and 21 digits, too large for a 64-bit integer, so digit runs cannot be
    // compared by converting them to one.
    EXPECT_TRUE(Resources::NaturalLess("Level 99999999999999999999", "Level 100000000000000000000"));
}

TEST_F(ResourcesFolder, BadFilesAreSkippedWithTheFileAndFieldNamed) {
    Write("Levels Data/Level 1.json", Level(1));
    // Three kinds of failure: text that ends too early, an element of the wrong type inside an
    // array, and valid JSON that is not an object. The good files on either side show that loading
    // goes on past them.
    Write("Levels Data/Level 2.json", R"({"id":2,)");
    Write("Levels Data/Level 3.json", R"({"id":3,"tiles":[1,"two"]})");
    Write("Levels Data/Level 4.json", "[]");
    Write("Levels Data/Level 5.json", Level(5));

    platform::CaptureLog log;
    auto levels = Resources::LoadAll<LevelDef>("Levels Data/");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->id, 1);
    EXPECT_EQ(levels[1]->id, 5);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Level 2.json: [json.exception.parse_error"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Level 3.json (not a valid defs::LevelDef): field 'tiles[1]'"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Level 4.json (not a valid defs::LevelDef): expected an object"));
}

TEST_F(ResourcesFolder, StaticFromJsonConvertsAndItsRejectionsAreReported) {
    Write("Quests/Merge.json", R"({"id":"merge","goal":5})");
    Write("Quests/Broken.json", R"({"id":"broken","goal":0})");
    Write("Quests/NoId.json", R"({"goal":3})");
    platform::CaptureLog log;
    auto quests = Resources::LoadAll<defs::QuestDef>("Quests/");
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0]->goal, 5);
    EXPECT_TRUE(log.Contains("Broken.json (not a valid defs::QuestDef): field 'goal' must be positive"));
    EXPECT_TRUE(log.Contains("NoId.json"));
}

TEST_F(ResourcesFolder, LoadsOneFileAndReportsMissingOnes) {
    Write("Levels Data/Level 7.json", Level(7));
    const LevelDef* level = Resources::Load<LevelDef>("Levels Data/Level 7");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->id, 7);
    // The extension is optional, and both spellings must reach the same cached record, hence the
    // comparison of addresses.
    EXPECT_EQ(Resources::Load<LevelDef>("Levels Data/Level 7.json"), level);

    platform::CaptureLog log;
    EXPECT_EQ(Resources::Load<LevelDef>("Levels Data/Level 8"), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Level 8.json"));
    EXPECT_TRUE(Resources::LoadAll<LevelDef>("Nowhere/").empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "no folder"));

    // A folder that appears later is found then.
    Write("Nowhere/Level 9.json", Level(9));
    EXPECT_EQ(Resources::LoadAll<LevelDef>("Nowhere/").size(), 1u);
}

// A start-up loads the level folder and also checks each level file by name: each is read once.
TEST_F(ResourcesFolder, AFileIsReadOnceWhetherLoadedByNameOrWithItsFolder) {
    for (int n : {1, 2, 3}) Write("Levels Data/Level " + std::to_string(n) + ".json", Level(n));
    const LevelDef* first = Resources::Load<LevelDef>("Levels Data/Level 1");
    ASSERT_NE(first, nullptr);
    // Changed on disk after its first read: the folder must hand out the record already read.
    Write("Levels Data/Level 1.json", Level(41));
    auto levels = Resources::LoadAll<LevelDef>("Levels Data/");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0], first);
    EXPECT_EQ(levels[0]->id, 1);
    // And the other way round: a file read with its folder is the record loaded by its name.
    Write("Levels Data/Level 3.json", Level(43));
    EXPECT_EQ(Resources::Load<LevelDef>("Levels Data/Level 3.json"), levels[2]);
    EXPECT_EQ(levels[2]->id, 3);
}

// Uses no fixture, since that would replace the root. It still holds after fixture tests in the
// same process because their destructor restores the old root.
TEST(ResourcesRoot, DefaultsToTheContentFolder) {
    EXPECT_EQ(Resources::Root(), std::filesystem::path(TARNHOLD_CONTENT_DIR));
}

}  // namespace
