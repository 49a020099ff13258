#pragma once
// Haptic pulses. Phones play them on their vibration motor; the desktop build has no motor, so it
// records each pulse (readable through Pulses(), for tests and the automation dump) and plays
// nothing. The recorder counts as a supported device, so the game's haptic paths run everywhere;
// SetSupported(false) makes it behave like a device without haptics. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class HapticType {
    Selection,     ///< the light tick of picking or highlighting something
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

struct HapticPulse {
    HapticType type = HapticType::Selection;
    std::uint64_t frame = 0;   ///< engine frame count when played (0 without an engine)
    float realtime = 0.0f;     ///< real seconds since start-up when played (0 without an engine)
};

class Haptics {
public:
    /// Default true (the recorder); see the note above.
    static bool IsSupported();
    static void SetSupported(bool supported);

    /// Plays one pulse. Returns false, recording nothing, when haptics are unsupported or the type
    /// is not one of HapticType (that one is logged).
    static bool Pulse(HapticType type);

    /// The most recent pulses, oldest first; at most kMaxRecorded are kept.
    static std::vector<HapticPulse> Pulses();
    /// Every pulse played since start-up or the last Reset, also those no longer kept.
    static std::size_t PulseCount();
    /// Forgets the record and makes haptics supported again.
    static void Reset();

    /// "Selection", for log lines; "Unknown" for a value outside the enumeration.
    static const char* TypeName(HapticType type);

    static constexpr std::size_t kMaxRecorded = 256;
};

}  // namespace platform
