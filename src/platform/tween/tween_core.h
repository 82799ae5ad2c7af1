// The state of one tween or sequence, shared by the TweenEngine (which owns
// it) and the handles (which only observe it). Internal to the tween module:
// game code uses Tween, Sequence and TweenEngine.
//
// Playback is a position on the tween's own clock: seconds since it was
// created, paused time excluded, delay included. Every value and callback
// follows from moving that position (Goto), so time carries exactly across
// loop ends and sequence parts, and Complete is just a Goto to the end.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

// Reads and writes the tweened property.
class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    // Takes the start value; a relative tween's end is start plus its delta.
    virtual void Capture(bool relative) = 0;
    // Writes the value at eased progress t (0 start, 1 end; may overshoot).
    virtual void Apply(float t) = 0;
};

// Shared so a callback may replace itself while it runs.
using Callback = std::shared_ptr<const std::function<void()>>;

class TweenCore final {
public:
    enum class Kind : std::uint8_t { Value, Sequence };

    // One entry of a sequence's timeline: a part or a callback, never both.
    struct Item {
        double at = 0.0;  // seconds from the sequence's start, after its delay
        std::shared_ptr<TweenCore> tween;
        Callback callback;
    };

    explicit TweenCore(Kind kind) : kind(kind) {}

    // Length of everything: delay plus all loops; infinity when endless.
    double Full() const;
    // Length of one loop.
    double LoopLength() const { return kind == Kind::Sequence ? sequenceLength : duration; }
    int EffectiveLoops() const;
    bool Endless() const { return EffectiveLoops() < 0; }
    // False once a bound owner has gone or stopped being active.
    bool OwnerAlive() const;
    bool IsOwnedBy(const Entity& entity) const;

    // Moves the position by dt seconds of the tween's clock.
    void Advance(double dt);
    // Moves the position to `to`, applying values and running callbacks.
    void Goto(double to);
    // Jumps to the end, runs OnComplete, then kills.
    void Complete();
    // Stops this tween and its parts; no value is written, no callback runs.
    void Kill();
    int CompletedLoops() const;

    // --- settings -------------------------------------------------------
    Kind kind;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    TimeBase timeBase = TimeBase::Scaled;
    bool relative = false;
    std::string id;
    bool hasOwner = false;
    bool ownedByComponent = false;
    Ref<Entity> ownerEntity;  // the component's entity when owned by a component
    Ref<Component> ownerComponent;
    Callback onStart;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    std::unique_ptr<TweenTarget> target;

    // Sequence timeline, sorted by start time (stable in order of adding).
    std::vector<Item> items;
    double sequenceLength = 0.0;
    double lastStart = 0.0;

    // --- state ----------------------------------------------------------
    double position = 0.0;
    std::int64_t createdFrame = 0;
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool finished = false;  // at the end of its last loop
    bool nested = false;    // a part of a sequence, driven by it
    // Sequence loop whose state the parts show; -1 before the first.
    long long currentLoop = -1;

private:
    void GotoValue(double from, double to, bool reachesEnd);
    void GotoSequence(double from, double to, bool reachesEnd);
    void Render(double played);
    void RenderTimeline(double a, double b, bool includeA);
    void RewindParts();
    void FastForwardParts();
    // Snaps a position within rounding of a loop end onto it.
    double Snap(double to) const;
    // Loop ends at or before a played time (seconds after the delay).
    long long LoopsPassed(double played) const;
    // The loop whose values show at a played time; a loop end belongs to
    // the loop it ends.
    long long LoopAt(double played) const;
};

}  // namespace engine::detail
