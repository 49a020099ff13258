#pragma once
// DeviceInfo: three diagnostic labels with the device's figures, written before the first frame:
// "CPU: " and the processor count, "GPU: " and the graphics memory in megabytes, "Ram: " and the
// system memory in megabytes. The figures are the platform's (the machine's, unless a stored
// setting overrides them).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace tarnhold {

class DeviceInfo final : public platform::Component {
public:
    platform::Ref<platform::Text> cpuText;
    platform::Ref<platform::Text> gpuText;
    platform::Ref<platform::Text> ramText;

    void Start() override;
};

}  // namespace tarnhold
