#include "device/FpsCounter.h"

#include "device/GraphicalSettings.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdint>

namespace tarnhold {

void FpsCounter::Start() {
    platform::DeviceInfo::SetTargetFrameRate(GraphicalSettings::kTargetFrameRate);
    StartRoutine(Sample());
}

platform::Routine FpsCounter::Sample() {
    for (;;) {
        const std::uint64_t frames = platform::Time::FrameCount();
        const double since = platform::Time::RealtimeSinceStartup();
        co_await platform::WaitForSeconds(Frequency);
        const double elapsed = platform::Time::RealtimeSinceStartup() - since;
        if (!(elapsed > 0.0)) continue;  // a loop stepped with zero deltas has no rate to show
        const double rate = static_cast<double>(platform::Time::FrameCount() - frames) / elapsed;
        // nearbyint rounds in the default mode, to nearest with halves to even.
        _lastFps = static_cast<int>(std::nearbyint(static_cast<float>(rate)));
        _fps = "FPS: " + std::to_string(*_lastFps);
        if (platform::Text* label = text.Get()) label->SetText(_fps);
    }
}

}  // namespace tarnhold
