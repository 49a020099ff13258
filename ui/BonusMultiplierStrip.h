#pragma once
// The bonus multiplier strip: zones of multipliers side by side and a needle whose centre sweeps
// over them, left to right and back, once per swing. The panel lays its zones out from here, the
// needle follows NeedleOffset, and the swing clip's ChangeMultiplier events come from SwingEvents,
// so the multiplier a claim pays is always the zone's the needle is on.
//
// Positions are canvas units along the strip, measured from its centre; a swing phase runs 0..1
// over one swing (0 at the left end of the sweep, 0.5 at the right end).

#include "platform/animation/AnimatorController.h"

#include <array>
#include <vector>

namespace tarnhold {

struct BonusMultiplierStrip {
    /// Multipliers of the zones, left to right.
    static constexpr std::array<float, 5> kZones = {2.0f, 3.0f, 5.0f, 3.0f, 2.0f};
    static constexpr int kZoneCount = static_cast<int>(kZones.size());
    /// Width of the strip, and of the space left between two drawn zones.
    static constexpr float kWidth = 800.0f;
    static constexpr float kZoneGap = 6.0f;
    static constexpr float kSlotWidth = kWidth / kZoneCount;
    /// The needle's centre stops this far either side of the strip's centre: over the middle of
    /// the outer zones, so the needle never hangs over the strip's ends.
    static constexpr float kNeedleTravel = kWidth * 0.5f - kSlotWidth * 0.5f;
    /// Seconds of one swing there and back.
    static constexpr float kSwingSeconds = 2.0f;

    /// Left edge of zone `index`'s slot. Slots tile the strip; each zone is drawn kZoneGap narrower,
    /// centred in its slot, so a needle over a gap is on the nearer zone.
    static float SlotLeft(int index) { return -kWidth * 0.5f + kSlotWidth * static_cast<float>(index); }
    /// The needle's centre at a swing phase (any value; whole swings repeat).
    static float NeedleOffset(float phase);
    /// The zone whose slot holds `position`, clamped to the strip.
    static int ZoneAt(float position);
    /// The swing clip's events: the first zone's multiplier as a swing starts, then the next zone's
    /// at each moment the needle crosses into it, going right and coming back.
    static std::vector<platform::AnimationEvent> SwingEvents();
};

}  // namespace tarnhold
