// The fixed-step clock: the world sees the same ticks of game time at any
// display rate, time scale 2 is two ticks and not a longer one, time scale
// 0 runs no tick while real time goes on, a stall is bounded, and input
// waits for a tick.
#include "platform/runtime/fixed_step_clock.h"

#include "platform/input/input.h"
#include "platform/runtime/world.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using engine::FixedStepClock;
using engine::World;

// Drives a world through the fixed-step clock and checks how many ticks each frame yields and what
// a component sees inside them. A test hands Advance a real frame time; the clock steps the world,
// the probe's Update records each step, and the test compares the probe's record with Advance's
// return value, TickCount and Pending. World, clock and probe are built anew for each test by the
// shared fixture.
constexpr float kTick = 1.0f / 60.0f;

// Writes down what each step of the world looked like from inside.
class Probe final : public engine::Component {
public:
    std::vector<float> scaledSteps;  // deltaTime of every step with game time
    int zeroSteps = 0;
    int pauseAfterTicks = -1;
    int keyDowns = 0;
    bool realWaitDone = false;

    void Update() override {
        const float dt = GetWorld().GetTime().DeltaTime();
        if (dt > 0.0f) {
            scaledSteps.push_back(dt);
        } else {
            ++zeroSteps;
        }
        // The default of -1 never equals a size, so the probe pauses only when a test sets a
        // count.
        if (static_cast<int>(scaledSteps.size()) == pauseAfterTicks) {
            GetWorld().GetTime().SetTimeScale(0.0f);
        }
        // Input is an optional service; in a world without it the lookup gives null and no key is
        // counted.
        if (const auto* input = GetWorld().GetService<engine::Input>();
            input != nullptr && input->GetKeyDown(engine::Key::Escape)) {
            ++keyDowns;
        }
    }
    engine::Routine WaitReal(float seconds) {
        co_await engine::WaitRealSeconds{seconds};
        realWaitDone = true;
    }
};

class FixedStepClockTest : public ::testing::Test {
protected:
    FixedStepClockTest() : clock(world) {
        probe = world.CreateEntity("Probe")->AddComponent<Probe>();
        // Start runs on the first step; that step is already a tick.
    }

    // Declared before the clock because members are built in this order and the clock's
    // constructor takes the world.
    World world;
    FixedStepClock clock;
    Probe* probe = nullptr;
};

struct RateCase {
    std::string name;
    int fps;
    bool jitter;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedStepClockRate : public FixedStepClockTest,
                           public ::testing::WithParamInterface<RateCase> {};

TEST_P(FixedStepClockRate, TenSecondsAreSixHundredTicksOfOneSixtieth) {
    const RateCase& c = GetParam();
    // A fixed seed repeats the same jitter on each run.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> wobble(0.5f, 1.5f);
    const float frame = 1.0f / static_cast<float>(c.fps);
    double real = 0.0;
    // The small margin stops a sum that lands just under 10 through rounding from adding one more
    // frame.
    while (real < 10.0 - 1e-6) {
        const float dt = c.jitter ? frame * wobble(random) : frame;
        // Jittered frames do not add up to exactly ten seconds, so the expected tick count comes
        // from this sum, not from a flat 600.
        real += dt;
        clock.Advance(dt);
    }
    // Rounding of the frame times may leave the last tick for the next frame.
    EXPECT_NEAR(static_cast<double>(probe->scaledSteps.size()), real * 60.0, 1.0);
    EXPECT_EQ(clock.TickCount(), static_cast<std::int64_t>(probe->scaledSteps.size()));
    for (float dt : probe->scaledSteps) {
        // Exact equality is meant: a tick passes the constant itself, never a remainder or a sum
        // of frame times.
        ASSERT_EQ(dt, kTick);
    }
    EXPECT_EQ(probe->zeroSteps, 0);
    EXPECT_LT(clock.Pending(), kTick);
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedStepClockRate,
                         ::testing::Values(RateCase{"At30Hz", 30, false},
                                           RateCase{"At60Hz", 60, false},
                                           RateCase{"At144Hz", 144, false},
                                           RateCase{"JitteryAround60Hz", 60, true},
                                           RateCase{"JitteryAround144Hz", 144, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FixedStepClockTest, SixtyHertzIsOneTickAFrameExactly) {
    for (int i = 0; i < 600; ++i) {
        ASSERT_EQ(clock.Advance(kTick), 1) << "frame " << i;
    }
    EXPECT_EQ(clock.Pending(), 0.0);
}

TEST_F(FixedStepClockTest, TimeScaleTwoRunsTwoTicksOfOneTickEach) {
    world.GetTime().SetTimeScale(2.0f);
    EXPECT_EQ(clock.Advance(kTick), 2);
    ASSERT_EQ(probe->scaledSteps.size(), 2u);
    EXPECT_EQ(probe->scaledSteps[0], kTick);
    EXPECT_EQ(probe->scaledSteps[1], kTick);
    // Real time moves by the one frame, 1/60 s, however many ticks ran in it; scaled time moves by
    // both ticks, 2/60 s.
    EXPECT_NEAR(world.GetTime().RealtimeSinceStartup(), kTick, 1e-9);
    EXPECT_NEAR(world.GetTime().ScaledTime(), 2.0 * kTick, 1e-9);
}

TEST_F(FixedStepClockTest, RateFourPlaysFourTicksAFrame) {
    clock.SetRate(4.0f);
    EXPECT_EQ(clock.Advance(kTick), 4);
    for (float dt : probe->scaledSteps) {
        EXPECT_EQ(dt, kTick);
    }
}

TEST_F(FixedStepClockTest, TimeScaleZeroRunsNoTickWhileRealTimeGoesOn) {
    clock.Advance(kTick);
    probe->StartRoutine(probe->WaitReal(1.0f));
    world.GetTime().SetTimeScale(0.0f);
    const double scaledBefore = world.GetTime().ScaledTime();
    for (int i = 0; i < 4; ++i) {
        // Four frames of 0.5 s are 2 s of real time, enough to end the 1 s real wait. No tick is
        // counted, yet the world is still stepped once a frame with a delta of zero, which is what
        // zeroSteps records.
        EXPECT_EQ(clock.Advance(0.5f), 0);
    }
    EXPECT_EQ(clock.TickCount(), 1);
    EXPECT_EQ(probe->zeroSteps, 4);
    EXPECT_EQ(world.GetTime().ScaledTime(), scaledBefore);
    EXPECT_TRUE(probe->realWaitDone);
}

TEST_F(FixedStepClockTest, AFiveSecondStallRunsTheBoundAndDropsTheBacklog) {
    clock.Advance(kTick);
    // Five seconds would be 300 ticks; the clock runs its bound and throws the rest away, so the
    // next normal frame is back to one tick.
    EXPECT_EQ(clock.Advance(5.0f), clock.MaxTicksPerFrame());
    EXPECT_LT(clock.Pending(), kTick);
    EXPECT_EQ(clock.Advance(kTick), 1);
}

TEST_F(FixedStepClockTest, PausingInsideATickEndsTheFrameTicks) {
    probe->pauseAfterTicks = 3;
    EXPECT_EQ(clock.Advance(6.0f * kTick), 3);
    // Six ticks were due and three ran. The other three are dropped, not saved up for when time
    // resumes.
    EXPECT_EQ(clock.Pending(), 0.0);
    EXPECT_EQ(clock.Advance(kTick), 0);
}

TEST_F(FixedStepClockTest, AlphaIsTheShareOfTheNextTickAlreadyWaiting) {
    // One 144 Hz frame is 60/144 = 0.417 of a tick. Two make 0.833, still no tick; three make
    // 1.25, so one tick runs and 0.25 is left as alpha.
    EXPECT_EQ(clock.Advance(1.0f / 144.0f), 0);
    EXPECT_NEAR(clock.Alpha(), 60.0f / 144.0f, 1e-5f);
    EXPECT_EQ(clock.Advance(1.0f / 144.0f), 0);
    EXPECT_EQ(clock.Advance(1.0f / 144.0f), 1);
    EXPECT_NEAR(clock.Alpha(), 3.0f * 60.0f / 144.0f - 1.0f, 1e-5f);
}

TEST_F(FixedStepClockTest, AKeyPressedBetweenTicksIsSeenByOneTick) {
    engine::Input& input = engine::Input::Install(world);
    clock.Advance(kTick);
    // A 144 Hz frame with no tick: the press waits for the next tick.
    input.Enqueue(engine::InputEvent::KeyDown(engine::Key::Escape));
    EXPECT_EQ(clock.Advance(1.0f / 144.0f), 0);
    EXPECT_EQ(probe->keyDowns, 0);
    // With the frame above this makes seven frames, or 7 × 60/144 = 2.92 ticks. Two ticks run, and
    // only the first may report the key as newly down.
    for (int i = 0; i < 6; ++i) {
        clock.Advance(1.0f / 144.0f);
    }
    EXPECT_EQ(probe->keyDowns, 1);
}

}  // namespace
