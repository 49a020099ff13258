#pragma once
// A switch a scene binds to a toggle: Switch(status) stores the toggle's state wherever the
// derived switch keeps it.

#include "platform/core/Component.h"

namespace Quorvel::UI {

class QvSwitchBase : public platform::Component {
public:
    virtual void Switch(bool status) = 0;
};

}  // namespace Quorvel::UI
