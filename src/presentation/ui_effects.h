// Small tweened effects designers attach to interface elements: pulse,
// jump, move, and the drifting clouds (the world-space one moves a scene
// entity's world x). Each starts by itself on activation when so set,
// resets to its rest value on deactivation, and offers one-shot calls that
// screens use as fire-and-forget notifications. Positions are the element's
// local position; scales are uniform. Tweens are owned by the component, so
// they die with its entity.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/tween/tween.h"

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

    void MoveOnce();
    // Without a reset; stays at the end.
    void MoveToEnd();

private:
    void Reset();
    engine::Routine Loop();
    engine::Tween MoveTo(engine::Vec2 to, float duration);

    engine::Sequence _sequence;
    engine::RoutineHandle _routine;
};

// Both clouds loop with the configured Duration, so activating one again
// never speeds it up; only the first pass is shortened by where it starts.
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
