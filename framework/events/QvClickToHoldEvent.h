/*
 * A command record whose Event tells which one of the three payload fields is current; the static
 * functions fill and send it.
 */
#pragma once
// Commands for the tap-and-hold controller.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include <cstdint>
#include <string>

namespace Quorvel::Events {

enum class ClickToHoldEvents : std::int32_t { EnableDisable = 0, ChangeTag = 1, ReplaceObject = 2 };

class QvClickToHoldEvent {
public:
    ClickToHoldEvents Event{};
    bool Enable = false;
    std::string Tag{};
    // Stays set after ReplaceObject, so later commands carry the object too.
    platform::Ref<platform::GameObject> SceneObject{};

    static void EnableClickToHold(bool state);
    static void ChangeTag(std::string tag);
    static void ReplaceObject(platform::Ref<platform::GameObject> obj);

private:
    static QvClickToHoldEvent _e;
};

}  // namespace Quorvel::Events
