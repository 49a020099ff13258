// A battle nobody can win: towers on both sides spawn their units as fast as the other side kills
// them, the two armies hold each other in the middle of the field and no tower is struck. Near-even
// sides can keep that up for as long as one cares to watch, so once no tower has been struck for
// kQuietBattleSeconds of battle time the side with more tower health left takes the battle.

#include "game/GameManager.h"

#include "battlefield/Tower.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace tarnhold {

void GameManager::BattleStarted() {
    _battleUnderway = true;
    _quietBattleSeconds = 0.0f;
}

void GameManager::BattleEnded() {
    _battleUnderway = false;
    _quietBattleSeconds = 0.0f;
}

void GameManager::TowerStruck() { _quietBattleSeconds = 0.0f; }

void GameManager::Update() {
    if (!_battleUnderway || GameEndTriggered) return;
    // Battle time: at 3x the armies do in 20 s what they do in 60 s at 1x.
    _quietBattleSeconds += platform::Time::DeltaTime() * static_cast<float>(FastForward);
    if (_quietBattleSeconds >= kQuietBattleSeconds) DecideByStrength();
}

GameManager::Strength GameManager::RemainingStrength() {
    Strength strength;
    for (const Tower* tower : platform::FindObjectsOfType<Tower>()) {
        if (tower->CurrentHealth() <= 0) continue;
        (tower->IsEnemyTower() ? strength.enemy : strength.player) += tower->CurrentHealth();
    }
    return strength;
}

void GameManager::DecideByStrength() {
    if (GameEndTriggered) return;
    const Strength strength = RemainingStrength();
    // A tie is no win: a loss stores nothing, so the level is simply played again.
    const bool won = strength.player > strength.enemy;
    platform::Log::Info("No tower was struck for {:.0f} s of battle: decided by the towers' health left, {} against {}, {}",
                        kQuietBattleSeconds, strength.player, strength.enemy, won ? "won" : "lost");
    EndBattle(won);
}

}  // namespace tarnhold
