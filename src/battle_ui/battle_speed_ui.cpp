/*
 * Maps the world's time scale to a speed of 1 or 2 and back. Update reads the scale each frame, so
 * changes made elsewhere reach the label, while ToggleSpeed sets and stores it.
 */
#include "battle_ui/battle_speed_ui.h"

#include "core/constants.h"
#include "platform/runtime/world.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"

#include <string>

namespace {

int SpeedOf(float timeScale) {
    return timeScale >= BattleSpeedUI::kFastScale ? 2 : 1;
}

}  // namespace

void BattleSpeedUI::Update() {
    engine::Time& time = GetWorld().GetTime();
    // While time stands, the last running speed and the label are kept.
    if (time.TimeScale() <= 0.0f) {
        return;
    }
    if (!_applied) {
        _applied = true;
        const auto* settings = GetWorld().GetService<engine::SettingsStore>();
        if (settings != nullptr && settings->GetInt(Constants::BattleSpeed, 1) == 2) {
            time.SetTimeScale(kFastScale);
        }
    }
    _runningSpeed = SpeedOf(time.TimeScale());
    ShowSpeed(_runningSpeed);
}

void BattleSpeedUI::ToggleSpeed() {
    engine::Time& time = GetWorld().GetTime();
    if (time.TimeScale() <= 0.0f) {
        return;
    }
    // Keeps a later Update from putting the stored speed over this choice.
    _applied = true;
    const int speed = SpeedOf(time.TimeScale()) == 2 ? 1 : 2;
    time.SetTimeScale(speed == 2 ? kFastScale : 1.0f);
    if (auto* settings = GetWorld().GetService<engine::SettingsStore>()) {
        (void)settings->SetInt(Constants::BattleSpeed, speed);
    }
    _runningSpeed = speed;
    ShowSpeed(speed);
}

void BattleSpeedUI::ShowSpeed(int speed) {
    // _shownSpeed changes only when a label is written, so one assigned later still gets its text.
    if (speed == _shownSpeed || _label == nullptr) {
        return;
    }
    _shownSpeed = speed;
    _label->SetText(std::to_string(speed) + "\u00d7");
}
