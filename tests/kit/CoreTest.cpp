/*
 * Checks QvCallbackList and the QvSubscriptions holder that can connect to it. The list tests
 * settle what a walk does when its callbacks add, remove, clear or start another walk. The holder
 * tests settle that one Clear, or the holder's destruction, undoes connections to the event bus,
 * buttons and lists alike.
 */
#include "KitTestSupport.h"

#include "framework/events/QvEventManager.h"
#include "framework/events/QvPointsEvent.h"
#include "kit/core/QvCallbackList.h"
#include "kit/core/QvSubscriptions.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Quorvel;
using Core::QvCallbackList;
using Core::QvSubscriptions;

TEST(QvCallbackListTest, RunsInOrderAndSurvivesChangesFromInsideACallback) {
    QvCallbackList list;
    std::vector<std::string> calls;
    // The ids are declared first because the callbacks capture them by reference and read them
    // only when run, after the later Add calls have filled them in.
    QvCallbackList::Id second = 0;
    QvCallbackList::Id third = 0;
    list.Add([&] {
        calls.push_back("first");
        list.Remove(second);  // not yet called: skipped
        list.Add([&] { calls.push_back("late"); });  // joins after this walk
    });
    second = list.Add([&] { calls.push_back("second"); });
    third = list.Add([&] {
        calls.push_back("third");
        list.Remove(third);  // removes itself while it runs
    });
    list.Add([&] { calls.push_back("fourth"); });

    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "fourth"}));
    // Four were added, second and third were removed and late joined: 4 - 2 + 1 = 3.
    EXPECT_EQ(list.Count(), 3u);  // first, fourth, late

    calls.clear();
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "fourth", "late"}));
    // The first callback ran again and added another late, which again did not run in the walk
    // that added it.
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_FALSE(list.Remove(second));
    EXPECT_FALSE(list.Remove(0));
}

TEST(QvCallbackListTest, ClearInsideAWalkStopsItAndNestedWalksFinish) {
    QvCallbackList list;
    int outer = 0, nested = 0, after = 0;
    list.Add([&] {
        // Only the first call nests, otherwise the recursion would not end. The inner walk brings
        // outer to 2 and nested to 1, then the outer walk goes on and brings nested to 2.
        if (++outer == 1) list.Invoke();  // a nested walk over the same list
    });
    list.Add([&] { ++nested; });
    list.Invoke();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(nested, 2);

    // By now outer is above 1, so this raise has no nested walk and the effect of Clear is seen
    // alone.
    list.Add([&] { list.Clear(); });
    list.Add([&] { ++after; });
    list.Invoke();
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(list.Empty());
    list.Invoke();
    EXPECT_EQ(after, 0);
}

TEST(QvCallbackListTest, CopyKeepsTheCallbacksAndTheirIds) {
    QvCallbackList list;
    int a = 0, b = 0;
    list.Add([&] { ++a; });
    const QvCallbackList::Id idB = list.Add([&] { ++b; });
    QvCallbackList copy = list;
    EXPECT_TRUE(copy.Remove(idB));
    copy.Invoke();
    list.Invoke();
    // Both lists ran the first callback, but only the original still had the second. The id worked
    // in the copy, and removing there left the original untouched.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

class PointsListener : public platform::Component, public Events::IQvEventListener<Events::QvPointsEvent> {
public:
    int seen = 0;
    QvSubscriptions subscriptions;
    void OnQvEvent(Events::QvPointsEvent) override { ++seen; }
};

TEST(QvSubscriptionsTest, OneClearLeavesTheBusTheButtonAndTheLists) {
    platform::Engine engine;
    auto& listener = kit_testing::MakeOn<PointsListener>("Listener");
    auto& button = kit_testing::MakeOn<platform::Button>("Button");
    QvCallbackList list;
    int clicks = 0, calls = 0;

    listener.subscriptions.Listen<Events::QvPointsEvent>(&listener);
    // Listening twice must still give one call per event, hence seen is 1 below.
    listener.subscriptions.Listen<Events::QvPointsEvent>(&listener);  // the bus keeps one entry
    listener.subscriptions.Connect(button, [&] { ++clicks; });
    listener.subscriptions.Connect(list, [&] { ++calls; });
    Events::QvPointsEvent::UpdatePoints(5);
    button.Click();
    list.Invoke();
    EXPECT_EQ(listener.seen, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls, 1);

    listener.subscriptions.Clear();
    EXPECT_TRUE(listener.subscriptions.Empty());
    EXPECT_FALSE(Events::QvEventManager::SubscriptionExists<Events::QvPointsEvent>(&listener));
    EXPECT_EQ(button.ListenerCount(), 0u);
    EXPECT_TRUE(list.Empty());
    Events::QvPointsEvent::UpdatePoints(6);
    button.Click();
    EXPECT_EQ(listener.seen, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(QvSubscriptionsTest, ADestroyedButtonIsSkippedAndDestructionLeavesEverything) {
    platform::Engine engine;
    QvCallbackList list;
    auto& button = kit_testing::MakeOn<platform::Button>("Button");
    {
        QvSubscriptions subscriptions;
        subscriptions.Connect(button, [] {});
        subscriptions.Connect(list, [] {});
        // The button is destroyed while the holder still has a connection to it; the step lets the
        // destruction finish before Clear runs.
        platform::Destroy(button.GetGameObject());
        engine.Step(0.0f);
        subscriptions.Clear();  // the button is gone: nothing to leave there, nothing fails
        // A cleared holder can be used again. The count of 1 shows that the old connection left
        // and the new one joined.
        subscriptions.Connect(list, [] {});
        EXPECT_EQ(list.Count(), 1u);
    }
    // Clear was not called after the last Connect, so it was the holder's destructor at the end of
    // the block that emptied the list.
    EXPECT_TRUE(list.Empty());
}

}  // namespace
