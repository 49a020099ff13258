/*
 * Reserves list space for units before they are created, so that the lists need not grow one unit
 * at a time. A caller takes Now before and after creating one unit and passes both to Ask, which
 * multiplies the difference by the number of units expected. Requests within one frame add up in a
 * shared tally, and space is reserved only when the total passes what was already made.
 */
#include "battlefield/UnitRoom.h"

#include "game/GameplayEvents.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace tarnhold {

namespace {

// The counts are unsigned, so a list that shrank must give 0 here instead of wrapping to a huge
// number.
std::size_t Grown(std::size_t before, std::size_t after) { return after > before ? after - before : 0; }

struct Asks {
    std::uint64_t engine = 0;  // Engine::Serial: a new engine may live where the last one did
    std::uint64_t frame = 0;
    UnitRoom::Counts wanted;  // what the lists held before the frame's first ask, plus every ask
    UnitRoom::Counts made;    // the room the frame's asks have made so far
};

// The subscriber sizes are compared first, which keeps the index into made.subscribers within
// range in the loop below.
bool Exceeds(const UnitRoom::Counts& wanted, const UnitRoom::Counts& made) {
    if (wanted.engine.objects > made.engine.objects || wanted.engine.handles > made.engine.handles ||
        wanted.colliders > made.colliders || wanted.subscribers.size() > made.subscribers.size())
        return true;
    for (int list = 0; list < 3; ++list)
        if (wanted.engine.lists[list] > made.engine.lists[list]) return true;
    for (std::size_t i = 0; i < wanted.subscribers.size(); ++i)
        if (wanted.subscribers[i] > made.subscribers[i]) return true;
    return false;
}

// A battle of many towers asks once per tower: room half again as large as asked spares copying
// every list at each ask.
UnitRoom::Counts WithMargin(UnitRoom::Counts counts) {
    // Integer division: 60 becomes 90, 5 becomes 7, and 1 stays 1.
    auto grow = [](std::size_t& n) { n += n / 2; };
    grow(counts.engine.objects);
    grow(counts.engine.handles);
    for (std::size_t& n : counts.engine.lists) grow(n);
    grow(counts.colliders);
    for (std::size_t& n : counts.subscribers) grow(n);
    return counts;
}

Asks& CurrentAsks() {
    static Asks asks;
    return asks;
}

}  // namespace

// Without a physics world the collider count stays 0, and without a hub the subscriber list stays
// empty. Subscriber counts follow the catalogue's order, so equal indices in two snapshots mean
// the same notification.
UnitRoom::Counts UnitRoom::Now() {
    Counts counts;
    platform::Engine& engine = platform::Engine::Current();
    counts.engine = engine.Occupied();
    if (const platform::PhysicsWorld* physics = engine.FindService<platform::PhysicsWorld>())
        counts.colliders = physics->ColliderCount();
    if (const GameplayEvents* hub = GameplayEvents::Instance().Get()) {
        for (const GameplayNotificationInfo& info : GameplayEvents::Catalogue())
            counts.subscribers.push_back((hub->*info.notification).Count());
    }
    return counts;
}

void UnitRoom::Ask(const Counts& before, const Counts& after, int units) {
    if (units <= 0) return;
    platform::Engine& engine = platform::Engine::Current();
    Asks& asks = CurrentAsks();
    const std::uint64_t frame = platform::Time::FrameCount();
    // Only the first request of a frame sets the starting level; later ones add their growth to
    // it. From 100 objects, with 3 per unit and 20 units, the total is 160 and room is made for
    // 240. A second such request brings 220 and reserves nothing; a third brings 280 and makes
    // room for 420.
    if (asks.engine != engine.Serial() || asks.frame != frame) {
        asks.engine = engine.Serial();
        asks.frame = frame;
        asks.wanted = before;
        asks.made = {};
    }
    const std::size_t n = std::size_t(units);
    Counts& wanted = asks.wanted;
    wanted.engine.objects += Grown(before.engine.objects, after.engine.objects) * n;
    wanted.engine.handles += Grown(before.engine.handles, after.engine.handles) * n;
    for (int list = 0; list < 3; ++list)
        wanted.engine.lists[list] += Grown(before.engine.lists[list], after.engine.lists[list]) * n;
    wanted.colliders += Grown(before.colliders, after.colliders) * n;
    // The first snapshot may hold fewer subscriber entries than the second, for instance none if
    // there was no hub yet. New entries start at 0.
    wanted.subscribers.resize(std::max(wanted.subscribers.size(), after.subscribers.size()), 0);
    for (std::size_t i = 0; i < after.subscribers.size(); ++i) {
        const std::size_t was = i < before.subscribers.size() ? before.subscribers[i] : 0;
        wanted.subscribers[i] += Grown(was, after.subscribers[i]) * n;
    }

    if (!Exceeds(wanted, asks.made)) return;
    asks.made = WithMargin(wanted);
    const Counts& made = asks.made;
    engine.Reserve(made.engine);
    if (platform::PhysicsWorld* physics = engine.FindService<platform::PhysicsWorld>())
        physics->ReserveColliders(made.colliders);
    if (GameplayEvents* hub = GameplayEvents::Instance().Get()) {
        const auto catalogue = GameplayEvents::Catalogue();
        // Bounded by both sizes, so neither the catalogue nor the counts are read past their end.
        for (std::size_t i = 0; i < std::min(catalogue.size(), made.subscribers.size()); ++i)
            (hub->*catalogue[i].notification).Reserve(made.subscribers[i]);
    }
}

}  // namespace tarnhold
