#include "battle_ui/cooldown_effect_ui.h"

#include "platform/runtime/time.h"
#include "platform/ui/image.h"

namespace {

// Below this a fill counts as run out.
constexpr double kFillTolerance = 1e-6;

}  // namespace

void CooldownEffectUI::Awake() {
    // A button set up before this woke keeps the countdown it started.
    if (!_inCooldown) {
        _fill = 0.0;
        ShowFill();
    }
}

void CooldownEffectUI::Update() {
    if (!_inCooldown) {
        return;
    }
    if (_cooldownTime <= 0.0f) {
        Finish();
        return;
    }
    _fill -= static_cast<double>(GetTime().DeltaTime()) / _cooldownTime;
    if (_fill <= kFillTolerance) {
        Finish();
        return;
    }
    ShowFill();
}

void CooldownEffectUI::StartCountdown() {
    // No cooldown to wait for: done at once.
    if (_cooldownTime <= 0.0f) {
        Finish();
        return;
    }
    _inCooldown = true;
    _fill = 1.0;
    ShowFill();
}

void CooldownEffectUI::ShowFill() {
    if (engine::ui::Image* image = _imageCooldownEffect.Get()) {
        image->SetFillAmount(static_cast<float>(_fill));
    }
}

void CooldownEffectUI::Finish() {
    _inCooldown = false;
    _fill = 0.0;
    ShowFill();
    OnCooldownFinished.Raise();
}
