#pragma once
// A framework button was pressed; listeners recognise it by its class or compare it with
// the buttons configured on them.

#include "platform/core/Ref.h"
#include <cstdint>

namespace Quorvel::UI {
class QvUIButton;
}  // namespace Quorvel::UI

namespace Quorvel::Events {

class QvUIButtonEvent {
public:
    platform::Ref<UI::QvUIButton> ButtonType{};  ///< the pressed button component itself

    static void Triggered(platform::Ref<UI::QvUIButton> buttonType);

private:
    static QvUIButtonEvent _e;
};

}  // namespace Quorvel::Events
