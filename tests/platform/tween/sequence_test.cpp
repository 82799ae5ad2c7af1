// Sequences in a running world: where appended, joined and inserted parts
// start and end, intervals and callbacks, chained moves of one property,
// loops and yoyo of the whole timeline, its clock, kill and complete, and
// parts whose owner dies.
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
using engine::Sequence;
using engine::TimeBase;
using engine::Tween;

// Fixture for the sequence tests: a to d are the floats that parts animate, and log collects what
// the callbacks report. Comparing the whole log with an expected list checks order and timing
// together.
class SequenceTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    engine::TweenEngine& Tweens() { return engine::TweenEngine::Of(World()); }

    // Stamps an entry with the current frame, so a part that starts during the first step is
    // logged as "A.start@1".
    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(World().GetTime().FrameCount()));
    }
    // A linear tween of value that notes its start and end under name.
    Tween Part(const std::string& name, float& value, float end, float duration) {
        // The getter and setter hold value by reference, so the float has to outlive the tween.
        // The name is captured by copy, because the callbacks run after this call has returned.
        return Tweens()
            .To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Note(name + ".start"); })
            .OnComplete([this, name] { Note(name + ".end"); });
    }
    // Builds a callback for later use, so it too keeps its own copy of the name.
    std::function<void()> Noter(const std::string& name) {
        return [this, name] { Note(name); };
    }

    std::vector<std::string> log;
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
};

using Log = std::vector<std::string>;

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackStartWhereTheyBelong) {
    Sequence seq = Tweens()
                       .NewSequence()
                       .Append(Part("A", a, 1.0f, 0.5f))
                       .Join(Part("B", b, 1.0f, 0.25f))
                       .AppendInterval(0.25f)
                       .AppendCallback(Noter("callback"))
                       .Append(Part("C", c, 1.0f, 0.5f))
                       .Insert(1.0f, Part("D", d, 1.0f, 0.25f))
                       .OnComplete(Noter("sequence.end"));
    // A fills 0 to 0.5 s with B joined at its start, the interval runs to 0.75 s, and C runs from
    // there to 1.25 s. D is inserted at 1.0 s and lasts 0.25 s, so it ends with C and adds no
    // length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    // Frame 45 is 0.75 s, the exact moment C starts, so C has begun but its value has not moved
    // yet.
    Step(45);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    // Frame 60 is 1.0 s: C has played 0.25 s of its 0.5 s.
    Step(15);
    EXPECT_NEAR(c, 0.5f, 1e-5f);
    Step(30);
    // Entries that share a frame keep timeline order: the callback comes before the C that was
    // appended after it, and the sequence's own completion comes after the last part ends.
    EXPECT_EQ(log, (Log{"A.start@1", "B.start@1", "B.end@15", "A.end@30", "callback@45",
                        "C.start@45", "D.start@60", "C.end@75", "D.end@75", "sequence.end@75"}));
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

// The second part has to read its start value when it begins, not when it is built. At frame 45 it
// is halfway from 1 to 3, which gives 2; a start value of 0 read at creation would give 1.5.
TEST_F(SequenceTest, ChainedMovesOfOnePropertyStartWhereThePreviousEnded) {
    Tweens().NewSequence().Append(Part("up", a, 1.0f, 0.5f)).Append(Part("on", a, 3.0f, 0.5f));
    Step(45);
    EXPECT_NEAR(a, 2.0f, 1e-5f);
    Step(15);
    EXPECT_EQ(a, 3.0f);
}

TEST_F(SequenceTest, DelayedPartAndDelayedSequence) {
    // The two delays add up: 0.5 s for the sequence and 0.25 s for the part put the start of A at
    // frame 45. The part's delay also counts towards its length in the timeline, so the callback
    // waits until frame 60.
    Sequence seq = Tweens()
                       .NewSequence()
                       .Append(Part("A", a, 1.0f, 0.25f).SetDelay(0.25f))
                       .AppendCallback(Noter("callback"))
                       .SetDelay(0.5f);
    Step(60);
    EXPECT_EQ(log, (Log{"A.start@45", "A.end@60", "callback@60"}));
    EXPECT_FALSE(seq.IsActive());
}

// One way of looping a whole timeline, with the complete log and the final value it has to
// produce.
struct SequenceLoopCase {
    const char* name;
    LoopType type;
    Log expected;
    float endValue;
    friend void PrintTo(const SequenceLoopCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceLoops : public SequenceTest,
                      public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoops, ReplayTheTimelineAndItsCallbacks) {
    const SequenceLoopCase& param = GetParam();
    Tweens()
        .NewSequence()
        .AppendCallback(Noter("begin"))
        .Append(Tweens()
                    .To([this] { return a; }, [this](float v) { a = v; }, 1.0f, 0.5f)
                    .SetEase(Ease::Linear))
        .AppendCallback(Noter("finish"))
        .SetLoops(2, param.type)
        .OnStepComplete(Noter("loop"))
        .OnComplete(Noter("end"));
    // Frame 45 is 0.25 s into the second loop. A restart is then rising from 0 and a yoyo falling
    // from 1, so both pass 0.5.
    Step(45);
    EXPECT_NEAR(a, 0.5f, 1e-5f) << "halfway through the second loop, either way";
    // Runs to frame 75, past the end at frame 60, so that a stray extra loop or callback would
    // show in the log.
    Step(30);
    EXPECT_EQ(log, param.expected);
    EXPECT_EQ(a, param.endValue);
}

// With Restart, "begin" sits at time 0 of the new loop and fires on frame 31, the first frame that
// plays into it. With Yoyo the second loop runs backwards, so "begin" is reached last, on frame
// 60, and "finish" is not repeated at the turning point.
INSTANTIATE_TEST_SUITE_P(
    Tween, SequenceLoops,
    ::testing::Values(SequenceLoopCase{"Restart",
                                       LoopType::Restart,
                                       {"begin@1", "finish@30", "loop@30", "begin@31", "finish@60",
                                        "loop@60", "end@60"},
                                       1.0f},
                      SequenceLoopCase{
                          "Yoyo",
                          LoopType::Yoyo,
                          {"begin@1", "finish@30", "loop@30", "begin@60", "loop@60", "end@60"},
                          0.0f}),
    [](const ::testing::TestParamInfo<SequenceLoopCase>& info) { return info.param.name; });

// The inner sequence lasts 1 s, so the outer one plays forwards up to frame 60 and backwards up to
// frame 120. On the way back the parts have to run in reverse order, y before x.
TEST_F(SequenceTest, NestedSequencePlaysBackwardsInsideAYoyo) {
    Sequence inner =
        Tweens().NewSequence().Append(Part("x", a, 1.0f, 0.5f)).Append(Part("y", b, 1.0f, 0.5f));
    Tweens().NewSequence().Append(inner.AsTween()).SetLoops(2, LoopType::Yoyo);
    Step(60);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    // Frame 75 is halfway back through y, while x still holds its end value.
    Step(15);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    // By frame 105 y is back at 0 and x is halfway back.
    Step(30);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(b, 0.0f);
    Step(15);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, NestedSequenceReplaysItsCallbacksWhenItsParentRestarts) {
    Sequence inner = Tweens()
                         .NewSequence()
                         .AppendCallback(Noter("inner.begin"))
                         .Append(Part("x", a, 1.0f, 0.5f));
    Tweens().NewSequence().Append(inner.AsTween()).SetLoops(2);
    Step(60);
    // The inner callback fires again in the second loop, on frame 31, and x reports its end in
    // both loops. The start of x is reported just once, since a replay is not a new start.
    EXPECT_EQ(log, (Log{"inner.begin@1", "x.start@1", "x.end@30", "inner.begin@31", "x.end@60"}));
    EXPECT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, SequenceClockRulesItsParts) {
    Sequence real =
        Tweens().NewSequence().Append(Part("A", a, 1.0f, 1.0f)).SetTimeBase(TimeBase::Real);
    // A part's own real clock does not make a scaled sequence run.
    Sequence scaled =
        Tweens().NewSequence().Append(Part("B", b, 1.0f, 1.0f).SetTimeBase(TimeBase::Real));
    // Freezes scaled time while frames go on, so just the sequence on the real clock can advance.
    World().GetTime().SetTimeScale(0.0f);
    Step(60);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(real.IsActive());
    EXPECT_TRUE(scaled.IsActive());
}

// One way of stopping a sequence midway, with the log and the values of its first and last parts
// that must result.
struct StopCase {
    const char* name;
    bool complete;
    Log expected;
    float a, c;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceStop : public SequenceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceStop, StopsEveryPart) {
    const StopCase& param = GetParam();
    // The handle is kept so that the test can check that stopping the sequence also ends the part.
    Tween first = Part("A", a, 1.0f, 0.5f);
    Sequence seq = Tweens()
                       .NewSequence()
                       .Append(first)
                       .AppendCallback(Noter("callback"))
                       .Append(Part("C", c, 1.0f, 0.5f))
                       .OnComplete(Noter("sequence.end"));
    // Frame 15 is halfway through A, before the callback and C have been reached.
    Step(15);
    seq.Kill(param.complete);
    Step(60);
    EXPECT_EQ(log, param.expected);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(first.IsActive());
    // The first part may have stopped at a computed midpoint and is compared with a tolerance. C
    // is either untouched or set to its end, so it is compared exactly.
    EXPECT_NEAR(a, param.a, 1e-5f);
    EXPECT_EQ(c, param.c);
}

// A plain kill adds nothing to the log and leaves C at 0. Completing plays out the rest of the
// timeline on frame 15 in its normal order, including the start and end of C, which had not begun.
INSTANTIATE_TEST_SUITE_P(Tween, SequenceStop,
                         ::testing::Values(StopCase{"Kill", false, {"A.start@1"}, 0.5f, 0.0f},
                                           StopCase{"Complete",
                                                    true,
                                                    {"A.start@1", "A.end@15", "callback@15",
                                                     "C.start@15", "C.end@15", "sequence.end@15"},
                                                    1.0f,
                                                    1.0f}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return info.param.name;
                         });

// MoveTo binds its tween to the toast, while A has no owner. Losing the first must neither stop
// the second nor keep the sequence from finishing at frame 60.
TEST_F(SequenceTest, PartWhoseOwnerDiesLeavesTheRestPlaying) {
    Entity* toast = World().CreateEntity("Toast");
    Sequence seq = Tweens()
                       .NewSequence()
                       .Append(engine::MoveTo(*toast, {4.0f, 0.0f, 0.0f}, 0.5f))
                       .Join(Part("A", a, 1.0f, 1.0f));
    Step(15);
    World().Destroy(toast);
    Step(45);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, (Log{"A.start@1", "A.end@60"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, HidingTheSequencesOwnerKillsIt) {
    Entity* panel = World().CreateEntity("Popup");
    // The owner is set on the sequence, not on the part, so hiding the panel has to reach A
    // through the sequence.
    Sequence seq = Tweens().NewSequence().Append(Part("A", a, 1.0f, 1.0f)).SetOwner(panel);
    Step(30);
    panel->SetActive(false);
    Step(30);
    EXPECT_FALSE(seq.IsActive());
    // A stays where frame 30 left it and logs no end, so this is a kill and not a completion.
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(log, (Log{"A.start@1"}));
}

TEST_F(SequenceTest, PartsFollowTheirSequenceAndLateAdditionsAreRefused) {
    engine::LogCapture capture;
    Tween part = Part("A", a, 1.0f, 0.5f);
    Sequence seq = Tweens().NewSequence().Append(part);
    // Both calls are refused for a part that belongs to a sequence: A still starts on frame 1 and
    // ends on frame 30.
    part.Kill();
    part.SetDelay(1.0f);
    // The first step sets the sequence playing, and from then on it takes no more parts, so its
    // duration stays 0.5 s.
    Step();
    Tween late = Part("late", b, 1.0f, 0.5f);
    seq.Append(late);
    late.Kill();  // a refused part stays a tween of its own
    // A part can belong to one sequence at a time, so this second one is refused.
    Tweens().NewSequence().Append(part);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    Step(29);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log, (Log{"A.start@1", "A.end@30"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(capture.Contains("controlled through its sequence"));
    EXPECT_TRUE(capture.Contains("playing"));
    EXPECT_TRUE(capture.Contains("in no sequence"));
}

}  // namespace
