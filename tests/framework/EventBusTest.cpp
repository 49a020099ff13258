/*
 * Pins down how the static event bus treats its listeners: who is on a record type's list, in what
 * order they are called, and what a delivery does when the list changes under it. Plain listeners
 * append their names to a call log, which each test compares with the expected order, and their
 * optional action changes the subscriptions from inside a call. The later tests repeat this with
 * engine components, whose destruction takes effect in two steps. Since the bus is reached through
 * static calls, a leftover subscription would carry over into the next test, so both fixtures end
 * by checking that no Ping list remains.
 */
#include "framework/events/QvEventManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Quorvel::Events;

// Record types of these tests only, so no other test's subscriptions can interfere.
struct Ping {
    int value = 0;
};
struct Pong {
    int value = 0;
};

class Recorder : public IQvEventListener<Ping> {
public:
    Recorder(std::string name, std::vector<std::string>& calls) : _name(std::move(name)), _calls(calls) {}
    // Leaves the bus while the object is still a complete Recorder. Otherwise the bus would find
    // it still subscribed when its listener base is destroyed, and log the warning that the
    // Forgetful test expects.
    ~Recorder() override { QvEventManager::RemoveListener<Ping>(this); }
    void OnQvEvent(Ping e) override {
        // The name is logged before the action runs, so the calls of a nested delivery appear
        // after the name of the listener that triggered it.
        _calls.push_back(_name);
        lastValue = e.value;
        if (action) action();
    }
    std::function<void()> action;
    int lastValue = -1;

private:
    std::string _name;
    // Refers to the fixture's log, which is declared before the fixture's listeners and so
    // outlives them.
    std::vector<std::string>& _calls;
};

class EventBusTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Some tests have already taken their listeners off. Stopping one that is not subscribed
        // changes nothing, so this loop covers every case.
        for (auto& listener : _listeners) QvEventStopListening<Ping>(listener.get());
        EXPECT_FALSE(QvEventManager::HasListenerList(typeid(Ping)));
    }

    Recorder& Make(const std::string& name) {
        // Each listener has its own allocation because the bus and the tests hold its address. A
        // vector of plain Recorders would move them when it grows, for instance when a listener
        // makes D in the middle of a delivery.
        _listeners.push_back(std::make_unique<Recorder>(name, calls));
        return *_listeners.back();
    }
    // Clears the log first, so the result holds this delivery's calls only. A nested delivery must
    // therefore use TriggerEvent directly, or it would wipe out the outer calls.
    std::vector<std::string> Deliver(int value = 1) {
        calls.clear();
        QvEventManager::TriggerEvent(Ping{value});
        return calls;
    }

    std::vector<std::string> calls;

private:
    std::vector<std::unique_ptr<Recorder>> _listeners;
};

TEST_F(EventBusTest, SubscribingTwiceKeepsOneEntryAndTheLastLeaveDropsTheList) {
    Recorder& a = Make("A");
    QvEventStartListening<Ping>(&a);
    QvEventStartListening<Ping>(&a);
    // The second subscription added no entry; a duplicate would also show up as two calls in the
    // delivery below.
    EXPECT_EQ(QvEventManager::ListenerCount(typeid(Ping)), 1u);
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"A"}));

    QvEventStopListening<Ping>(&a);
    EXPECT_FALSE(QvEventManager::SubscriptionExists<Ping>(&a));
    EXPECT_FALSE(QvEventManager::HasListenerList(typeid(Ping)));
    EXPECT_TRUE(Deliver().empty());

    QvEventStartListening<Ping>(&a);
    EXPECT_TRUE(QvEventManager::HasListenerList(typeid(Ping)));
    EXPECT_TRUE(QvEventManager::SubscriptionExists<Ping>(&a));
    QvEventStopListening<Ping>(&a);
}

TEST_F(EventBusTest, SubscriptionIsByIdentityAndPerRecordType) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    QvEventManager::AddListener<Ping>(&a);
    EXPECT_TRUE(QvEventManager::SubscriptionExists(typeid(Ping), &a));
    EXPECT_FALSE(QvEventManager::SubscriptionExists(typeid(Ping), &b));
    EXPECT_FALSE(QvEventManager::SubscriptionExists(typeid(Pong), &a));
    // Removing someone who is not there, or from a type without a list, changes nothing.
    QvEventManager::RemoveListener<Ping>(&b);
    QvEventManager::RemoveListener<Ping>(static_cast<IQvEventListener<Ping>*>(nullptr));
    EXPECT_EQ(QvEventManager::ListenerCount(typeid(Ping)), 1u);
    QvEventManager::RemoveListener<Ping>(&a);
}

TEST_F(EventBusTest, NullListenerIsRefusedWithALogLine) {
    platform::CaptureLog log;
    QvEventManager::AddListener<Ping>(static_cast<IQvEventListener<Ping>*>(nullptr));
    EXPECT_FALSE(QvEventManager::HasListenerList(typeid(Ping)));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "null listener"));
}

TEST_F(EventBusTest, LastSubscriberIsCalledFirstWithItsOwnCopy) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& c = Make("C");
    for (Recorder* r : {&a, &b, &c}) QvEventStartListening<Ping>(r);
    // Subscribed as A, B, C and called in reverse: the delivery walks from the newest entry to the
    // oldest.
    EXPECT_EQ(Deliver(7), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(a.lastValue, 7);
    EXPECT_EQ(c.lastValue, 7);
    for (Recorder* r : {&a, &b, &c}) QvEventStopListening<Ping>(r);
}

// What listeners do to the list while a delivery walks it. Listeners A, B, C subscribe in that
// order (so C is called first); `during` runs inside the named listener's first call.
struct ReentryCase {
    const char* name;
    const char* actor;
    // `get` finds A, B or C by name, and `extra` makes a fourth listener D without subscribing it,
    // so the case decides when it joins.
    std::function<void(std::function<Recorder&(const std::string&)> get, std::function<Recorder&()> extra)> during;
    // Expected calls of the delivery in which `during` runs, then of the one after it, where the
    // list has settled and `during` stays quiet.
    std::vector<std::string> first;
    std::vector<std::string> second;
    // Whether Ping still has a list after both deliveries; false only where everyone has left.
    bool listStays = true;
};

// Found by GoogleTest through argument lookup, so a failure prints the case's name and not the raw
// bytes of the struct.
void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }

class EventBusReentryTest : public EventBusTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(EventBusReentryTest, WalkOverTheLiveList) {
    const ReentryCase& c = GetParam();
    std::map<std::string, Recorder*> byName;
    for (const char* n : {"A", "B", "C"}) {
        byName[n] = &Make(n);
        QvEventStartListening<Ping>(byName[n]);
    }
    auto get = [&](const std::string& n) -> Recorder& { return *byName.at(n); };
    auto extra = [&]() -> Recorder& { return Make("D"); };
    bool done = false;
    get(c.actor).action = [&] {
        // The flag is set before `during` runs. In the nested case B is called again inside its
        // own call, and without this order it would trigger deliveries without end.
        if (done) return;
        done = true;
        c.during(get, extra);
    };

    EXPECT_EQ(Deliver(), c.first);
    EXPECT_EQ(Deliver(), c.second);
    EXPECT_EQ(QvEventManager::HasListenerList(typeid(Ping)), c.listStays);
}

// Builds the common `during`, in which one named listener leaves. The generic parameters let the
// lambda fit the std::function signature of ReentryCase.
auto Leave(const char* who) {
    return [who](auto get, auto) { QvEventStopListening<Ping>(&get(who)); };
}

// Read each row as actor, action, first delivery, second delivery. In LeavesBeforeBeingCalled, C
// and B are called, B removes A, and the walk must end there without calling B or C again. In
// AlreadyCalledLeaves, B removes C, whose turn is over, and A must still be reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventBusReentryTest,
    ::testing::Values(
        ReentryCase{"NoChange", "B", [](auto, auto) {}, {"C", "B", "A"}, {"C", "B", "A"}},
        ReentryCase{"SelfLeaves", "B", Leave("B"), {"C", "B", "A"}, {"C", "A"}},
        ReentryCase{"FirstCalledLeaves", "C", Leave("C"), {"C", "B", "A"}, {"B", "A"}},
        ReentryCase{"LeavesBeforeBeingCalled", "B", Leave("A"), {"C", "B"}, {"C", "B"}},
        ReentryCase{"AlreadyCalledLeaves", "B", Leave("C"), {"C", "B", "A"}, {"B", "A"}},
        ReentryCase{"OthersBelowLeave", "C",
                    [](auto get, auto) {
                        QvEventStopListening<Ping>(&get("A"));
                        QvEventStopListening<Ping>(&get("B"));
                    },
                    {"C"}, {"C"}},
        ReentryCase{"EveryoneLeaves", "C",
                    [](auto get, auto) {
                        // The actor C removes itself between the other two, so the list disappears
                        // while its delivery is still on the stack.
                        for (const char* n : {"B", "C", "A"}) QvEventStopListening<Ping>(&get(n));
                    },
                    {"C"}, {}, false},
        ReentryCase{"NewcomerWaitsForTheNextDelivery", "B",
                    [](auto, auto extra) { QvEventStartListening<Ping>(&extra()); }, {"C", "B", "A"},
                    {"D", "C", "B", "A"}},
        ReentryCase{"NewcomerLeavesAgain", "B",
                    [](auto get, auto extra) {
                        // D joins behind C and leaves again within B's call, with A removed in
                        // between, so the list both grows and shrinks during one walk. Neither D
                        // nor A may be called.
                        Recorder& d = extra();
                        QvEventStartListening<Ping>(&d);
                        QvEventStopListening<Ping>(&get("A"));
                        QvEventStopListening<Ping>(&d);
                    },
                    {"C", "B"}, {"C", "B"}},
        ReentryCase{"NestedDeliveryThenLeave", "B",
                    [](auto get, auto) {
                        // The outer walk has logged C and B, and the nested one adds C, B, A. Then
                        // A leaves, so the outer walk has nobody left to call: five names in all.
                        QvEventManager::TriggerEvent(Ping{2});  // C B A again, inside B's call
                        QvEventStopListening<Ping>(&get("A"));
                    },
                    {"C", "B", "C", "B", "A"}, {"C", "B"}}),
    [](const ::testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.name); });

TEST_F(EventBusTest, LastListenerLeavingMidDeliveryDropsTheListAndTheWalkEnds) {
    Recorder& a = Make("A");
    QvEventStartListening<Ping>(&a);
    a.action = [&] { QvEventStopListening<Ping>(&a); };
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(QvEventManager::HasListenerList(typeid(Ping)));
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(EventBusTest, ListenerFailureReachesTheTriggerAndLaterListenersMissThatRecord) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& c = Make("C");
    for (Recorder* r : {&a, &b, &c}) QvEventStartListening<Ping>(r);
    b.action = [] { throw std::runtime_error("listener failed"); };
    // Cleared by hand, because the throwing trigger cannot go through Deliver and return a log.
    calls.clear();
    EXPECT_THROW(QvEventManager::TriggerEvent(Ping{1}), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "B"}));

    // The failed delivery left nothing behind: removals and deliveries behave as before.
    b.action = nullptr;
    QvEventStopListening<Ping>(&a);
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"C", "B"}));
    for (Recorder* r : {&b, &c}) QvEventStopListening<Ping>(r);
}

TEST_F(EventBusTest, ListenerDestroyedWhileSubscribedIsTakenOffTheBus) {
    struct Forgetful : IQvEventListener<Ping>, IQvEventListener<Pong> {
        // Unlike Recorder it has no destructor that unsubscribes, so the end of the scope below
        // destroys it while it is on both lists.
        void OnQvEvent(Ping) override {}
        void OnQvEvent(Pong) override {}
    };
    Recorder& a = Make("A");
    QvEventStartListening<Ping>(&a);
    // Opened before the inner scope, since the warning is logged when that scope ends.
    platform::CaptureLog log;
    {
        Forgetful forgetful;
        QvEventStartListening<Ping>(&forgetful);
        QvEventStartListening<Pong>(&forgetful);
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "destroyed while subscribed"));
    EXPECT_FALSE(QvEventManager::HasListenerList(typeid(Pong)));
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"A"}));
    QvEventStopListening<Ping>(&a);
}

TEST_F(EventBusTest, OneObjectListensToSeveralRecordTypesAsOneListener) {
    struct Both : IQvEventListener<Ping>, IQvEventListener<Pong> {
        void OnQvEvent(Ping e) override { pings.push_back(e.value); }
        void OnQvEvent(Pong e) override { pongs.push_back(e.value); }
        std::vector<int> pings, pongs;
    } both;
    QvEventStartListening<Ping>(&both);
    QvEventStartListening<Pong>(&both);
    QvEventManager::TriggerEvent(Ping{1});
    QvEventManager::TriggerEvent(Pong{2});
    EXPECT_EQ(both.pings, std::vector<int>{1});
    EXPECT_EQ(both.pongs, std::vector<int>{2});
    // Reached through the Pong side, yet it must match the Ping subscription: identity belongs to
    // the whole object, not to the interface a pointer came through.
    const IQvEventListenerBase* identity = static_cast<IQvEventListener<Pong>*>(&both);
    EXPECT_TRUE(QvEventManager::SubscriptionExists<Ping>(identity));
    QvEventStopListening<Ping>(&both);
    QvEventStopListening<Pong>(&both);
    EXPECT_FALSE(QvEventManager::HasListenerList(typeid(Pong)));
}

// Listeners that are components, as the kit's are: each joins when it is enabled and leaves when it
// is disabled, which for a destroyed one comes only at the frame's end. From the moment it is
// destroyed it hears nothing, though it is still on the list.
class Hearing : public platform::Component, public IQvEventListener<Ping> {
public:
    void OnEnable() override { QvEventStartListening<Ping>(this); }
    void OnDisable() override { QvEventStopListening<Ping>(this); }
    void OnQvEvent(Ping) override {
        calls->push_back(GetGameObject().GetName());
        if (action) action();
    }
    // Used without a null check, so the fixture sets it right after adding the component, before
    // any delivery.
    std::vector<std::string>* calls = nullptr;
    std::function<void()> action;
};

// What is destroyed: the listener's object, the listener component alone, or the object above it.
enum class Doomed { Object, Component, Parent };

const char* NameOf(Doomed doomed) {
    switch (doomed) {
        case Doomed::Object: return "ItsObject";
        case Doomed::Component: return "TheComponentAlone";
        case Doomed::Parent: return "TheObjectAboveIt";
    }
    return "Unknown";
}
void PrintTo(Doomed doomed, std::ostream* os) { *os << NameOf(doomed); }

class EventBusComponentTest : public ::testing::TestWithParam<Doomed> {
protected:
    EventBusComponentTest() {
        // A, B and C join in that order, so C is called first.
        for (const char* name : {"A", "B", "C"}) {
            // Each listener gets a parent of its own, so destroying the object above one leaves
            // the other two alone.
            auto& parent = platform::GameObject::Create(std::string("Above ") + name);
            auto& object = platform::GameObject::Create(name, parent.GetTransform());
            Hearing& listener = object.AddComponent<Hearing>();
            listener.calls = &calls;
            listeners.push_back(&listener);
        }
    }
    void TearDown() override {
        // Destroying the engine takes the remaining components off the bus. It happens here so
        // that the check below sees the result, and while `calls` still exists.
        engine.reset();
        EXPECT_FALSE(QvEventManager::HasListenerList(typeid(Ping)));
    }

    // Turns the letter into an index in joining order: 'C' - 'A' is 2, the third listener. Once a
    // step has removed a destroyed listener, its entry here is stale and must not be used.
    Hearing& Get(const char* name) { return *listeners.at(static_cast<std::size_t>(name[0] - 'A')); }
    void DestroyListener(const char* name) {
        Hearing& listener = Get(name);
        switch (GetParam()) {
            case Doomed::Object: platform::Destroy(listener.GetGameObject()); break;
            case Doomed::Component: platform::Destroy(listener); break;
            case Doomed::Parent: platform::Destroy(listener.GetTransform().GetParent()->GetGameObject()); break;
        }
    }
    std::vector<std::string> Deliver() {
        calls.clear();
        QvEventManager::TriggerEvent(Ping{1});
        return calls;
    }

    // The initializer runs before the constructor body, so the engine exists when the first object
    // is created.
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    std::vector<std::string> calls;
    std::vector<Hearing*> listeners;
};

TEST_P(EventBusComponentTest, ADestroyedListenerHearsNothingFromThatMomentOn) {
    ASSERT_EQ(Deliver(), (std::vector<std::string>{"C", "B", "A"}));
    DestroyListener("B");
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"C", "A"})) << "destroyed, and not yet off the list";
    EXPECT_EQ(QvEventManager::ListenerCount(typeid(Ping)), 3u) << "it leaves with its OnDisable";
    // One step reaches the frame's end, where the destroyed component gets its OnDisable and the
    // count drops from 3 to 2.
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(QvEventManager::ListenerCount(typeid(Ping)), 2u);
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"C", "A"}));
}

TEST_P(EventBusComponentTest, AListenerDestroyedDuringADeliveryIsNotCalledByIt) {
    // C, called first, takes away A, which is further down the walk, and B calls a nested
    // delivery after it went: nobody destroyed is called by either.
    bool first = true;
    Get("C").action = [&] {
        // True on the first call only, so C's call in the nested delivery does not destroy A a
        // second time.
        if (!std::exchange(first, false)) return;
        DestroyListener("A");
    };
    Get("B").action = [&] {
        // Limits the nesting to one level. At B's first call the log holds C and B, so 2 < 3
        // triggers; at its second it holds four names and B stops.
        if (calls.size() < 3) QvEventManager::TriggerEvent(Ping{2});
    };
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"C", "B", "C", "B"}));
    engine->Step(1.0f / 60.0f);
    // Without this the log would again hold two names at B's call, and another nested delivery
    // would follow.
    Get("B").action = nullptr;
    EXPECT_EQ(Deliver(), (std::vector<std::string>{"C", "B"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, EventBusComponentTest,
                         ::testing::Values(Doomed::Object, Doomed::Component, Doomed::Parent),
                         [](const ::testing::TestParamInfo<Doomed>& info) { return std::string(NameOf(info.param)); });

}  // namespace
