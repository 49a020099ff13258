#include "ui/BonusMultiplierStrip.h"

#include <algorithm>
#include <cmath>

namespace tarnhold {

namespace {

constexpr const char* kChangeMultiplier = "ChangeMultiplier";

}  // namespace

float BonusMultiplierStrip::NeedleOffset(float phase) {
    const float p = phase - std::floor(phase);
    // 0 at the left end, 1 at the right end, and back.
    const float across = p < 0.5f ? p * 2.0f : 2.0f - p * 2.0f;
    return (across * 2.0f - 1.0f) * kNeedleTravel;
}

int BonusMultiplierStrip::ZoneAt(float position) {
    const int index = static_cast<int>(std::floor((position + kWidth * 0.5f) / kSlotWidth));
    return std::clamp(index, 0, kZoneCount - 1);
}

std::vector<platform::AnimationEvent> BonusMultiplierStrip::SwingEvents() {
    // The needle's centre moves linearly: from -travel to +travel over the first half of the swing,
    // then back. A slot edge at x is crossed going right at phase (x / travel + 1) / 4 and coming
    // back at phase (3 - x / travel) / 4.
    std::vector<platform::AnimationEvent> events;
    events.emplace_back(0.0f, kChangeMultiplier, kZones[static_cast<std::size_t>(ZoneAt(NeedleOffset(0.0f)))]);
    for (int edge = 1; edge < kZoneCount; ++edge) {
        const float x = SlotLeft(edge);
        if (std::abs(x) >= kNeedleTravel) continue;
        events.emplace_back((x / kNeedleTravel + 1.0f) * 0.25f * kSwingSeconds, kChangeMultiplier, kZones[static_cast<std::size_t>(edge)]);
    }
    for (int edge = kZoneCount - 1; edge >= 1; --edge) {
        const float x = SlotLeft(edge);
        if (std::abs(x) >= kNeedleTravel) continue;
        events.emplace_back((3.0f - x / kNeedleTravel) * 0.25f * kSwingSeconds, kChangeMultiplier,
                            kZones[static_cast<std::size_t>(edge - 1)]);
    }
    return events;
}

}  // namespace tarnhold
