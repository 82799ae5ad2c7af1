// Value tweens in a running world: frame-exact timing, delay, loops, yoyo,
// relative ends, real against scaled time, kill against complete, pausing,
// owners that die or hide mid-tween, and callbacks that change the tweens.
#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::Entity;
using engine::LoopType;
using engine::TimeBase;
using engine::Tween;

// A property a UI effect would drive, such as a fill amount.
struct Gauge final : engine::Component {
    // Public so that tests can drive it through a getter and setter or bind it by reference.
    float fill = 0.0f;
};

// Fixture for the value tweens. The counters below are shared by the tweens that Drive makes in a
// test, so with two of them the numbers add up.
class TweenTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    engine::TweenEngine& Tweens() { return engine::TweenEngine::Of(World()); }
    std::int64_t Frame() { return World().GetTime().FrameCount(); }

    // A linear tween of value, counting its callbacks.
    Tween Drive(float& value, float end, float duration) {
        // The tween refers to value by reference, so the float has to stay alive while the tween
        // can still run. Callers chain further settings onto the returned handle.
        return Tweens()
            .To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this] { ++starts; })
            .OnStepComplete([this] { stepFrames.push_back(Frame()); })
            .OnComplete([this] { completeFrames.push_back(Frame()); });
    }

    int starts = 0;
    // Holds one frame number for each loop end, the last loop included, so a single-loop tween
    // adds one entry here as well as one to completeFrames.
    std::vector<std::int64_t> stepFrames;
    std::vector<std::int64_t> completeFrames;
};

TEST_F(TweenTest, OneSecondTweenEndsOnFrameSixtyWithTheExactEndValue) {
    // Values such as 0.1 and 0.7 have no exact float form, so start plus difference may miss the
    // end by a rounding step. The exact comparisons below pass for certain if the last frame
    // writes the end value itself.
    float f = 0.1f;
    engine::Vec2 v2{0.3f, -1.7f};
    engine::Vec3 v3{1.1f, 2.2f, 3.3f};
    engine::Color c{0.9f, 0.1f, 0.3f, 0.05f};
    const engine::Vec2 end2{-0.7f, 0.33f};
    const engine::Vec3 end3{9.9f, -0.1f, 0.7f};
    const engine::Color endColor{0.2f, 0.7f, 0.9f, 1.0f};
    Tween floatTween = Drive(f, 0.7f, 1.0f);
    Tweens().To([&] { return v2; }, [&](engine::Vec2 v) { v2 = v; }, end2, 1.0f);
    Tweens().To([&] { return v3; }, [&](engine::Vec3 v) { v3 = v; }, end3, 1.0f);
    Tweens()
        .To([&] { return c; }, [&](engine::Color v) { c = v; }, endColor, 1.0f)
        .SetEase(Ease::OutBounce);

    // Halfway from 0.1 to 0.7 is 0.4.
    Step(30);
    EXPECT_NEAR(f, 0.4f, 1e-5f);
    // Frame 59 is one short of the end: the tween is active, has not completed and is not yet at
    // its end value.
    Step(29);
    EXPECT_TRUE(floatTween.IsActive());
    EXPECT_NE(f, 0.7f);
    EXPECT_TRUE(completeFrames.empty());
    Step();
    EXPECT_EQ(f, 0.7f);
    EXPECT_EQ(v2, end2);
    EXPECT_EQ(v3, end3);
    EXPECT_EQ(c, endColor);
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{60}));
    EXPECT_FALSE(floatTween.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, FrameStepsThatSumShortStillEndOnTheirFrame) {
    // float(0.01) is a little under 0.01, so a hundred steps fall short of 1 s.
    float value = 0.0f;
    // Four loops of 0.25 s also add up to one second, so the shortfall is tested at inner loop
    // ends as well as at the final one.
    float looped = 0.0f;
    Drive(value, 1.0f, 1.0f);
    Tweens()
        .To([&] { return looped; }, [&](float v) { looped = v; }, 1.0f, 0.25f)
        .SetLoops(4)
        .OnStepComplete([&] { stepFrames.push_back(Frame()); });
    // Steps the world with its own frame length instead of the fixture's usual one. Without some
    // tolerance in the end test, the first tween would end on frame 101 instead of 100.
    for (int i = 0; i < 100; ++i) {
        World().Step(0.01f);
    }
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{100}));
    // Four loop ends of the looped tween, and the single one of the first.
    EXPECT_EQ(stepFrames, (std::vector<std::int64_t>{25, 50, 75, 100, 100}));
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    float value = 0.0f;
    // A delay of 0.5 s is 30 frames, and the tween then needs another 30, so it completes on frame
    // 60.
    Tween t = Drive(value, 1.0f, 0.5f).SetDelay(0.5f);
    Step(20);
    EXPECT_EQ(starts, 0);
    // Waiting out a delay counts as playing; it is not a pause.
    EXPECT_TRUE(t.IsPlaying());
    value = 0.5f;  // something else moves the property while the tween waits
    // The delay ends on frame 30. The start value is read now, so the tween runs from 0.5, not
    // from the 0 it had at creation.
    Step(10);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 0.5f);
    // Frame 45 is halfway from 0.5 to 1, which is 0.75. Elapsed leaves out the delay and so
    // reports 0.25 s.
    Step(15);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-5f);
    Step(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{60}));
}

// One loop setting with the values expected on given frames. The samples must be in rising frame
// order, and the last one must be the final value, because the test compares it exactly.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<int, float>> samples;  // frame, value
    std::vector<std::int64_t> stepFrames;
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayEachLoopAndCompleteOnTheLastFrame) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    Drive(value, 1.0f, 0.5f).SetLoops(c.loops, c.type);
    for (const auto& [frame, expected] : c.samples) {
        // Sample frames are absolute, so the test steps by the difference: from 15 to 30 it steps
        // 15 frames.
        Step(frame - static_cast<int>(Frame()));
        EXPECT_NEAR(value, expected, 1e-5f) << "frame " << frame;
    }
    // Continues well past the end to catch a loop too many.
    Step(60);
    EXPECT_EQ(stepFrames, c.stepFrames);
    // Completion shares its frame with the last loop end.
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{c.stepFrames.back()}));
    // Further loops are not new starts, so the start callback runs once however many loops there
    // are.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, c.samples.back().second) << "ends exactly";
}

// A restart shows the end value on frame 30 and wraps on frame 31, where it is one frame of thirty
// into the new loop. A yoyo ends at the start after an even number of loops and at the end value
// after an odd number: 0 after two, 1 after three.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenLoops,
    ::testing::Values(
        LoopCase{"RestartThrice",
                 3,
                 LoopType::Restart,
                 {{15, 0.5f}, {30, 1.0f}, {31, 1.0f / 30.0f}, {75, 0.5f}, {90, 1.0f}},
                 {30, 60, 90}},
        LoopCase{"YoyoTwice",
                 2,
                 LoopType::Yoyo,
                 {{15, 0.5f}, {30, 1.0f}, {45, 0.5f}, {60, 0.0f}},
                 {30, 60}},
        LoopCase{
            "YoyoThrice", 3, LoopType::Yoyo, {{45, 0.5f}, {60, 0.0f}, {90, 1.0f}}, {30, 60, 90}}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
    float value = 0.0f;
    Tween t = Drive(value, 1.0f, 0.5f).SetLoops(engine::kInfiniteLoops, LoopType::Yoyo);
    // Ten seconds of half-second loops make 20 loop ends.
    RunSeconds(10.0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_EQ(stepFrames.size(), 20u);
    // Stops in the middle of a loop, so that the kill has a value between the two ends to leave
    // behind.
    Step(15);
    const float atKill = value;
    t.Kill();
    // Killing a second time must have no effect.
    t.Kill();
    Step(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, atKill);
    EXPECT_TRUE(completeFrames.empty());
    EXPECT_EQ(stepFrames.size(), 20u);
}

TEST_F(TweenTest, CompletingAnEndlessYoyoOnItsWayBackEndsOnTheEndValue) {
    float value = 0.0f;
    Tween t = Drive(value, 1.0f, 0.5f).SetLoops(engine::kInfiniteLoops, LoopType::Yoyo);
    // Frame 45 is halfway back in the second loop, with the value at 0.5 and falling.
    Step(45);
    t.Complete();
    EXPECT_EQ(value, 1.0f);
    // The first loop ends normally on frame 30. Completing then reports two loop ends on frame 45:
    // the backward loop being finished and one forward loop after it, which is why the value lands
    // on 1 and not on 0.
    EXPECT_EQ(stepFrames, (std::vector<std::int64_t>{30, 45, 45}));
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{45}));
}

// Loops without length would use up no time and could go on for ever, so such a tween ends on its
// first frame in spite of the endless setting.
TEST_F(TweenTest, ZeroLengthTweenSetsItsEndOnTheFirstFrameEvenWhenEndless) {
    float value = 0.0f;
    Tween t = Drive(value, 2.0f, 0.0f).SetLoops(engine::kInfiniteLoops);
    Step();
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{1}));
}

TEST_F(TweenTest, RelativeEndIsAChangeFromTheStartEveryLoop) {
    float value = 2.0f;
    // The end is the start plus the change, 2 + 3 = 5, and it stays 5 in the second loop. Halfway
    // through that loop the value is 2 + 1.5 = 3.5.
    Drive(value, 3.0f, 0.5f).SetRelative().SetLoops(2);
    Step(30);
    EXPECT_EQ(value, 5.0f);
    Step(15);
    EXPECT_NEAR(value, 3.5f, 1e-5f) << "a restart goes back to the start, not on from the end";
    Step(15);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, RealTimeTweenRunsWhileTheGameIsFrozen) {
    float real = 0.0f;
    float scaled = 0.0f;
    Drive(real, 1.0f, 1.0f).SetTimeBase(TimeBase::Real);
    Tween scaledTween = Drive(scaled, 1.0f, 1.0f);
    // With the scale at 0 scaled time stands still, while real time continues with each frame.
    World().GetTime().SetTimeScale(0.0f);
    Step(60);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(scaled, 0.0f);
    // Both tweens count into starts, so 1 means that just the real-time one has begun.
    EXPECT_EQ(starts, 1) << "a frozen tween does not even start";
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{60}));
    // At half speed 60 frames give 0.5 s of scaled time, so the scaled tween needs 120 frames to
    // finish.
    World().GetTime().SetTimeScale(0.5f);
    Step(60);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);
    Step(60);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_FALSE(scaledTween.IsActive());
}

// One way to stop a tween, with the value and the callback frames that must remain afterwards.
struct StopCase {
    const char* name;
    std::function<void(Tween&)> stop;
    float value;
    std::vector<std::int64_t> stepFrames;
    std::vector<std::int64_t> completeFrames;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class TweenStop : public TweenTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TweenStop, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
    const StopCase& c = GetParam();
    float value = 0.0f;
    Tween t = Drive(value, 1.0f, 0.5f).SetLoops(3);
    // Frame 15 is halfway through the first of three loops.
    Step(15);
    c.stop(t);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, c.value);
    // A second stop and further frames change nothing.
    t.Complete();
    t.Kill();
    Step(120);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(stepFrames, c.stepFrames);
    EXPECT_EQ(completeFrames, c.completeFrames);
}

// Kill reports nothing and leaves 0.5. Kill(true) acts like Complete: the three loops still open
// report their ends on frame 15, followed by one completion.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenStop,
    ::testing::Values(
        StopCase{"Kill", [](Tween& t) { t.Kill(); }, 0.5f, {}, {}},
        StopCase{"KillCompleting", [](Tween& t) { t.Kill(true); }, 1.0f, {15, 15, 15}, {15}},
        StopCase{"Complete", [](Tween& t) { t.Complete(); }, 1.0f, {15, 15, 15}, {15}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(TweenTest, HandlesOfFinishedOrEmptyTweensAreHarmless) {
    float value = 0.0f;
    // A tenth of a second is 6 frames, so the tween is over before the handle is used again.
    Tween t = Drive(value, 1.0f, 0.1f);
    Step(10);
    ASSERT_FALSE(t.IsActive());
    t.Kill();
    t.Complete();
    t.Pause();
    // Settings on a finished tween are dropped. Had the callback been kept and run, -1 would
    // appear in completeFrames.
    t.SetEase(Ease::InBack).OnComplete([this] { completeFrames.push_back(-1); });
    Step();
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{6}));
    // A default handle refers to no tween and answers as an inactive one with no time elapsed.
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Elapsed(), 0.0f);

    engine::LogCapture capture;
    // An empty setter is rejected at creation: the caller gets an inactive handle and a log
    // message.
    Tween noSetter = Tweens().To([] { return 0.0f; }, std::function<void(float)>{}, 1.0f, 1.0f);
    EXPECT_FALSE(noSetter.IsActive());
    EXPECT_TRUE(capture.Contains("needs both a getter and a setter"));
}

TEST_F(TweenTest, PausedTweenStandsStillUntilPlayed) {
    float value = 0.0f;
    Tween t = Drive(value, 1.0f, 1.0f);
    Step(30);
    // A pause keeps the tween active but not playing, which is why the two states are checked
    // separately.
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Step(30);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    // The percentage is a fraction from 0 to 1, so halfway reads 0.5.
    EXPECT_NEAR(t.ElapsedPercent(), 0.5f, 1e-5f);
    t.Play();
    Step(30);
    EXPECT_EQ(value, 1.0f);
    // The 30 paused frames move the end from frame 60 to frame 90.
    EXPECT_EQ(completeFrames, (std::vector<std::int64_t>{90}));
}

// --- owners ---------------------------------------------------------------

struct OwnerCase {
    const char* name;
    // Chooses whether the tween is bound to the gauge or to the entity that carries it.
    bool ownedByComponent;
    bool memoryGoes;  // the gauge is freed, so its value cannot be read after
    // Takes away the owner, directly or through its parent, while the tween is halfway.
    std::function<void(engine::World&, Entity& parent, Entity& child, Gauge&)> act;
    friend void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
};

class TweenOwner : public TweenTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(TweenOwner, KillsTheTweenWithoutCompletingAndNeverTouchesTheTargetAgain) {
    const OwnerCase& c = GetParam();
    Entity* panel = World().CreateEntity("Panel");
    Entity* bar = World().CreateEntity("Bar", panel);
    Gauge* gauge = bar->AddComponent<Gauge>();
    // The setter holds a raw pointer on purpose: the owner binding alone must
    // keep it from running once the gauge has gone (the sanitizer watches).
    Tween t =
        Tweens()
            .To([gauge] { return gauge->fill; }, [gauge](float v) { gauge->fill = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnComplete([this] { completeFrames.push_back(Frame()); });
    if (c.ownedByComponent) {
        t.SetOwner(gauge);
    } else {
        t.SetOwner(bar);
    }
    Step(30);
    c.act(World(), *panel, *bar, *gauge);
    // Hiding has to take effect inside the call. For destruction the test checks the handle later,
    // after more frames have run.
    if (!c.memoryGoes) {
        EXPECT_FALSE(t.IsActive()) << "hiding kills at once, not at the next frame";
    }
    Step(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(completeFrames.empty());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    // The gauge may be read here just in the cases that hide it, since the others have freed it by
    // now.
    if (!c.memoryGoes) {
        EXPECT_NEAR(gauge->fill, 0.5f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenOwner,
    ::testing::Values(
        OwnerCase{"EntityDestroyed", false, true,
                  [](engine::World& w, Entity&, Entity& bar, Gauge&) { w.Destroy(&bar); }},
        OwnerCase{"ParentDestroyed", false, true,
                  [](engine::World& w, Entity& panel, Entity&, Gauge&) { w.Destroy(&panel); }},
        OwnerCase{"ComponentDestroyed", true, true,
                  [](engine::World& w, Entity&, Entity&, Gauge& g) { w.Destroy(&g); }},
        OwnerCase{"EntityHidden", false, false,
                  [](engine::World&, Entity&, Entity& bar, Gauge&) { bar.SetActive(false); }},
        OwnerCase{"PanelHiddenAndShownInOneFrame", false, false,
                  [](engine::World&, Entity& panel, Entity&, Gauge&) {
                      // By the next frame the panel is visible again, so a check made once a frame
                      // would miss the change. The kill has to happen at the moment of hiding.
                      panel.SetActive(false);
                      panel.SetActive(true);
                  }},
        OwnerCase{"ComponentsEntityHidden", true, false,
                  [](engine::World&, Entity& panel, Entity&, Gauge&) { panel.SetActive(false); }}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST_F(TweenTest, TweenOnAHiddenOwnerIsDropped) {
    Entity* e = World().CreateEntity("Hidden");
    e->SetActive(false);
    Tween t = engine::MoveTo(*e, {1.0f, 2.0f, 0.0f}, 0.5f);
    // The owner is already hidden, but creating the tween does not check that. The next frame
    // drops it before it has written a position.
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(e->GetTransform().Position(), engine::Vec3{});
}

TEST_F(TweenTest, KillAllByOwnerAndById) {
    Entity* a = World().CreateEntity("A");
    Gauge* gauge = a->AddComponent<Gauge>();
    Entity* b = World().CreateEntity("B");
    float x = 0.0f;
    // ScaleTo binds the tween to the entity, whereas the next one is bound to a component of the
    // same entity.
    Tween byEntity = engine::ScaleTo(*a, 2.0f, 1.0f);
    Tween byComponent = Drive(gauge->fill, 1.0f, 1.0f).SetOwner(gauge);
    Tween other = engine::ScaleTo(*b, 2.0f, 1.0f).SetId("toast");
    Tween loose = Drive(x, 1.0f, 1.0f).SetId("toast");
    Step(30);
    // Killing by component must leave the tween bound to its entity alone.
    EXPECT_EQ(Tweens().KillAll(*gauge), 1);
    EXPECT_FALSE(byComponent.IsActive());
    EXPECT_TRUE(byEntity.IsActive());
    EXPECT_EQ(Tweens().KillAll(*a), 1);
    // The id links two tweens with different owners, or none. Passing true completes them, so x
    // and the scale of b jump to their ends.
    EXPECT_EQ(Tweens().KillById("toast", true), 2);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(b->GetTransform().LocalScale(), (engine::Vec3{2.0f, 2.0f, 2.0f}));
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    // With no match left the call returns 0.
    EXPECT_EQ(Tweens().KillById("toast"), 0);
}

// --- callbacks and creation during a frame ------------------------------------

TEST_F(TweenTest, CallbacksMayKillTheirTweenAndChainNewOnes) {
    float value = 0.0f;
    float chained = 0.0f;
    Tween chain;
    // The completion callback adds a tween while the engine is going through its tweens. The new
    // one waits for the next frame and so finishes on frame 60.
    Drive(value, 1.0f, 0.5f).OnComplete([&] { chain = Drive(chained, 1.0f, 0.5f); });
    Step(30);
    ASSERT_TRUE(chain.IsActive());
    EXPECT_EQ(chained, 0.0f) << "a tween made during the tween pass first moves next frame";
    Step(30);
    EXPECT_EQ(chained, 1.0f);

    completeFrames.clear();
    float killed = 0.0f;
    // Declared before it is assigned, because the callback captures it by reference and calls it
    // later.
    Tween self;
    self = Drive(killed, 1.0f, 1.0f).OnUpdate([&] {
        // A linear one-second tween reaches 0.25 on frame 15, where it kills itself from inside
        // its own update. It must stay there and not complete.
        if (killed >= 0.25f) {
            self.Kill();
        }
    });
    Step(30);
    EXPECT_FALSE(self.IsActive());
    EXPECT_NEAR(killed, 0.25f, 1e-5f);
    EXPECT_TRUE(completeFrames.empty());
}

TEST_F(TweenTest, TweenStartedInUpdateEndsOneDurationAfterThatFrame) {
    struct Starter final : engine::Component {
        void Update() override {
            if (GetTime().FrameCount() == 10) {
                // Tells a tween that has started but not ended (-1) from one that was not created
                // (0).
                doneFrame = -1;
                engine::TweenEngine::Of(GetWorld())
                    .To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
                    .SetOwner(this)
                    .OnComplete([this] { doneFrame = GetTime().FrameCount(); });
            }
        }
        float value = 0.0f;
        std::int64_t doneFrame = 0;
    };
    auto* starter = World().CreateEntity("Starter")->AddComponent<Starter>();
    // The tween is created in Update on frame 10 and lasts 60 frames. Frame 10 itself does not
    // count, so it is still running on frame 69 and ends on frame 70.
    Step(69);
    EXPECT_EQ(starter->doneFrame, -1);
    Step();
    EXPECT_EQ(starter->doneFrame, 70);
    EXPECT_EQ(starter->value, 1.0f);
}

}  // namespace
