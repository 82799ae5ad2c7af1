// A whole-second countdown text: each time its entity is activated it shows
// its duration and counts down by one every second of game time (so it
// stands still while a popup stops time), stopping at 0. The battle shows
// the running level-start boost with it.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

class TimerUI final : public engine::Component {
public:
    int _duration = 0;
    engine::Ref<engine::ui::Text> _textTime;

    void OnEnable() override;

    int TimeRemaining() const { return _timeRemaining; }

private:
    engine::Routine Tick();
    void Show();

    int _timeRemaining = 0;
};
