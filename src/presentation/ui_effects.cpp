/*
 * Animates interface elements with tweens of position, angle, scale, opacity or fill. The helpers
 * at the top read and write one value each, and the effects build on them for the tweens and
 * sequences they hold in members, so that a later call or a disable can kill them. Looping effects
 * with a start delay wait in a routine first and build the endless sequence afterwards, so the
 * delay is passed once and not on each round. Stopping such an effect means ending both routine
 * and sequence: a routine still waiting would otherwise start a new sequence later.
 */
#include "presentation/ui_effects.h"

#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <cmath>

namespace {

using engine::Vec2;
using engine::Vec3;

engine::TweenEngine& Tweens(engine::Component& c) {
    return engine::TweenEngine::Of(c.GetWorld());
}

using engine::ui::RectTransform;

float Y(const RectTransform& rect) {
    return rect.AnchoredPosition().y;
}

void SetY(RectTransform& rect, float y) {
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

float X(const RectTransform& rect) {
    return rect.AnchoredPosition().x;
}

void SetX(RectTransform& rect, float x) {
    rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
}

float Z(const engine::Component& c) {
    return c.GetTransform().LocalEulerAngles().z;
}

void SetZ(engine::Component& c, float degrees) {
    engine::Vec3 e = c.GetTransform().LocalEulerAngles();
    e.z = degrees;
    c.GetTransform().SetLocalEulerAngles(e);
}

float Scale(const engine::Component& c) {
    return c.GetTransform().LocalScale().x;
}

void SetUniformScale(engine::Component& c, float s) {
    const Vec3 old = c.GetTransform().LocalScale();
    c.GetTransform().SetLocalScale({s, s, old.z});
}

// A tween of the rectangle's anchored position along one axis, reaching the
// rectangle through a checked reference so a destroyed rectangle is skipped.
engine::Tween AxisTo(engine::Component& owner, RectTransform* rect, bool alongX, float end,
                     float duration) {
    engine::Ref<RectTransform> ref(rect);
    return Tweens(owner).To(
        [ref, alongX] {
            RectTransform* r = ref.Get();
            return r == nullptr ? 0.0f : (alongX ? X(*r) : Y(*r));
        },
        [ref, alongX](float v) {
            if (RectTransform* r = ref.Get()) {
                alongX ? SetX(*r, v) : SetY(*r, v);
            }
        },
        end, duration);
}

// Both callbacks hold the component by reference, so the tween must not outlive it; the callers
// here tie their tween or sequence to it with SetOwner.
engine::Tween UniformScaleTo(engine::Component& owner, float size, float duration) {
    return Tweens(owner).To([&owner] { return Scale(owner); },
                            [&owner](float s) { SetUniformScale(owner, s); }, size, duration);
}

}  // namespace

namespace ui_effects_detail {

// Finds the rectangle on first use and caches it, searching again if the cached one is gone.
// Failure is logged once per lookup object, though callers may ask many times, and gives null,
// which the caller has to handle. effect only names the component in that message.
RectTransform* RectLookup::Get(engine::Component& owner, const char* effect) {
    if (RectTransform* r = _rect.Get()) {
        return r;
    }
    _rect = owner.GetComponent<RectTransform>();
    if (!_rect && !_reported) {
        _reported = true;
        engine::Log().error("{} on \"{}\" needs a RectTransform; it does nothing", effect,
                            owner.GetEntity().Name());
    }
    return _rect.Get();
}

}  // namespace ui_effects_detail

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

// Brings the element to rest and ends both ways of pulsing; the three methods that start a pulse
// call it first, so a new pulse replaces the old one.
void PulseEffectUI::Reset() {
    SetUniformScale(*this, DefaultSize);
    _sequence.Kill();
    StopRoutine(_routine);
    _routine = {};
}

engine::Tween PulseEffectUI::ScaleTo(float size, float duration) {
    return UniformScaleTo(*this, size, duration);
}

// Half of Duration goes into each direction: with StartDelay 1 and Duration 0.4, the peak comes at
// 1.2 s and rest at 1.4 s.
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

// The routine ends as soon as the sequence is set up; the sequence then runs by itself. With
// Duration 0.4 and Delay 1 a round takes 1.4 s.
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

// A single leg over the full Duration, after Delay and not StartDelay; the element stays at
// NewSize until something resets it.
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

// Puts the element at its start height and kills the sequence, but does not touch the routine:
// Loop calls this from inside it, so OnDisable stops it separately.
void JumpEffectUI::Reset() {
    if (RectTransform* rect = _rect.Get(*this, "JumpEffectUI")) {
        SetY(*rect, _startPosY);
    }
    _sequence.Kill();
}

engine::Tween JumpEffectUI::YTo(float y, float duration) {
    return AxisTo(*this, _rect.Get(*this, "JumpEffectUI"), false, y, duration);
}

// Rises at even speed and lands with a bounce, then rests for Delay before the next round. The
// wait is WaitSeconds and no time base is set, where the pulse, move and shine effects ask for
// real time.
engine::Routine JumpEffectUI::Loop() {
    Reset();
    engine::WaitSeconds wait{StartDelay};
    co_await wait;
    // Checked after the wait, as the rectangle may have gone in the meantime; without one the
    // sequence would loop and move nothing.
    if (_rect.Get(*this, "JumpEffectUI") == nullptr) {
        co_return;
    }
    _sequence = Tweens(*this).NewSequence();
    _sequence.Append(YTo(_endPosY, DurationUp).SetEase(engine::Ease::Linear))
        .Append(YTo(_startPosY, DurationDown).SetEase(engine::Ease::OutBounce))
        .AppendInterval(Delay)
        .SetLoops(engine::kInfiniteLoops)
        .SetOwner(this);
}

void JumpEffectUI::JumpOnce() {
    Reset();
    if (_rect.Get(*this, "JumpEffectUI") == nullptr) {
        return;
    }
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(YTo(_endPosY, DurationUp).SetEase(engine::Ease::InBounce))
        .Append(YTo(_startPosY, DurationDown).SetEase(engine::Ease::OutBounce))
        .SetOwner(this);
}

// --- move -----------------------------------------------------------------

void MoveEffectUI::OnEnable() {
    if (RectTransform* rect = _rect.Get(*this, "MoveEffectUI")) {
        rect->SetAnchoredPosition(_startPos);
    }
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
    if (RectTransform* rect = _rect.Get(*this, "MoveEffectUI")) {
        rect->SetAnchoredPosition(_startPos);
    }
    _sequence.Kill();
}

engine::Tween MoveEffectUI::MoveTo(Vec2 to, float duration) {
    engine::Ref<RectTransform> ref(_rect.Get(*this, "MoveEffectUI"));
    return Tweens(*this)
        .To(
            [ref] {
                const RectTransform* r = ref.Get();
                return r == nullptr ? Vec2{} : r->AnchoredPosition();
            },
            [ref](Vec2 v) {
                if (RectTransform* r = ref.Get()) {
                    r->SetAnchoredPosition(v);
                }
            },
            to, duration)
        .SetEase(engine::Ease::Linear);
}

engine::Routine MoveEffectUI::Loop() {
    Reset();
    engine::WaitRealSeconds wait{StartDelay};
    co_await wait;
    if (_rect.Get(*this, "MoveEffectUI") == nullptr) {
        co_return;
    }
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
    if (_rect.Get(*this, "MoveEffectUI") == nullptr) {
        return;
    }
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(MoveTo(_endPos, DurationToEnd))
        .Append(MoveTo(_startPos, DurationToStart))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

// Unlike MoveOnce it does not jump back to _startPos first, so the element goes on from where it
// stands, and it remains at _endPos afterwards.
void MoveEffectUI::MoveToEnd() {
    _sequence.Kill();
    if (_rect.Get(*this, "MoveEffectUI") == nullptr) {
        return;
    }
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(MoveTo(_endPos, DurationToEnd))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

// --- rotate ---------------------------------------------------------------

void RotateEffectUI::OnEnable() {
    // The shortest way from the current angle to -180°: from rest (0°) that
    // is half a turn clockwise.
    const float from = Z(*this);
    // fmod keeps the sign and a size below 360; the two corrections bring the turn into -180 up to
    // but not including 180. From 90° it is -270, corrected to 90, so the target is 180°, the same
    // direction as -180°.
    float turn = std::fmod(-180.0f - from, 360.0f);
    if (turn >= 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    auto& tweens = Tweens(*this);
    _sequence = tweens.NewSequence();
    // The target is from + turn and not a plain -180, because the tween runs over numbers: from 90
    // it would otherwise go 270 degrees round.
    _sequence
        .Append(tweens
                    .To([this] { return Z(*this); }, [this](float z) { SetZ(*this, z); },
                        from + turn, Duration)
                    .SetEase(engine::Ease::Linear))
        .SetLoops(engine::kInfiniteLoops)
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

void RotateEffectUI::OnDisable() {
    SetZ(*this, 0.0f);
    _sequence.Kill();
}

// --- shine ----------------------------------------------------------------

void ShineEffectUI::OnEnable() {
    if (KeepGoing) {
        ShineForever();
    }
}

void ShineEffectUI::OnDisable() {
    Reset();
    StopRoutine(_routine);
    _routine = {};
}

void ShineEffectUI::Reset() {
    if (RectTransform* rect = _rect.Get(*this, "ShineEffectUI")) {
        SetX(*rect, _startPosX);
    }
    _sequence.Kill();
}

engine::Tween ShineEffectUI::XTo(float x, float duration) {
    return AxisTo(*this, _rect.Get(*this, "ShineEffectUI"), true, x, duration)
        .SetEase(engine::Ease::Linear);
}

void ShineEffectUI::ShineForever() {
    // A second call replaces the sweep instead of running two.
    _sequence.Kill();
    StopRoutine(_routine);
    _routine = StartRoutine(Forever());
}

engine::Routine ShineEffectUI::Forever() {
    engine::WaitRealSeconds wait{StartDelay};
    co_await wait;
    if (_rect.Get(*this, "ShineEffectUI") == nullptr) {
        co_return;
    }
    _sequence = Tweens(*this).NewSequence();
    _sequence.Append(XTo(_endPosX, Duration))
        .AppendInterval(Delay)
        .SetLoops(engine::kInfiniteLoops)
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

// After the single sweep the element is put back at _startPosX in one step, without a visible
// return sweep.
void ShineEffectUI::ShineOnce() {
    Reset();
    if (_rect.Get(*this, "ShineEffectUI") == nullptr) {
        return;
    }
    _sequence = Tweens(*this).NewSequence();
    _sequence.AppendInterval(StartDelay)
        .Append(XTo(_endPosX, Duration))
        .OnComplete([this] {
            if (RectTransform* rect = _rect.Get(*this, "ShineEffectUI")) {
                SetX(*rect, _startPosX);
            }
        })
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

// --- sparkle --------------------------------------------------------------

void SparkleEffectUI::OnEnable() {
    // Size 0 keeps the sparkle invisible through StartDelay; the angle is cleared as the spin is
    // relative and would otherwise add to what the last run left.
    SetUniformScale(*this, 0.0f);
    SetZ(*this, 0.0f);
    _routine = StartRoutine(Run());
}

void SparkleEffectUI::OnDisable() {
    _rotateSequence.Kill();
    _scaleSequence.Kill();
    StopRoutine(_routine);
    _routine = {};
}

engine::Routine SparkleEffectUI::Run() {
    engine::WaitRealSeconds wait{StartDelay};
    co_await wait;
    auto& tweens = Tweens(*this);
    // Spin and size are separate sequences of equal length, Duration plus Delay, so they stay in
    // step round after round.
    _rotateSequence = tweens.NewSequence();
    _rotateSequence
        .Append(tweens
                    .To([this] { return Z(*this); }, [this](float z) { SetZ(*this, z); },
                        kTurnDegrees, Duration)
                    .SetRelative())
        .AppendInterval(Delay)
        .SetLoops(engine::kInfiniteLoops)
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
    _scaleSequence = tweens.NewSequence();
    // Grows for the first half and shrinks for the second: with Duration 1 the peak is at 0.5 s,
    // when half the spin's time has passed.
    _scaleSequence
        .Append(UniformScaleTo(*this, kPeakSize, Duration * 0.5f).SetEase(engine::Ease::Linear))
        .Append(UniformScaleTo(*this, 0.0f, Duration * 0.5f).SetEase(engine::Ease::Linear))
        .AppendInterval(Delay)
        .SetLoops(engine::kInfiniteLoops)
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(this);
}

// --- floating text --------------------------------------------------------

engine::ui::Text* TextMoveFadeEffectUI::GetText() {
    if (!_text) {
        _text = GetComponent<engine::ui::Text>();
    }
    return _text.Get();
}

void TextMoveFadeEffectUI::MoveFadeEffect() {
    // Comes first because the previous run may have ended by deactivating the entity.
    GetEntity().SetActive(true);
    engine::ui::Text* text = GetText();
    RectTransform* rect = _rect.Get(*this, "TextMoveFadeEffectUI");
    if (text == nullptr || rect == nullptr) {
        return;
    }
    text->SetColor(text->GetColor().WithAlpha(1.0f));
    SetY(*rect, StartPosY);
    // A call during a run restarts it: without these kills the old tweens would go on writing
    // height and opacity against the new ones.
    _moveTween.Kill();
    _fadeTween.Kill();
    // Only the move ends the run; the fade has the same Duration and needs no completion of its
    // own.
    _moveTween = AxisTo(*this, rect, false, endPosY, Duration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] {
                         if (DestroyOnFinish) {
                             GetWorld().Destroy(&GetEntity());
                         } else {
                             GetEntity().SetActive(false);
                         }
                     })
                     .SetOwner(this);
    engine::Ref<engine::ui::Text> ref(text);
    _fadeTween = Tweens(*this)
                     .To(
                         [ref] {
                             const engine::ui::Text* t = ref.Get();
                             return t == nullptr ? 0.0f : t->GetColor().a;
                         },
                         [ref](float a) {
                             if (engine::ui::Text* t = ref.Get()) {
                                 t->SetColor(t->GetColor().WithAlpha(a));
                             }
                         },
                         0.0f, Duration)
                     .SetEase(engine::Ease::Linear)
                     .SetOwner(this);
}

// --- clouds ---------------------------------------------------------------

namespace {

// The first pass covers what is left of the way from the current x, in the
// matching share of Duration; one already past the end goes straight to the loop.
float FirstPassDuration(float duration, float startX, float endX) {
    // The way is measured from 0 to endX. With duration 20 and endX 1000, a start at 250 leaves
    // 750, so 15 s; a start at 1200 gives -4, cut to 0. A zero endX would divide by zero, so it
    // takes the whole duration.
    const float d = endX != 0.0f ? duration * (endX - startX) / endX : duration;
    return d < 0.0f ? 0.0f : d;
}

}  // namespace

void CloudMoveEffectUI::OnEnable() {
    RectTransform* rect = _rect.Get(*this, "CloudMoveEffectUI");
    if (rect == nullptr) {
        return;
    }
    // Remembered so that OnDisable can put the cloud back, and the next enable can again compute
    // its first pass from there.
    _actualStartPosX = X(*rect);
    ActualDuration = FirstPassDuration(Duration, _actualStartPosX, endPosX);
    engine::Ref<RectTransform> ref(rect);
    _sequence = Tweens(*this).NewSequence();
    // The first pass runs once from the present place; its completion jumps to startPosX and
    // replaces _sequence by the endless loop at full Duration. Storing the loop in the same member
    // lets OnDisable kill whichever is running.
    _sequence
        .Append(AxisTo(*this, rect, true, endPosX, ActualDuration).SetEase(engine::Ease::Linear))
        .OnComplete([this, ref] {
            RectTransform* r = ref.Get();
            if (r == nullptr) {
                return;
            }
            SetX(*r, startPosX);
            _sequence = Tweens(*this).NewSequence();
            _sequence
                .Append(AxisTo(*this, r, true, endPosX, Duration).SetEase(engine::Ease::Linear))
                .SetLoops(engine::kInfiniteLoops)
                .SetOwner(this);
        })
        .SetOwner(this);
}

void CloudMoveEffectUI::OnDisable() {
    if (RectTransform* rect = _rect.Get(*this, "CloudMoveEffectUI")) {
        SetX(*rect, _actualStartPosX);
    }
    _sequence.Kill();
}

// Same two stages as the interface cloud, but on the transform's position, so no rectangle is
// needed.
void CloudMoveEffect::OnEnable() {
    _actualStartPosX = GetTransform().Position().x;
    ActualDuration = FirstPassDuration(Duration, _actualStartPosX, endPosX);
    auto x = [this] { return GetTransform().Position().x; };
    auto setX = [this](float v) {
        // Reads the position anew on each write, so changes to y and z made elsewhere survive.
        Vec3 p = GetTransform().Position();
        p.x = v;
        GetTransform().SetPosition(p);
    };
    auto& tweens = Tweens(*this);
    _sequence = tweens.NewSequence();
    _sequence.Append(tweens.To(x, setX, endPosX, ActualDuration).SetEase(engine::Ease::Linear))
        .OnComplete([this, x, setX] {
            // x and setX are captured by copy, as the locals are gone by the time this runs.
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

// --- press feedback -------------------------------------------------------

void ButtonClickEffectUI::Awake() {
    _button = GetComponent<engine::ui::Button>();
}

// Asked at each event, since a button can become interactable or stop being so between events;
// without a button there is no reaction.
bool ButtonClickEffectUI::Reacts() const {
    const engine::ui::Button* button = _button.Get();
    return button != nullptr && button->IsInteractable();
}

// Kills the running tween first, so a press and a quick release do not both drive the scale. Each
// direction takes half of Duration.
void ButtonClickEffectUI::ScaleTo(float size) {
    _tween.Kill();
    _tween = UniformScaleTo(*this, size, Duration * 0.5f).SetOwner(this);
}

void ButtonClickEffectUI::OnPointerDown(engine::ui::PointerEventData& /*data*/) {
    if (Reacts()) {
        ScaleTo(NewSize);
    }
}

void ButtonClickEffectUI::OnPointerUp(engine::ui::PointerEventData& /*data*/) {
    if (Reacts()) {
        ScaleTo(DefaultSize);
    }
}

// A pointer dragged off the button also brings it back to size, without waiting for the release.
void ButtonClickEffectUI::OnPointerExit(engine::ui::PointerEventData& /*data*/) {
    if (Reacts()) {
        ScaleTo(DefaultSize);
    }
}

// --- fills ----------------------------------------------------------------

engine::Tween FillAmountTo(engine::ui::Image& image, float end, float duration) {
    // The image serves both to reach the tween engine and as the tween's owner, since a free
    // function has no effect component to tie it to.
    engine::Ref<engine::ui::Image> ref(&image);
    return Tweens(image)
        .To(
            [ref] {
                const engine::ui::Image* i = ref.Get();
                return i == nullptr ? 0.0f : i->FillAmount();
            },
            [ref](float amount) {
                if (engine::ui::Image* i = ref.Get()) {
                    i->SetFillAmount(amount);
                }
            },
            end, duration)
        .SetOwner(&image);
}
