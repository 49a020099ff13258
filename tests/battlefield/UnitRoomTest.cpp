// The room a battle's units need is made in the engine that fights the battle, also when an
// earlier engine of the same process stood at the same address and asked in the same frame number
// (a benchmark or a test that plays the same battle twice, or a restarted session).
#include "battlefield/UnitRoom.h"

#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarnhold {
namespace {

class Listener final : public platform::Component {
public:
    void Heard() {}
};

// Asks, in frame `frame` of a fresh engine, for room for `units` units that each subscribe once to
// the battle's end; answers the room the hub then has for them.
std::size_t RoomAfterAsking(std::optional<platform::Engine>& engine, int frames, int units) {
    engine.emplace();
    auto& hub = platform::GameObject::Create("GameplayEvents").AddComponent<GameplayEvents>();
    engine->StepFrames(frames);
    const UnitRoom::Counts before = UnitRoom::Now();
    auto& unit = platform::GameObject::Create("Unit").AddComponent<Listener>();
    hub.OnBattleComplete += {&unit, &Listener::Heard};
    UnitRoom::Ask(before, UnitRoom::Now(), units);
    return hub.OnBattleComplete.Capacity();
}

TEST(UnitRoomTest, EachEngineGetsItsRoomEvenWhereAnEarlierOneStood) {
    std::optional<platform::Engine> engine;  // the same storage for both: the same address
    EXPECT_GE(RoomAfterAsking(engine, 3, 100), 100u);
    const platform::Engine* first = &*engine;
    engine.reset();
    // A smaller battle after a larger one, asked in the same frame number: the room the first
    // engine got must not count for the second.
    EXPECT_GE(RoomAfterAsking(engine, 3, 40), 40u);
    EXPECT_EQ(&*engine, first);
}

}  // namespace
}  // namespace tarnhold
