// Handles to running tweens and sequences. A handle is a weak reference: it
// reads as inactive once its tween finished or was killed, and every call on
// an inactive handle is a harmless no-op, so callers may keep handles and
// Kill them whenever they like. The TweenEngine owns the tweens themselves.
// Setters return the handle for chaining: To(...).SetEase(Ease::OutBack).
#pragma once

#include "platform/tween/ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
class Entity;
class Sequence;
class Tween;
class TweenEngine;

namespace detail {
class TweenCore;
}

// What a tween does after each loop: start over, or play back to the start.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// Which clock drives a tween: game time (stands still at time scale 0) or
// real time (popups and pause screens animate while the game is frozen).
enum class TimeBase : std::uint8_t { Scaled, Real };

inline constexpr int kInfiniteLoops = -1;

// Shared by Tween and Sequence; Self is the handle type the setters return.
template <typename Self>
class TweenHandle {
public:
    TweenHandle() = default;

    // --- settings -------------------------------------------------------
    // Timing settings (delay, loops, relative) take effect only before the
    // tween starts and are fixed once it is put into a sequence.
    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // count: number of plays, kInfiniteLoops for ever. A yoyo play counts as
    // one loop each way.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is read as a change from the value at the start.
    Self& SetRelative(bool relative = true);
    Self& SetTimeBase(TimeBase base);
    Self& SetId(std::string id);
    // Binds the tween to an owner: it is killed (without completing) when
    // that entity, or the component's entity, is deactivated or destroyed,
    // or the component is destroyed. A tween whose owner is inactive when it
    // is first advanced is dropped.
    Self& SetOwner(Entity* owner);
    Self& SetOwner(Component* owner);

    // --- callbacks (replace any earlier one) ----------------------------
    // Once, when the delay is over and the tween takes its start values.
    Self& OnStart(std::function<void()> callback);
    // After every frame that moved the tween.
    Self& OnUpdate(std::function<void()> callback);
    // At the end of each loop, the last one included.
    Self& OnStepComplete(std::function<void()> callback);
    // Once, when the last loop ends or Complete() is called.
    Self& OnComplete(std::function<void()> callback);

    // --- control --------------------------------------------------------
    // Stops the tween. complete = false leaves the value where it is and
    // calls no callback; complete = true is Complete().
    void Kill(bool complete = false);
    // Jumps to the end value (for endless loops: the end of the current
    // forward play), runs the callbacks passed on the way and OnComplete,
    // then stops.
    void Complete();
    void Pause();
    void Play();

    // --- state ----------------------------------------------------------
    // Alive: not finished and not killed. Paused and delayed tweens are active.
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played after the delay, over all loops.
    float Elapsed() const;
    // Fraction played of all loops (of the current loop when endless).
    float ElapsedPercent() const;
    // Length of one loop in seconds, without the delay.
    float Duration() const;
    int CompletedLoops() const;

protected:
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    Self& Me() { return static_cast<Self&>(*this); }

    std::weak_ptr<detail::TweenCore> _core;

private:
    friend class TweenEngine;
    friend class Sequence;
};

// A value tween (or any tween, such as a sequence seen as one part of a
// bigger sequence).
class Tween final : public TweenHandle<Tween> {
public:
    Tween() = default;

private:
    friend class TweenEngine;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
};

// A timeline of tweens and callbacks played as one tween. Its parts follow
// its clock, pause and loops; their own time base is ignored, endless parts
// play once, and parts cannot be controlled on their own. Its timeline is
// linear (SetEase does nothing on it). Build it before it starts playing:
// parts added later are refused and stay tweens of their own.
class Sequence final : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // Adds the tween at the current end of the sequence.
    Sequence& Append(const Tween& tween);
    // Adds the tween at the start of the part added last, to run with it.
    Sequence& Join(const Tween& tween);
    // Adds the tween at atSeconds from the start of the sequence.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // Extends the sequence by seconds of nothing.
    Sequence& AppendInterval(float seconds);
    // Runs callback when playback passes the current end of the sequence.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // This sequence as a part of another sequence.
    Tween AsTween() const;

private:
    friend class TweenEngine;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
    Sequence& AddPart(double at, const Tween& tween);
    Sequence& AddCallback(double at, std::function<void()> callback);
};

}  // namespace engine
