/*
 * Keeps a bounded history of haptic pulses in one static Recorder. Pulse checks the type and the
 * support flag, stamps the pulse with the engine's time and appends it; the other methods read,
 * switch or reset that same recorder.
 */
#include "platform/device/Haptics.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <deque>

namespace platform {

namespace {

struct Recorder {
    bool supported = true;
    std::deque<HapticPulse> recent;
    // Counted apart from the deque, which loses its oldest entries.
    std::size_t total = 0;
};

Recorder& TheRecorder() {
    static Recorder recorder;
    return recorder;
}

// A value cast from an integer can lie outside the enumeration; it matches no case and ends at the
// final return.
bool Known(HapticType type) {
    switch (type) {
        case HapticType::Selection:
        case HapticType::Success:
        case HapticType::Warning:
        case HapticType::Failure:
        case HapticType::LightImpact:
        case HapticType::MediumImpact:
        case HapticType::HeavyImpact: return true;
    }
    return false;
}

}  // namespace

bool Haptics::IsSupported() { return TheRecorder().supported; }
void Haptics::SetSupported(bool supported) { TheRecorder().supported = supported; }

bool Haptics::Pulse(HapticType type) {
    Recorder& r = TheRecorder();
    // Tested before the support flag, so an unknown type is logged even when haptics are off.
    if (!Known(type)) {
        Log::Error("Haptics::Pulse: unknown haptic type {}", static_cast<int>(type));
        return false;
    }
    if (!r.supported) return false;
    HapticPulse pulse;
    pulse.type = type;
    if (const Engine* engine = Engine::TryCurrent()) {
        pulse.frame = engine->GetTime().frameCount;
        pulse.realtime = static_cast<float>(engine->GetTime().unscaledTime);
    }
    r.recent.push_back(pulse);
    // Trimmed after adding: the 257th pulse pushes out the first, leaving 256 kept and a total of
    // 257.
    if (r.recent.size() > kMaxRecorded) r.recent.pop_front();
    ++r.total;
    return true;
}

std::vector<HapticPulse> Haptics::Pulses() {
    const Recorder& r = TheRecorder();
    return {r.recent.begin(), r.recent.end()};
}

std::size_t Haptics::PulseCount() { return TheRecorder().total; }

void Haptics::Reset() { TheRecorder() = Recorder{}; }

const char* Haptics::TypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
    }
    return "Unknown";
}

}  // namespace platform
