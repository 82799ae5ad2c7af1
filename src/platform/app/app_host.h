// The platform side of a running game: SDL, the window (or a headless
// software frame), the render, input, audio and device services, the data
// folder and settings, and the frame loop that also plays a script and
// writes the run report. The game's scenes are registered on its World by
// the caller before Run(). One per process.
#pragma once

#include "platform/app/command_line.h"
#include "platform/app/run_report.h"
#include "platform/app/script_runner.h"
#include "platform/runtime/fixed_step_clock.h"
#include "platform/runtime/world.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Input;
class RenderBackend;

class AppHost final {
public:
    // What went wrong when the host cannot start, and the exit code for it
    // (2 for bad input such as an unreadable script, 1 otherwise).
    struct StartError {
        std::string message;
        int exitCode = 1;
    };

    static std::unique_ptr<AppHost> Create(const GameOptions& options, StartError& error);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    World& GetWorld() { return *_world; }
    // Runs the world in fixed ticks; also a service of the world.
    FixedStepClock& Clock() { return *_clock; }
    RunReport& Report() { return _report; }
    const GameOptions& Options() const { return _options; }
    // Designer content folder in use.
    const std::string& ContentDir() const { return _contentDir; }
    RenderBackend& Backend();

    // How scripts find UI elements by path; set by the UI layer.
    using ElementFinder = std::function<ScriptHost::ElementState(World&, const std::string&)>;
    void SetElementFinder(ElementFinder finder) { _elementFinder = std::move(finder); }

    // Asks the loop to end after this frame (quit step, quit button, --max-seconds).
    void RequestQuit() { _quit = true; }
    // The exit code Run returns unless the script fails.
    void SetExitCode(int code) { _exitCode = code; }

    // Runs frames until quit; writes the report; returns the exit code
    // (0, or 1 when the script failed).
    int Run();

private:
    class Host;
    struct Platform;

    AppHost() = default;
    bool PumpEvents();
    void AfterFrame();

    GameOptions _options;
    std::string _contentDir;
    std::unique_ptr<Platform> _platform;
    std::unique_ptr<World> _world;
    std::unique_ptr<FixedStepClock> _clock;
    RunReport _report;
    std::optional<ScriptRunner> _script;
    std::unique_ptr<Host> _scriptHost;
    ElementFinder _elementFinder;
    bool _quit = false;
    int _exitCode = 0;
};

}  // namespace engine
