/*
 * Puts checked calls over TweenCore, which holds the state. Each handle call locks its weak
 * pointer and, if the core still exists, reads it or changes fields the core uses as it plays.
 * Sequence builds its timeline here: AddPart and AddCallback insert into a list sorted by start
 * time, while Append, Join and Insert only choose that time. Building must be over before the
 * sequence starts or becomes a part itself.
 */
#include "platform/tween/tween.h"

#include "platform/core/log.h"
#include "platform/runtime/component.h"
#include "platform/runtime/entity.h"
#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// An empty function becomes null, so a setter given one clears the callback. Shared ownership lets
// Fire keep the function alive while it replaces itself.
detail::Callback Wrap(std::function<void()> callback) {
    if (!callback) {
        return nullptr;
    }
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

// A live tween whose timing may still change: not started, not a part.
bool TimingOpen(const detail::TweenCore& c, const char* what) {
    // AddPart takes the part's full length once, so a later change to its delay or loops would
    // leave the sequence's length wrong. A started tween is refused too, but without a warning.
    if (c.nested) {
        Log().warn("Tweens: {} of a sequence's part is fixed once it is added", what);
        return false;
    }
    return !c.started;
}

// Parts follow their sequence; they are not controlled on their own.
bool Controllable(const detail::TweenCore& c) {
    if (c.nested) {
        Log().warn("Tweens: a sequence's part is controlled through its sequence");
        return false;
    }
    return true;
}

}  // namespace

template <typename Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    // Allowed while running: the curve is read at each render, so a change in mid-play can make
    // the value jump. A sequence ignores the call.
    if (auto c = _core.lock(); c && !c->killed && c->kind == detail::TweenCore::Kind::Value) {
        c->ease = ease;
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (auto c = _core.lock(); c && !c->killed && TimingOpen(*c, "the delay")) {
        c->delay = std::max(seconds, 0.0f);
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (auto c = _core.lock(); c && !c->killed && TimingOpen(*c, "the loops")) {
        // A count of -5 becomes kInfiniteLoops and 0 becomes 1, so a tween plays at least once.
        c->loops = count < 0 ? kInfiniteLoops : std::max(count, 1);
        c->loopType = type;
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::SetRelative(bool relative) {
    if (auto c = _core.lock(); c && !c->killed && !c->started) {
        c->relative = relative;
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::SetTimeBase(TimeBase base) {
    if (auto c = _core.lock(); c && !c->killed) {
        c->timeBase = base;
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::SetId(std::string id) {
    if (auto c = _core.lock(); c && !c->killed) {
        c->id = std::move(id);
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::SetOwner(Entity* owner) {
    if (auto c = _core.lock(); c && !c->killed) {
        // Kept apart from the reference, which reads null once the entity is gone: OwnerAlive must
        // tell a tween that never had an owner from one that lost it.
        c->hasOwner = owner != nullptr;
        c->ownedByComponent = false;
        c->ownerEntity = owner;
        c->ownerComponent.Reset();
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::SetOwner(Component* owner) {
    if (auto c = _core.lock(); c && !c->killed) {
        c->hasOwner = owner != nullptr;
        c->ownedByComponent = owner != nullptr;
        c->ownerEntity = owner != nullptr ? &owner->GetEntity() : nullptr;
        c->ownerComponent = owner;
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
    if (auto c = _core.lock(); c && !c->killed) {
        c->onStart = Wrap(std::move(callback));
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    if (auto c = _core.lock(); c && !c->killed) {
        c->onUpdate = Wrap(std::move(callback));
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> callback) {
    if (auto c = _core.lock(); c && !c->killed) {
        c->onStepComplete = Wrap(std::move(callback));
    }
    return Me();
}

template <typename Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (auto c = _core.lock(); c && !c->killed) {
        c->onComplete = Wrap(std::move(callback));
    }
    return Me();
}

template <typename Self>
void TweenHandle<Self>::Kill(bool complete) {
    if (auto c = _core.lock(); c && !c->killed && Controllable(*c)) {
        if (complete) {
            c->Complete();
        } else {
            c->Kill();
        }
    }
}

template <typename Self>
void TweenHandle<Self>::Complete() {
    Kill(true);
}

template <typename Self>
void TweenHandle<Self>::Pause() {
    if (auto c = _core.lock(); c && !c->killed && Controllable(*c)) {
        // Advance looks at this flag but Goto does not, so Complete still works on a paused tween.
        c->paused = true;
    }
}

template <typename Self>
void TweenHandle<Self>::Play() {
    if (auto c = _core.lock(); c && !c->killed && Controllable(*c)) {
        c->paused = false;
    }
}

template <typename Self>
bool TweenHandle<Self>::IsActive() const {
    const auto c = _core.lock();
    return c && !c->killed;
}

template <typename Self>
bool TweenHandle<Self>::IsPlaying() const {
    const auto c = _core.lock();
    return c && !c->killed && !c->paused;
}

template <typename Self>
float TweenHandle<Self>::Elapsed() const {
    const auto c = _core.lock();
    if (!c) {
        return 0.0f;
    }
    // position counts the delay as well: with a delay of 0.5, position 0.3 reads as 0 and position
    // 2 as 1.5.
    return static_cast<float>(std::max(0.0, c->position - static_cast<double>(c->delay)));
}

template <typename Self>
float TweenHandle<Self>::ElapsedPercent() const {
    const auto c = _core.lock();
    if (!c) {
        return 0.0f;
    }
    const double played = std::max(0.0, c->position - static_cast<double>(c->delay));
    const double len = c->LoopLength();
    // There is no total to divide by, so this is the share of the current loop: 2.5 s into 2 s
    // loops gives 0.25.
    if (c->Endless()) {
        return static_cast<float>(std::fmod(played, len) / len);
    }
    const double total = static_cast<double>(c->EffectiveLoops()) * len;
    if (total <= 0.0) {
        return c->finished ? 1.0f : 0.0f;
    }
    return static_cast<float>(std::clamp(played / total, 0.0, 1.0));
}

template <typename Self>
float TweenHandle<Self>::Duration() const {
    const auto c = _core.lock();
    return c ? static_cast<float>(c->LoopLength()) : 0.0f;
}

template <typename Self>
int TweenHandle<Self>::CompletedLoops() const {
    const auto c = _core.lock();
    return c ? c->CompletedLoops() : 0;
}

// The member bodies are in this source file, so other files can link against them only because
// both handle types are instantiated here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// --- sequences ----------------------------------------------------------

Sequence& Sequence::AddPart(double at, const Tween& tween) {
    const auto seq = _core.lock();
    const auto part = tween._core.lock();
    if (!seq || seq->killed || seq->kind != detail::TweenCore::Kind::Sequence) {
        return *this;
    }
    if (seq->started || seq->nested) {
        Log().warn("Tweens: parts cannot be added to a sequence that is playing or nested");
        return *this;
    }
    // Items own their parts, so a sequence added to itself would keep itself alive, and a part in
    // two sequences would be moved by both.
    if (!part || part->killed || part->nested || part->started || part == seq) {
        Log().warn("Tweens: only a new tween that is in no sequence can be added to one");
        return *this;
    }
    // An endless part would have an infinite Full(), and with it the sequence's length.
    if (part->loops < 0) {
        Log().warn("Tweens: an endless tween plays once inside a sequence");
        part->loops = 1;
    }
    part->nested = true;
    // Play() is refused on a part, so a pause set earlier could not be lifted through its handle.
    part->paused = false;
    at = std::max(at, 0.0);
    // upper_bound places a new item after those with the same time, so in forward play items at
    // equal times run in the order they were added.
    auto pos =
        std::upper_bound(seq->items.begin(), seq->items.end(), at,
                         [](double t, const detail::TweenCore::Item& i) { return t < i.at; });
    seq->items.insert(pos, detail::TweenCore::Item{at, part, nullptr});
    // Set only for parts, so Join after a callback or an interval still lines up with the part
    // added last.
    seq->lastStart = at;
    // Full() counts delay and loops: a part added at 1 with a 0.5 s delay and two 1 s loops ends
    // at 3.5. One that ends sooner leaves the length alone.
    seq->sequenceLength = std::max(seq->sequenceLength, at + part->Full());
    return *this;
}

Sequence& Sequence::AddCallback(double at, std::function<void()> callback) {
    const auto seq = _core.lock();
    if (!seq || seq->killed || seq->kind != detail::TweenCore::Kind::Sequence || !callback) {
        return *this;
    }
    if (seq->started || seq->nested) {
        Log().warn("Tweens: callbacks cannot be added to a sequence that is playing or nested");
        return *this;
    }
    at = std::max(at, 0.0);
    auto pos =
        std::upper_bound(seq->items.begin(), seq->items.end(), at,
                         [](double t, const detail::TweenCore::Item& i) { return t < i.at; });
    seq->items.insert(pos, detail::TweenCore::Item{at, nullptr, Wrap(std::move(callback))});
    // A callback takes no time, so it lengthens the sequence only when placed past its end.
    seq->sequenceLength = std::max(seq->sequenceLength, at);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    const auto seq = _core.lock();
    // After a 1 s part and a 0.5 s interval the next part starts at 1.5.
    return AddPart(seq ? seq->sequenceLength : 0.0, tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    const auto seq = _core.lock();
    return AddPart(seq ? seq->lastStart : 0.0, tween);
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    return AddPart(static_cast<double>(atSeconds), tween);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto seq = _core.lock(); seq && !seq->killed && !seq->started && !seq->nested) {
        seq->sequenceLength += static_cast<double>(std::max(seconds, 0.0f));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    const auto seq = _core.lock();
    return AddCallback(seq ? seq->sequenceLength : 0.0, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    return AddCallback(static_cast<double>(atSeconds), std::move(callback));
}

Tween Sequence::AsTween() const {
    // Both handles share one core, so a call through either acts on the same sequence.
    return Tween(_core);
}

}  // namespace engine
