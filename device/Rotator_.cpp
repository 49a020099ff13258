#include "device/Rotator_.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace tarnhold {

void Rotator_::Start() {
    trans = &GetTransform();
    // The first enabling comes as the component is added, before a builder has set TimeToHide;
    // that wait starts here, with the scene's values.
    StartRoutine(HideParent());
}

void Rotator_::Update() {
    if (trans) trans->Rotate({0.0f, 0.0f, speed}, platform::Space::Self);
}

void Rotator_::OnEnable() {
    if (trans) StartRoutine(HideParent());
}

platform::Routine Rotator_::HideParent() {
    co_await platform::WaitForSeconds(TimeToHide);
    if (platform::Transform* parent = GetTransform().GetParent()) parent->GetGameObject().SetActive(false);
}

}  // namespace tarnhold
