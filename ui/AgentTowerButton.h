#pragma once
// AgentTowerButton: the paid agent tower purchase. A click raises the purchase on the hub, moves
// the tutorial on (stages 1 and 2) and plays the click sound.

#include "ui/TowerButtonBase.h"

namespace tarnhold {

class AgentTowerButton final : public TowerButtonBase {
public:
    /// The click: purchase notification, tutorial step, click sound.
    void AddAgentTower();

    /// The tutorial step that follows an agent tower, paid or rewarded: in stage 1 the battle
    /// button takes over from the purchase button (stage 2); in stage 2 the purchase and battle
    /// buttons go, dragging starts and the dragging hand shows it (stage 3). Other stages: nothing.
    static void AdvanceTutorial(const platform::Component& caller);

    void Awake() override;
};

}  // namespace tarnhold
