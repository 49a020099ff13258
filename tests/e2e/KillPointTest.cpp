// A power cut at any moment of a player's first minutes: the program plays a journey (buy, buy,
// drag onto the twin to merge, battle at top speed, win, continue) and is killed right before its
// Nth write to the save, for every N in turn; the game restarted on what is left must be a state a
// player could have reached.
#include "app/automation/StateDump.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace tarnhold::e2e {
namespace {

namespace fs = std::filesystem;
using app::Json;

// Plays the game as a child process and judges every interrupted save by the report of a plain
// restart. One prepared template save is copied for the clean run and for each kill, so all
// journeys start alike. The clean run counts the writes; six threads then share out those numbers,
// each playing the journey with a kill and restarting on the same directory without one.
// Inconsistency weighs the restarted purse, price, level and towers against each other, since the
// kill may fall anywhere between purchase and win.
constexpr int kStartCash = 1000;
constexpr int kFirstPrice = 25;
constexpr int kRaisePerPurchase = 150;  // level number 1 times 150

// Reads until the program closes its output, then waits for its end. The exit status is dropped
// because a killed run is meant to end early, and stderr joins stdout so the write count is found
// on either stream.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    pclose(pipe);
    return output;
}

// The fault setting is a shell assignment in front of the command, so it reaches this one run and
// not those started by other threads. The fixed seed keeps the journey the same from run to run,
// so that a write number counted in one names the same write in another.
std::string Program(const fs::path& data, const fs::path& script, const fs::path& report, const std::string& faults) {
    std::string env = faults.empty() ? "" : "TARNHOLD_STORE_FAULTS=" + faults + " ";
    return env + "'" + TARNHOLD_PROGRAM + "' --headless --seed 5 --data-dir '" + data.string() + "' --script '" +
           script.string() + "' --report '" + report.string() + "'";
}

Json ReadReport(const fs::path& report) {
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return Json::parse(text, nullptr, false);
}

// The temporary stream closes at the end of the statement, so the script is written out before the
// program starts.
void WriteScript(const fs::path& file, const std::string& steps) { std::ofstream(file) << R"({"steps": [)" << steps << "]}"; }

// Why the restarted game is not a state a player could reach; empty when it is.
std::string Inconsistency(const Json& state, const fs::path& data) {
    const Json& stored = state["stored"];
    const int cash = stored["Storage Cash"];
    const int priceA = stored["AddATowerCost"];
    const int priceD = stored["AddDTowerCost"];
    const int id = stored["CurrentLevelId"];
    const int number = stored["CurrentLevelNumber"];
    const int passed = stored["PassedLevelCount"];
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return "the save was moved aside";
    if (!state["saveProblem"].get<std::string>().empty()) return "the save cannot be used: " + state["saveProblem"].get<std::string>();
    if (priceD != kFirstPrice) return "dino price " + std::to_string(priceD);
    // The price tells how many purchases were saved: 325 gives (325 - 25) / 150 = 2. The lower
    // bound is needed as well, because -125 would also divide evenly.
    if ((priceA - kFirstPrice) % kRaisePerPurchase != 0 || priceA < kFirstPrice) return "agent price " + std::to_string(priceA);
    const int bought = (priceA - kFirstPrice) / kRaisePerPurchase;
    if (bought > 2) return "agent price " + std::to_string(priceA) + " after two purchases";
    // Each purchase costs the price before its raise: two cost 25 + 175 = 200, so the purse must
    // still hold at least 800.
    int paid = 0;
    for (int i = 0; i < bought; ++i) paid += kFirstPrice + i * kRaisePerPurchase;
    // Battle rewards only add; a purse below the start minus the prices paid lost a purchase's tower.
    if (cash < kStartCash - paid)
        return "purse " + std::to_string(cash) + " but only " + std::to_string(paid) + " paid for the prices";
    // Id, number and passed count move together on a win; a mix such as 2, 2, 0 means only part of
    // the win was saved.
    if (!((id == 1 && number == 1 && passed == 0) || (id == 2 && number == 2 && passed == 1)))
        return "level id " + std::to_string(id) + ", number " + std::to_string(number) + ", passed " + std::to_string(passed);

    const Json& layout = stored["TilesData"];
    if (!layout.is_object()) return "the stored layout does not read";
    int agentLevels = 0;
    bool dino = false;
    std::map<int, Json> records;
    for (const Json& record : layout["items"]) {
        // A repeated tile id keeps its last record here, yet both records add to the sum below, so
        // a duplicated agent tower shows as one too many.
        records[record["tileId"].get<int>()] = record;
        if (record["isEmpty"].get<bool>()) continue;
        // A merged tower counts for the two it was made of, so the sum equals the purchases both
        // before and after the merge.
        if (record["towerType"] == 0) agentLevels += record["towerId"].get<int>() == 2 ? 2 : 1;
        if (record["towerType"] == 1 && record["tileId"] == 2 && record["towerId"] == 1) dino = true;
    }
    if (!dino) return "the first dino tower is gone";
    if (agentLevels != bought)
        return std::to_string(bought) + " agent towers paid for, " + std::to_string(agentLevels) + " stored";
    for (const Json& tile : state["playerTiles"]) {
        // A tile without a record counts as empty, so a tower standing there is reported just like
        // a stored tower that is missing.
        auto it = records.find(tile["tileId"].get<int>());
        const bool storedTower = it != records.end() && !it->second["isEmpty"].get<bool>();
        if (storedTower != !tile["tower"].is_null())
            return "tile " + std::to_string(tile["tileId"].get<int>()) + (storedTower ? " lacks its stored tower" : " holds a tower not stored");
        if (storedTower && (tile["tower"]["towerType"] != it->second["towerType"] || tile["tower"]["towerId"] != it->second["towerId"]))
            return "tile " + std::to_string(tile["tileId"].get<int>()) + " holds another tower than stored";
    }
    return {};
}

class LongPlayKillPoints : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tarnhold-killpoints-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(LongPlayKillPoints, EveryWriteOfAJourneyLeavesAStateAPlayerCouldReach) {
    // The save the journey starts from: past the tutorial, coins for two towers.
    const fs::path templ = root / "template";
    // The cash stored here must equal kStartCash, from which the purse's lower bound is reckoned.
    WriteScript(root / "prepare.json", R"({"store": {"TutorialCount": 3, "Storage Cash": 1000}}, {"frames": 2})");
    RunCommand(Program(templ, root / "prepare.json", root / "prepare-report.json", ""));
    ASSERT_TRUE(fs::exists(templ / "settings.db"));

    const std::string journey =
        R"({"press": "AgentTowerButton"}, {"frames": 10}, {"press": "AgentTowerButton"}, {"frames": 10},)"
        R"({"drag": {"from": 3, "to": 1}}, {"frames": 10}, {"press": "BattleButton"}, {"frames": 3},)"
        R"({"press": "FastForwardButton"}, {"frames": 3}, {"press": "FastForwardButton"}, {"wait": 90},)"
        R"({"press": "ContinueButton"}, {"wait": 5}, {"dump": "end"})";
    WriteScript(root / "journey.json", journey);
    WriteScript(root / "check.json", R"({"dump": "end"})");

    // A clean run: the journey reaches the next level, and says how many writes it made.
    const fs::path clean = root / "clean";
    fs::copy(templ, clean, fs::copy_options::recursive);
    const std::string counted = RunCommand(Program(clean, root / "journey.json", root / "clean-report.json", "count"));
    const std::string marker = "StoreFaults: ";
    const std::size_t at = counted.rfind(marker);
    ASSERT_NE(at, std::string::npos) << counted;
    const int writes = std::atoi(counted.c_str() + at + marker.size());
    ASSERT_GT(writes, 0) << counted;
    Json cleanEnd = ReadReport(root / "clean-report.json")["dumps"]["end"];
    ASSERT_EQ(cleanEnd["stored"]["CurrentLevelNumber"], 2) << "the journey must win its battle: " << cleanEnd.dump();
    // The uninterrupted journey must pass the same check, or the findings after a kill would say
    // nothing about the kill.
    ASSERT_EQ(Inconsistency(cleanEnd, clean), "");

    std::atomic<int> next{1};
    std::mutex lock;
    std::map<int, std::string> inconsistent;
    auto work = [&] {
        // The atomic counter hands each write number to one worker. With 3 writes, 1 to 3 are
        // played and every worker stops at its first number above 3.
        for (int n = next++; n <= writes; n = next++) {
            const fs::path data = root / ("kill-" + std::to_string(n));
            fs::copy(templ, data, fs::copy_options::recursive);
            const fs::path report = data.string() + "-report.json";
            RunCommand(Program(data, root / "journey.json", report, "kill:" + std::to_string(n)));
            // This run has no fault set and its script only dumps, so it shows what loading the
            // leftover save gives.
            RunCommand(Program(data, root / "check.json", report, ""));
            Json end = ReadReport(report)["dumps"]["end"];
            std::string why = end.is_object() ? Inconsistency(end, data) : "the restarted game gave no report";
            {
                std::lock_guard<std::mutex> guard(lock);
                if (!why.empty()) inconsistent[n] = why;
            }
            std::error_code ec;
            // The error_code forms keep a failed cleanup from throwing, which would end the whole
            // process from a worker thread.
            fs::remove_all(data, ec);
            fs::remove(report, ec);
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 6; ++i) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();

    std::printf("kill points: %d, inconsistent states: %zu\n", writes, inconsistent.size());
    // Failures are reported here, after the join, in order of write number.
    for (const auto& [n, why] : inconsistent) ADD_FAILURE() << "killed before write " << n << ": " << why;
}

}  // namespace
}  // namespace tarnhold::e2e
