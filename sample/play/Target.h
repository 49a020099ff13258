#pragma once
// A target: it walks from its gate to the player on the navigation surface, carries hit points
// with a bar above its head, and lights up while the player has it selected.
//
// Everything it is made of is a kit component, wired by the target template (SampleTemplates):
//   QvNavigationAgentController + QvDestinationHolder   where it walks and how it is steered
//   QvHealth + QvHealthBar (on the bar) + QvHittablePoint  what throws and shells aim at and hurt
//   QvSelectableObject                                   the selection highlight
// This component only adds the rules of the sample: down at zero health, and arrived when it is
// within reach of its destination. Both go to the level's LevelPlay.

#include "kit/core/QvSubscriptions.h"
#include "kit/health/QvHealth.h"
#include "kit/movement/QvMovement.h"
#include "kit/selection/QvSelectableObject.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace sample {

class LevelPlay;

class Target : public platform::Component {
public:
    platform::Ref<Quorvel::Health::QvHealth> health;
    platform::Ref<Quorvel::Health::QvHittablePoint> aim;
    platform::Ref<Quorvel::Movement::QvNavigationAgentController> walker;
    platform::Ref<Quorvel::Movement::QvDestinationHolder> destination;
    platform::Ref<Quorvel::Selection::QvSelectableObject> highlight;
    platform::Ref<platform::GameObject> healthBar;  ///< lives in the level's canvas; goes with the target
    platform::Ref<LevelPlay> play;
    /// Metres (on the ground) from the destination at which the target has arrived.
    float reachDistance = 1.3f;

    /// Takes `damage` hit points and shows them as a hit text at the aim point. A target that is
    /// already down takes nothing.
    void Hit(float damage);
    bool IsDown() const { return _down; }
    bool IsSelected() const { return _selected; }
    void SetSelected(bool selected);
    /// Where a thrower should aim to meet the target `seconds` from now, walking as it does.
    glm::vec3 LeadPoint(float seconds) const;
    /// Walks toward the destination, or stands (keeping it).
    void Walk(bool walking);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Down();

    bool _down = false;
    bool _arrived = false;
    bool _selected = false;
    Quorvel::Core::QvSubscriptions _connections;
};

}  // namespace sample
