/*
 * Pins down the rules of Notification: the order of calls, how a handler is matched on removal,
 * and what a raise does when its handlers change the list. Listener objects write into one shared
 * log, so comparing the whole log checks order and repeats as well as presence. The parameterised
 * suite runs short subscription scripts, and the single tests cover named handlers, inheritance,
 * equal addresses and changes made during a raise.
 */
#include "game/Notification.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnhold {
namespace {

// Holds the log by reference, so the vector must outlive the listener. Several listeners sharing
// one log make the order of calls between objects visible.
struct Listener {
    explicit Listener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Ping() { log.push_back(name + ".Ping"); }
    void Pong() { log.push_back(name + ".Pong"); }
    std::vector<std::string>& log;
    std::string name;
};

// Adds no operations of its own, so that naming Ping through this class still finds the one in
// Listener.
struct DerivedListener : Listener {
    using Listener::Listener;
};

TEST(Notification, RaiseWithoutHandlersDoesNothing) {
    Notification<> n;
    EXPECT_TRUE(n.Empty());
    n.Invoke();
    EXPECT_EQ(n.Count(), 0u);
}

// Each case subscribes and unsubscribes in a scripted order, then raises once.
struct SubscriptionCase {
    const char* name;
    // The sign is at index 0, the object at index 1 and the operation from index 3. "-b.Pong"
    // therefore splits into '-', 'b' and "Pong".
    std::vector<std::string> script;  // "+a.Ping", "-b.Pong" ...
    std::vector<std::string> expected;
    // GoogleTest finds this overload by argument lookup and prints the case name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const SubscriptionCase& c, std::ostream* os) { *os << c.name; }
};

class NotificationSubscriptions : public ::testing::TestWithParam<SubscriptionCase> {};

TEST_P(NotificationSubscriptions, FollowObjectAndOperationIdentity) {
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    Notification<> n;
    for (const std::string& step : GetParam().script) {
        // Anything but 'a' selects b, and below anything but "Ping" selects Pong, so a typing
        // error in a script is not reported.
        Listener& who = step[1] == 'a' ? a : b;
        const bool ping = step.substr(3) == "Ping";
        // A new handler is built for every step, so a removal has to match by identity and cannot
        // rely on being given the object that was added.
        Notification<>::Handler handler = ping ? Notification<>::Handler(&who, &Listener::Ping)
                                               : Notification<>::Handler(&who, &Listener::Pong);
        if (step[0] == '+') {
            n += handler;
        } else {
            n -= handler;
        }
    }
    n.Invoke();
    EXPECT_EQ(log, GetParam().expected);
}

// RemovesMostRecent starts from the list a, b, a and must end as a, b; taking the oldest entry
// instead would leave b, a. In RemovedUntilEmpty the second removal finds no match and has to be
// harmless.
INSTANTIATE_TEST_SUITE_P(
    Rules, NotificationSubscriptions,
    ::testing::Values(
        SubscriptionCase{"InSubscriptionOrder", {"+b.Ping", "+a.Pong", "+a.Ping"}, {"b.Ping", "a.Pong", "a.Ping"}},
        SubscriptionCase{"TwiceRunsTwice", {"+a.Ping", "+a.Ping"}, {"a.Ping", "a.Ping"}},
        SubscriptionCase{"RemovesMostRecent", {"+a.Ping", "+b.Ping", "+a.Ping", "-a.Ping"}, {"a.Ping", "b.Ping"}},
        SubscriptionCase{"RemovingUnknownChangesNothing", {"+a.Ping", "-a.Pong", "-b.Ping"}, {"a.Ping"}},
        SubscriptionCase{"SameOperationOtherObject", {"+a.Ping", "+b.Ping", "-b.Ping"}, {"a.Ping"}},
        SubscriptionCase{"OtherOperationSameObject", {"+a.Ping", "+a.Pong", "-a.Ping"}, {"a.Pong"}},
        SubscriptionCase{"RemovedUntilEmpty", {"+a.Ping", "-a.Ping", "-a.Ping"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Notification, NamedHandlersAreIdentifiedByObjectAndName) {
    std::vector<std::string> log;
    // The two integers only lend their addresses as object identities; their values are not used.
    int owner = 0;
    int other = 0;
    Notification<int> n;
    n += {&owner, "Add", [&](int v) { log.push_back("owner.Add " + std::to_string(v)); }};
    n += {&other, "Add", [&](int v) { log.push_back("other.Add " + std::to_string(v)); }};
    n -= {&owner, "Remove", [](int) {}};  // another operation of the same object
    n.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"owner.Add 7", "other.Add 7"}));

    // The callable does not take part in the identity: (object, name) alone removes it.
    n -= {&owner, "Add", nullptr};
    log.clear();
    n.Invoke(8);
    EXPECT_EQ(log, (std::vector<std::string>{"other.Add 8"}));
}

TEST(Notification, InheritedOperationsKeepTheirIdentity) {
    std::vector<std::string> log;
    DerivedListener d(log, "d");
    Notification<> n;
    n += {&d, &Listener::Ping};
    EXPECT_EQ(n.CountOf({&d, &Listener::Ping}), 1u);
    // Added through Listener and removed through DerivedListener: both expressions name the same
    // inherited function on the same object, so they must match.
    n -= {&d, &DerivedListener::Ping};
    EXPECT_TRUE(n.Empty());
}

// An object and its first member share an address: their operations are still told apart, and a
// member handler never matches a named handler of the same object.
struct Inner {
    void Ping() { ++pings; }
    int pings = 0;
};
struct Outer {
    void Ping() { ++pings; }
    Inner inner;
    int pings = 0;
};

TEST(Notification, HandlersOfDifferentClassesAtOneAddressDiffer) {
    Outer outer;
    // The test depends on the two addresses being equal. With different addresses the handlers
    // would differ by object alone and the class would not be tested.
    ASSERT_EQ(static_cast<void*>(&outer), static_cast<void*>(&outer.inner));
    Notification<> n;
    n += {&outer, &Outer::Ping};
    n += {&outer.inner, &Inner::Ping};
    EXPECT_EQ(n.CountOf({&outer, &Outer::Ping}), 1u);
    n -= {&outer.inner, &Inner::Ping};
    n -= {&outer, "Ping", nullptr};
    n.Invoke();
    EXPECT_EQ(outer.pings, 1);
    EXPECT_EQ(outer.inner.pings, 0);
    EXPECT_EQ(n.Count(), 1u);
}

TEST(Notification, ARaiseUsesTheListAsItWasWhenItBegan) {
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    Notification<> n;
    // First handler takes b off and puts a.Pong on; b still runs this time, a.Pong from the next.
    int self = 0;
    // Subscribed ahead of b, so the list changes while b's call in the same raise is still to
    // come.
    n += {&self, "Rewire", [&] {
              n -= {&b, &Listener::Ping};
              n += {&a, &Listener::Pong};
              log.push_back("rewire");
          }};
    n += {&b, &Listener::Ping};
    n.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"rewire", "b.Ping"}));

    // Rewire is taken off before the second raise; otherwise it would log again and add another
    // a.Pong.
    n -= {&self, "Rewire", nullptr};
    log.clear();
    n.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Pong"}));
}

TEST(Notification, HandlerMayUnsubscribeItselfWhileCalled) {
    Notification<> n;
    int calls = 0;
    int self = 0;
    // The entry is removed while its own callable is running, and the callable must stay usable
    // until it returns. The second raise then finds an empty list, which keeps calls at 1.
    n += {&self, "Once", [&] {
              ++calls;
              n -= {&self, "Once", nullptr};
          }};
    n.Invoke();
    n.Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tarnhold
