#pragma once
// Scene switch that turns the engine's log output on or off when it is created. The flag is global:
// the last switch created wins.

#include "platform/core/Component.h"

namespace Quorvel::Core {

class QvLogHandler : public platform::Component {
public:
    bool enableLogs = true;

    void Awake() override;
};

}  // namespace Quorvel::Core
