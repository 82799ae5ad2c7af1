#include "presentation/ui_effects.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"

namespace {

using engine::Vec2;
using engine::Vec3;

engine::TweenEngine& Tweens(engine::Component& c) {
    return engine::TweenEngine::Of(c.GetWorld());
}

float Y(const engine::Component& c) {
    return c.GetTransform().LocalPosition().y;
}

void SetY(engine::Component& c, float y) {
    Vec3 p = c.GetTransform().LocalPosition();
    p.y = y;
    c.GetTransform().SetLocalPosition(p);
}

Vec2 Position(const engine::Component& c) {
    const Vec3 p = c.GetTransform().LocalPosition();
    return {p.x, p.y};
}

void SetPosition(engine::Component& c, Vec2 v) {
    const Vec3 p = c.GetTransform().LocalPosition();
    c.GetTransform().SetLocalPosition({v.x, v.y, p.z});
}

void SetUniformScale(engine::Component& c, float s) {
    const Vec3 old = c.GetTransform().LocalScale();
    c.GetTransform().SetLocalScale({s, s, old.z});
}

}  // namespace

// --- pulse ----------------------------------------------------------------

void PulseEffectUI::OnEnable() {
    if (PulseOnceOnEnable) {
        PulseOnce();
    }
    if (KeepGoing) {
        PulseForever();
    }
}

void PulseEffectUI::OnDisable() {
    Reset();
}

void PulseEffectUI::Reset() {
    SetUniformScale(*this, DefaultSize);
    _sequence.Kill();
    StopRoutine(_routine);
    _routine = {};
}

engine::Tween PulseEffectUI::ScaleTo(float size, float duration) {
    return Tweens(*this).To([this] { return GetTransform().LocalScale().x; },
                            [this](float s) { SetUniformScale(*this, s); }, size, duration);
}

void PulseEffectUI::PulseOnce() {
    Reset();
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(ScaleTo(NewSize, Duration * 0.5f))
        .Append(ScaleTo(DefaultSize, Duration * 0.5f))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

void PulseEffectUI::PulseForever() {
    Reset();
    _routine = StartRoutine(Forever());
}

engine::Routine PulseEffectUI::Forever() {
    engine::WaitRealSeconds wait{StartDelay};
    co_await wait;
    _sequence = Tweens(*this).NewSequence();
    _sequence.Append(ScaleTo(NewSize, Duration * 0.5f))
        .Append(ScaleTo(DefaultSize, Duration * 0.5f))
        .AppendInterval(Delay)
        .SetLoops(engine::kInfiniteLoops)
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

void PulseEffectUI::PulseDecreasedToIncreaseOnce() {
    Reset();
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(Delay)
        .Append(ScaleTo(NewSize, Duration))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

// --- jump -----------------------------------------------------------------

void JumpEffectUI::OnEnable() {
    if (KeepGoing) {
        _routine = StartRoutine(Loop());
    }
}

void JumpEffectUI::OnDisable() {
    Reset();
    StopRoutine(_routine);
    _routine = {};
}

void JumpEffectUI::Reset() {
    SetY(*this, _startPosY);
    _sequence.Kill();
}

engine::Tween JumpEffectUI::YTo(float y, float duration) {
    return Tweens(*this).To([this] { return Y(*this); }, [this](float v) { SetY(*this, v); }, y,
                            duration);
}

engine::Routine JumpEffectUI::Loop() {
    Reset();
    engine::WaitSeconds wait{StartDelay};
    co_await wait;
    _sequence = Tweens(*this).NewSequence();
    _sequence.Append(YTo(_endPosY, DurationUp).SetEase(engine::Ease::Linear))
        .Append(YTo(_startPosY, DurationDown).SetEase(engine::Ease::OutBounce))
        .AppendInterval(Delay)
        .SetLoops(engine::kInfiniteLoops)
        .SetOwner(this);
}

void JumpEffectUI::JumpOnce() {
    Reset();
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(YTo(_endPosY, DurationUp).SetEase(engine::Ease::InBounce))
        .Append(YTo(_startPosY, DurationDown).SetEase(engine::Ease::OutBounce))
        .SetOwner(this);
}

// --- move -----------------------------------------------------------------

void MoveEffectUI::OnEnable() {
    SetPosition(*this, _startPos);
    if (KeepGoing) {
        _routine = StartRoutine(Loop());
    }
}

void MoveEffectUI::OnDisable() {
    Reset();
    StopRoutine(_routine);
    _routine = {};
}

void MoveEffectUI::Reset() {
    SetPosition(*this, _startPos);
    _sequence.Kill();
}

engine::Tween MoveEffectUI::MoveTo(Vec2 to, float duration) {
    return Tweens(*this)
        .To([this] { return Position(*this); }, [this](Vec2 v) { SetPosition(*this, v); }, to,
            duration)
        .SetEase(engine::Ease::Linear);
}

engine::Routine MoveEffectUI::Loop() {
    Reset();
    engine::WaitRealSeconds wait{StartDelay};
    co_await wait;
    _sequence = Tweens(*this).NewSequence();
    _sequence.Append(MoveTo(_endPos, DurationToEnd))
        .Append(MoveTo(_startPos, DurationToStart))
        .AppendInterval(Delay)
        .SetLoops(engine::kInfiniteLoops)
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

void MoveEffectUI::MoveOnce() {
    Reset();
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(MoveTo(_endPos, DurationToEnd))
        .Append(MoveTo(_startPos, DurationToStart))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

void MoveEffectUI::MoveToEnd() {
    _sequence.Kill();
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(MoveTo(_endPos, DurationToEnd))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

// --- clouds ---------------------------------------------------------------

void CloudMoveEffect::OnEnable() {
    _actualStartPosX = GetTransform().Position().x;
    ActualDuration = endPosX != 0.0f ? Duration * (endPosX - _actualStartPosX) / endPosX : Duration;
    if (ActualDuration < 0.0f) {
        ActualDuration = 0.0f;  // already past the end: jump to the loop
    }
    auto x = [this] { return GetTransform().Position().x; };
    auto setX = [this](float v) {
        Vec3 p = GetTransform().Position();
        p.x = v;
        GetTransform().SetPosition(p);
    };
    auto& tweens = Tweens(*this);
    _sequence = tweens.NewSequence();
    _sequence.Append(tweens.To(x, setX, endPosX, ActualDuration).SetEase(engine::Ease::Linear))
        .OnComplete([this, x, setX] {
            setX(startPosX);
            _sequence = Tweens(*this).NewSequence();
            _sequence
                .Append(Tweens(*this).To(x, setX, endPosX, Duration).SetEase(engine::Ease::Linear))
                .SetLoops(engine::kInfiniteLoops)
                .SetOwner(this);
        })
        .SetOwner(this);
}

void CloudMoveEffect::OnDisable() {
    Vec3 p = GetTransform().Position();
    p.x = _actualStartPosX;
    GetTransform().SetPosition(p);
    _sequence.Kill();
}
