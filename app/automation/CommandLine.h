#pragma once
// The options of the `tarnhold` program. Parsing never exits or prints: the caller shows the error
// (and exits with kUsageExitCode) or the usage text.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace tarnhold::app {

/// Exit code for a bad command line.
inline constexpr int kUsageExitCode = 2;

/// Which game the program runs.
enum class GameChoice {
    Tarnhold,  ///< the game itself (the default)
    Sample,    ///< the framework's sample game
};

struct Options {
    bool help = false;
    GameChoice game = GameChoice::Tarnhold;
    /// No window and no sound. With --screenshot the frame is still drawn, offscreen.
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    /// Seed of the game's random numbers; unset: seeded from the system.
    std::optional<std::uint64_t> seed;
    std::string screenshot;  ///< PNG path, empty: none
    std::string script;      ///< scenario JSON path, empty: none
    std::string report;      ///< where the scenario report goes, empty: none
    bool autoplay = false;
    /// A development run: the framework's editor-only and development-only log lines are written.
    bool dev = false;
    /// Levels the bot plays before it stops; unset: until the window closes (forever headless
    /// unless limited, so headless autoplay without --levels plays kDefaultHeadlessLevels).
    std::optional<int> levels;
    /// With --autoplay: from every N-th battle on the bot builds nothing until it loses (0: never).
    int autoplayLoseEvery = 0;
    /// Window (or offscreen screen) size in points, "WIDTHxHEIGHT"; unset: 540x960.
    std::optional<std::pair<int, int>> size;
    static constexpr int kMaxSide = 8192;
    /// "auto", "low", "medium" or "high": stored as the player's graphics quality (auto gives the
    /// choice back to the device's memory); unset leaves the stored choice as it is.
    std::optional<std::string> quality;
    /// Shows the device figures and the frame rate over the interface (F3 in a window toggles them).
    bool diagnostics = false;
    /// "http://host:port" of a shared leaderboard service; empty: the game runs its own.
    std::string leaderboardUrl;
    /// No leaderboard at all (the button is hidden, nothing is uploaded).
    bool noLeaderboard = false;
    /// Upload the fake players' entries with scores from first to second (both included) and exit.
    std::optional<std::pair<int, int>> fakeLeaderboard;

    static constexpr int kDefaultHeadlessLevels = 5;
};

struct ParseResult {
    Options options;
    /// Empty when the command line was good; else one line saying what is wrong.
    std::string error;
    bool Ok() const { return error.empty(); }
};

/// Parses argv without argv[0]. Accepts `--name value` and `--name=value`.
ParseResult ParseCommandLine(std::span<const char* const> args);

/// The --help text.
std::string UsageText();

}  // namespace tarnhold::app
