/*
 * Subscribes to the battle hub's load event and the controller's two outcome events, and answers
 * them with calls on the framework's level manager. What OnEnable adds, OnDisable takes back with
 * the same object and method pairs. The handlers look the level manager up at each call, so none
 * of them keeps a pointer to it.
 */
#include "content/FrameworkLevelAdapter.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "kit/flow/QvLevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "services/analytics/QvPartnerAnalytics.h"

namespace tarnhold::content {

namespace {
using Quorvel::Flow::QvLevelManager;
}  // namespace

void FrameworkLevelAdapter::OnEnable() {
    // A missing hub costs just this one subscription: the two static outcome events below are
    // still taken, so wins and losses reach the level manager.
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
        hub->OnInItTiles += {this, &FrameworkLevelAdapter::BattleLoaded};
    } else {
        platform::Log::Error("{}: no GameplayEvents hub exists yet; battle loads will not start framework levels",
                             Describe());
    }
    GameManager::OnLevelComplete += {this, &FrameworkLevelAdapter::BattleWon};
    GameManager::OnLevelFailed += {this, &FrameworkLevelAdapter::BattleLost};
}

void FrameworkLevelAdapter::OnDisable() {
    // A hub that is already gone has nothing to unsubscribe from, so its absence is no error here.
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance())
        hub->OnInItTiles -= {this, &FrameworkLevelAdapter::BattleLoaded};
    GameManager::OnLevelComplete -= {this, &FrameworkLevelAdapter::BattleWon};
    GameManager::OnLevelFailed -= {this, &FrameworkLevelAdapter::BattleLost};
}

void FrameworkLevelAdapter::BattleLoaded() {
    // A level still under way (the scene's first, or a battle reloaded before it was decided)
    // goes on; only a decided one makes room for the next.
    QvLevelManager* levels = QvLevelManager::Instance();
    if (levels && levels->LevelState() == Quorvel::Events::QvLevelState::End) levels->LoadLevel();
}

// The level number is dropped here and in BattleLost: the framework's calls take none.
void FrameworkLevelAdapter::BattleWon(int) {
    if (QvLevelManager* levels = QvLevelManager::Instance()) levels->LevelComplete();
}

void FrameworkLevelAdapter::BattleLost(int) {
    if (QvLevelManager* levels = QvLevelManager::Instance()) levels->LevelFailed();
}

void BuildFrameworkFlow() {
    auto& flow = platform::GameObject::Create("FrameworkFlow");
    flow.AddComponent<QvLevelManager>().directGameplay = true;
    flow.AddComponent<FrameworkLevelAdapter>();
    // Its lines show only in a development run (tarnhold --dev).
    platform::GameObject::Create("Analytics").AddComponent<Quorvel::Analytics::QvPartnerAnalytics>().enableLogs = true;
}

}  // namespace tarnhold::content
