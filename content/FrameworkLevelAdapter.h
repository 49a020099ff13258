#pragma once
// FrameworkLevelAdapter: the one place where the game's battles drive the framework's level flow.
// The game's battle code never calls the framework and the framework never calls the game; this
// component, in the gameplay scene beside the framework's QvLevelManager, listens to both sides:
//
//   every battle load (OnInItTiles)   a framework level is under way: after an outcome the level
//                                     manager starts a new one (the scene's own start begins the first)
//   a won battle (OnLevelComplete)    the framework's LevelComplete: 1 win and 10 points, stored
//   a lost battle (OnLevelFailed)     the framework's LevelFailed: one more level attempt
//
// Without a level manager in the scene it does nothing.

#include "platform/core/Component.h"

namespace tarnhold::content {

class FrameworkLevelAdapter final : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BattleLoaded();
    void BattleWon(int levelNumber);
    void BattleLost(int levelNumber);
};

/// Into the gameplay scene being built, after the hub: "FrameworkFlow" with the framework's level
/// manager (direct gameplay: the game has its own home screen) and the adapter, and "Analytics"
/// with the framework's analytics adapter.
void BuildFrameworkFlow();

}  // namespace tarnhold::content
