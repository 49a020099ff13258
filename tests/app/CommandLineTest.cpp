/*
 * Pins down what ParseCommandLine accepts, what it leaves at its default and how it words a
 * refusal. The accepting tests check Ok() before they look at the options, and print the parser's
 * own error if that fails. Refusals are rows of a table run through one parameterised test, which
 * compares only a fragment of the message, so the rest of a sentence can be reworded freely.
 */
#include "app/automation/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnhold::app {
namespace {

// Takes the arguments without a program name: an empty list stands for a start with no options.
ParseResult Parse(const std::vector<const char*>& args) { return ParseCommandLine(args); }

TEST(CommandLine, NoArgumentsOpensTheWindowWithDefaults) {
    ParseResult r = Parse({});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.autoplay);
    // Seed and data folder are optionals, so "not given" stays distinct from a given value such as
    // seed 0.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.dataDir.has_value());
    EXPECT_FALSE(r.options.dev) << "a player's run is not a development run";
}

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    // Mixes `--name value` with `--name=value` in one command line. The space inside the data
    // folder must survive, since each argument arrives already split.
    ParseResult r = Parse({"--headless", "--data-dir", "/tmp/a b", "--seed=42", "--screenshot", "s.png",
                           "--script=run.json", "--report", "out.json"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/a b"));
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.screenshot, "s.png");
    EXPECT_EQ(r.options.script, "run.json");
    EXPECT_EQ(r.options.report, "out.json");

    ParseResult dev = Parse({"--dev", "--headless"});
    ASSERT_TRUE(dev.Ok()) << dev.error;
    EXPECT_TRUE(dev.options.dev);

    ParseResult tall = Parse({"--size=540x1170"});
    ASSERT_TRUE(tall.Ok()) << tall.error;
    EXPECT_EQ(tall.options.size, (std::pair{540, 1170}));

    // The seed here is 2^64 - 1, the largest an unsigned 64-bit number holds; the table below
    // refuses the next one up.
    ParseResult bot = Parse({"--autoplay", "--levels", "3", "--seed", "18446744073709551615"});
    ASSERT_TRUE(bot.Ok()) << bot.error;
    EXPECT_TRUE(bot.options.autoplay);
    EXPECT_EQ(bot.options.levels, 3);
    EXPECT_EQ(bot.options.seed, 18446744073709551615u);
    // Zero is the value when the option is absent. It cannot be typed: the table below has
    // `--autoplay-lose-every 0` refused.
    EXPECT_EQ(bot.options.autoplayLoseEvery, 0);

    ParseResult careless = Parse({"--autoplay", "--autoplay-lose-every=3"});
    ASSERT_TRUE(careless.Ok()) << careless.error;
    EXPECT_EQ(careless.options.autoplayLoseEvery, 3);

    ParseResult graphics = Parse({"--quality=high", "--diagnostics"});
    ASSERT_TRUE(graphics.Ok()) << graphics.error;
    EXPECT_EQ(graphics.options.quality, "high");
    EXPECT_TRUE(graphics.options.diagnostics);
    EXPECT_FALSE(Parse({}).options.quality) << "without the option the stored choice stands";
}

TEST(CommandLine, ReadsTheLeaderboardOptions) {
    ParseResult none = Parse({});
    ASSERT_TRUE(none.Ok());
    EXPECT_TRUE(none.options.leaderboardUrl.empty()) << "the game runs its own service by default";
    EXPECT_FALSE(none.options.noLeaderboard);
    EXPECT_FALSE(none.options.fakeLeaderboard);

    // The URL keeps its port, and the range reaches from 0 to 2147483647, the largest 32-bit int,
    // so both ends of MIN:MAX are read without loss.
    ParseResult shared = Parse({"--leaderboard-url=https://board.example:8443", "--fake-leaderboard", "0:2147483647"});
    ASSERT_TRUE(shared.Ok()) << shared.error;
    EXPECT_EQ(shared.options.leaderboardUrl, "https://board.example:8443");
    EXPECT_EQ(shared.options.fakeLeaderboard, (std::pair{0, 2147483647}));

    ParseResult off = Parse({"--no-leaderboard", "--headless"});
    ASSERT_TRUE(off.Ok()) << off.error;
    EXPECT_TRUE(off.options.noLeaderboard);
}

TEST(CommandLine, ChoosesTheGame) {
    EXPECT_EQ(Parse({}).options.game, GameChoice::Tarnhold) << "the game itself unless asked";
    EXPECT_EQ(Parse({"--game", "sample", "--headless"}).options.game, GameChoice::Sample);
    EXPECT_EQ(Parse({"--game=tarnhold"}).options.game, GameChoice::Tarnhold);
}

TEST(CommandLine, HelpWinsOverEverythingElse) {
    // `--report` without `--script` is an error on its own, as the table below shows. With `-h`
    // present the parse must still succeed, so help stays reachable from a faulty command line.
    ParseResult r = Parse({"--report", "x.json", "-h"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.help);
    EXPECT_NE(UsageText().find("--data-dir"), std::string::npos);
}

// One refused command line with a fragment its error must contain. The fragment often quotes the
// offending value, which proves that the message points at the right argument.
struct BadCase {
    std::vector<const char*> args;
    const char* mentions;  // the error names what is wrong
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedWithAReason) {
    ParseResult r = Parse(GetParam().args);
    // Stops here if the line was accepted, because an accepted line has no reason to search.
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
}

// Covers unknown names, missing or unwanted values, numbers out of range, and options that need or
// exclude each other. Several rows sit just past a limit: 18446744073709551616 is one more than a
// seed can hold, 0 is below the smallest level count, and a 0 wide window is below the 1 to 8192
// range. `9:3` has two good numbers in the wrong order. A new option with a rule of its own
// belongs here as a new row.
INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLine,
                         ::testing::Values(BadCase{{"--fullscreen"}, "unknown option '--fullscreen'"},
                                           BadCase{{"level3"}, "unexpected argument 'level3'"},
                                           BadCase{{"--seed"}, "--seed needs a value"},
                                           BadCase{{"--seed", "-1"}, "--seed wants a whole number"},
                                           BadCase{{"--seed", "12abc"}, "not '12abc'"},
                                           BadCase{{"--seed", "18446744073709551616"}, "--seed wants"},
                                           BadCase{{"--data-dir="}, "--data-dir needs a value"},
                                           BadCase{{"--headless=yes"}, "--headless takes no value"},
                                           BadCase{{"--autoplay", "--levels", "0"}, "at least 1"},
                                           BadCase{{"--levels", "2"}, "--levels needs --autoplay"},
                                           BadCase{{"--autoplay-lose-every", "2"}, "--autoplay-lose-every needs --autoplay"},
                                           BadCase{{"--autoplay", "--autoplay-lose-every", "0"}, "at least 1, not '0'"},
                                           BadCase{{"--report", "r.json"}, "--report needs --script"},
                                           BadCase{{"--script", "a.json", "--autoplay"}, "cannot be combined"},
                                           BadCase{{"--size", "540"}, "--size wants WIDTHxHEIGHT"},
                                           BadCase{{"--size", "0x960"}, "not '0x960'"},
                                           BadCase{{"--size", "540x9000"}, "from 1 to 8192"},
                                           BadCase{{"--size", "540x960x2"}, "--size wants"},
                                           BadCase{{"--quality", "ultra"}, "auto, low, medium or high, not 'ultra'"},
                                           BadCase{{"--quality"}, "--quality needs a value"},
                                           BadCase{{"--diagnostics=on"}, "--diagnostics takes no value"},
                                           BadCase{{"--leaderboard-url", "board.example:80"}, "http:// or https://"},
                                           BadCase{{"--leaderboard-url", "file:///etc/passwd"}, "not 'file:///etc/passwd'"},
                                           BadCase{{"--fake-leaderboard", "10"}, "MIN:MAX"},
                                           BadCase{{"--fake-leaderboard", "9:3"}, "not '9:3'"},
                                           BadCase{{"--fake-leaderboard", "-1:3"}, "0 <= MIN"},
                                           BadCase{{"--no-leaderboard", "--leaderboard-url", "http://a"}, "cannot be combined"},
                                           BadCase{{"--fake-leaderboard", "1:2", "--autoplay"}, "runs on its own"},
                                           BadCase{{"--game", "chess"}, "tarnhold or sample, not 'chess'"},
                                           BadCase{{"--game"}, "--game needs a value"},
                                           BadCase{{"--game", "sample", "--autoplay"}, "the Tarnhold game only"}));

}  // namespace
}  // namespace tarnhold::app
