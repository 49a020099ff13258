/*
 * Start stores the world position and sets the flag without which OnDisable would move the object
 * to the origin.
 */
#include "device/SetPlacementPosition.h"

#include "platform/core/Transform.h"

namespace tarnhold {

void SetPlacementPosition::Start() {
    defaultPosition = GetTransform().GetPosition();
    _remembered = true;
}

void SetPlacementPosition::OnDisable() {
    if (_remembered) GetTransform().SetPosition(defaultPosition);
}

}  // namespace tarnhold
