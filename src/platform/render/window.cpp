/*
 * Wraps an SDL window together with the start and stop of SDL's video subsystem. Create either
 * hands over a window that holds one video start, given back by the destructor, or undoes a start
 * that succeeded and returns a message. The stored size is what CheckSize compares against, so it
 * is filled at creation and checked again after a fullscreen switch.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
SDL_Window* Native(void* handle) {
    return static_cast<SDL_Window*>(handle);
}
}  // namespace

RenderResult<std::unique_ptr<Window>> Window::Create(const WindowOptions& options) {
    using Result = RenderResult<std::unique_ptr<Window>>;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Result::Failure(std::string("no display available (") + SDL_GetError() +
                               "); try --headless");
    }
    // Without a display SDL quietly falls back to its offscreen driver, which
    // would run the game in a window nobody can see. Only take that driver
    // when it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                 std::strcmp(driver, "dummy") == 0);
    // With the dummy driver active and SDL_VIDEODRIVER unset this fails; with the variable set to
    // exactly "dummy" it goes on.
    if (invisible && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Result::Failure(
            "no display available (no X11 or Wayland display found); try --headless");
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        // The text is copied before video shuts down, as later SDL calls may overwrite SDL's
        // error.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Result::Failure("no display available (" + why + "); try --headless");
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.highDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* native =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.width, options.size.height, flags);
    if (native == nullptr) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Result::Failure("cannot open the window: " + why);
    }
    std::unique_ptr<Window> window(new Window());
    window->_native = native;
    window->_fullscreen = options.fullscreen;
    // The window system may grant another size than the one asked for; storing the real one keeps
    // the first CheckSize from raising an event for that difference.
    SDL_GetWindowSize(native, &window->_size.width, &window->_size.height);
    return Result::Success(std::move(window));
}

Window::~Window() {
    if (_native != nullptr) {
        SDL_DestroyWindow(Native(_native));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

RenderStatus Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(Native(_native), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        return RenderStatus::Failure(std::string("cannot change fullscreen: ") + SDL_GetError());
    }
    _fullscreen = fullscreen;
    // Reports a size change that is already visible now, not at the next frame's check.
    CheckSize();
    return RenderStatus::Success();
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(Native(_native), title.c_str());
}

void Window::CheckSize() {
    PixelSize now;
    SDL_GetWindowSize(Native(_native), &now.width, &now.height);
    if (now != _size) {
        // Stored before the event, so a handler that asks for Size gets the new value and a nested
        // CheckSize does not raise it again.
        _size = now;
        OnSizeChanged.Raise(now);
    }
}

}  // namespace engine
