// The pointing hand of a tutorial panel: it taps towards what the panel
// explains, moving back and forth along Direction on real time, so it keeps
// moving while the game is paused. On the hand's RectTransform entity
// (screen or world canvas; Amplitude is in that canvas's units).
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"

class TutorialPointerUI final : public engine::Component {
public:
    // Unit vector from the hand towards its target.
    engine::Vec2 Direction{0.0f, 1.0f};
    float Amplitude = 24.0f;
    // Taps a second.
    float Frequency = 1.4f;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Place(float offset);

    engine::Vec2 _rest;
    double _phase = 0.0;
    bool _placed = false;
};
