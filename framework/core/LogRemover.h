#pragma once
// Scene switch that silences the engine's log output when it is created (unless told otherwise).
// The flag is global: the last switch created wins.

#include "platform/core/Component.h"

namespace Quorvel::Core {

class LogRemover : public platform::Component {
public:
    bool enableLogs = false;

    void Awake() override;
};

}  // namespace Quorvel::Core
