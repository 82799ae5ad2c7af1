/*
 * Each enable restarts the count from _duration and shows it at once, then a routine lowers it
 * after each waited second: 3 shows 3, 2, 1, 0.
 */
#include "monetisation/timer_ui.h"

#include "platform/runtime/routine.h"
#include "platform/ui/text.h"

#include <string>

void TimerUI::OnEnable() {
    _timeRemaining = _duration;
    Show();
    if (_timeRemaining > 0) {
        StartRoutine(Tick());
    }
}

engine::Routine TimerUI::Tick() {
    while (_timeRemaining > 0) {
        co_await engine::WaitSeconds{1.0f};
        _timeRemaining -= 1;
        Show();
    }
}

void TimerUI::Show() {
    if (_textTime) {
        _textTime->SetText(std::to_string(_timeRemaining));
    }
}
