/*
 * Plays battles one after another through GameDriver's input: Run waits for a build phase, builds
 * up the base, starts and watches the battle, leaves the result panel, and records the level once
 * all four steps have succeeded. The waits step m_session up to a frame limit worked out from
 * m_config. The static checks read the live game and return a text that is empty when the rule
 * holds. Fail keeps the first such text and gives the false that ends the run. Each step relies on
 * the screen the one before it left behind, so their order matters.
 */
#include "app/automation/Bot.h"

#include "app/automation/StateDump.h"
#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "battlefield/TileSavingSystem.h"
#include "battlefield/Tower.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/LocalPublisherSdk.h"

#include <fmt/format.h>

#include <map>

namespace tarnhold::app {

namespace {

// Frames let pass after an action, so that the next check or choice reads its outcome and not the
// moment of the press.
constexpr int kSettleFrames = 6;
// A level's building phase never needs more actions than this; more means the bot is looping.
constexpr int kMaxActionsPerLevel = 40;

// Prefers the base the manager refers to and searches the scene only when there is no manager or
// its reference is empty. The result can be null, which both callers test.
const Base* PlayerSide(platform::Engine& engine) {
    if (GameManager* manager = GameManager::Instance().Get())
        if (const Base* base = manager->PlayerBase().Get()) return base;
    return engine.FindObjectOfType<PlayerBase>();
}

// Null for a tile without a container object as well as for a container without a Tower, so
// callers treat both as an empty tile.
Tower* TowerOn(const Tile& tile) {
    platform::GameObject* container = tile.GetContainerObject();
    return container ? container->GetComponent<Tower>() : nullptr;
}

}  // namespace

// Members are initialised in the order the class declares them: m_config takes over config first,
// and m_random then reads the seed from m_config because config has been moved from.
Bot::Bot(GameSession& session, BotConfig config)
    : m_session(session), m_driver(session), m_config(std::move(config)), m_random(m_config.seed) {}

std::string Bot::FormatLine(const BotLevel& level) {
    return fmt::format("level {}: {}, coins {}, towers {}", level.levelNumber, level.won ? "won" : "lost",
                       level.coins, level.towers);
}

std::string Bot::CheckTowerCounts(platform::Engine& engine) {
    GameManager* manager = GameManager::Instance().Get();
    if (!manager) return "no game controller";
    int player = 0;
    int enemy = 0;
    // The conditional yields the counter itself, so the += 1 raises enemy or player directly.
    for (const Tower* tower : engine.FindObjectsOfType<Tower>()) (tower->IsEnemyTower() ? enemy : player) += 1;
    if (player != manager->PlayerTowers)
        return fmt::format("PlayerTowers is {} but {} player towers stand", manager->PlayerTowers, player);
    if (enemy != manager->EnemyTowers)
        return fmt::format("EnemyTowers is {} but {} enemy towers stand", manager->EnemyTowers, enemy);
    return {};
}

std::string Bot::CheckPurse() {
    int cash = GameManager::StorageCash();
    if (cash < 0) return fmt::format("the purse fell to {}", cash);
    return {};
}

// Walks the tiles of the player's base and looks each one up in the stored records; a record whose
// id belongs to no tile of the base is not looked at.
std::string Bot::CheckStoredLayout(platform::Engine& engine) {
    const Base* base = PlayerSide(engine);
    if (!base) return "no player base";
    std::map<int, TileInfo> stored;
    // With exceptions turned off, unreadable text gives a discarded value that is not an object,
    // so the map stays empty and the first tile holding a tower is reported.
    Json parsed = Json::parse(TileSavingSystem::TilesData(), nullptr, false);
    if (parsed.is_object() && parsed.contains("items") && parsed["items"].is_array()) {
        for (const Json& item : parsed["items"]) {
            TileInfo info;
            try {
                from_json(item, info);
            } catch (const std::exception& e) {
                return std::string("a stored tile record cannot be read: ") + e.what();
            }
            // When an id occurs twice, the later record wins.
            stored[info.tileId] = info;
        }
    }
    for (const platform::Ref<Tile>& ref : base->tiles) {
        const Tile* tile = ref.Get();
        if (!tile) continue;
        const Tower* tower = TowerOn(*tile);
        auto it = stored.find(tile->GetId());
        // A missing record and a record marked isEmpty mean the same here.
        bool recordEmpty = it == stored.end() || it->second.isEmpty;
        if (!tower && !recordEmpty)
            return fmt::format("tile {} is empty but the stored layout has a tower there", tile->GetId());
        if (tower && recordEmpty)
            return fmt::format("tile {} holds a tower the stored layout does not have", tile->GetId());
        if (tower) {
            const TowerData& data = tower->GetTowerData();
            // The iterator points to a record at this point, because a tower without one has
            // already returned. Kind and level must both match: kind 1 level 2 against a stored
            // kind 1 level 1 is reported.
            if (data.towerType != it->second.towerType || data.towerId != it->second.towerId)
                return fmt::format("tile {} holds kind {} level {} but the stored layout says kind {} level {}",
                                   tile->GetId(), static_cast<int>(data.towerType), data.towerId,
                                   static_cast<int>(it->second.towerType), it->second.towerId);
        }
    }
    return {};
}

// Returns false so that callers can write return Fail(...). The first reason is kept, and nothing
// clears it between runs of the same Bot.
bool Bot::Fail(std::string why) {
    if (m_failure.empty()) m_failure = std::move(why);
    return false;
}

// Stops at the first rule that fails. Build passes true before each action; Battle passes false
// once the level is decided, which leaves the layout to the next build phase.
bool Bot::CheckAll(bool betweenBattles) {
    platform::Engine& engine = m_session.Engine();
    if (std::string why = CheckTowerCounts(engine); !why.empty()) return Fail(why);
    if (std::string why = CheckPurse(); !why.empty()) return Fail(why);
    if (betweenBattles)
        if (std::string why = CheckStoredLayout(engine); !why.empty()) return Fail(why);
    return true;
}

bool Bot::ControlReady(std::string_view name) const {
    // Ready means a press would reach it: shown, interactable and not under an overlay (the
    // transition overlay still covers the screen for a moment after the level has loaded).
    return m_driver.CanPress(name).ok;
}

// An object that is not found counts as hidden, and so does a panel that sits under an inactive
// parent.
bool Bot::PanelShown(std::string_view name) const {
    const platform::GameObject* panel = FindNamedObject(m_session.Engine(), name);
    return panel && panel->IsActiveInHierarchy();
}

bool Bot::WaitForBuildPhase() {
    // Ready when the level has loaded and the main panel offers something to do.
    const int limit = static_cast<int>(m_config.maxWaitSeconds / GameSession::kFrameSeconds);
    for (int frame = 0; frame < limit; ++frame) {
        GameManager* manager = GameManager::Instance().Get();
        // The main panel alone is not enough: a level still marked as ended, a loading panel or
        // buttons that take no press all keep the bot waiting.
        bool ready = manager && !manager->GameEndTriggered && PanelShown("mainPanel") && !PanelShown("loadingPanel") &&
                     (ControlReady("BattleButton") || ControlReady("AgentTowerButton") || ControlReady("DinoTowerButton"));
        if (ready) {
            m_session.StepFrames(kSettleFrames);
            return true;
        }
        m_session.StepFrame();
    }
    return Fail(fmt::format("the game offered no battle within {} s", m_config.maxWaitSeconds));
}

// Call it after the press that opens the card: it looks at once, and with no card up it only lets
// the settling frames pass. Reaching the limit is not a failure here; the caller goes on.
void Bot::WaitForAdvertisement() {
    const int limit = static_cast<int>(m_config.maxWaitSeconds / GameSession::kFrameSeconds);
    auto showing = [this] {
        const LocalPublisherSdk* sdk = m_session.Engine().FindObjectOfType<LocalPublisherSdk>();
        return sdk && sdk->Showing() != LocalPublisherSdk::CardKind::None;
    };
    for (int frame = 0; frame < limit && showing(); ++frame) m_session.StepFrame();
    m_session.StepFrames(kSettleFrames);
}

// Tries at most one merge per call. A drag changes the board and makes the list of occupied tiles
// outdated, so Build calls again for the next pair.
bool Bot::TryMerge() {
    GameManager* manager = GameManager::Instance().Get();
    const Base* base = PlayerSide(m_session.Engine());
    if (!manager || !base) return false;
    std::vector<const Tile*> occupied;
    // Only tiles with a tower enter the list, which is why the loops below use TowerOn without a
    // null test.
    for (const platform::Ref<Tile>& ref : base->tiles)
        if (const Tile* tile = ref.Get(); tile && TowerOn(*tile)) occupied.push_back(tile);
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        const TowerData& a = TowerOn(*occupied[i])->GetTowerData();
        if (!manager->IsBiggerTowerAvailable(a.towerId, a.towerType)) continue;
        // Starting at i + 1 visits each pair once and never pairs a tile with itself. With A1, B1,
        // A1 on the tiles, the third is dragged onto the first.
        for (std::size_t j = i + 1; j < occupied.size(); ++j) {
            const TowerData& b = TowerOn(*occupied[j])->GetTowerData();
            if (a.towerType != b.towerType || a.towerId != b.towerId) continue;
            StepOutcome outcome = m_driver.Drag(occupied[j]->GetId(), occupied[i]->GetId());
            m_session.StepFrames(kSettleFrames);
            return outcome.ok;
        }
    }
    return false;
}

// The coming battle's number is m_levels.size() + 1: with loseEvery 3 the third battle sets
// m_careless, which then stays set through wins until a loss is recorded. The loss is tested
// first, so the battle right after it is played well even if its number is a multiple too.
bool Bot::HoldingBack() {
    if (m_config.loseEvery <= 0) return false;
    if (!m_levels.empty() && !m_levels.back().won) m_careless = false;
    else if ((m_levels.size() + 1) % static_cast<std::size_t>(m_config.loseEvery) == 0) m_careless = true;
    return m_careless;
}

// Does one thing per pass, in order of preference: buy, press the rewarded button, merge, start.
// True means BattleButton is ready, not yet pressed. HoldingBack is evaluated before the tutorial
// test, so m_careless is kept current during the tutorial as well.
bool Bot::Build() {
    // A careless player still has to get through the tutorial's own steps (the hand shows them).
    const bool careless = HoldingBack() && GameManager::Tutorial() >= 3;
    for (int action = 0; action < kMaxActionsPerLevel; ++action) {
        // Checks what the previous pass did before doing more, so a broken rule is reported close
        // to the action behind it.
        if (!CheckAll(true)) return false;
        if (careless && ControlReady("BattleButton")) return true;
        // Buy the cheaper kind the purse covers; the buttons only let a purchase through then.
        // During the tutorial the bot buys what the pointing hand shows: agent towers only.
        const bool tutorial = GameManager::Tutorial() < 3;
        bool agent = ControlReady("AgentTowerButton");
        bool dino = !tutorial && ControlReady("DinoTowerButton");
        if (agent || dino) {
            // With both on offer the lower price wins and a tie goes to the agent tower: costs 50
            // and 40 pick the dino tower, 50 and 50 the agent tower.
            bool pickAgent = agent && (!dino || GameManager::AddATowerCost() <= GameManager::AddDTowerCost());
            StepOutcome outcome = m_driver.Press(pickAgent ? "AgentTowerButton" : "DinoTowerButton");
            m_session.StepFrames(kSettleFrames);
            // A press that did not go through falls to the choices below instead of being repeated
            // at once.
            if (outcome.ok) continue;
        }
        if (!tutorial && ControlReady("AgentTowerButtonRewarded") && m_random.Value() < m_config.claimChance) {
            if (m_driver.Press("AgentTowerButtonRewarded").ok) {
                WaitForAdvertisement();
                continue;
            }
        }
        if (TryMerge()) continue;
        if (ControlReady("BattleButton")) return true;
        // Nothing to do and no battle offered: give the game a moment (a tutorial hand, a tween).
        m_session.StepSeconds(0.5f);
    }
    // Passes spent waiting count too, so a level that offers nothing is given up after 40 half
    // seconds, 20 s of game time. The button is asked once more because the last wait may have
    // made it ready.
    if (ControlReady("BattleButton")) return true;
    return Fail("the bot found nothing to do and no battle to start");
}

bool Bot::Battle(BotLevel& level) {
    // Number and towers are read before the press, so they describe the start of the battle.
    level.levelNumber = GameManager::CurrentLevelNumber();
    if (GameManager* manager = GameManager::Instance().Get()) level.towers = manager->PlayerTowers;
    if (StepOutcome outcome = m_driver.PressWhenReady("BattleButton"); !outcome.ok) return Fail("battle: " + outcome.error);
    // Fast-forward to the top speed, as an impatient player would.
    for (int i = 0; i < 2 && m_config.fastForward; ++i) {
        // Gives the interface time to take in the previous press. A button that is not ready costs
        // only speed, so it is no failure.
        m_session.StepFrames(2);
        if (ControlReady("FastForwardButton")) m_driver.Press("FastForwardButton");
    }
    const int limit = static_cast<int>(m_config.maxBattleSeconds / GameSession::kFrameSeconds);
    for (int frame = 0; frame < limit; ++frame) {
        if (PanelShown("levelCompletePanel") || PanelShown("levelCompletePanelWithRewardSys")) {
            level.won = true;
            return CheckAll(false);
        }
        if (PanelShown("levelFailedPanel")) {
            level.won = false;
            return CheckAll(false);
        }
        m_session.StepFrame();
        if (frame % 30 == 0) {
            if (std::string why = CheckPurse(); !why.empty()) return Fail(why);
        }
    }
    // The dump is const, so looking up a key does not insert it: the keys used below must exist in
    // what DumpState returns.
    const Json state = DumpState(m_session.Engine());
    return Fail(fmt::format("level {} was not decided within {} s (towers {} against {}, units {} against {})",
                            level.levelNumber, m_config.maxBattleSeconds, state["PlayerTowers"].dump(),
                            state["EnemyTowers"].dump(), state["units"]["player"].dump(), state["units"]["enemy"].dump()));
}

// Expects the panel that ended Battle to be still up, and picks the button by that panel; neither
// win panel showing is taken as a loss.
bool Bot::TakeResult(BotLevel& level) {
    m_session.StepFrames(kSettleFrames);
    StepOutcome outcome;
    if (PanelShown("levelCompletePanelWithRewardSys")) {
        // With claimChance 0.35 a draw of 0.2 claims and 0.5 does not. Nothing is drawn while
        // ClaimButton is not ready.
        bool claim = ControlReady("ClaimButton") && m_random.Value() < m_config.claimChance;
        outcome = m_driver.PressWhenReady(claim ? "ClaimButton" : "NoClaimButton");
        // A claim that cannot be pressed must not hold up the run, so the panel is left by the
        // other button.
        if (claim && !outcome.ok) outcome = m_driver.PressWhenReady("NoClaimButton");
    } else if (PanelShown("levelCompletePanel")) {
        outcome = m_driver.PressWhenReady("ContinueButton");
    } else {
        outcome = m_driver.PressWhenReady("RetryButton");
    }
    if (!outcome.ok) return Fail("result panel: " + outcome.error);
    // The bonus plays out (advertisement, coin count-up) before the next level loads.
    const int limit = static_cast<int>(m_config.maxWaitSeconds / GameSession::kFrameSeconds);
    // Reaching the limit is not reported here: WaitForBuildPhase has its own limit and fails if
    // the game does not move on.
    for (int frame = 0; frame < limit; ++frame) {
        bool panelUp = PanelShown("levelCompletePanel") || PanelShown("levelCompletePanelWithRewardSys") ||
                       PanelShown("levelFailedPanel");
        if (!panelUp) break;
        m_session.StepFrame();
    }
    // Read after the wait, so that what was paid while the panel was up is included.
    level.coins = GameManager::StorageCash();
    return CheckPurse().empty() || Fail(CheckPurse());
}

bool Bot::Run() {
    while (static_cast<int>(m_levels.size()) < m_config.levels) {
        if (m_session.CloseRequested()) return true;
        if (!m_session.Running()) return Fail("the game is not running");
        BotLevel level;
        // The first failing step skips the rest. A failure after a close request counts as an
        // ordinary end. HoldingBack relies on a level being recorded only after its result was
        // taken.
        if (!WaitForBuildPhase() || !Build() || !Battle(level) || !TakeResult(level)) return m_session.CloseRequested();
        m_levels.push_back(level);
        if (m_config.print) m_config.print(FormatLine(level));
    }
    return true;
}

}  // namespace tarnhold::app
