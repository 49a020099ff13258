/*
 * Turns the program's arguments into Options, or into one line of error text. ParseCommandLine
 * walks the arguments once, checking each value as it is read, and tests which options go together
 * only after the walk, so their order on the command line does not matter. The first error ends
 * parsing and is returned in the result beside the options read so far, so the caller must look at
 * Ok() before using them. UsageText is a separate text that the parser does not consult.
 */
#include "app/automation/CommandLine.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace tarnhold::app {

namespace {

// Accepts the text only if all of it is one number that fits T: "12x", " 12" and "+12" fail, as
// does a value too large for the type. A minus sign is read for signed types only, so "-1" fails
// for the unsigned seed.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

ParseResult ParseCommandLine(std::span<const char* const> args) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of the result with the message set, so a branch can end parsing in one
    // statement. The flag and value helpers below set the message themselves, and their callers
    // return result directly.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        // A null argument is read as empty text and ends up as an unexpected argument.
        std::string_view arg = args[i] ? args[i] : "";
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so a value may contain further ones. Short names are not
        // split: "-h=1" stays whole and is refused as unknown.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Refuses "--headless=1" instead of ignoring the value.
        auto flag = [&]() -> bool {
            if (inlineValue) {
                result.error = std::string(name) + " takes no value";
                return false;
            }
            return true;
        };
        // The value of an option: the text after '=' or the next argument.
        auto value = [&](std::string_view& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size() && args[i + 1]) {
                // Advancing i keeps the loop from reading the value as an option of its own. The
                // next argument is taken whatever it looks like, so in "--levels -3" the -3
                // reaches the range check and is named in its message.
                out = args[++i];
            } else {
                result.error = std::string(name) + " needs a value";
                return false;
            }
            // Catches "--seed=" and an empty next argument. As no empty value gets past here, an
            // empty string in Options can stand for an option not given.
            if (out.empty()) {
                result.error = std::string(name) + " needs a value";
                return false;
            }
            return true;
        };

        std::string_view v;
        if (name == "--help" || name == "-h") {
            if (!flag()) return result;
            o.help = true;
        } else if (name == "--headless") {
            if (!flag()) return result;
            o.headless = true;
        } else if (name == "--autoplay") {
            if (!flag()) return result;
            o.autoplay = true;
        } else if (name == "--dev") {
            if (!flag()) return result;
            o.dev = true;
        } else if (name == "--data-dir") {
            if (!value(v)) return result;
            o.dataDir = std::filesystem::path(v);
        } else if (name == "--seed") {
            if (!value(v)) return result;
            std::uint64_t seed = 0;
            if (!ParseNumber(v, seed)) return fail("--seed wants a whole number from 0 to 18446744073709551615, not '" + std::string(v) + "'");
            o.seed = seed;
        } else if (name == "--levels") {
            if (!value(v)) return result;
            int levels = 0;
            // Zero is refused here; playing without a limit is expressed by leaving the option
            // out.
            if (!ParseNumber(v, levels) || levels < 1) return fail("--levels wants a whole number of at least 1, not '" + std::string(v) + "'");
            o.levels = levels;
        } else if (name == "--autoplay-lose-every") {
            if (!value(v)) return result;
            // An explicit 0 is refused, so the stored 0 can only mean that the option was not
            // given, which the check after the loop relies on.
            int every = 0;
            if (!ParseNumber(v, every) || every < 1)
                return fail("--autoplay-lose-every wants a whole number of at least 1, not '" + std::string(v) + "'");
            o.autoplayLoseEvery = every;
        } else if (name == "--size") {
            if (!value(v)) return result;
            const std::size_t x = v.find('x');
            int width = 0;
            int height = 0;
            // The missing 'x' must be tested first: npos + 1 wraps to 0, and "540" would otherwise
            // be read as both width and height. "540x1170" gives 540 and 1170, while "10x20x30"
            // fails because "20x30" is not a number.
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), width) || !ParseNumber(v.substr(x + 1), height) ||
                width < 1 || height < 1 || width > Options::kMaxSide || height > Options::kMaxSide)
                return fail("--size wants WIDTHxHEIGHT in points, each from 1 to " + std::to_string(Options::kMaxSide) +
                            ", not '" + std::string(v) + "'");
            o.size = std::pair{width, height};
        } else if (name == "--quality") {
            if (!value(v)) return result;
            // The match is exact, so "High" is refused.
            if (v != "auto" && v != "low" && v != "medium" && v != "high")
                return fail("--quality wants auto, low, medium or high, not '" + std::string(v) + "'");
            o.quality = std::string(v);
        } else if (name == "--diagnostics") {
            if (!flag()) return result;
            o.diagnostics = true;
        } else if (name == "--leaderboard-url") {
            if (!value(v)) return result;
            // Only the scheme is checked; whether the service answers is not known here.
            if (!v.starts_with("http://") && !v.starts_with("https://"))
                return fail("--leaderboard-url wants an http:// or https:// address, not '" + std::string(v) + "'");
            o.leaderboardUrl = std::string(v);
        } else if (name == "--no-leaderboard") {
            if (!flag()) return result;
            o.noLeaderboard = true;
        } else if (name == "--fake-leaderboard") {
            if (!value(v)) return result;
            const std::size_t colon = v.find(':');
            int low = 0;
            int high = 0;
            // As with --size, the separator is tested first, or "5" would pass as 5:5. Written
            // out, 5:5 is allowed and 9:5 is not; a negative maximum fails too, being below any
            // accepted minimum.
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), low) ||
                !ParseNumber(v.substr(colon + 1), high) || low < 0 || high < low)
                return fail("--fake-leaderboard wants MIN:MAX, whole numbers with 0 <= MIN <= MAX, not '" + std::string(v) + "'");
            o.fakeLeaderboard = std::pair{low, high};
        } else if (name == "--game") {
            if (!value(v)) return result;
            if (v == "tarnhold") o.game = GameChoice::Tarnhold;
            else if (v == "sample") o.game = GameChoice::Sample;
            else return fail("--game wants tarnhold or sample, not '" + std::string(v) + "'");
        } else if (name == "--screenshot") {
            if (!value(v)) return result;
            o.screenshot = std::string(v);
        } else if (name == "--script") {
            if (!value(v)) return result;
            o.script = std::string(v);
        } else if (name == "--report") {
            if (!value(v)) return result;
            o.report = std::string(v);
        } else if (arg.starts_with("-")) {
            // Quotes the whole argument, including a value after '=', so the user sees what was
            // typed.
            return fail("unknown option '" + std::string(arg) + "'");
        } else {
            return fail("unexpected argument '" + std::string(arg) + "'");
        }
    }

    // Help skips the combination checks, so "--help --levels 3" still works. A malformed option
    // anywhere on the line has already returned an error by now.
    if (o.help) return result;
    if (!o.script.empty() && o.autoplay) return fail("--script and --autoplay cannot be combined");
    if (!o.report.empty() && o.script.empty()) return fail("--report needs --script");
    // The optional tells a given --levels from none, so no number has to be reserved for that.
    if (o.levels && !o.autoplay) return fail("--levels needs --autoplay");
    if (o.autoplayLoseEvery > 0 && !o.autoplay) return fail("--autoplay-lose-every needs --autoplay");
    if (o.noLeaderboard && (!o.leaderboardUrl.empty() || o.fakeLeaderboard))
        return fail("--no-leaderboard cannot be combined with --leaderboard-url or --fake-leaderboard");
    // The bot knows the Tarnhold game's battles only.
    if (o.autoplay && o.game == GameChoice::Sample) return fail("--autoplay plays the Tarnhold game only, not --game sample");
    // Tested apart from the --no-leaderboard conflict, as either can occur without the other.
    if (o.fakeLeaderboard && (o.autoplay || !o.script.empty()))
        return fail("--fake-leaderboard runs on its own, without --autoplay or --script");
    return result;
}

// Kept by hand: a new option needs a branch in ParseCommandLine and an entry here, and changed
// defaults or limits must be repeated in the text. Exit code 2 in the last line has to match
// kUsageExitCode.
std::string UsageText() {
    return "Usage: tarnhold [options]\n"
           "Plays Tarnhold in a portrait window; the mouse is the finger.\n"
           "\n"
           "  --game NAME         tarnhold (the default) or sample, the framework's sample game\n"
           "  --headless          no window and no sound (the frame is drawn offscreen for --screenshot)\n"
           "  --data-dir DIR      keep the saved game in DIR (default: $XDG_DATA_HOME/tarnhold)\n"
           "  --seed N            seed the game's random numbers (same seed, same game)\n"
           "  --size WxH          window size in points (default 540x960; 540x1170 is a 9:19.5 phone)\n"
           "  --screenshot FILE   write a PNG of the settled screen when the scenario or the bot ends, or\n"
           "                      of the first screen\n"
           "  --script FILE       play the scenario in FILE (JSON: {\"steps\": [...]}) from the first\n"
           "                      screen that offers a control\n"
           "  --report FILE       write what the scenario did as JSON (needs --script)\n"
           "  --quality Q         graphics quality: auto (by the device's memory), low, medium or high;\n"
           "                      kept for later runs\n"
           "  --diagnostics       show the device figures and frames per second (F3 toggles them)\n"
           "  --autoplay          let the bot play, one line per level\n"
           "  --levels N          stop the bot after N levels (needs --autoplay)\n"
           "  --autoplay-lose-every N\n"
           "                      from every N-th battle on the bot builds nothing until it has lost, then\n"
           "                      retries and plays well again (needs --autoplay)\n"
           "  --leaderboard-url URL\n"
           "                      use the shared leaderboard service at URL (default: the game runs its own\n"
           "                      on a free loopback port, its file in the data folder)\n"
           "  --no-leaderboard    no leaderboard at all\n"
           "  --fake-leaderboard MIN:MAX\n"
           "                      upload one entry per fake player, scores from MIN to MAX, then exit\n"
           "  --dev               a development run: the framework's diagnostic log lines are written\n"
           "  --help              show this text\n"
           "\n"
           "Exit codes: 0 done, 1 a scenario step or a bot check failed, 2 a bad command line.\n";
}

}  // namespace tarnhold::app
