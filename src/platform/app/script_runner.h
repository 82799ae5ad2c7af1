// Plays a parsed script against the running game, one step at most per
// frame. The host does the acting (input injection, element look-up by path,
// screenshots, quitting), so the runner is testable without a window. A drag
// or pinch is shaped here: its fingers move once a frame along the way, by
// the time passed, until they lift; then the next step may start.
#pragma once

#include "platform/app/script.h"

#include <optional>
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

    enum class PointerPhase { Down, Move, Up };

    virtual ~ScriptHost() = default;
    virtual void TapReference(Vec2 referencePoint) = 0;
    // One finger of a gesture, for the next frame. Finger 0 is the mouse's
    // own finger (the left button held, as a desktop player drags); 1 and up
    // are touch-screen fingers.
    virtual void PointerReference(int finger, PointerPhase phase, Vec2 referencePoint) = 0;
    // The pointer moves to the point and the wheel turns by clicks notches
    // (positive up), in the next frame.
    virtual void WheelReference(Vec2 referencePoint, float clicks) = 0;
    virtual ElementState FindElement(const std::string& path) = 0;
    virtual void PressBack() = 0;
    // Empty on success, else what went wrong.
    virtual std::string Screenshot(const std::string& file) = 0;
    virtual void Quit() = 0;
    // Seconds on the machine's own clock. A headless run goes faster than
    // real time, but what comes from outside the game (a server's answer)
    // arrives in real time, so an "until" gives up only once its timeout has
    // passed on both clocks. Nothing: only game time counts.
    virtual std::optional<double> WallSeconds() const { return std::nullopt; }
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
    // Fingers of a drag or pinch between going down and lifting.
    struct Gesture {
        struct Finger {
            int id = 0;
            Vec2 from;
            Vec2 to;
        };
        std::vector<Finger> fingers;
        double began = 0.0;
        double seconds = 0.0;
        bool arrived = false;
    };

    Status Fail(const ScriptStep& step, const std::string& problem);
    // Where a drag end lies: its element's centre, or its point. False
    // (after failing the step) when the element is missing or hidden.
    bool Locate(const ScriptStep& step, const std::string& element, Vec2 point, ScriptHost& host,
                Vec2& out);
    void BeginGesture(Gesture gesture, double now, ScriptHost& host);
    Status ContinueGesture(double now, ScriptHost& host);
    // The step is over (acted or skipped): the next one waits from now.
    Status Done(double now);

    std::vector<ScriptStep> _steps;
    std::string _file;
    std::size_t _next = 0;
    double _previousDone = 0.0;
    double _stepBegan = -1.0;
    std::optional<double> _stepBeganWall;
    std::optional<Gesture> _gesture;
    Status _status = Status::Running;
    std::string _error;
};

}  // namespace engine
