#pragma once
// Switches the colliders or trigger flags of one scene object.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include <cstdint>

namespace Quorvel::Events {

enum class ColliderHandlerEventType : std::int32_t { EnableCollider = 0, DisableCollider = 1, EnableTrigger = 2, DisableTrigger = 3 };

class ColliderHandlerEvent {
public:
    ColliderHandlerEventType eventType{};
    platform::Ref<platform::GameObject> obj{};  ///< the addressed object

    static void Trigger(platform::Ref<platform::GameObject> go, ColliderHandlerEventType eventType);

private:
    static ColliderHandlerEvent e;
};

}  // namespace Quorvel::Events
