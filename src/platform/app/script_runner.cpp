#include "platform/app/script_runner.h"

#include "platform/core/log.h"

#include <fmt/format.h>

namespace engine {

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
    if (_next >= _steps.size()) {
        _status = Status::Finished;
        return _status;
    }
    const ScriptStep& step = _steps[_next];
    if (_stepBegan < 0.0) {
        _stepBegan = now;
    }
    if (!step.unlessElement.empty()) {
        const auto e = host.FindElement(step.unlessElement);
        if (e.found && e.shown) {
            return Done(now);
        }
    }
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
                if (now - _stepBegan + eps >= step.timeout) {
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

ScriptRunner::Status ScriptRunner::Done(double now) {
    _previousDone = now;
    _stepBegan = -1.0;
    ++_next;
    if (_next >= _steps.size()) {
        _status = Status::Finished;
    }
    return _status;
}

}  // namespace engine
