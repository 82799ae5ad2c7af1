/*
 * Builds the platform around a World and drives it frame by frame. Create parses the script, finds
 * the content, opens the renderer and then installs the services, giving up with a message and an
 * exit code at the first failure it cannot work around. Run then repeats one cycle: pump events,
 * advance the fixed-step clock, draw if there is a window, and let AfterFrame run the script,
 * present and check the limits. Script steps reach the game through Host, mostly as queued input
 * events, and anything that wants to stop the loop sets _quit.
 */
#include "platform/app/app_host.h"

#include "platform/app/content_location.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"
#include "platform/device/desktop_device.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/localization/localization.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite_library.h"
#include "platform/render/window.h"
#include "platform/services/ad_network.h"
#include "platform/services/local_store.h"
#include "platform/services/services_file.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_config.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace engine {
namespace {

// A fixed seed gives the same wobble sequence in each run, so a headless run with jitter can be
// repeated.
constexpr unsigned kJitterSeed = 0x5eed;
// Script positions are given in this space, and ToScreen scales them to the real output size.
constexpr Vec2 kReference{1920.0f, 1080.0f};

// The content folder for this run: --content, else beside the program,
// else the source tree the build came from.
ContentLocation LocateContent(const GameOptions& options) {
    std::filesystem::path programDir;
    // SDL allocates this string, so it is copied and then freed with SDL_free. On null the program
    // folder stays empty and the search goes on without it.
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        programDir = base;
        SDL_free(base);
    }
    return FindContent(options.contentDir, programDir, GAME_INSTALLED_CONTENT, GAME_CONTENT_DIR);
}

std::string FindDataDir(const GameOptions& options, std::string& error) {
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    // Used only when --data-dir is absent. SDL creates the folder if needed and returns an
    // allocated path, which is freed below after the copy.
    char* pref = SDL_GetPrefPath("LaneBattleStudio", "LaneBattle");
    if (pref == nullptr) {
        error = std::string("no data folder: ") + SDL_GetError() + "; pass --data-dir DIR";
        return {};
    }
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

}  // namespace

// Everything that talks to SDL, destroyed in the reverse order of creation.
struct AppHost::Platform {
    // Set once a window exists. PumpEvents polls SDL only when it is true, and the destructor
    // shuts the video subsystem down only then.
    bool sdlVideo = false;
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlRenderBackend> backend;
    Subscription sizeChanged;
    ~Platform() {
        // The backend was created with a pointer to the window, so it has to go first.
        backend.reset();
        window.reset();
        if (sdlVideo) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }
};

// What the script's steps act on.
class AppHost::Host final : public ScriptHost {
public:
    explicit Host(AppHost& app) : _app(app) {}

    // A steady clock does not jump when the system time is changed, so differences between two
    // readings stay meaningful. The absolute value has no meaning of its own.
    std::optional<double> WallSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void TapReference(Vec2 p) override {
        if (Input* input = _app._world->GetService<Input>()) {
            InputScript(*input).Tap(ToScreen(*input, p));
        }
    }
    void PointerReference(int finger, PointerPhase phase, Vec2 p) override {
        Input* input = _app._world->GetService<Input>();
        if (input == nullptr) {
            return;
        }
        const Vec2 screen = ToScreen(*input, p);
        // Finger 0 plays the mouse. The move is queued before the press or release so that the
        // button event finds the pointer already in place.
        if (finger == 0) {
            input->Enqueue(InputEvent::MouseMove(screen));
            if (phase == PointerPhase::Down) {
                input->Enqueue(InputEvent::MouseDown(screen));
            } else if (phase == PointerPhase::Up) {
                input->Enqueue(InputEvent::MouseUp(screen));
            }
            return;
        }
        using Kind = InputEvent::Kind;
        const Kind kind = phase == PointerPhase::Down ? Kind::FingerDown
                          : phase == PointerPhase::Up ? Kind::FingerUp
                                                      : Kind::FingerMove;
        // Finger 1 gets id -2 and finger 2 gets -3, so scripted touches stay distinct from each
        // other.
        input->Enqueue(InputEvent::Finger(kind, kScriptedFingers - finger, screen));
    }
    void WheelReference(Vec2 p, float clicks) override {
        if (Input* input = _app._world->GetService<Input>()) {
            // The wheel event carries only clicks, so the pointer is moved first to decide what is
            // scrolled.
            input->Enqueue(InputEvent::MouseMove(ToScreen(*input, p)));
            input->Enqueue(InputEvent::Wheel(clicks));
        }
    }
    ElementState FindElement(const std::string& path) override {
        // Until the UI layer has set a finder, each path yields a default ElementState.
        if (!_app._elementFinder) {
            return {};
        }
        return _app._elementFinder(*_app._world, path);
    }
    void PressBack() override {
        if (Input* input = _app._world->GetService<Input>()) {
            InputScript(*input).Back();
        }
    }
    std::string Screenshot(const std::string& file) override {
        // The screen as it will look: art still being drawn is waited for.
        if (auto* sprites = _app._world->GetService<ui::UiSpriteSet>()) {
            // The order matters: finished art can change the layout, and the layout has to be
            // settled before the frame is drawn below.
            sprites->FinishBackgroundLoads();
            if (auto* system = _app._world->GetService<ui::UiSystem>()) {
                system->UpdateLayout();
            }
        }
        RenderSystem* render = _app._world->GetService<RenderSystem>();
        // Drawing on each frame is off in headless runs from the start, and Run turns it off for
        // windows too. Headless frames are therefore drawn here, on demand, while a window's frame
        // is drawn a second time to include the art just finished.
        if (render != nullptr && !render->RendersEachFrame()) {
            render->RenderFrame();
        }
        const RenderStatus status = SaveScreenshotPng(*_app._platform->backend, file);
        if (!status.Ok()) {
            return status.Error();
        }
        Log().info("Screenshot {}", file);
        return {};
    }
    void Quit() override { _app._quit = true; }

private:
    // Scripted fingers count down from here, clear of the ids SDL's fingers get.
    static constexpr std::int64_t kScriptedFingers = -1;

    static Vec2 ToScreen(const Input& input, Vec2 p) {
        // On a 1280x720 output the reference point (960, 540) becomes (640, 360). The axes scale
        // separately, so another aspect ratio stretches positions instead of adding bars.
        return {p.x * static_cast<float>(input.ScreenWidth()) / kReference.x,
                p.y * static_cast<float>(input.ScreenHeight()) / kReference.y};
    }

    AppHost& _app;
};

// Each failure fills error and returns null; the half-built host is then cleaned up by its own
// destructor, which copes with parts that were not created yet. Code 2 marks input the user gave
// wrongly, 1 a problem of the machine or installation.
std::unique_ptr<AppHost> AppHost::Create(const GameOptions& options, StartError& error) {
    std::unique_ptr<AppHost> app(new AppHost());
    app->_options = options;
    SetLogLevel(options.logLevel);

    // Parsed before a window or service exists, so a bad script ends the start at once with
    // nothing on screen.
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile);
        if (!in) {
            error = {options.scriptFile + ": cannot read the script", 2};
            return nullptr;
        }
        std::stringstream text;
        text << in.rdbuf();
        ScriptParseResult parsed = ParseScript(text.str(), options.scriptFile);
        if (!parsed.steps) {
            error = {parsed.error, 2};
            return nullptr;
        }
        app->_script.emplace(std::move(*parsed.steps), options.scriptFile);
    }

    const ContentLocation content = LocateContent(options);
    if (content.dir.empty()) {
        // A folder named with --content that does not work is the user's input, hence 2; failing
        // to find the default one is 1.
        error = {content.Error(), options.contentDir.empty() ? 1 : 2};
        return nullptr;
    }
    app->_contentDir = content.dir.string();
    Log().info("Content: {}", app->_contentDir);
    app->_world = std::make_unique<World>(WorldOptions{options.seed, 0.02f});
    World& world = *app->_world;
    app->_clock = std::make_unique<FixedStepClock>(world);
    // Registered by raw pointer because the host keeps ownership of the clock, unlike the services
    // handed over with AddService.
    world.SetService(app->_clock.get());
    app->_platform = std::make_unique<Platform>();
    Platform& platform = *app->_platform;

    const bool headless = options.headless;
    PixelSize size{options.width, options.height};
    // Without --size a headless run uses the reference size, so script positions equal output
    // pixels. An explicit size still wins.
    if (headless && !options.sizeGiven) {
        size = {1920, 1080};
    }
    if (headless) {
        SdlRenderBackendOptions bo;
        bo.headless = true;
        bo.size = size;
        bo.vsync = false;
        auto backend = SdlRenderBackend::Create(bo);
        if (!backend.Ok()) {
            error = {"cannot start the headless renderer: " + backend.Error(), 1};
            return nullptr;
        }
        platform.backend = std::move(backend.Value());
    } else {
        WindowOptions wo;
        wo.size = size;
        wo.fullscreen = options.windowMode == GameOptions::WindowMode::Fullscreen;
        auto window = Window::Create(wo);
        if (!window.Ok()) {
            error = {window.Error(), 1};
            return nullptr;
        }
        platform.sdlVideo = true;
        platform.window = std::move(window.Value());
        SdlRenderBackendOptions bo;
        // The backend only borrows the window, which is why the window is moved into platform
        // before this and not afterwards.
        bo.window = platform.window.get();
        bo.size = size;
        bo.vsync = true;
        auto backend = SdlRenderBackend::Create(bo);
        if (!backend.Ok()) {
            error = {"cannot start the renderer: " + backend.Error(), 1};
            return nullptr;
        }
        platform.backend = std::move(backend.Value());
    }

    // Services, in the order the frame needs them.
    Input& input = Input::Install(world);
    const PixelSize output = platform.backend->OutputSize();
    // Output pixels and window size are set separately because they can differ on high-density
    // displays.
    input.SetScreenSize(output.width, output.height);
    if (platform.window) {
        input.SetWindowSize(platform.window->Size().width, platform.window->Size().height);
        // Capturing the host by reference works because it lives on the heap: returning the
        // unique_ptr moves the pointer, not the object. Input is looked up on each call instead of
        // being captured.
        platform.sizeChanged = platform.window->OnSizeChanged.Subscribe([&app = *app](PixelSize s) {
            if (Input* in = app._world->GetService<Input>()) {
                in->SetWindowSize(s.width, s.height);
                const PixelSize out = app._platform->backend->OutputSize();
                in->SetScreenSize(out.width, out.height);
            }
        });
    }
    RenderSystemOptions ro;
    ro.present = false;  // the host presents after the script had its look
    // On at first for a window; Run switches it off and draws from its own loop.
    ro.renderEachFrame = !headless;
    RenderSystem::Attach(world, *platform.backend, ro);
    SpriteLibraryOptions so;
    so.baseFolder = (std::filesystem::path(app->_contentDir) / "art").string();
    world.AddService(std::make_unique<SpriteLibrary>(*platform.backend, so));

    AudioSystem::Install(world,
                         headless ? std::make_unique<NullAudioBackend>(0) : OpenAudioBackend());
    world.AddService<Device>(std::make_unique<DesktopDevice>());

    std::string dataError;
    const std::string dataDir = FindDataDir(options, dataError);
    if (dataDir.empty()) {
        error = {dataError, 1};
        return nullptr;
    }
    DataFolderOpenResult folder = DataFolder::Open(dataDir);
    if (!folder.folder) {
        error = {"cannot use the data folder " + dataDir + ": " + folder.error, 1};
        return nullptr;
    }
    world.AddService(std::make_unique<DataFolder>(*folder.folder));
    world.AddService(std::make_unique<SettingsStore>(*folder.folder));
    // Test hooks only when asked for: a player's data folder cannot change
    // how ads, the store or the deployment behave.
    ServicesFile services;
    // Without --services the default-constructed settings go on to the ad network and the store
    // below.
    if (!options.servicesFile.empty()) {
        ServicesFile::ReadResult read = ServicesFile::Read(options.servicesFile);
        if (!read.error.empty()) {
            error = {"--services " + options.servicesFile + ": " + read.error, 2};
            return nullptr;
        }
        services = std::move(read.file);
    }
    const bool testHooks = !options.servicesFile.empty();
    // A null folder keeps a deployment.json in the data folder out of the result, leaving the one
    // in the content folder.
    DeploymentConfig::LoadResult deployment =
        DeploymentConfig::Load(app->_contentDir, testHooks ? &*folder.folder : nullptr);
    // Problems in the deployment, store and localization data are only logged, and the start goes
    // on with what could be loaded.
    for (const auto& e : deployment.errors) {
        Log().warn("Deployment: {}", e);
    }
    world.AddService(std::make_unique<DeploymentConfig>(std::move(deployment.config)));
    AdNetwork::Install(world, ReadAdNetworkSettings(services));
    std::vector<std::string> storeProblems;
    StoreCatalogue storeCatalogue = LoadStoreCatalogue(app->_contentDir, storeProblems);
    for (const auto& e : storeProblems) {
        Log().warn("Store: {}", e);
    }
    LocalStore::Install(world, *folder.folder, std::move(storeCatalogue),
                        ReadStoreSettings(services));
    // Moved into the world last, because the ad network and the store read their settings from it
    // above.
    world.AddService(std::make_unique<ServicesFile>(std::move(services)));

    auto localization = std::make_unique<Localization>();
    const LocalizationLoadResult loaded = localization->Load(app->_contentDir);
    for (const auto& e : loaded.errors) {
        Log().warn("{}", e);
    }
    world.AddService(std::move(localization));

    app->_scriptHost = std::make_unique<Host>(*app);
    // The value is read when the report calls this, not now. The raw World pointer is good for
    // that, since Run writes the report before the host is destroyed.
    app->_report.Set("scene", [w = app->_world.get()] {
        return RunReport::Json(w->Scenes().ActiveSceneIndex());
    });
    app->_report.Set(
        "frames", [w = app->_world.get()] { return RunReport::Json(w->GetTime().FrameCount()); });
    return app;
}

// The explicit resets also protect the clock. It is declared after _world, so by member order
// alone it would be destroyed first while still registered as a service.
AppHost::~AppHost() {
    // The world's services and entities go before the backend they draw with.
    _world.reset();
    _platform.reset();
}

RenderBackend& AppHost::Backend() {
    return *_platform->backend;
}

// Returns false when the user closes the program, and Run then leaves the loop without another
// tick. Headless runs have no event queue to drain and go straight on.
bool AppHost::PumpEvents() {
    if (!_platform->sdlVideo) {
        return true;
    }
    Input* input = _world->GetService<Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            return false;
        }
        if (input != nullptr) {
            input->HandleSdlEvent(&e);
        }
    }
    _platform->window->CheckSize();
    return true;
}

void AppHost::AfterFrame() {
    // A script that finishes does not end the run by itself; that takes a quit step, --max-seconds
    // or another quit request. A failed one ends it with exit code 1.
    if (_script && _script->GetStatus() == ScriptRunner::Status::Running) {
        const ScriptRunner::Status status =
            _script->Tick(_world->GetTime().RealtimeSinceStartup(), *_scriptHost);
        if (status == ScriptRunner::Status::Failed) {
            _exitCode = 1;
            _quit = true;
        }
    }
    // Presented after the script's tick, so a screenshot step reads the finished frame from the
    // backend before it is handed to the display.
    _platform->backend->Present();
    // The small allowance absorbs rounding in the summed frame times: with a limit of 1, a clock
    // at 0.9999999999 already ends the run instead of adding a frame.
    if (_options.maxSeconds &&
        _world->GetTime().RealtimeSinceStartup() + 1e-9 >= *_options.maxSeconds) {
        _quit = true;
    }
    if (Device* device = _world->GetService<Device>();
        device != nullptr && device->QuitRequested()) {
        _quit = true;
    }
}

int AppHost::Run() {
    const bool headless = _options.headless;
    FixedStepClock& clock = *_clock;
    clock.SetRate(static_cast<float>(_options.replaySpeed));
    // A window draws once a display frame, between the last two ticks.
    RenderSystem* render = _world->GetService<RenderSystem>();
    Subscription capture;
    if (!headless && render != nullptr) {
        // From here the loop draws, after the interpolation is set. The subscription records
        // positions before each tick, giving the drawing a previous state to blend from, and it
        // has to stay alive as long as the loop.
        render->SetRendersEachFrame(false);
        capture = clock.OnBeforeTick.Subscribe([render] { render->CaptureTickPositions(); });
    }
    // Headless frame times: 1/fps, or wobbling between half and one and a
    // half of it on a sequence of its own (the game's randomness is not
    // touched by the display).
    const float headlessFrame = 1.0f / static_cast<float>(_options.fps);
    std::mt19937 jitter(kJitterSeed);
    std::uniform_real_distribution<float> wobble(0.5f, 1.5f);
    // Read just before the loop, so the first frame's time does not include the start-up work.
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!_quit) {
        if (!PumpEvents()) {
            break;
        }
        float dt = headlessFrame;
        if (!headless) {
            const std::uint64_t now = SDL_GetPerformanceCounter();
            // The counters are subtracted as integers before the conversion; turning the large raw
            // values into float first would lose the small difference.
            dt = static_cast<float>(static_cast<double>(now - last) / frequency);
            last = now;
        } else if (_options.frameJitter) {
            dt *= wobble(jitter);
        }
        clock.Advance(dt);
        if (!headless && render != nullptr) {
            // Alpha is read after Advance, so it describes the time left over from this frame's
            // ticks.
            render->SetInterpolation(clock.Alpha());
            render->RenderFrame();
        }
        AfterFrame();
    }
    // Reached on each way out of the loop, including a closed window. A failed write gives exit
    // code 1 but does not replace a code that already reports a failure.
    if (!_options.reportFile.empty()) {
        const std::string problem = _report.WriteTo(_options.reportFile);
        if (!problem.empty()) {
            Log().error("Report: {}", problem);
            if (_exitCode == 0) {
                _exitCode = 1;
            }
        }
    }
    return _exitCode;
}

}  // namespace engine
