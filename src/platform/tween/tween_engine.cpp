/*
 * Builds value tweens and sequences, drives them from a hook in FramePhase::Tweens, and kills them
 * by owner, by id or all together. Each factory passes its core through Adopt, which stamps the
 * creation frame and lists a live core in _tweens. Tick advances the listed cores and is the one
 * place that removes entries; the kill paths only mark cores as killed. That keeps indices into
 * _tweens valid while callbacks create or kill tweens in the middle of a pass. Parts of a sequence
 * are flagged nested and skipped here, since their sequence moves them.
 */
#include "platform/tween/tween_engine.h"

#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_core.h"

#include <algorithm>

namespace engine {
namespace {

// t is not clamped, so an ease that overshoots carries past the end: from 0 to 10 at t = 1.1 gives
// 11.
float LerpExact(float a, float b, float t) {
    // Exact at both ends (unlike a + (b - a) * t), so tweens land on their end value.
    return a * (1.0f - t) + b * t;
}
float Lerp(float a, float b, float t) {
    return LerpExact(a, b, t);
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t)};
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}
Color Lerp(Color a, Color b, float t) {
    return {LerpExact(a.r, b.r, t), LerpExact(a.g, b.g, t), LerpExact(a.b, b.b, t),
            LerpExact(a.a, b.a, t)};
}
float Add(float a, float b) {
    return a + b;
}
Vec2 Add(Vec2 a, Vec2 b) {
    return a + b;
}
Vec3 Add(Vec3 a, Vec3 b) {
    return a + b;
}
// Channels are summed without clamping, alpha included, so a relative end may lie outside 0 to 1.
Color Add(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// T picks its arithmetic through the Lerp and Add overloads above, so a new value type needs both.
// Capture has to run before Apply; until then _from and _to hold default values, and those would
// be written to the property.
template <typename T>
class ValueTarget final : public detail::TweenTarget {
public:
    ValueTarget(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    void Capture(bool relative) override {
        _from = _getter();
        // With a start of 5 and an _end of 3, a relative tween goes to 8 and an absolute one to 3.
        // _end itself stays untouched, so another Capture works from the original delta.
        _to = relative ? Add(_from, _end) : _end;
    }
    void Apply(float t) override { _setter(Lerp(_from, _to, t)); }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;
    T _from{};
    T _to{};
};

// The result is never null. Without a getter or setter it is a core already killed and without a
// target, which still gives the caller a handle but is never listed for ticking.
template <typename T>
std::shared_ptr<detail::TweenCore> MakeValueCore(std::function<T()> getter,
                                                 std::function<void(T)> setter, T end,
                                                 float duration) {
    auto core = std::make_shared<detail::TweenCore>(detail::TweenCore::Kind::Value);
    // A negative duration counts as zero.
    core->duration = std::max(duration, 0.0f);
    if (!getter || !setter) {
        Log().error("Tweens: a tween needs both a getter and a setter; it was not started");
        core->killed = true;
        return core;
    }
    core->target = std::make_unique<ValueTarget<T>>(std::move(getter), std::move(setter), end);
    return core;
}

}  // namespace

TweenEngine::TweenEngine(World& world) : _world(world), _alive(std::make_shared<bool>(true)) {
    // The lambda must hold the weak pointer: capturing _alive itself would keep the flag alive and
    // the check would always pass. Nothing of this may be touched before that check.
    std::weak_ptr<bool> alive = _alive;
    _world.AddPhaseHook(FramePhase::Tweens, [this, alive] {
        if (!alive.expired()) {
            Tick();
        }
    });
    _deactivated = _world.OnEntityDeactivated.Subscribe([this](Entity& e) { OnDeactivated(e); });
}

TweenEngine::~TweenEngine() {
    // Cores are shared, so one can outlive the list; killing it leaves it stopped, not merely
    // unlisted.
    for (const auto& core : _tweens) {
        core->Kill();
    }
}

// The first call also constructs the engine, and with that hooks it into the frame and subscribes
// it to deactivations.
TweenEngine& TweenEngine::Of(World& world) {
    if (TweenEngine* existing = world.GetService<TweenEngine>()) {
        return *existing;
    }
    return *world.AddService(std::make_unique<TweenEngine>(world));
}

Tween TweenEngine::Adopt(std::shared_ptr<detail::TweenCore> core) {
    core->createdFrame = _world.GetTime().FrameCount();
    // The handle is made first because the core is moved into the list below.
    Tween handle(core);
    if (!core->killed) {
        _tweens.push_back(std::move(core));
    }
    return handle;
}

Tween TweenEngine::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration) {
    return Adopt(MakeValueCore(std::move(getter), std::move(setter), end, duration));
}
Tween TweenEngine::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                      float duration) {
    return Adopt(MakeValueCore(std::move(getter), std::move(setter), end, duration));
}
Tween TweenEngine::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                      float duration) {
    return Adopt(MakeValueCore(std::move(getter), std::move(setter), end, duration));
}
Tween TweenEngine::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                      float duration) {
    return Adopt(MakeValueCore(std::move(getter), std::move(setter), end, duration));
}

Sequence TweenEngine::NewSequence() {
    auto core = std::make_shared<detail::TweenCore>(detail::TweenCore::Kind::Sequence);
    // A core starts out with OutQuad; a sequence gets Linear, leaving the easing to its parts.
    core->ease = Ease::Linear;
    Tween adopted = Adopt(core);
    return Sequence(adopted._core);
}

void TweenEngine::Tick() {
    const Time& time = _world.GetTime();
    const std::int64_t frame = time.FrameCount();
    const double scaled = static_cast<double>(time.DeltaTime());
    const double real = static_cast<double>(time.UnscaledDeltaTime());
    // Tweens created by callbacks during this pass wait for the next frame.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback run by Advance may create a tween, and the push_back
        // can reallocate _tweens.
        const std::shared_ptr<detail::TweenCore> core = _tweens[i];
        // A tween created in frame 10 is passed over in frame 10 and first advances in frame 11.
        if (core->killed || core->nested || core->createdFrame >= frame) {
            continue;
        }
        core->Advance(core->timeBase == TimeBase::Real ? real : scaled);
        // A callback may already have killed the tween during Advance, hence the second test.
        if (core->finished && !core->killed) {
            core->Kill();
        }
    }
    // Nested cores leave the list too; the sequence's items keep them alive.
    std::erase_if(_tweens, [](const auto& core) { return core->killed || core->nested; });
}

// A matching sequence is handled as a whole, so its parts are searched only when it does not match
// itself. Matching parts are killed even when complete is true. The result counts matching
// top-level entries: a matching sequence of three parts adds one.
int TweenEngine::KillMatching(const std::function<bool(const detail::TweenCore&)>& match,
                              bool complete) {
    int count = 0;
    // Parts first, so that completing a sequence never runs a part just killed.
    std::function<void(detail::TweenCore&)> killParts = [&](detail::TweenCore& seq) {
        for (auto& item : seq.items) {
            if (item.tween && !item.tween->killed) {
                if (match(*item.tween)) {
                    item.tween->Kill();
                } else {
                    killParts(*item.tween);
                }
            }
        }
    };
    // The bound is fixed before any callback runs, so a tween started by an OnComplete during this
    // pass is left playing.
    const std::size_t n = _tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<detail::TweenCore> core = _tweens[i];
        if (core->killed || core->nested) {
            continue;
        }
        if (match(*core)) {
            ++count;
            if (complete) {
                core->Complete();
            } else {
                core->Kill();
            }
        } else {
            killParts(*core);
        }
    }
    return count;
}

int TweenEngine::KillAll(const Entity& owner, bool complete) {
    return KillMatching([&owner](const detail::TweenCore& c) { return c.IsOwnedBy(owner); },
                        complete);
}

int TweenEngine::KillAll(const Component& owner, bool complete) {
    return KillMatching(
        [&owner](const detail::TweenCore& c) {
            // Only a tween bound to this very component matches; one bound to its entity does not.
            return c.hasOwner && c.ownedByComponent && c.ownerComponent.Get() == &owner;
        },
        complete);
}

int TweenEngine::KillById(std::string_view id, bool complete) {
    return KillMatching([id](const detail::TweenCore& c) { return c.id == id; }, complete);
}

int TweenEngine::KillEverything(bool complete) {
    return KillMatching([](const detail::TweenCore&) { return true; }, complete);
}

void TweenEngine::OnDeactivated(const Entity& entity) {
    if (!_tweens.empty()) {
        // Entities can be deactivated from a tween callback, in the middle of Tick. Killing only
        // marks the cores, so the running loop is not disturbed.
        KillMatching([&entity](const detail::TweenCore& c) { return c.IsOwnedBy(entity); }, false);
    }
}

std::size_t TweenEngine::ActiveCount() const {
    // Killed and nested cores stay listed until the end of the next Tick, so the list's size would
    // count too many.
    return static_cast<std::size_t>(std::count_if(
        _tweens.begin(), _tweens.end(), [](const auto& c) { return !c->killed && !c->nested; }));
}

}  // namespace engine
