// Frame animation: the frame shown, normalised time, speed and enabling,
// non-looping clips, frame events (once per pass, also over skipped frames)
// and reading states from templates.
#include "platform/render/animator.h"
#include "platform/core/log.h"
#include "platform/render/render_components.h"
#include "platform/runtime/entity_template.h"
#include "render_fixture.h"

#include <gtest/gtest.h>
#include <cmath>

#include <string>
#include <vector>

namespace {

using engine::AnimationClip;
using engine::Animator;
using render_testing::RenderFixture;

// Drives an Animator in a test world and compares the frame it shows, the time it reports and the
// events it fires with values worked out beforehand. The fixture makes four sprites and puts a
// SpriteRenderer and an Animator on one entity; Clip builds clips from those sprites and Shown
// turns the renderer's sprite back into a frame index. Time moves either through Advance, which
// hands seconds straight to the animator, or through Step, which runs whole world frames and so
// also covers sleeping, disabling and time scale. Derived fixtures add event cases and JSON
// templates.
class AnimatorTest : public RenderFixture {
protected:
    // The base fixture has already built the world and its sprite library, so sprites and entities
    // can be made here. The renderer starts without a sprite, so a frame index from Shown can only
    // come from the animator.
    AnimatorTest() {
        for (int i = 0; i < 4; ++i) {
            frames.push_back(SolidSprite("f" + std::to_string(i), 8, 8));
        }
        renderer = Show(nullptr, {});
        animator = renderer->GetEntity().AddComponent<Animator>();
    }

    // Four frames at 10 fps: 0.4 s a pass.
    AnimationClip Clip(const char* name, bool loop) {
        AnimationClip c;
        c.name = name;
        c.frames = frames;
        c.frameRate = 10.0f;
        c.loop = loop;
        return c;
    }
    // Asks the renderer, not the animator, so it proves that the frame really reached the screen
    // side. Gives -1 for no sprite or one from elsewhere, and the lowest index if a sprite were
    // listed twice.
    int Shown() const {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (renderer->GetSprite() == frames[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The position in this list is the frame number the tests compare with; the pointers are
    // borrowed from the sprite library.
    std::vector<const engine::Sprite*> frames;
    engine::SpriteRenderer* renderer = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ShowsFramesAtTheFrameRateAndLoops) {
    // No Play is needed: the first clip added becomes the current state and its first frame shows
    // before any time has passed.
    animator->AddClip(Clip("Move", true));
    EXPECT_EQ(animator->CurrentStateName(), "Move");
    EXPECT_EQ(Shown(), 0);
    std::vector<int> shown;
    for (int i = 0; i < 30; ++i) {  // 0.5 s in 1/60 s frames
        Step();
        shown.push_back(Shown());
    }
    // Frame k shows from k × 0.1 s: frames 6, 12, 18, 24 of 1/60 s.
    EXPECT_EQ(shown[4], 0);
    // Entry i is taken after i + 1 steps, so entry 5 is the picture at 6/60 = 0.1 s. Entry 23 is
    // at 0.4 s, where frame 4 wraps to frame 0.
    EXPECT_EQ(shown[5], 1);
    EXPECT_EQ(shown[11], 2);
    EXPECT_EQ(shown[23], 0);
    EXPECT_EQ(shown[29], 1);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f / 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, NormalisedTimeCountsPassesAndItsFractionIsTheSwing) {
    animator->AddClip(Clip("Attack", true));
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.4f);
    animator->Advance(0.1f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 1e-5f);
    animator->Advance(0.4f);
    EXPECT_NEAR(animator->NormalizedTime(), 1.25f, 1e-5f);
    // Playing the state that is already current restarts it: the time goes from 1.25 passes back
    // to 0.
    animator->Play("Attack");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, NonLoopingClipHoldsItsLastFrame) {
    animator->AddClip(Clip("Death", false));
    animator->Advance(0.35f);
    EXPECT_EQ(Shown(), 3);
    // The playhead is now at 1.35 s, or 3.375 passes. The frame stays clamped to the last one
    // while the normalised time goes on growing, so callers can tell that the clip has ended.
    animator->Advance(1.0f);
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(animator->CurrentFrame(), 3);
    EXPECT_GT(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, SpeedZeroFreezesAndSpeedScalesTime) {
    animator->AddClip(Clip("Attack", true));
    // 0.15 s is frame 1.5, and 0.15 / 0.4 = 0.375 of a pass. The second stepped at speed 0 must
    // leave both as they are.
    animator->Advance(0.15f);
    animator->SetSpeed(0.0f);
    Step(60);
    EXPECT_EQ(Shown(), 1);
    EXPECT_NEAR(animator->NormalizedTime(), 0.375f, 1e-5f);
    animator->SetSpeed(2.0f);
    // At speed 2 these 0.05 s count as 0.1 s: the playhead reaches 0.25 s, which is frame 2 and
    // 0.625 of a pass.
    animator->Advance(0.05f);
    EXPECT_EQ(Shown(), 2);
    EXPECT_NEAR(animator->NormalizedTime(), 0.625f, 1e-5f);
}

// At speed 0 the animator sleeps through its updates; whatever could make
// an update do something wakes it.
TEST_F(AnimatorTest, AnimatorAtSpeedZeroStillEntersAPlayedStateAndWakesToMove) {
    AnimationClip attack = Clip("Attack", true);
    attack.events = {{0, "Start"}, {1, "Hit"}};
    // Move is added first and so is the current state; Attack is only stored until Play picks it.
    animator->AddClip(Clip("Move", true));
    animator->AddClip(attack);
    std::vector<std::string> log;
    // The returned subscription has to be kept in a variable: once it is destroyed the handler is
    // no longer called.
    auto start = animator->RegisterEvent("Start", [&] { log.push_back("Start"); });
    auto hit = animator->RegisterEvent("Hit", [&] { log.push_back("Hit"); });
    animator->SetSpeed(0.0f);
    Step(3);
    animator->Play("Attack");  // its first frame is entered on the next update
    // Thirty updates at speed 0 enter frame 0 once, so Start is logged once and not again in each
    // update.
    Step(30);
    EXPECT_EQ(log, (std::vector<std::string>{"Start"}));
    AnimationClip faster = attack;
    faster.frameRate = 40.0f;
    // Swaps the clip under the playing state. The playhead stays in frame 0, which was already
    // entered, so Start must not fire a second time.
    animator->AddClip(faster);
    animator->SetSpeed(1.0f);
    Step(2);  // 1/30 s at 40 frames a second: into frame 1
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "Hit"}));
    EXPECT_EQ(Shown(), 1);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndResumesWhereItWas) {
    animator->AddClip(Clip("Move", true));
    Step(7);  // into frame 1
    animator->SetEnabled(false);
    const float frozenAt = animator->NormalizedTime();
    // These 60 steps must not count. With 7 + 6 steps the playhead ends at 0.217 s, in frame 2;
    // had the disabled second been added it would be at 1.217 s, which wraps to frame 0.
    Step(60);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), frozenAt);
    animator->SetEnabled(true);
    Step(6);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    animator->AddClip(Clip("Idle", true));
    World().GetTime().SetTimeScale(0.0f);
    Step(12);
    EXPECT_EQ(Shown(), 0);
    // Only time from here on is taken unscaled. The next 12 steps give 0.2 s and frame 2; if the
    // 12 paused ones were caught up as well, 0.4 s would wrap to frame 0.
    animator->SetUseUnscaledTime(true);
    Step(12);
    EXPECT_EQ(Shown(), 2);
}

struct EventCase {
    const char* name;
    float step;  // seconds a call of Advance
    int steps;
    bool loop;
    std::vector<std::string> expected;
};

// AnimatorTest is a plain fixture, so the parameter interface is mixed in to let TEST_P use its
// members together with an EventCase.
class AnimatorEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEvents, FireOncePerPassWhateverTheStep) {
    const EventCase& c = GetParam();
    AnimationClip clip = Clip("Attack", c.loop);
    clip.events = {{0, "Start"}, {2, "Hit"}, {3, "Cooldown"}};
    // The clip is current before a handler exists, yet Start is still heard: the events of frame 0
    // wait for the first Advance.
    animator->AddClip(clip);
    std::vector<std::string> log;
    auto start = animator->RegisterEvent("Start", [&] { log.push_back("Start"); });
    auto hit = animator->RegisterEvent("Hit", [&] { log.push_back("Hit"); });
    auto cool = animator->RegisterEvent("Cooldown", [&] { log.push_back("Cooldown"); });
    for (int i = 0; i < c.steps; ++i) {
        animator->Advance(c.step);
    }
    EXPECT_EQ(log, c.expected);
}

// At 10 fps the total time tells which frames are entered. 23 steps of 1/60 s end at frame 3.8,
// still in the first pass; 25 end at 4.2, so Start fires again. One step of 0.85 s reaches 8.5 and
// enters frames 0 to 8: two whole passes and the Start of a third. Without looping, 1.5 s still
// gives one pass. Two steps of 0.1 s land right on the edge of frame 2, which already counts as
// entered.
INSTANTIATE_TEST_SUITE_P(
    Steps, AnimatorEvents,
    ::testing::Values(
        EventCase{"SmallStepsOnePass", 1.0f / 60.0f, 23, true, {"Start", "Hit", "Cooldown"}},
        EventCase{"SmallStepsIntoSecondPass",
                  1.0f / 60.0f,
                  25,
                  true,
                  {"Start", "Hit", "Cooldown", "Start"}},
        EventCase{"OneStepOverEveryFrame", 0.35f, 1, true, {"Start", "Hit", "Cooldown"}},
        EventCase{"OneStepOverTwoPasses",
                  0.85f,
                  1,
                  true,
                  {"Start", "Hit", "Cooldown", "Start", "Hit", "Cooldown", "Start"}},
        EventCase{"NonLoopingOnlyOnce", 0.3f, 5, false, {"Start", "Hit", "Cooldown"}},
        EventCase{"ExactFrameBoundaries", 0.1f, 2, true, {"Start", "Hit"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The frame shown is floor(time x rate) (within the boundary tolerance)
// after every step, however rates and steps fall: quiet frames take a
// shortcut that must never hold a frame too long or leave it too early.
TEST_F(AnimatorTest, FrameShownFollowsThePlayheadAtAnyRateAndStep) {
    const float rates[] = {14.0f, 20.001f, 12.0f, 7.3f, 60.0f, 1000.0f, 0.5f};
    const float steps[] = {1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 30.0f, 0.0137f, 0.1f};
    for (const float rate : rates) {
        for (const float step : steps) {
            AnimationClip clip = Clip("Run", true);
            clip.frameRate = rate;
            // The clip keeps its name, so from the second round on this replaces the current state
            // and leaves its playhead alone. The Play that follows sets the time back to 0, to
            // match the fresh reference time.
            animator->AddClip(clip);
            ASSERT_TRUE(animator->Play("Run"));
            double time = 0.0;
            for (int i = 0; i < 600; ++i) {
                // A little jitter, as real frame times have.
                const float seconds = step * (i % 7 == 3 ? 1.5f : 1.0f);
                animator->Advance(seconds);
                // Sums the same float steps in double, so the reference adds little rounding of
                // its own over 600 steps.
                time += static_cast<double>(seconds);
                // For example 0.5 s at 7.3 fps is 3.65, so frame 3. The 1e-6 lets a product such
                // as 0.9999995 count as frame 1, and the wide integer holds the running frame
                // count before it is wrapped to the four frames.
                const auto expected = static_cast<int>(
                    static_cast<std::int64_t>(std::floor(time * static_cast<double>(rate) + 1e-6)) %
                    4);
                ASSERT_EQ(animator->CurrentFrame(), expected)
                    << "rate " << rate << ", step " << step << ", frame " << i;
            }
        }
    }
}

// Waits, as a unit's swing does, for the animation to pass a part of its
// loop: asleep until then, and awake, noting the frames, while it is past.
class FractionWaiter final : public engine::Component {
public:
    // While the fraction is past, this runs and notes each frame. Once a new pass or a restart
    // puts the fraction back, it goes to sleep and asks to be woken again, so a wake-up serves one
    // wait only.
    void Update() override {
        const Animator* a = animator.Get();
        // An animator that is gone counts as passed; otherwise the waiter would have nothing left
        // to wake it.
        if (a == nullptr || a->PassFraction() > fraction) {
            seen.push_back(GetTime().FrameCount());
            return;
        }
        // Going to sleep comes before asking for the wake-up, so nothing later in this call can
        // switch updating off again.
        SetUpdating(false);
        animator->WakeWhenPast(fraction, *this);
    }
    engine::Ref<Animator> animator;
    float fraction = 0.9f;
    std::vector<std::int64_t> seen;
};

// A sleeper updates in exactly the frames it would see the fraction passed
// if it looked every frame: at any rate, step and fraction, through
// restarts, speed changes, a disabled animator and a second pass in one
// step, and whether it updates after its animator or before it.
TEST_F(AnimatorTest, SleeperWakesInTheFramesItWouldSeeThePartPassed) {
    struct Case {
        float rate, step, fraction;
    };
    // At 60 fps a pass takes 0.067 s, so steps of 0.1 s go round more than once. The fraction 0 is
    // the other extreme: the test is strictly greater, so only a playhead exactly at the start of
    // a pass is not past it.
    const Case cases[] = {{20.001f, 1.0f / 60.0f, 0.9f}, {14.0f, 1.0f / 144.0f, 0.9f},
                          {12.0f, 1.0f / 30.0f, 0.5f},   {7.3f, 0.0137f, 0.95f},
                          {60.0f, 0.1f, 0.25f},          {10.0f, 1.0f / 60.0f, 0.0f}};
    for (const bool waiterFirst : {false, true}) {
        for (const Case& c : cases) {
            engine::Entity& e = *World().CreateEntity("Unit");
            // The order in which the two components are added decides which updates first, so the
            // waiter is created here or after the animator.
            FractionWaiter* waiter = waiterFirst ? e.AddComponent<FractionWaiter>() : nullptr;
            Animator* a = e.AddComponent<Animator>();
            if (waiter == nullptr) {
                waiter = e.AddComponent<FractionWaiter>();
            }
            waiter->animator = a;
            waiter->fraction = c.fraction;
            AnimationClip clip = Clip("Swing", true);
            clip.frameRate = c.rate;
            a->AddClip(clip);
            Step();  // both start
            // The starting step is not part of the comparison, so a frame noted during it is
            // thrown away.
            waiter->seen.clear();
            std::vector<std::int64_t> expected;
            for (int i = 0; i < 700; ++i) {
                // In a round of 200 frames the animator is frozen for 30, runs at 1.7 for 20, is
                // disabled for 10 and is restarted at 150. A freeze may fall on either side of the
                // fraction, so both a sleeping and a waking waiter meet it.
                switch (i % 200) {
                    case 40:
                        a->SetSpeed(0.0f);
                        break;
                    case 70:
                        a->SetSpeed(1.7f);
                        break;
                    case 90:
                        a->SetSpeed(1.0f);
                        break;
                    case 120:
                        a->SetEnabled(false);
                        break;
                    case 130:
                        a->SetEnabled(true);
                        break;
                    case 150:
                        a->Play("Swing");
                        break;
                    default:
                        break;
                }
                // One long frame that goes round the loop more than once.
                const float seconds = i == 333 ? 2.7f : c.step * (i % 7 == 3 ? 1.5f : 1.0f);
                // Read after this frame's speed change or restart but before time moves. That is
                // what a waiter updating ahead of its animator gets to see; one updating after it
                // sees the value left by the step.
                const bool passedBefore = a->PassFraction() > c.fraction;
                World().Step(seconds);
                const bool passed = waiterFirst ? passedBefore : a->PassFraction() > c.fraction;
                if (passed) {
                    expected.push_back(World().GetTime().FrameCount());
                }
            }
            // Two empty lists would compare equal, so a case in which the fraction is never passed
            // must not go through.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(waiter->seen, expected)
                << "rate " << c.rate << ", step " << c.step << ", fraction " << c.fraction
                << (waiterFirst ? ", waiter first" : "");
            World().Destroy(&e);
            // Destroying takes effect at the end of a frame; this step clears the old pair away
            // before the next case builds its own.
            Step();
        }
    }
}

TEST_F(AnimatorTest, SleeperWakesWhenItsAnimatorGoesAway) {
    animator->AddClip(Clip("Swing", true));
    auto* waiter = renderer->GetEntity().AddComponent<FractionWaiter>();
    waiter->animator = animator;
    // Two steps are 0.033 s, or 0.083 of a pass, well below the default fraction of 0.9.
    Step(2);
    ASSERT_TRUE(waiter->seen.empty());  // asleep in the first part of the pass
    World().Destroy(animator);          // at the end of the frame
    Step(2);
    // The animator still exists during the first of the two steps. In the second the waiter is
    // awake, finds the reference empty and notes that one frame.
    EXPECT_EQ(waiter->seen.size(), 1u);
}

// Frames past the 64th are looked at differently from the first 64.
TEST_F(AnimatorTest, EventsOnFramesOfALongClipFireOncePerPass) {
    AnimationClip clip = Clip("Long", true);
    // All 80 frames share one sprite, so here only the events tell how far the clip has come.
    clip.frames.assign(80, frames[0]);
    clip.frameRate = 80.0f;  // one pass a second
    clip.events = {{0, "First"}, {63, "Edge"}, {64, "Past"}, {79, "Last"}};
    animator->AddClip(clip);
    std::vector<std::string> log;
    std::vector<engine::Subscription> kept;
    for (const char* name : {"First", "Edge", "Past", "Last"}) {
        // The name is captured by value because the loop variable is gone by the time the event
        // fires.
        kept.push_back(animator->RegisterEvent(name, [&log, name] { log.push_back(name); }));
    }
    for (int i = 0; i < 45; ++i) {  // 0.75 s in 1/60 s frames: frame 60
        animator->Advance(1.0f / 60.0f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"First"}));
    // The playhead goes from 0.75 s to 1.25 s, so frames 61 to 100 are entered in one step: 63, 64
    // and 79, then 80, which is frame 0 of the next pass and fires First again.
    animator->Advance(0.5f);  // on to frame 100: the second pass's frame 20
    EXPECT_EQ(log, (std::vector<std::string>{"First", "Edge", "Past", "Last", "First"}));
}

TEST_F(AnimatorTest, EventThatPlaysAnotherStateStopsTheRestOfTheStep) {
    AnimationClip attack = Clip("Attack", true);
    attack.events = {{1, "Hit"}, {3, "Late"}};
    animator->AddClip(attack);
    animator->AddClip(Clip("Death", false));
    std::vector<std::string> log;
    auto hit = animator->RegisterEvent("Hit", [&] {
        log.push_back("Hit");
        animator->Play("Death");
    });
    auto late = animator->RegisterEvent("Late", [&] { log.push_back("Late"); });
    // Reaches frame 3.9, past both events. Hit on frame 1 switches to Death, so Late must not
    // fire, and the 0.29 s left over are not spent on Death, which would otherwise show frame 2.
    animator->Advance(0.39f);
    EXPECT_EQ(log, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    EXPECT_EQ(Shown(), 0);
}

TEST_F(AnimatorTest, DroppedRegistrationIsNoLongerCalled) {
    AnimationClip clip = Clip("Attack", true);
    clip.events = {{1, "Hit"}};
    animator->AddClip(clip);
    int hits = 0;
    {
        auto hit = animator->RegisterEvent("Hit", [&] { ++hits; });
        animator->Advance(0.15f);
    }
    // Capturing starts after the handled event. The next 0.4 s lead to 0.55 s, so frame 1 of the
    // second pass fires Hit with no handler left.
    engine::LogCapture capture;
    animator->Advance(0.4f);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(capture.Contains("Hit")) << "an event nobody handles is logged";
}

TEST_F(AnimatorTest, UnknownStateChangesNothing) {
    animator->AddClip(Clip("Move", true));
    // Leaves the start of the clip, so that a failed Play which restarted or cleared the state
    // would show up as a frame other than 1.
    animator->Advance(0.15f);
    engine::LogCapture capture;
    EXPECT_FALSE(animator->Play("Fly"));
    EXPECT_EQ(animator->CurrentStateName(), "Move");
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(capture.Contains("Fly"));
}

TEST_F(AnimatorTest, ReplacingThePlayingStateTakesItsRateLengthAndEventsAtOnce) {
    AnimationClip slow = Clip("Attack", true);
    slow.events = {{3, "Old"}};
    animator->AddClip(slow);
    std::vector<std::string> log;
    auto old = animator->RegisterEvent("Old", [&] { log.push_back("Old"); });
    auto hit = animator->RegisterEvent("Hit", [&] { log.push_back("Hit"); });
    animator->Advance(0.05f);
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.4f);

    // Same name, twice the rate, two frames only, another event.
    AnimationClip fast = Clip("Attack", false);
    fast.frames.resize(2);
    fast.frameRate = 20.0f;
    fast.events = {{1, "Hit"}};
    animator->AddClip(fast);
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.1f);
    // Replacing kept the playhead at 0.05 s, so it is now at 0.55 s, and 0.55 / 0.1 s a pass =
    // 5.5. Old belonged to the replaced clip and stays silent; Hit fires once because the new clip
    // does not loop.
    animator->Advance(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(Shown(), 1) << "the non-looping replacement holds its last frame";
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 5.5f);
}

TEST_F(AnimatorTest, AnEventThatAddsStatesLetsTheRestOfItsFrameFire) {
    AnimationClip attack = Clip("Attack", true);
    // Grow and Hit share frame 1, so states are added while the events of that frame are still
    // being worked through. Hit must follow in the same frame and again on frame 2.
    attack.events = {{1, "Grow"}, {1, "Hit"}, {2, "Hit"}};
    animator->AddClip(attack);
    std::vector<std::string> log;
    auto grow = animator->RegisterEvent("Grow", [&] {
        log.push_back("Grow");
        for (int i = 0; i < 16; ++i) {  // enough to move the list of states
            animator->AddClip(Clip(("Extra" + std::to_string(i)).c_str(), true));
        }
    });
    auto hit = animator->RegisterEvent("Hit", [&] { log.push_back("Hit"); });
    animator->Advance(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"Grow", "Hit", "Hit"}));
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
}
class AnimatorTemplate : public AnimatorTest {
protected:
    // Runs after the members are built: the library already refers to the registry, which is
    // filled before Load is called.
    AnimatorTemplate() { engine::RegisterRenderComponents(registry); }

    // Separates two kinds of failure: a template that cannot be added fails the test at once,
    // while mistakes in its content are returned for the caller to compare.
    std::vector<std::string> Load(const char* json) {
        std::string error;
        EXPECT_TRUE(
            library.Add("Knight", "knight.json", engine::Template::Json::parse(json), error))
            << error;
        return library.Validate(World());
    }

    engine::ComponentRegistry registry;
    // Takes the registry in its initialiser, so it must stay declared after it.
    engine::TemplateLibrary library{registry};
};

TEST_F(AnimatorTemplate, ReadsStatesFramesRatesAndEvents) {
    // Attack gives a length instead of a rate: 4 frames in 0.8 s are 5 fps. The default state is
    // the second one, so simply taking the first would be noticed.
    const auto errors = Load(R"({
        "name": "Knight",
        "components": [
            { "type": "SpriteRenderer", "sprite": "f0", "sortingOrder": 3, "color": "#FF000080" },
            { "type": "Animator", "defaultState": "Attack", "states": [
                { "name": "Move", "frames": ["f0", "f1"], "fps": 8 },
                { "name": "Attack", "frames": ["f0", "f1", "f2", "f3"], "length": 0.8,
                  "events": [ { "frame": 2, "function": "Attack" } ] },
                { "name": "Death", "frames": ["f2", "f3"], "fps": 4, "loop": false } ] } ]
    })");
    ASSERT_TRUE(errors.empty()) << errors.front();
    engine::Entity* knight = engine::Instantiate(World(), *library.Find("Knight"), {});
    auto* a = knight->GetComponent<Animator>();
    auto* r = knight->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(r->SortingOrder(), 3);
    EXPECT_NEAR(r->GetColor().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(a->CurrentStateLength(), 0.8f);
    ASSERT_EQ(a->Clips().size(), 3u);
    EXPECT_FLOAT_EQ(a->Clips()[0].Length(), 0.25f);
    EXPECT_FALSE(a->Clips()[2].loop);
    int blows = 0;
    auto sub = a->RegisterEvent("Attack", [&] { ++blows; });
    // 0.45 s at 5 fps is frame 2.25, just past the frame that carries the event.
    a->Advance(0.45f);
    EXPECT_EQ(blows, 1);
    EXPECT_EQ(r->GetSprite(), frames[2]);
}

TEST_F(AnimatorTemplate, ReportsBadStatesWithTheirPath) {
    const auto errors = Load(R"({
        "name": "Knight",
        "components": [
            { "type": "SpriteRenderer", "sprite": "nope" },
            { "type": "Animator", "defaultState": "Run", "states": [
                { "name": "Move", "frames": ["f0", "missing"], "fps": 8 },
                { "name": "Attack", "frames": ["f0"], "fps": 0,
                  "events": [ { "frame": 4, "function": "Attack" } ] },
                { "frames": ["f0"] } ] } ]
    })");
    // Checking goes on after an error, even within one state, and the messages come in this order:
    // the default state is reported last because it can only be judged against the whole list of
    // states.
    const std::vector<std::string> expected = {
        "components/0/sprite: unknown sprite \"nope\"",
        "components/1/states/0/frames/1: unknown sprite \"missing\"",
        "components/1/states/1/fps: expected a number above 0",
        "components/1/states/1/events/0/frame: frame 4 is not one of the state's 1 frames",
        "components/1/states/2/name: a state needs a name",
        "components/1/defaultState: no state named \"Run\""};
    // Stops here on a different count, as the loop below indexes both lists.
    ASSERT_EQ(errors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Looks for the text anywhere in the message, so a prefix in front of the path is allowed.
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
    }
}

}  // namespace
