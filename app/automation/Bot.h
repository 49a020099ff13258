#pragma once
// The bot: plays level after level as a sensible player would (or, every loseEvery battles, as a
// careless one who builds nothing). Between battles it buys what it
// can afford (during the tutorial only what the pointing hand shows), merges twins, then presses Battle and fast-forwards; on the result panels it takes
// the offered control, now and then claiming the bonus by watching the advertisement. Everything
// goes through GameDriver, i.e. through the same pointer input a player uses.
//
// It checks the game while it plays and stops at the first broken invariant:
//   - a side's tower count differs from the towers standing on that side;
//   - the purse is below zero (purchases are only possible while the purse covers the price);
//   - between battles the stored layout disagrees with the towers on the player's base.

#include "app/automation/GameDriver.h"
#include "app/automation/GameSession.h"
#include "platform/data/Random.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnhold::app {

struct BotLevel {
    int levelNumber = 0;
    bool won = false;
    int coins = 0;   ///< the purse once the result panel was taken
    int towers = 0;  ///< player towers that went into the battle
};

struct BotConfig {
    int levels = 1;
    /// Chance that the bot claims the bonus on a reward panel (0..1).
    float claimChance = 0.35f;
    /// Seed of the bot's own choices, kept apart from the game's random numbers.
    std::uint64_t seed = 1;
    /// Longest a battle may take, in game seconds, before the bot calls it stuck.
    float maxBattleSeconds = 600.0f;
    /// Longest the game may take to offer the next battle, in game seconds.
    float maxWaitSeconds = 60.0f;
    /// Every this many battles (0: never) the bot turns careless on purpose: from that battle on it
    /// buys and merges nothing until it has lost one, then plays well again with what it saved, so
    /// that a player's losses and retries can be played through.
    int loseEvery = 0;
    /// Battles at the top speed (3x), as an impatient player would; false: at 1x.
    bool fastForward = true;
    /// Called with each level's line.
    std::function<void(const std::string&)> print;
};

class Bot {
public:
    Bot(GameSession& session, BotConfig config);

    /// Plays until `levels` battles are decided or an invariant breaks; true when none broke.
    bool Run();
    const std::vector<BotLevel>& Levels() const { return m_levels; }
    /// The broken invariant or the reason play stopped; empty after a clean run.
    const std::string& Failure() const { return m_failure; }

    /// "level 3: won, coins 250, towers 2"
    static std::string FormatLine(const BotLevel& level);

    /// The invariant checks, also usable on their own (empty string: holds).
    static std::string CheckTowerCounts(platform::Engine& engine);
    static std::string CheckPurse();
    static std::string CheckStoredLayout(platform::Engine& engine);

private:
    bool WaitForBuildPhase();
    bool Build();
    /// Whether the coming battle is one the bot plays badly (see BotConfig::loseEvery).
    bool HoldingBack();
    bool Battle(BotLevel& level);
    bool TakeResult(BotLevel& level);
    bool Fail(std::string why);
    bool CheckAll(bool betweenBattles);
    /// A press would reach the control now (shown, interactable, not covered).
    bool ControlReady(std::string_view name) const;
    bool PanelShown(std::string_view name) const;
    bool TryMerge();
    /// Steps until the advertisement card the last press opened has closed.
    void WaitForAdvertisement();

    GameSession& m_session;
    GameDriver m_driver;
    BotConfig m_config;
    platform::RandomGenerator m_random;
    std::vector<BotLevel> m_levels;
    std::string m_failure;
    bool m_careless = false;
};

}  // namespace tarnhold::app
