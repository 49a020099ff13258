#pragma once
// Switches a tab button on or off; a tab button acts only when it is the one named.

#include "platform/core/Ref.h"
#include <cstdint>

namespace Quorvel::UI {
class QvOpenTabButton;
}  // namespace Quorvel::UI

namespace Quorvel::Events {

enum class QvOpenTabButtonEvents : std::int32_t { Enable = 0, Disable = 1 };

class QvOpenTabButtonEvent {
public:
    QvOpenTabButtonEvents Event{};
    platform::Ref<UI::QvOpenTabButton> ButtonType{};

    static void Enable(platform::Ref<UI::QvOpenTabButton> buttonType);
    static void Disable(platform::Ref<UI::QvOpenTabButton> buttonType);

private:
    static QvOpenTabButtonEvent _e;
};

}  // namespace Quorvel::Events
