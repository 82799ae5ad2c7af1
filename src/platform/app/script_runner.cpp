/*
 * Plays parsed steps against a ScriptHost, driven by one Tick per frame with the current time. A
 * tick handles at most one step: it checks the skip condition, then the wait, then acts, and Done
 * moves on to the next. Drags and pinches span several ticks through a stored gesture, which takes
 * over Tick until its fingers have lifted. Finished and Failed are final, so further ticks just
 * return them.
 */
#include "platform/app/script_runner.h"

#include "platform/core/log.h"

#include <fmt/format.h>

namespace engine {

// Leaves _next on the failing step. Callers return at once afterwards, so nothing more of the step
// is carried out.
ScriptRunner::Status ScriptRunner::Fail(const ScriptStep& step, const std::string& problem) {
    _status = Status::Failed;
    _error = fmt::format("{}: step {}: {}", _file, step.number, problem);
    Log().error("Script failed: {}", _error);
    return _status;
}

ScriptRunner::Status ScriptRunner::Tick(double now, ScriptHost& host) {
    if (_status != Status::Running) {
        return _status;
    }
    // Reached by a script without steps; otherwise Done has already set Finished after the last
    // one.
    if (_next >= _steps.size()) {
        _status = Status::Finished;
        return _status;
    }
    // While fingers are down, neither the wait nor "unless" is looked at again, so a gesture that
    // began is completed.
    if (_gesture) {
        return ContinueGesture(now, host);
    }
    const ScriptStep& step = _steps[_next];
    // A negative value marks a step that has not begun. Both clocks are noted on its first tick,
    // and "until" measures its timeout from there.
    if (_stepBegan < 0.0) {
        _stepBegan = now;
        _stepBeganWall = host.WallSeconds();
    }
    // Checked on every tick of the wait, so a long wait ends as soon as the element shows. It need
    // not be interactable. The skip goes through Done, so a following "wait" counts from this
    // moment.
    if (!step.unlessElement.empty()) {
        const auto e = host.FindElement(step.unlessElement);
        if (e.found && e.shown) {
            return Done(now);
        }
    }
    // Summed frame times can land just below a round value: ten times 0.1 adds up to slightly less
    // than 1. Without the margin such a step would run a frame late.
    const double eps = 1e-9;
    switch (step.wait) {
        case ScriptStep::Wait::None:
            break;
        case ScriptStep::Wait::At:
            if (now + eps < step.seconds) {
                return _status;
            }
            break;
        case ScriptStep::Wait::After:
            if (now + eps < _previousDone + step.seconds) {
                return _status;
            }
            break;
        case ScriptStep::Wait::Until: {
            const auto e = host.FindElement(step.untilElement);
            if (!(e.found && e.shown && e.interactable)) {
                const std::optional<double> wall = host.WallSeconds();
                // The timeout needs both clocks to run out. If a fast run covers 30 game seconds
                // in 2 real ones, a 30 s timeout keeps waiting, so work that takes real time gets
                // its chance. When the host gives no wall time, game time alone decides.
                const bool wallOut =
                    !wall || !_stepBeganWall || *wall - *_stepBeganWall + eps >= step.timeout;
                if (now - _stepBegan + eps >= step.timeout && wallOut) {
                    return Fail(step,
                                fmt::format("\"{}\" was not shown and interactable within {} s",
                                            step.untilElement, step.timeout));
                }
                return _status;
            }
            break;
        }
    }
    switch (step.action) {
        case ScriptStep::Action::None:
            break;
        case ScriptStep::Action::TapPoint:
            host.TapReference(step.point);
            break;
        case ScriptStep::Action::TapElement: {
            const auto e = host.FindElement(step.element);
            if (!e.found) {
                return Fail(step, fmt::format("no element \"{}\"", step.element));
            }
            if (!e.shown) {
                return Fail(step, fmt::format("element \"{}\" is hidden", step.element));
            }
            if (!e.interactable) {
                Log().warn("Script: step {}: \"{}\" is not interactable; tapping anyway",
                           step.number, step.element);
            }
            host.TapReference(e.centre);
            break;
        }
        case ScriptStep::Action::Drag: {
            Gesture drag;
            drag.fingers.resize(1);
            // Both ends are found before the finger goes down, so a missing target fails the step
            // without leaving a press behind. Locate has already called Fail, so _status is Failed
            // here.
            if (!Locate(step, step.element, step.point, host, drag.fingers[0].from) ||
                !Locate(step, step.toElement, step.toPoint, host, drag.fingers[0].to)) {
                return _status;
            }
            drag.seconds = step.duration;
            BeginGesture(std::move(drag), now, host);
            // Still Running: the step is completed by ContinueGesture on a later tick, not by Done
            // below.
            return _status;
        }
        case ScriptStep::Action::Wheel:
            host.WheelReference(step.point, step.amount);
            break;
        case ScriptStep::Action::Pinch: {
            const Vec2 start{kPinchHalfSpread, 0.0f};
            // Offsets from the centre. Around (960, 540) with amount 2, finger 1 goes from x = 860
            // to 760 and finger 2 from 1060 to 1160, so their distance grows from 200 to 400.
            const Vec2 end = start * step.amount;
            Gesture pinch;
            pinch.fingers = {{1, step.point - start, step.point - end},
                             {2, step.point + start, step.point + end}};
            pinch.seconds = step.duration;
            BeginGesture(std::move(pinch), now, host);
            return _status;
        }
        case ScriptStep::Action::Back:
            host.PressBack();
            break;
        case ScriptStep::Action::Screenshot: {
            const std::string problem = host.Screenshot(step.file);
            if (!problem.empty()) {
                return Fail(step, problem);
            }
            break;
        }
        case ScriptStep::Action::Quit:
            host.Quit();
            break;
    }
    return Done(now);
}

// Gives a drag's end as a fixed point. An element's centre is taken once, so the drag does not
// follow an element that moves later.
bool ScriptRunner::Locate(const ScriptStep& step, const std::string& element, Vec2 point,
                          ScriptHost& host, Vec2& out) {
    if (element.empty()) {
        out = point;
        return true;
    }
    const auto e = host.FindElement(element);
    if (!e.found) {
        Fail(step, fmt::format("no element \"{}\"", element));
        return false;
    }
    if (!e.shown) {
        Fail(step, fmt::format("element \"{}\" is hidden", element));
        return false;
    }
    out = e.centre;
    return true;
}

// Only presses the fingers; the first move comes with the next tick.
void ScriptRunner::BeginGesture(Gesture gesture, double now, ScriptHost& host) {
    gesture.began = now;
    for (const Gesture::Finger& f : gesture.fingers) {
        host.PointerReference(f.id, ScriptHost::PointerPhase::Down, f.from);
    }
    _gesture = std::move(gesture);
}

ScriptRunner::Status ScriptRunner::ContinueGesture(double now, ScriptHost& host) {
    Gesture& g = *_gesture;
    if (!g.arrived) {
        // The last move lands exactly on the end; the fingers lift a frame later.
        const double elapsed = now - g.began;
        // A gesture of 0 seconds is last at once, which also keeps the division below from running
        // with zero. For 0.5 s, a tick at 0.25 s gives t = 0.5.
        const bool last = elapsed + 1e-9 >= g.seconds;
        const float t = last ? 1.0f : static_cast<float>(elapsed / g.seconds);
        for (const Gesture::Finger& f : g.fingers) {
            host.PointerReference(f.id, ScriptHost::PointerPhase::Move,
                                  last ? f.to : Vec2::Lerp(f.from, f.to, t));
        }
        g.arrived = last;
        return _status;
    }
    // Lifts at the end point in a tick of its own, so even the shortest gesture is spread over
    // three ticks: down, move, up.
    for (const Gesture::Finger& f : g.fingers) {
        host.PointerReference(f.id, ScriptHost::PointerPhase::Up, f.to);
    }
    _gesture.reset();
    return Done(now);
}

// The one way a step ends without failing, whether skipped, instant or a gesture. It records the
// time that the next "wait" counts from and clears the start marks, so the next step sets its own.
ScriptRunner::Status ScriptRunner::Done(double now) {
    _previousDone = now;
    _stepBegan = -1.0;
    _stepBeganWall.reset();
    ++_next;
    if (_next >= _steps.size()) {
        _status = Status::Finished;
    }
    return _status;
}

}  // namespace engine
