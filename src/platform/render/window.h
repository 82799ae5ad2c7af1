// The game's window on desktop (on phones: the whole screen). Creating one
// starts SDL's video; without a display that fails with a message that says
// so, and the program can offer --headless. Size changes are reported in
// points; the renderer's output may have more pixels on high-DPI screens, so
// draw code asks the backend for OutputSize, never the window.
// Owned by the program; destroy its SdlRenderBackend first.
#pragma once

#include "platform/core/event.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_result.h"

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Lane Battle";
    PixelSize size{1280, 720};  // points
    bool fullscreen = false;    // desktop-sized fullscreen, no mode change
    bool resizable = true;
    bool highDpi = true;
};

class Window final {
public:
    // Fails with "no display available (...); try --headless" when video
    // cannot start, or with SDL's message when the window cannot be made.
    static RenderResult<std::unique_ptr<Window>> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in points, as of the last CheckSize (or creation).
    PixelSize Size() const { return _size; }
    bool Fullscreen() const { return _fullscreen; }
    RenderStatus SetFullscreen(bool fullscreen);
    void SetTitle(const std::string& title);

    // Reads the window's size and raises OnSizeChanged when it differs from
    // the last one seen. The program calls it once a frame; it reads the
    // size directly, so it needs no share of the input's event loop.
    void CheckSize();
    Event<PixelSize> OnSizeChanged;

    // The SDL_Window*, for the SDL backend only.
    void* NativeHandle() const { return _native; }

private:
    Window() = default;
    void* _native = nullptr;
    PixelSize _size;
    bool _fullscreen = false;
};

}  // namespace engine
