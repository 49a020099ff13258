// The save under trouble, through the program and the game on real files: a second copy of the
// game, a save from a newer build, a damaged header, a full or read-only disk, stored numbers no
// game reaches, a stored layout with one bad record, and a stored text that is not UTF-8.
#include "GameFixture.h"
#include "ProgramRun.h"

#include "app/automation/StateDump.h"
#include "game/GameManager.h"
#include "platform/storage/DataFolder.h"
#include "support/ScratchDisk.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnhold::e2e {
namespace {

namespace fs = std::filesystem;

// Gives back the raw bytes, so two reads can be compared exactly. A missing file yields an empty
// string rather than an error, which Play then turns into a discarded report.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program headless on `dataDir` with a scenario; the report's last dump is `end`.
ProgramRun Play(const fs::path& dataDir, const std::string& steps, const fs::path& scratch) {
    const fs::path script = scratch / "scenario.json";
    const fs::path report = scratch / "report.json";
    // One test may call Play several times with the same scratch folder. Without this, a run that
    // wrote no report would be judged by the one before it.
    fs::remove(report);
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(script) << R"({"steps": [)" << steps << "]}";
    ProgramRun run;
    // The single quotes let paths hold spaces, but a path must not itself contain a single quote.
    // Error output is folded into the same pipe, so tests can look for messages from either
    // stream.
    std::string command = std::string("'") + TARNHOLD_PROGRAM + "' --headless --seed 5 --data-dir '" + dataDir.string() +
                          "' --script '" + script.string() + "' --report '" + report.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: an exit with 1 has to be unpacked by
    // WEXITSTATUS. A command ended by a signal has no exit code and becomes -1, which matches
    // neither the 0 nor the 1 the tests expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With exceptions off, an absent or broken report becomes a discarded value. Tests check
    // is_discarded() before they index into it, so that the failure shows the program's output.
    run.report = Json::parse(ReadFile(report), nullptr, false);
    return run;
}

// rfind with position 0 can match only at the start of the name, so this is a prefix test. The
// folder must exist, since directory_iterator throws otherwise.
bool AnyMovedAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) return true;
    return false;
}

// Changes a database through SQLite directly, bypassing the game's own store. SQLite creates the
// file if needed, but not its folder, so callers make that first.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before it is freed, and the database is closed before the result is
    // asserted, because a failing ASSERT returns at once and would skip the clean-up.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class SaveTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep parallel runs apart. A parameterised test's name holds
        // a slash, as in TheSaveIsPlayedOnAndKept/Full, so the path can be two levels deep and
        // needs create_directories.
        scratch = fs::temp_directory_path() /
                  ("tarnhold-e2e-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }
    fs::path scratch;
};

constexpr const char* kDumpEnd = R"({"dump": "end"})";

TEST_F(SaveTrouble, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
    const fs::path data = scratch / "data";
    // The test process itself plays the first copy, so the lock object has to outlive the run of
    // the second.
    platform::DataFolderLock held;
    ASSERT_EQ(platform::DataFolderLock::Acquire(data, held), platform::DataFolderLock::Outcome::Locked);
    ProgramRun second = Play(data, kDumpEnd, scratch);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("another copy of the game is already running on the data folder"), std::string::npos)
        << second.output;
    // The refused copy must leave before it creates a save in the folder.
    EXPECT_FALSE(fs::exists(data / "settings.db"));

    // Assigning an empty lock lets go of the held one. The run that follows then succeeds, which
    // shows that the lock alone stopped the second copy.
    held = platform::DataFolderLock();
    ProgramRun alone = Play(data, kDumpEnd, scratch);
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
}

TEST_F(SaveTrouble, ASaveFromANewerBuildIsKeptAndTheRunSaysItIsNotSaved) {
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    // The matching application id marks the file as the game's own, so only its version sets it
    // apart from a usable save.
    RawExec(data / "settings.db", "PRAGMA application_id = " + std::to_string(platform::SettingsStore::kApplicationId) +
                                      "; PRAGMA user_version = 9; CREATE TABLE future (x); INSERT INTO future VALUES (1);");
    const std::string before = ReadFile(data / "settings.db");
    ProgramRun run = Play(data, std::string(R"({"store": {"Storage Cash": 500}}, {"wait": 1}, )") + kDumpEnd, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.report.is_discarded()) << run.output;
    const std::string problem = run.report["dumps"]["end"]["saveProblem"];
    EXPECT_NE(problem.find("progress cannot be saved: the save was written by a newer version"), std::string::npos)
        << problem;
    EXPECT_NE(run.output.find("progress cannot be saved"), std::string::npos);
    // The comparison is byte for byte, so the cash stored during the run, or even a changed header
    // field, would fail it.
    EXPECT_EQ(ReadFile(data / "settings.db"), before);
    EXPECT_FALSE(AnyMovedAside(data));
}

TEST_F(SaveTrouble, ANegativeSchemaVersionIsDamageMovedAsideNotACrash) {
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    // This is the smallest 32-bit value, whose negation does not fit in an int.
    RawExec(data / "settings.db", "PRAGMA application_id = " + std::to_string(platform::SettingsStore::kApplicationId) +
                                      "; PRAGMA user_version = -2147483648; CREATE TABLE settings (key TEXT);");
    ProgramRun run = Play(data, kDumpEnd, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(AnyMovedAside(data));
    ASSERT_FALSE(run.report.is_discarded()) << run.output;
    // An empty problem shows that saving works again once the damaged file is out of the way.
    EXPECT_EQ(run.report["dumps"]["end"]["saveProblem"], "");
}

enum class DiskTrouble { Full, ReadOnly };

class SaveOnTroubledDisk : public SaveTrouble, public ::testing::WithParamInterface<DiskTrouble> {};

// A full or read-only disk at start-up keeps the save where it is and plays it on in memory; once
// the disk takes writes again, the save is still there.
TEST_P(SaveOnTroubledDisk, TheSaveIsPlayedOnAndKept) {
    tarnhold::testing::ScratchDisk disk(4 << 20);
    if (!disk.Available()) GTEST_SKIP() << tarnhold::testing::ScratchDisk::kSkipReason;
    const fs::path data = disk.Path() / "tarnhold";
    ProgramRun first = Play(data, std::string(R"({"store": {"Storage Cash": 4321}}, )") + kDumpEnd, scratch);
    ASSERT_EQ(first.exitCode, 0) << first.output;

    if (GetParam() == DiskTrouble::Full) disk.Fill();
    else ASSERT_TRUE(disk.SetReadOnly(true));
    // The battle gives the game progress to record while the disk refuses writes.
    ProgramRun troubled = Play(data, std::string(R"({"press": "BattleButton"}, {"wait": 2}, )") + kDumpEnd, scratch);
    EXPECT_EQ(troubled.exitCode, 0) << troubled.output;
    ASSERT_FALSE(troubled.report.is_discarded()) << troubled.output;
    const Json& end = troubled.report["dumps"]["end"];
    // Battle earnings may raise the cash in memory, so the stored 4321 is a lower bound here.
    EXPECT_EQ(end["stored"]["Storage Cash"].get<int>() >= 4321, true) << end["stored"].dump();
    EXPECT_NE(end["saveProblem"].get<std::string>().find("progress cannot be saved: "), std::string::npos);
    EXPECT_NE(troubled.output.find("progress cannot be saved"), std::string::npos);
    // A disk that refuses writes must not be mistaken for a damaged save.
    EXPECT_FALSE(AnyMovedAside(data));

    if (GetParam() == DiskTrouble::Full) disk.Unfill();
    else ASSERT_TRUE(disk.SetReadOnly(false));
    ProgramRun after = Play(data, kDumpEnd, scratch);
    ASSERT_FALSE(after.report.is_discarded()) << after.output;
    // Exactly 4321 again: whatever the troubled run earned stayed in memory, and the first run's
    // save is untouched.
    EXPECT_EQ(after.report["dumps"]["end"]["stored"]["Storage Cash"], 4321);
    EXPECT_EQ(after.report["dumps"]["end"]["saveProblem"], "");
}

INSTANTIATE_TEST_SUITE_P(Troubles, SaveOnTroubledDisk, ::testing::Values(DiskTrouble::Full, DiskTrouble::ReadOnly),
                         [](const auto& info) { return info.param == DiskTrouble::Full ? "Full" : "ReadOnly"; });

TEST_F(SaveTrouble, AStoredTextThatIsNotUtf8StillGivesAReport) {
    const fs::path data = scratch / "data";
    ProgramRun first = Play(data, kDumpEnd, scratch);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    {
        // The inner scope ends the store's life before the program opens the same file.
        auto store = platform::SettingsStore::Open(data / "settings.db");
        // The bytes ff and fe never occur in valid UTF-8, and a strict JSON writer refuses such
        // text, so copying it into the report could cost the whole dump.
        store->SetString("TilesData", std::string("\xff\xfe{\"items\":[]}"));
    }
    ProgramRun run = Play(data, kDumpEnd, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.report.is_discarded()) << run.output;
    EXPECT_TRUE(run.report["dumps"].contains("end"));
}

class StoredNumbers : public GameFixture {};

// Prices, level numbers and counters at the edge of the int range: a purchase saturates instead of
// wrapping to a negative price, and the game stays playable.
TEST_F(StoredNumbers, PricesAndCountsNearTheLargestIntSaturate) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    constexpr int kMax = std::numeric_limits<int>::max();
    {
        platform::SettingsStore& store = session->Store();
        store.SetInt("TutorialCount", 3);
        store.SetInt("Storage Cash", kMax);
        store.SetInt("AddATowerCost", kMax - 10);
        store.SetInt("CurrentLevelNumber", kMax);
        store.SetInt("PassedLevelCount", kMax);
        store.SetInt("LevelCounter", -3);
    }
    std::string error;
    // The values are stored first and the restart makes the game load them, as it would a save
    // from an earlier session.
    ASSERT_TRUE(session->Restart(&error)) << error;
    ASSERT_TRUE(session->StepUntilInteractive());
    EXPECT_EQ(GameManager::CurrentLevelNumber(), kMax);
    // The count is brought back into the range 0 to 4: 2147483647 % 5 is 2. The negative
    // LevelCounter comes back as 1.
    EXPECT_EQ(session->Store().GetInt("PassedLevelCount"), kMax % 5);
    EXPECT_EQ(session->Store().GetInt("LevelCounter"), 1);
    ASSERT_NO_FATAL_FAILURE(Press("AgentTowerButton"));
    session->StepFrames(5);
    // The tower cost 2147483637, which leaves 10 of the 2147483647 cash. The next price would pass
    // the largest int, so it stops there.
    EXPECT_EQ(GameManager::AddATowerCost(), kMax);
    EXPECT_EQ(GameManager::StorageCash(), 10);
    ASSERT_TRUE(FightToResult());
    // Winning at the largest level number must not wrap it to a negative one.
    EXPECT_GE(GameManager::CurrentLevelNumber(), 1);
}

class StoredLayout : public GameFixture {};

TEST_F(StoredLayout, OneRecordOfTheWrongTypeDoesNotCostTheOtherTowers) {
    ASSERT_NO_FATAL_FAILURE(StartFreshGame());
    session->Store().SetInt("TutorialCount", 3);
    // The bad record, with the number 0 where a boolean belongs, sits between two good ones, so
    // the test covers towers read before it and after it.
    session->Store().SetString(
        "TilesData", R"({"items":[{"tileId":2,"isEmpty":false,"towerType":1,"towerId":1},)"
                     R"({"tileId":3,"isEmpty":0,"towerType":0,"towerId":1},)"
                     R"({"tileId":5,"isEmpty":false,"towerType":0,"towerId":2}]})");
    std::string error;
    ASSERT_TRUE(session->Restart(&error)) << error;
    ASSERT_TRUE(session->StepUntilInteractive());
    Json state = Dump();
    ASSERT_FALSE(PlayerTower(state, 2).is_null());
    EXPECT_EQ(PlayerTower(state, 2)["towerType"], 1);
    ASSERT_FALSE(PlayerTower(state, 5).is_null());
    EXPECT_EQ(PlayerTower(state, 5)["towerId"], 2);
    EXPECT_TRUE(PlayerTower(state, 3).is_null());
    // The text that could not be fully read is kept under a key of its own, with the bad record
    // still in it.
    EXPECT_NE(session->Store().GetString("TilesData.unreadable").find(R"("isEmpty":0)"), std::string::npos);
}

}  // namespace
}  // namespace tarnhold::e2e
