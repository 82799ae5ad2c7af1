// The dark clock laid over a battle button while it recovers: a Filled
// image whose fill is the part of the cooldown still to run, from 1 just
// after a start down to 0, on game time (it stands still in a paused
// battle). On the button's entity; the unit, item and special attack
// buttons start it and listen for its end.
#pragma once

#include "platform/ui/image.h"

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

class CooldownEffectUI final : public engine::Component {
public:
    // Scene wiring: the overlay image (Filled) and the seconds of a whole
    // cooldown (the unit buttons set it from their unit).
    engine::Ref<engine::ui::Image> _imageCooldownEffect;
    float _cooldownTime = 1.0f;

    // Raised once when a countdown has run out.
    engine::Event<> OnCooldownFinished;

    void Awake() override;
    void Update() override;

    engine::ui::Image* ImageCooldownEffect() const { return _imageCooldownEffect.Get(); }
    float CooldownTime() const { return _cooldownTime; }
    // A countdown under way keeps its fill and runs on at the new rate.
    void SetCooldownTime(float seconds) { _cooldownTime = seconds; }
    bool InCooldown() const { return _inCooldown; }

    // Fills the overlay and counts down from the whole cooldown.
    void StartCountdown();

private:
    void ShowFill();
    void Finish();

    bool _inCooldown = false;
    // Kept in double: a sum of frame times lands a hair off the cooldown.
    double _fill = 0.0;
};
