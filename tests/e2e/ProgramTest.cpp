// The tarnhold program itself: its exit codes, its messages and a scripted headless run.
#include "ProgramRun.h"

#include "app/automation/StateDump.h"
#include "content/Leaderboard.h"
#include "leaderboard/service/SqliteLeaderboardStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnhold::e2e {
namespace {

// A run without --data-dir would lock the player's own save folder and collide with a game or
// another checkout's tests running there; each test process gets a data home of its own.
std::string OwnDataHome() {
    static const std::string home =
        (std::filesystem::temp_directory_path() / ("tarnhold-program-home-" + std::to_string(::getpid()))).string();
    return home;
}

ProgramRun RunProgram(const std::string& arguments, bool withErrors = true) {
    ProgramRun run;
    std::string command = "XDG_DATA_HOME='" + OwnDataHome() + "' '" + TARNHOLD_PROGRAM + "' " + arguments +
                          (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct UsageCase {
    const char* arguments;
    int exitCode;
    const char* says;
};

class ProgramUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ProgramUsage, ExitsWithItsCodeAndSaysWhy) {
    ProgramRun run = RunProgram(GetParam().arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
    std::error_code ec;
    std::filesystem::remove_all(OwnDataHome(), ec);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramUsage,
    ::testing::Values(UsageCase{"--help", 0, "Usage: tarnhold [options]"},
                      UsageCase{"--bogus", 2, "tarnhold: unknown option '--bogus'"},
                      UsageCase{"--seed many", 2, "--seed wants a whole number"},
                      UsageCase{"--headless --report r.json", 2, "--report needs --script"},
                      UsageCase{"--headless --script /nonexistent/s.json", 1, "cannot read the scenario"}));

TEST(Program, PlaysAScriptHeadlessAndWritesItsReport) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnhold-e2e-program-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "scenario.json";
    const std::filesystem::path report = folder / "report.json";
    std::ofstream(script) << R"({"steps": [{"wait": 4}, {"press": "NoSuchControl"}, {"store": {"Storage Cash": 77}},
                                          {"dump": "end"}]})";
    ProgramRun run = RunProgram("--headless --seed 5 --data-dir '" + (folder / "data").string() + "' --script '" +
                         script.string() + "' --report '" + report.string() + "'");
    // One step failed on purpose: the run says so in its exit code and carries on.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("1 scenario step(s) failed"), std::string::npos) << run.output;

    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    app::Json parsed = app::Json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << text.str();
    ASSERT_EQ(parsed["steps"].size(), 4u);
    EXPECT_EQ(parsed["steps"][1]["error"], "no control named 'NoSuchControl'");
    EXPECT_EQ(parsed["dumps"]["end"]["stored"]["Storage Cash"], 77);
    // The store was the game's own file in the data folder.
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "settings.db"));
    std::filesystem::remove_all(folder);
}

// Standard output carries only what a command promises: the bot's one line per level, the help
// text. The log, which a level's load writes plenty of, goes to standard error.
TEST(Program, StandardOutputCarriesOnlyWhatTheCommandPromises) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnhold-e2e-program-stdout-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    ProgramRun bot = RunProgram("--headless --autoplay --levels 1 --data-dir '" + folder.string() + "'", /*withErrors=*/false);
    EXPECT_EQ(bot.exitCode, 0) << bot.output;
    EXPECT_TRUE(bot.output.starts_with("level 1: won, coins ")) << bot.output;
    EXPECT_EQ(std::count(bot.output.begin(), bot.output.end(), '\n'), 1) << bot.output;

    ProgramRun help = RunProgram("--help", /*withErrors=*/false);
    EXPECT_TRUE(help.output.starts_with("Usage: tarnhold [options]")) << help.output;
    std::filesystem::remove_all(folder);
}

TEST(Program, FakeLeaderboardFillsTheGamesOwnLeaderboardAndExits) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarnhold-e2e-program-fake-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    ProgramRun run = RunProgram("--fake-leaderboard 3:9 --data-dir '" + folder.string() + "'", /*withErrors=*/false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.starts_with("uploaded the fake leaderboard to http://127.0.0.1:")) << run.output;
    {
        leaderboard::SqliteLeaderboardStore store(folder / leaderboard::SqliteLeaderboardStore::kFileName);
        std::vector<leaderboard::Entry> entries = store.Top(content::kLeaderboardPublicKey, false, 1000);
        EXPECT_EQ(entries.size(), 97u) << "one entry per fake player";
        for (const leaderboard::Entry& e : entries) {
            EXPECT_GE(e.score, 3);
            EXPECT_LE(e.score, 9);
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarnhold::e2e
