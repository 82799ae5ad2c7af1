// The battle's speed button: plays the battle at 1x or 2x by setting the
// time scale to 1 or 2, which the fixed-step clock turns into one or two
// ticks a frame, so the same input gives the same battle at either speed.
// The choice is kept in the settings and applied when the battle first runs;
// pause and the end screens set the time scale back to 1 as they close, and
// the button follows. One on the battle HUD.
#pragma once

#include "platform/runtime/component.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

class BattleSpeedUI final : public engine::Component {
public:
    static constexpr float kFastScale = 2.0f;

    engine::ui::Text* _label = nullptr;

    void Update() override;

    // Between 1x and 2x while the battle runs; nothing while time stands.
    void ToggleSpeed();
    // The speed the battle last ran at, 1 or 2 (what a report tells).
    int RunningSpeed() const { return _runningSpeed; }

private:
    void ShowSpeed(int speed);

    bool _applied = false;
    int _runningSpeed = 1;
    int _shownSpeed = 0;
};
