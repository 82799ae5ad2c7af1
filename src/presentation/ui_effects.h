// Small tweened effects designers attach to interface elements: pulse,
// jump, move, rotate, shine, sparkle, floating text, drifting clouds and
// press feedback (the world-space cloud moves a scene entity's world x).
// Each starts by itself on activation when so set, resets to its rest value
// on deactivation, and offers one-shot calls that screens use as
// fire-and-forget notifications. Positions are the anchored position of the
// element's RectTransform (an element without one is left alone and logged
// once); scales are uniform in the plane and rotations turn about the axis
// facing the viewer, both on the transform. Real-time effects animate while
// a battle is paused; game-time ones stand still with it. Tweens are owned
// by the component, so they die with its entity.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer_event_data.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace ui_effects_detail {

// The element's rectangle, looked up on first use and kept by a checked
// reference; null (with one error line) when the entity has none.
class RectLookup {
public:
    engine::ui::RectTransform* Get(engine::Component& owner, const char* effect);

private:
    engine::Ref<engine::ui::RectTransform> _rect;
    bool _reported = false;
};

}  // namespace ui_effects_detail

class PulseEffectUI final : public engine::Component {
public:
    float DefaultSize = 1.0f;
    float NewSize = 1.0f;
    float Duration = 0.5f;
    float StartDelay = 0.0f;
    float Delay = 0.0f;
    bool KeepGoing = false;
    bool PulseOnceOnEnable = false;

    void OnEnable() override;
    void OnDisable() override;

    // Real time: pulses also while a battle is paused.
    void PulseOnce();
    void PulseForever();
    void PulseDecreasedToIncreaseOnce();

private:
    void Reset();
    engine::Routine Forever();
    engine::Tween ScaleTo(float size, float duration);

    engine::Sequence _sequence;
    engine::RoutineHandle _routine;
};

class JumpEffectUI final : public engine::Component {
public:
    float _startPosY = 0.0f;
    float _endPosY = 0.0f;
    float DurationUp = 0.3f;
    float DurationDown = 0.3f;
    float StartDelay = 0.0f;
    float Delay = 0.0f;
    bool KeepGoing = false;

    void OnEnable() override;
    void OnDisable() override;

    // Game time: stands still while the time scale is 0.
    void JumpOnce();

private:
    void Reset();
    engine::Routine Loop();
    engine::Tween YTo(float y, float duration);

    ui_effects_detail::RectLookup _rect;
    engine::Sequence _sequence;
    engine::RoutineHandle _routine;
};

class MoveEffectUI final : public engine::Component {
public:
    engine::Vec2 _startPos;
    engine::Vec2 _endPos;
    float DurationToEnd = 0.5f;
    float DurationToStart = 0.5f;
    float StartDelay = 0.0f;
    float Delay = 0.0f;
    bool KeepGoing = false;

    void OnEnable() override;
    void OnDisable() override;

    // Real time.
    void MoveOnce();
    // Without a reset; stays at the end.
    void MoveToEnd();

private:
    void Reset();
    engine::Routine Loop();
    engine::Tween MoveTo(engine::Vec2 to, float duration);

    ui_effects_detail::RectLookup _rect;
    engine::Sequence _sequence;
    engine::RoutineHandle _routine;
};

// Half a turn clockwise, over and over, on real time (a loading wheel, a
// glow behind a reward). Rests at 0°.
class RotateEffectUI final : public engine::Component {
public:
    float Duration = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence _sequence;
};

// A highlight stripe sweeping across an element along x, on real time.
class ShineEffectUI final : public engine::Component {
public:
    float _startPosX = 0.0f;
    float _endPosX = 0.0f;
    float Duration = 0.5f;
    float StartDelay = 0.0f;
    float Delay = 0.0f;
    bool KeepGoing = false;

    void OnEnable() override;
    void OnDisable() override;

    void ShineOnce();
    void ShineForever();

private:
    void Reset();
    engine::Routine Forever();
    engine::Tween XTo(float x, float duration);

    ui_effects_detail::RectLookup _rect;
    engine::Sequence _sequence;
    engine::RoutineHandle _routine;
};

// A twinkle: turns on and grows to 0.6 and back to nothing while it spins,
// on real time. Both loops share one period (Duration + Delay), so the
// spin's restart happens while the sparkle is invisible.
class SparkleEffectUI final : public engine::Component {
public:
    static constexpr float kTurnDegrees = 280.0f;
    static constexpr float kPeakSize = 0.6f;

    float Duration = 1.0f;
    float StartDelay = 0.0f;
    float Delay = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Run();

    engine::Sequence _rotateSequence;
    engine::Sequence _scaleSequence;
    engine::RoutineHandle _routine;
};

// Floating text such as a stat increase: rises from StartPosY to endPosY
// while fading out, on game time, then hides (or destroys) its entity.
class TextMoveFadeEffectUI final : public engine::Component {
public:
    float StartPosY = 0.0f;
    float endPosY = 100.0f;
    float Duration = 1.0f;
    bool DestroyOnFinish = false;

    void MoveFadeEffect();

private:
    engine::ui::Text* GetText();

    ui_effects_detail::RectLookup _rect;
    engine::Ref<engine::ui::Text> _text;
    engine::Tween _moveTween;
    engine::Tween _fadeTween;
};

// Both clouds loop with the configured Duration, so activating one again
// never speeds it up; only the first pass is shortened by where it starts.
// Game time.
class CloudMoveEffectUI final : public engine::Component {
public:
    float startPosX = 0.0f;
    float endPosX = 0.0f;
    float Duration = 10.0f;
    float ActualDuration = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    ui_effects_detail::RectLookup _rect;
    engine::Sequence _sequence;
    float _actualStartPosX = 0.0f;
};

class CloudMoveEffect final : public engine::Component {
public:
    float startPosX = 0.0f;
    float endPosX = 0.0f;
    float Duration = 10.0f;
    float ActualDuration = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence _sequence;
    float _actualStartPosX = 0.0f;
};

// Press feedback: the button shrinks (or grows) to NewSize while a pointer
// holds it and returns to DefaultSize when released or left, on game time.
// Only while the button on the same entity is interactable.
class ButtonClickEffectUI final : public engine::Component,
                                  public engine::ui::IPointerDownHandler,
                                  public engine::ui::IPointerUpHandler,
                                  public engine::ui::IPointerExitHandler {
public:
    float DefaultSize = 1.0f;
    float NewSize = 1.0f;
    float Duration = 0.2f;

    void Awake() override;

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerExit(engine::ui::PointerEventData& data) override;

private:
    bool Reacts() const;
    void ScaleTo(float size);

    engine::Ref<engine::ui::Button> _button;
    engine::Tween _tween;
};

// A tween of an image's fill amount (score bars, progress rings) from its
// fill when it starts to end. Bound to the image as its owner, so it dies
// with the image's entity, and reaching it through a checked reference.
engine::Tween FillAmountTo(engine::ui::Image& image, float end, float duration);
