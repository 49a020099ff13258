#include "sample/play/Target.h"

#include "framework/events/QvHitTextEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "sample/play/LevelPlay.h"

#include <cmath>
#include <string>

namespace sample {

void Target::Start() {
    // The destination is the player's spot; the agent gets it once it stands on the surface.
    if (walker && destination) walker->SetDestination(destination->GetDestinationPosition(), false);
}

void Target::OnEnable() {
    // onZeroHealth comes again with every hit at zero: Down() counts the target once.
    if (health) _connections.Connect(health->onZeroHealth, [this] { Down(); });
    if (platform::GameObject* bar = healthBar.Get()) bar->SetActive(true);
}

void Target::OnDisable() {
    _connections.Clear();
    // The bar lives in the interface and listens to this target's health: it has to let go before
    // the target is freed, and a hidden target shows no bar.
    if (platform::GameObject* bar = healthBar.Get()) bar->SetActive(false);
}

void Target::Hit(float damage) {
    if (_down || !health) return;
    const glm::vec3 where = aim ? aim->GetHittablePoint() : GetTransform().GetPosition();
    Quorvel::Events::QvHitTextEvent::Trigger("-" + std::to_string(static_cast<int>(std::lround(damage))), where);
    health->RemoveHealth(damage);
}

void Target::SetSelected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    if (!highlight) return;
    if (selected) {
        highlight->Select();
    } else {
        highlight->Deselect();
    }
}

glm::vec3 Target::LeadPoint(float seconds) const {
    glm::vec3 point = aim ? aim->GetHittablePoint() : GetTransform().GetPosition();
    if (walker && walker->agent) point += walker->agent->Velocity() * seconds;
    return point;
}

void Target::Walk(bool walking) {
    if (!walker) return;
    if (walking) {
        walker->StartAgent();
    } else {
        walker->StopAgent();
    }
}

void Target::Update() {
    if (_down || _arrived || !destination) return;
    // Arrival is judged on the ground: the player's spot and the target's feet differ in height.
    const glm::vec3 offset = destination->GetDestinationPosition() - GetTransform().GetPosition();
    if (glm::length(glm::vec2(offset.x, offset.z)) > reachDistance) return;
    _arrived = true;
    Walk(false);
    if (play) play->OnTargetArrived(*this);
}

void Target::Down() {
    if (_down) return;
    _down = true;
    SetSelected(false);
    Walk(false);
    if (play) play->OnTargetDown(*this);
    platform::Destroy(GetGameObject());
}

void Target::OnDestroy() {
    // The bar sits in the interface, not under the target: it has to be taken along by hand.
    if (platform::GameObject* bar = healthBar.Get()) platform::Destroy(*bar);
}

}  // namespace sample
