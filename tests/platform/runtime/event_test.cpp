// Events: listeners that subscribe or unsubscribe while an event is raised.
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::Subscription;

// Checks which listeners an event still calls when its list changes, or the event itself goes
// away, in the middle of a raise. Each listener leaves a trace in a counter or list, and its
// Subscription object decides how long it stays registered.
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
    first = e.Subscribe([&] {
        calls.push_back("first");
        first.Reset();
    });
    Subscription second = e.Subscribe([&] { calls.push_back("second"); });
    e.Raise();
    e.Raise();
    // The second raise reaches only the listener that stayed.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(Event, ListenerRemovedByAnEarlierOneIsNotCalled) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference, but subscribed after
    // it, so its turn comes later.
    Subscription second;
    Subscription first = e.Subscribe([&] {
        calls.push_back("first");
        second.Reset();
    });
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
        // Without this check the second raise would subscribe again.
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
        // The event dies while Raise is still running on it; the other listener is called all the
        // same, giving 2.
        e.reset();
    });
    Subscription b = e->Subscribe([&] { ++calls; });
    e->Raise();
    EXPECT_EQ(calls, 2);
}

}  // namespace
