// The battle outcome flow of the game controller: deciding a battle, storing a win, the way from
// the battlefield to the result panels behind the transition overlay, and the panels' choices.
//
// Timeline of a decided battle with the defaults: at 0 s the decision (on a win also the confetti,
// the sounds and the stored progress, so quitting before any panel keeps the win); at 2 s the
// overlay plays in; at 2.9 s the result panel and the interstitial request.

#include "game/GameManager.h"
#include "framework/utilities/SaturatingMath.h"

#include "game/GameplayEvents.h"
#include "levels/LevelManager.h"
#include "levels/Loading2.h"
#include "platform/core/GameObject.h"
#include "platform/data/Random.h"
#include "platform/log/Log.h"
#include "services/PublisherSdk.h"
#include "ui/UIManager.h"

namespace tarnhold {

using Quorvel::Utilities::SaturatingAdd;

namespace {

// The first of the random levels once the hand-made sequence is exhausted; 1 to 4 teach the game.
constexpr int kFirstRandomLevelId = 5;
// The result panel comes this much before the overlay would hide, so it is up when the overlay
// clears.
constexpr float kPanelLead = 0.1f;
// Seconds between the decision and the transition overlay.
constexpr float kDecisionDelay = 2.0f;

platform::Ref<UIManager> Screens(const GameManager& gm, std::string_view wanted) {
    platform::Ref<UIManager> ui = gm.UIManager();
    if (!ui) platform::Log::Error("GameManager: no UIManager set; {} was skipped", wanted);
    return ui;
}

}  // namespace

void GameManager::GameCompleteCheck() {
    platform::Ref<GameManager> gm = Instance();
    if (!gm) {
        platform::Log::Error("GameManager: GameCompleteCheck with no registered controller");
        return;
    }
    if (gm->GameEndTriggered) return;
    if (gm->EnemyTowers <= 0) {
        gm->EndBattle(true);
        return;
    }
    if (gm->PlayerTowers > 0) return;
    gm->EndBattle(false);
}

void GameManager::EndBattle(bool won) {
    GameplayEvents::Instance()->BattleCompleted();
    if (won) {
        LevelComplete(kDecisionDelay);
    } else {
        LevelFailed(kDecisionDelay);
    }
}

void GameManager::LevelComplete(float delay) {
    if (GameEndTriggered) return;
    GameEndTriggered = true;
    GameplayEvents::Instance()->PlayConfetti();
    PublisherSdk::Instance().ReportGameFinished(true, 0);
    OnLevelComplete.Invoke(CurrentLevelNumber());
    StartRoutine(LevelCompleteRoutine(delay));
}

void GameManager::LevelFailed(float delay) {
    if (GameEndTriggered) return;
    GameEndTriggered = true;
    OnLevelFailed.Invoke(CurrentLevelNumber());
    StartRoutine(LevelFailedRoutine(delay));
}

float GameManager::ResultPanelDelay() const {
    if (const tarnhold::Loading2* overlay = loading2.Get()) return overlay->Delay() - kPanelLead;
    platform::Log::Warning("GameManager: no loading2 set; the result panel follows the overlay's default delay");
    return tarnhold::Loading2::kDefaultDisableAfter - kPanelLead;
}

platform::Routine GameManager::LevelCompleteRoutine(float delay) {
    GameplayEvents::Instance()->WinningSound();

    platform::Ref<tarnhold::LevelManager> levels = levelManager;
    int next = SaturatingAdd(CurrentLevel(), 1);
    if (levels) {
        const int maxLevelId = levels->MaxLevelId();
        if (next > maxLevelId && ReachedToMaxLevel() != 1) SetReachedToMaxLevel(1);
        // The draw may repeat the level just won.
        if (ReachedToMaxLevel() == 1) next = platform::Random::Range(kFirstRandomLevelId, maxLevelId + 1);
    } else {
        platform::Log::Error("GameManager: no levelManager set; the next level id is {} without the random rule", next);
    }
    SetCurrentLevel(next);
    SetCurrentLevelNumber(SaturatingAdd(CurrentLevelNumber(), 1));
    SetPassedLevels(SaturatingAdd(PassedLevels(), 1));
    if (PassedLevels() % kWinsPerEnvironment == 0) {
        SetPassedLevels(0);
        const int environment = NextEnvironmentId();
        SetEnvironmentId(environment);
        SetNextEnvironmentId(environment + 1 > maxEnvironmentId ? 1 : environment + 1);
    }

    co_await platform::WaitForSeconds(delay);
    GameplayEvents::Instance()->Loading2In();
    co_await platform::WaitForSeconds(ResultPanelDelay());

    if (platform::Ref<tarnhold::UIManager> ui = Screens(*this, "the level-complete panel")) ui->EnableLevelCompletePanel();
    if (platform::Ref<tarnhold::LevelManager> progress = levelManager) {
        progress->CheckLevelProgress();
    } else {
        platform::Log::Error("GameManager: no levelManager set; the level progress did not move");
    }
    SetShowAddAgentButton(ShowAddAgentButton() + 1);
    PublisherSdk::Instance().ShowInterstitial(&GameManager::InterstitialAdShown);
    platform::Log::Info("complete");
}

platform::Routine GameManager::LevelFailedRoutine(float delay) {
    co_await platform::WaitForSeconds(delay);
    GameplayEvents::Instance()->Loading2In();
    co_await platform::WaitForSeconds(ResultPanelDelay());
    if (platform::Ref<tarnhold::UIManager> ui = Screens(*this, "the level-failed panel")) ui->EnableLevelFailedPanel();
    PublisherSdk::Instance().ReportGameFinished(false, 0);
    PublisherSdk::Instance().ShowInterstitial(&GameManager::InterstitialAdShown);
    platform::Log::Info("levelfailed");
}

void GameManager::AdShown() { OnAdsShown.Invoke(); }

void GameManager::RewardedAdShown() {
    OnRewardedAdShown.Invoke();
    AdShown();
}

void GameManager::InterstitialAdShown() { AdShown(); }

void GameManager::Home() {
    GameplayEvents::Instance()->ButtonClickSound();
    if (platform::Ref<tarnhold::UIManager> ui = Screens(*this, "Home's panel switch")) {
        ui->DisableLevelCompletePanel();
        ui->EnableMainPanel();
    }
    Retry();
}

void GameManager::Retry() {
    if (platform::Ref<tarnhold::UIManager> ui = Screens(*this, "hiding the level-failed panel")) ui->DisableLevelFailedPanel();
    const int id = LevelIdToLoad();
    if (platform::Ref<tarnhold::LevelManager> levels = levelManager) {
        levels->LoadLevel(id);
    } else if (links.loadLevel) {
        links.loadLevel(id);
    } else {
        platform::Log::Error("GameManager: no levelManager set; level {} was not loaded", id);
    }
}

void GameManager::NextLevel() {
    GameplayEvents::Instance()->ButtonClickSound();
    if (platform::Ref<tarnhold::UIManager> ui = Screens(*this, "NextLevel's panel switch")) {
        ui->DisableLevelCompletePanel();
        ui->EnableMainPanel();
    }
}

void GameManager::Restart() {
    GameplayEvents::Instance()->ButtonClickSound();
    if (platform::Ref<tarnhold::UIManager> ui = Screens(*this, "hiding the level-complete panel")) ui->DisableLevelCompletePanel();
    platform::Ref<tarnhold::LevelManager> levels = levelManager;
    if (!levels) {
        platform::Log::Error("GameManager: no levelManager set; Restart loaded nothing");
        return;
    }
    if (const LevelSo* last = levels->LastLoadedLevelData()) {
        SetCurrentLevel(last->id);
        SetCurrentLevelNumber(SaturatingAdd(CurrentLevelNumber(), -1));
    } else {
        // Nothing was loaded in this scene yet, so there is no level to go back to: the stored
        // progress is kept as it is rather than counted down for a level never played.
        platform::Log::Error("GameManager: Restart before any level was loaded; the stored level is kept");
    }
    levels->LoadLevel(LevelIdToLoad());
}

}  // namespace tarnhold
