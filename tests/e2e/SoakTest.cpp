// A long soak of the shipped game: the bot plays a thousand levels through the program, losing on
// purpose every fifth one, with its invariants (tower counts, purse, stored layout against the
// base) checked after every level; then the save it leaves must read back as the same game.
// It takes about a quarter of an hour under the sanitizers (ten minutes in a release build), so it
// stays out of the default run (and so out of CI):
//   build/ci/tests/tarnhold_tests_e2e --gtest_also_run_disabled_tests --gtest_filter='LongPlaySoak.*'
#include "app/automation/StateDump.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnhold::e2e {
namespace {

namespace fs = std::filesystem;

TEST(LongPlaySoak, DISABLED_AThousandLevelsWithLossesKeepEveryInvariant) {
    const fs::path data = fs::temp_directory_path() / ("tarnhold-soak-" + std::to_string(::getpid()));
    fs::remove_all(data);
    constexpr int kLevels = 1000;
    const std::string command = std::string("'") + TARNHOLD_PROGRAM + "' --headless --autoplay --levels " +
                                std::to_string(kLevels) + " --autoplay-lose-every 5 --seed 1 --data-dir '" +
                                data.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);

    int won = 0, lost = 0;
    for (std::size_t at = 0; (at = output.find("level ", at)) != std::string::npos; ++at) {
        if (output.compare(output.find(": ", at) + 2, 3, "won") == 0) ++won;
        else ++lost;
    }
    EXPECT_EQ(won + lost, kLevels);
    EXPECT_GT(lost, 0) << "the bot plays carelessly every fifth level until it loses";
    std::printf("soak: %d levels, %d won, %d lost\n", won + lost, won, lost);

    auto store = platform::SettingsStore::Open(data / "settings.db");
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("CurrentLevelNumber"), 1 + won);
    EXPECT_GE(store->GetInt("Storage Cash"), 0);
    fs::remove_all(data);
}

}  // namespace
}  // namespace tarnhold::e2e
