/*
 * Tests events addressed by text: an executor publishes its name on the bus, and each enabled
 * listener with exactly that name runs its bound actions within the same call. The fixture owns an
 * engine and puts each component on an object of its own.
 */
#include "framework/events/ExecuteEvent.h"
#include "framework/events/QvEventListener.h"
#include "framework/events/QvEventManager.h"

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorvel::Events;

class NamedEventTest : public ::testing::Test {
protected:
    QvEventListener& MakeListener(const std::string& name, int* counter) {
        auto& go = platform::GameObject::Create("Listener " + name);
        auto& listener = go.AddComponent<QvEventListener>();
        listener.eventName = name;
        // The closure keeps the bare pointer, so the counter has to be valid at every later
        // trigger.
        if (counter) listener.onQvGameEvent.push_back([counter] { ++*counter; });
        return listener;
    }
    ExecuteEvent& MakeExecutor(const std::string& name) {
        auto& executor = platform::GameObject::Create("Executor").AddComponent<ExecuteEvent>();
        executor.eventName = name;
        return executor;
    }

    platform::Engine engine;
};

TEST_F(NamedEventTest, OnlyTheExactNameRunsTheBoundActions) {
    int open = 0, other = 0;
    MakeListener("OpenShop", &open);
    MakeListener("openshop", &other);
    MakeListener("OpenShop", nullptr);  // no actions bound: nothing to run, nothing fails

    MakeExecutor("OpenShop").Execute();
    EXPECT_EQ(open, 1);
    EXPECT_EQ(other, 0);
    QvGameEvent::Trigger("Close");
    EXPECT_EQ(open, 1);
}

TEST_F(NamedEventTest, ListenerIsOnTheBusOnlyWhileEnabled) {
    int calls = 0;
    QvEventListener& listener = MakeListener("Go", &calls);
    EXPECT_TRUE(QvEventManager::SubscriptionExists<QvGameEvent>(&listener));
    listener.GetGameObject().SetActive(false);
    EXPECT_FALSE(QvEventManager::SubscriptionExists<QvGameEvent>(&listener));
    QvGameEvent::Trigger("Go");
    EXPECT_EQ(calls, 0);
    // Activating subscribes again, but the trigger sent while inactive is not made up for, so
    // calls ends at 1.
    listener.GetGameObject().SetActive(true);
    QvGameEvent::Trigger("Go");
    EXPECT_EQ(calls, 1);
}

TEST_F(NamedEventTest, ExecuteIsCallableByNameForClipEventsAndButtons) {
    int calls = 0;
    MakeListener("Pulse", &calls);
    ExecuteEvent& executor = MakeExecutor("Pulse");
    EXPECT_TRUE(executor.CallOperation("Execute"));
    EXPECT_EQ(calls, 1);
}

TEST_F(NamedEventTest, ActionMayChangeItsOwnListWhileRunning) {
    int calls = 0;
    QvEventListener& listener = MakeListener("Once", nullptr);
    // The first trigger adds 1 and replaces the action. The replacement has to wait for the second
    // trigger, which adds 10 and gives 11; running it in the same pass would give 21.
    listener.onQvGameEvent.push_back([&] {
        ++calls;
        listener.onQvGameEvent.clear();
        listener.onQvGameEvent.push_back([&] { calls += 10; });
    });
    QvGameEvent::Trigger("Once");
    QvGameEvent::Trigger("Once");
    EXPECT_EQ(calls, 11);
}

}  // namespace
