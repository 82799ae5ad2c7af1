// Routines: timing on scaled and real time, stopping with their owner, and
// nested routines.
#include "platform/runtime/world.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

// Starts coroutine routines on components, steps the world and checks in which frames they resume
// and when they stop. Host holds the sample routines, which leave their traces in two fields:
// fires collects frame numbers and steps counts the points passed. StartRoutine runs a routine up
// to its first wait at once, and the world's frames resume it from there. A routine belongs to the
// component that started it and ends when that entity is deactivated or destroyed. The last group
// starts routines from inside an Update and checks that none of them resumes in that same frame.
class Host final : public engine::Component {
public:
    std::vector<std::int64_t> fires;
    int steps = 0;

    // Each wait counts from the deadline of the one before, not from the frame that noticed it, so
    // rounding up to whole frames does not add up over many rounds.
    Routine Every(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds{seconds};
            fires.push_back(GetTime().FrameCount());
        }
    }
    // Never ends by itself; it runs until it is stopped or its owner goes.
    Routine RealEvery(float seconds) {
        for (;;) {
            co_await WaitRealSeconds{seconds};
            fires.push_back(GetTime().FrameCount());
        }
    }
    // Adds one step when it starts and one after its wait, so a count of 1 means it is waiting and
    // each complete run adds 2.
    Routine Child() {
        ++steps;
        co_await WaitSeconds{0.5f};
        ++steps;
    }
    Routine Parent() {
        co_await Child();
        fires.push_back(GetTime().FrameCount());
        co_await Child();
        fires.push_back(GetTime().FrameCount());
    }
    // Starts routines (enough to move the scheduler's storage) and stops an
    // earlier one on its first run, and starts more when resumed.
    engine::RoutineHandle victim;
    Routine Spawner(int count) {
        for (int i = 0; i < count; ++i) {
            StartRoutine(Every(0.1f, 1));
        }
        // Runs during the StartRoutine call that launches the spawner, so victim must be set
        // before that.
        StopRoutine(victim);
        co_await NextFrame{};
        for (int i = 0; i < count; ++i) {
            StartRoutine(Every(0.1f, 1));
        }
        co_await NextFrame{};
        // No frame number is negative, so this entry can be told apart from those of the other
        // routines.
        fires.push_back(-1);
    }
    Routine DeactivatesItself() {
        co_await NextFrame{};
        ++steps;
        GetEntity().SetActive(false);
        ++steps;  // the rest of this resume still runs; the routine ends at its next wait
        co_await NextFrame{};
        ++steps;
    }
};

class RoutineTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    // The TestWorld base is constructed before this member, so World() can be used in the
    // initialiser.
    Host* host = World().CreateEntity("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtStart) {
    host->StartRoutine(host->Child());
    EXPECT_EQ(host->steps, 1);
}

TEST_F(RoutineTest, RepeatedWaitsDoNotDriftOverAThousandFrames) {
    // 0.1 s at 1/60 s frames is exactly 6 frames; carried deadlines keep
    // every fire on a multiple of 6 even though float frame steps do not sum
    // to whole tenths.
    host->StartRoutine(host->Every(0.1f, 1000));
    Step(1000);
    // 1000 / 6 leaves 166 whole rounds: the first fire is in frame 6 and the last in frame 996.
    ASSERT_EQ(host->fires.size(), 166u);
    for (std::size_t i = 0; i < host->fires.size(); ++i) {
        EXPECT_EQ(host->fires[i], static_cast<std::int64_t>((i + 1) * 6)) << "fire " << i;
    }
}

TEST_F(RoutineTest, LongFrameCatchesUpOneWaitPerFrame) {
    host->StartRoutine(host->Every(0.1f, 3));
    // The deadlines at 0.1 s and 0.2 s have both passed, but a routine resumes once a frame, so
    // only the first fires. The short step to 0.26 s delivers the second, while the third is not
    // due until 0.3 s.
    World().Step(0.25f);  // two deadlines pass in one frame
    EXPECT_EQ(host->fires.size(), 1u);
    World().Step(0.01f);
    EXPECT_EQ(host->fires.size(), 2u) << "the second wait started from the first one's deadline";
}

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealWaitGoesOn) {
    auto* other = World().CreateEntity("Other")->AddComponent<Host>();
    host->StartRoutine(host->Every(0.5f, 10));
    other->StartRoutine(other->RealEvery(0.5f));
    World().GetTime().SetTimeScale(0.0f);
    // Two real seconds give the real-time routine four fires of 0.5 s. The scaled one has gained
    // nothing and still needs its full 0.5 s once the scale is back at 1.
    RunSeconds(2.0);
    EXPECT_TRUE(host->fires.empty());
    EXPECT_EQ(other->fires.size(), 4u);
    World().GetTime().SetTimeScale(1.0f);
    RunSeconds(0.5);
    EXPECT_EQ(host->fires.size(), 1u);
}

TEST_F(RoutineTest, StopsWhenOwnerIsDeactivatedOrDestroyed) {
    const auto handle = host->StartRoutine(host->Every(0.1f, 100));
    Step(6);
    EXPECT_EQ(host->fires.size(), 1u);
    host->GetEntity().SetActive(false);
    // Deactivation stops the routine at once, without waiting for a step.
    EXPECT_FALSE(World().Routines().IsRunning(handle));
    host->GetEntity().SetActive(true);
    Step(60);
    EXPECT_EQ(host->fires.size(), 1u) << "a stopped routine does not come back on reactivation";

    host->StartRoutine(host->Every(0.1f, 100));
    World().Destroy(&host->GetEntity());
    Step(60);
    EXPECT_EQ(World().Routines().Count(), 0u);
}

TEST_F(RoutineTest, ADeactivatedEntityCannotStartRoutines) {
    host->GetEntity().SetActive(false);
    // The returned handle tests false when nothing was started.
    EXPECT_FALSE(host->StartRoutine(host->Every(0.1f, 1)));
}

TEST_F(RoutineTest, RoutineMayDeactivateItsOwnEntity) {
    host->StartRoutine(host->DeactivatesItself());
    Step(3);
    // The two steps are those on either side of the SetActive call; the one after the second wait
    // is never reached.
    EXPECT_EQ(host->steps, 2);
    EXPECT_EQ(World().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    const auto a = host->StartRoutine(host->Every(0.1f, 100));
    const auto b = host->StartRoutine(host->Every(0.1f, 100));
    host->StopRoutine(a);
    Step(6);
    EXPECT_FALSE(World().Routines().IsRunning(a));
    EXPECT_TRUE(World().Routines().IsRunning(b));
    EXPECT_EQ(host->fires.size(), 1u);
}

TEST_F(RoutineTest, RoutinesThatStartAndStopOthersAsTheyRunKeepTheirPlaces) {
    host->victim = host->StartRoutine(host->Every(0.1f, 100));
    // The first 40 routines start inside this call and the other 40 one frame later, so the second
    // batch is due around frame 7, well within the 12 stepped below. The victim is stopped before
    // its first fire and adds nothing to the 81.
    const auto spawner = host->StartRoutine(host->Spawner(40));
    EXPECT_TRUE(World().Routines().IsRunning(spawner));
    EXPECT_FALSE(World().Routines().IsRunning(host->victim));
    Step(12);                            // past every 0.1 s wait
    EXPECT_EQ(host->fires.size(), 81u);  // 80 routines once each, and the spawner's end
    EXPECT_EQ(std::count(host->fires.begin(), host->fires.end(), -1), 1);
    EXPECT_EQ(World().Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitedChildRoutineResumesParentWhenItEnds) {
    host->StartRoutine(host->Parent());
    // Each child waits 0.5 s, which is 30 frames, so the parent goes on in frames 30 and 60. Two
    // children at two steps each give the final 4.
    Step(30);
    ASSERT_EQ(host->fires.size(), 1u);
    EXPECT_EQ(host->fires[0], 30);
    Step(30);
    ASSERT_EQ(host->fires.size(), 2u);
    EXPECT_EQ(host->fires[1], 60) << "the second child starts from the first one's deadline";
    EXPECT_EQ(host->steps, 4);
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameAfterTheWaitBegan) {
    bool open = true;
    int done = 0;
    struct Waiter final : engine::Component {
        Routine Run(bool* flag, int* count) {
            co_await WaitUntil{[flag] { return *flag; }};
            ++*count;
        }
    };
    auto* w = World().CreateEntity("W")->AddComponent<Waiter>();
    // The routine keeps pointers to these locals, so they must stay alive until it has finished.
    w->StartRoutine(w->Run(&open, &done));
    EXPECT_EQ(done, 0) << "an already true condition still waits for the next frame";
    Step();
    EXPECT_EQ(done, 1);
}

// A wait begun during an Update is not over in that same frame, even when
// its time or condition is already met: the routines run after the updates,
// and a routine started there must not resume twice in one frame.
enum class FirstWait { NextFrame, ZeroSeconds, ZeroRealSeconds, TrueCondition };

struct StartedInUpdateCase {
    const char* name;
    FirstWait wait;
};

class StartsInUpdate final : public engine::Component {
public:
    FirstWait wait = FirstWait::NextFrame;
    std::int64_t started = -1;
    std::int64_t resumed = -1;

    void Update() override {
        // Starts the routine in the first Update only. A second start would overwrite the frame
        // number in resumed that the test compares.
        if (started < 0) {
            started = GetTime().FrameCount();
            StartRoutine(Run());
        }
    }

private:
    Routine Run() {
        switch (wait) {
            case FirstWait::NextFrame:
                co_await NextFrame{};
                break;
            case FirstWait::ZeroSeconds:
                co_await WaitSeconds{0.0f};
                break;
            case FirstWait::ZeroRealSeconds:
                co_await WaitRealSeconds{0.0f};
                break;
            case FirstWait::TrueCondition:
                co_await WaitUntil{[] { return true; }};
                break;
        }
        resumed = GetTime().FrameCount();
    }
};

class RoutineStartedInUpdate : public RoutineTest,
                               public ::testing::WithParamInterface<StartedInUpdateCase> {};

TEST_P(RoutineStartedInUpdate, ResumesOnTheNextFrameNotTheSameOne) {
    auto* starter = World().CreateEntity("Starter")->AddComponent<StartsInUpdate>();
    // Must be set before the first step, because Run reads it as soon as Update starts the
    // routine.
    starter->wait = GetParam().wait;
    Step();
    ASSERT_GE(starter->started, 0);
    EXPECT_EQ(starter->resumed, -1) << "resumed in the frame it was started";
    Step();
    EXPECT_EQ(starter->resumed, starter->started + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Routine, RoutineStartedInUpdate,
    ::testing::Values(StartedInUpdateCase{"NextFrame", FirstWait::NextFrame},
                      StartedInUpdateCase{"ZeroSeconds", FirstWait::ZeroSeconds},
                      StartedInUpdateCase{"ZeroRealSeconds", FirstWait::ZeroRealSeconds},
                      StartedInUpdateCase{"TrueCondition", FirstWait::TrueCondition}),
    testing_support::CaseName());

}  // namespace
