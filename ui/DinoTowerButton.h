#pragma once
// DinoTowerButton: the paid dino tower purchase. A click raises the purchase on the hub, points
// the tutorial at the battle button (stage 2, without advancing it) and plays the click sound.

#include "ui/TowerButtonBase.h"

namespace tarnhold {

class DinoTowerButton final : public TowerButtonBase {
public:
    /// The click: purchase notification, tutorial step, click sound.
    void AddDinoTower();

    /// The tutorial step that follows a dino tower, paid or rewarded: in stage 2 the battle button
    /// shows, the purchase button goes and the tapping hand moves to the battle button. The stage
    /// itself does not change.
    static void AdvanceTutorial(const platform::Component& caller);

    void Awake() override;
};

}  // namespace tarnhold
