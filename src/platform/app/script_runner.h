// Plays a parsed script against the running game, one step at most per
// frame. The host does the acting (input injection, element look-up by path,
// screenshots, quitting), so the runner is testable without a window.
#pragma once

#include "platform/app/script.h"

#include <string>
#include <vector>

namespace engine {

class ScriptHost {
public:
    struct ElementState {
        bool found = false;
        bool shown = false;
        bool interactable = false;
        Vec2 centre{};  // reference pixels
    };

    virtual ~ScriptHost() = default;
    virtual void TapReference(Vec2 referencePoint) = 0;
    virtual ElementState FindElement(const std::string& path) = 0;
    virtual void PressBack() = 0;
    // Empty on success, else what went wrong.
    virtual std::string Screenshot(const std::string& file) = 0;
    virtual void Quit() = 0;
};

class ScriptRunner final {
public:
    enum class Status { Running, Finished, Failed };

    ScriptRunner(std::vector<ScriptStep> steps, std::string fileName)
        : _steps(std::move(steps)), _file(std::move(fileName)) {}

    // now: seconds of game time since start (real time, which headless runs
    // advance by exactly one frame step each frame).
    Status Tick(double now, ScriptHost& host);
    Status GetStatus() const { return _status; }
    const std::string& Error() const { return _error; }
    std::size_t NextStep() const { return _next; }

private:
    Status Fail(const ScriptStep& step, const std::string& problem);
    // The step is over (acted or skipped): the next one waits from now.
    Status Done(double now);

    std::vector<ScriptStep> _steps;
    std::string _file;
    std::size_t _next = 0;
    double _previousDone = 0.0;
    double _stepBegan = -1.0;
    Status _status = Status::Running;
    std::string _error;
};

}  // namespace engine
