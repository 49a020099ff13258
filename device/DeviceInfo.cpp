/*
 * Fills three labels once, at start; each reference is resolved on its own, so one that yields
 * null is skipped and the others still get their text.
 */
#include "device/DeviceInfo.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/Text.h"

#include <string>

namespace tarnhold {

void DeviceInfo::Start() {
    if (platform::Text* label = cpuText.Get()) label->SetText("CPU: " + std::to_string(platform::DeviceInfo::ProcessorCount()));
    if (platform::Text* label = gpuText.Get()) label->SetText("GPU: " + std::to_string(platform::DeviceInfo::GraphicsMemoryMB()));
    if (platform::Text* label = ramText.Get()) label->SetText("Ram: " + std::to_string(platform::DeviceInfo::SystemMemoryMB()));
}

}  // namespace tarnhold
