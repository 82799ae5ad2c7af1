// Events: listeners that subscribe or unsubscribe while an event is raised.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::Subscription;

// Raises events whose listeners change the event while it runs, and compares the calls made with
// the expected order. A Subscription keeps its listener registered until it is reset or destroyed,
// so the tests hold them in locals whose scope matters. Listeners run in the order they
// subscribed. A removal counts at once, even within the running raise, while a newcomer waits
// until the outermost raise has ended. The remaining tests cover an event that dies before its
// subscriptions, one destroyed by its own listener, and a listener that throws.
TEST(Event, SubscriptionEndsWithItsOwner) {
    Event<int> e;
    int sum = 0;
    {
        Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Raise(2);
    }
    e.Raise(5);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, ListenerMayUnsubscribeItselfDuringARaise) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription first;
    // Declared first and assigned afterwards, so the listener can refer to the subscription that
    // holds it.
    first = e.Subscribe([&] {
        calls.push_back("first");
        first.Reset();
    });
    Subscription second = e.Subscribe([&] { calls.push_back("second"); });
    // The first raise calls both: a listener removing itself must not make the next one be
    // skipped. The second raise finds only the other.
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(Event, ListenerRemovedByAnEarlierOneIsNotCalled) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription second;
    Subscription first = e.Subscribe([&] {
        calls.push_back("first");
        second.Reset();
    });
    // Subscribed after the other although declared before it, so the listener that resets it runs
    // first.
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(Event, ListenerAddedDuringARaiseWaitsForTheNextOne) {
    Event<> e;
    int late = 0;
    Subscription adder;
    Subscription added;
    adder = e.Subscribe([&] {
        // Without this check a new listener would replace the old one in each raise, and none
        // would ever be called.
        if (!added.Active()) {
            added = e.Subscribe([&] { ++late; });
        }
    });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        auto e = std::make_unique<Event<>>();
        s = e->Subscribe([] {});
    }
    EXPECT_FALSE(s.Active());
    s.Reset();
}

TEST(Event, EventDestroyedByItsOwnListenerFinishesTheRaiseSafely) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    Subscription a = e->Subscribe([&] {
        ++calls;
        // Destroys the event while its Raise is still on the stack. The listener after this one is
        // called all the same, so both count.
        e.reset();
    });
    Subscription b = e->Subscribe([&] { ++calls; });
    e->Raise();
    EXPECT_EQ(calls, 2);
}

// A listener that subscribes many more while it runs must still be whole
// afterwards: the list it lives in may not move under it.
TEST(Event, ListenerThatSubscribesManyOthersKeepsRunning) {
    Event<> e;
    std::vector<Subscription> added;
    std::string trail;
    const std::string mine = "still here";
    Subscription first = e.Subscribe([&, mine] {
        for (int i = 0; i < 20; ++i) {
            added.push_back(e.Subscribe([&trail] { trail += "+"; }));
        }
        trail += mine;  // reads this listener's own copy
    });
    Subscription second = e.Subscribe([&] { trail += "|"; });
    e.Raise();
    EXPECT_EQ(trail, "still here|");
    trail.clear();
    // Drops the 20 listeners of the first raise. The next raise adds 20 new ones, which is why the
    // count ends at 22 and not 42.
    added.clear();
    e.Raise();
    EXPECT_EQ(trail, "still here|");
    EXPECT_EQ(e.ListenerCount(), 22u);  // the two and the 20 the last raise added
}

// Removing listeners outside a raise and inside one keeps the others'
// order, with the first listeners kept apart from the rest.
TEST(Event, RemovalsKeepTheOrderOfTheRest) {
    struct Case {
        const char* name;
        std::vector<int> removeBefore;  // indices reset before raising
        int removeDuring;               // index reset by listener 0, or -1
        std::string expected;
    };
    const Case cases[] = {
        {"none", {}, -1, "01234"},
        {"the first", {0}, -1, "1234"},
        {"the second and third", {1, 2}, -1, "034"},
        {"all but the last", {0, 1, 2, 3}, -1, "4"},
        {"one beyond the first two, during", {}, 3, "0124"},
        {"the second, during", {}, 1, "0234"},
    };
    for (const Case& c : cases) {
        Event<> e;
        std::string trail;
        Subscription subs[5];
        for (int i = 0; i < 5; ++i) {
            // The index is captured by value, since each listener has to remember its own digit
            // after the loop has moved on.
            subs[i] = e.Subscribe([&, i] {
                trail += static_cast<char>('0' + i);
                if (i == 0 && c.removeDuring >= 0) {
                    // Happens again in later raises, where resetting an already empty subscription
                    // must change nothing.
                    subs[c.removeDuring].Reset();
                }
            });
        }
        for (int i : c.removeBefore) {
            subs[i].Reset();
        }
        e.Raise();
        EXPECT_EQ(trail, c.expected) << c.name;
        trail.clear();
        e.Raise();  // after the raise tidied up
        EXPECT_EQ(trail, c.expected) << c.name << ", raised again";
        // A newcomer belongs at the end, even when removals have left room further forward.
        Subscription late = e.Subscribe([&] { trail += "L"; });
        trail.clear();
        e.Raise();
        EXPECT_EQ(trail, c.expected + "L") << c.name << ", with one joining after";
    }
}

TEST(Event, ListenerMayRaiseItsOwnEventAgain) {
    Event<int> e;
    std::vector<int> calls;
    Subscription joined;
    Subscription a = e.Subscribe([&](int depth) {
        calls.push_back(depth);
        // Only the outer call raises again, so the nesting stops at depth 1. The order is 0, then
        // 1 and 11 from the inner raise, then 10 as the outer one carries on.
        if (depth == 0) {
            joined = e.Subscribe([&](int d) { calls.push_back(100 + d); });
            e.Raise(1);
        }
    });
    Subscription b = e.Subscribe([&](int depth) { calls.push_back(10 + depth); });
    e.Raise(0);
    // The listener that joined during the outer raise waits for it to end.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
    calls.clear();
    // With no raise running any more, the listener that joined takes part, in last place.
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 12, 102}));
}

TEST(Event, ListenerThatThrowsLeavesTheEventUsable) {
    Event<> e;
    int calls = 0;
    Subscription thrower = e.Subscribe([&] {
        // The count goes up before the throw, so only the first call throws.
        if (calls++ == 0) {
            throw std::runtime_error("boom");
        }
    });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    Subscription later = e.Subscribe([&] { calls += 10; });
    // The thrower brings the count to 2 and the new listener adds 10. That it is called shows the
    // aborted raise no longer counts as running, or it would still be kept waiting.
    e.Raise();
    EXPECT_EQ(calls, 12);
}

}  // namespace
