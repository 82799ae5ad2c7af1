// A world's services by type: owned or referred to, replaced, absent, and
// kept apart per world and per type.
#include "platform/runtime/world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that a World hands out services by their type: null until one is set, the latest one
// after a replacement, and separate for each world. SetService is given the address of an object
// the test owns, while AddService takes over a unique_ptr and the world destroys that object with
// itself.
struct Clock {
    int ticks = 0;
};
struct Radio {
    int channel = 0;
};

// Counts its destructions, so ownership shows.
struct Owned {
    explicit Owned(int* gone) : gone(gone) {}
    ~Owned() { ++*gone; }
    int* gone;
};

TEST(Services, AreFoundByTypeAndAbsentUntilSet) {
    engine::World world;
    EXPECT_EQ(world.GetService<Clock>(), nullptr);
    Clock clock;
    world.SetService(&clock);
    EXPECT_EQ(world.GetService<Clock>(), &clock);
    EXPECT_EQ(world.GetService<Radio>(), nullptr) << "another type has none";
}

TEST(Services, SetAgainReplacesAndNullRemoves) {
    engine::World world;
    Clock first;
    Clock second;
    world.SetService(&first);
    world.SetService(&second);
    EXPECT_EQ(world.GetService<Clock>(), &second);
    // The type must be spelled out, since nullptr gives the template nothing to deduce it from.
    world.SetService<Clock>(nullptr);
    EXPECT_EQ(world.GetService<Clock>(), nullptr);
}

TEST(Services, EachWorldHasItsOwn) {
    engine::World a;
    engine::World b;
    Radio radio;
    a.SetService(&radio);
    EXPECT_EQ(a.GetService<Radio>(), &radio);
    EXPECT_EQ(b.GetService<Radio>(), nullptr);
}

TEST(Services, AnAddedServiceLivesAsLongAsItsWorld) {
    int gone = 0;
    {
        // The inner block ends the world before gone is checked, and gone outlives it because the
        // destructor writes there.
        engine::World world;
        Owned* owned = world.AddService(std::make_unique<Owned>(&gone));
        EXPECT_EQ(world.GetService<Owned>(), owned);
        EXPECT_EQ(gone, 0);
    }
    EXPECT_EQ(gone, 1);
}

}  // namespace
