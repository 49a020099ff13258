/*
 * One record type serves both directions, so a component that sends commands while subscribed for
 * the reports also receives its own commands.
 */
#pragma once
// Commands and reports of the tap-to-select controller.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include <cstdint>
#include <string>

namespace Quorvel::Events {

enum class ClickToSelectEventType : std::int32_t { EnableDisable = 0, ChangeTag = 1, OnSelection = 2, OnRelease = 3 };

class QvClickToSelectEvent {
public:
    ClickToSelectEventType EventType{};
    // Current only with EnableDisable, as Tag is only with ChangeTag.
    bool Enable = false;
    std::string Tag{};
    // Current for OnSelection and OnRelease; otherwise the object of the last such report, if any.
    platform::Ref<platform::GameObject> SceneObject{};

    static void EnableClickToSelect(bool state);
    static void ChangeTag(std::string tag);
    static void OnSelection(platform::Ref<platform::GameObject> go);
    static void OnRelease(platform::Ref<platform::GameObject> go);

private:
    static QvClickToSelectEvent _e;
};

}  // namespace Quorvel::Events
