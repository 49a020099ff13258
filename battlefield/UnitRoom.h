#pragma once
// UnitRoom: the room a battle's units need, made when the battle starts, so that a unit spawned
// in the middle of it grows none of the long-lived lists it joins: the engine's object table and
// per-frame lists, the physics world's colliders and grid, the hub's subscriber lists.
//
// A tower measures what its first unit took (Now before and after the spawn) and asks for as many
// units as it can field. The asks of one frame add up: every tower starts spawning at the battle
// button, so the room is that of the whole battle. Room is only capacity: asking too little or too
// much changes no behaviour, only whether a later spawn allocates.
//
//   const UnitRoom::Counts before = UnitRoom::Now();
//   SpawnAgent();
//   UnitRoom::Ask(before, UnitRoom::Now(), mostUnits);

#include "platform/core/Engine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnhold {

class UnitRoom {
public:
    struct Counts {
        platform::Engine::Room engine;
        std::size_t colliders = 0;
        std::vector<std::size_t> subscribers;  // per hub notification, in catalogue order
    };

    /// What the lists hold now.
    static Counts Now();
    /// Room for `units` more units like the one that took `after` - `before`, on top of what the
    /// lists held before this frame's first ask.
    static void Ask(const Counts& before, const Counts& after, int units);
};

}  // namespace tarnhold
