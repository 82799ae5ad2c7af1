// The SDL_Renderer backend. Two ways to make one: on a Window (GPU renderer
// when there is one, vsync on for play) or headless, a software renderer on
// an offscreen surface that needs no window and no display (tests, the
// --headless game, screenshots). SDL stays inside the .cpp.
// Owned by the program; destroy it before its Window. Textures it made die
// with it.
#pragma once

#include "platform/render/render_backend.h"
#include "platform/render/render_result.h"

#include <memory>
#include <string>

namespace engine {

class Window;

struct SdlRenderBackendOptions {
    // Headless: software rendering into an offscreen surface of `size`;
    // window is ignored. Otherwise window is required.
    bool headless = false;
    Window* window = nullptr;
    PixelSize size{1920, 1080};
    bool vsync = true;
    // On a window: draw in software even when a GPU renderer exists (tools,
    // machines whose GL driver misbehaves).
    bool software = false;
};

class SdlRenderBackend final : public RenderBackend {
public:
    static RenderResult<std::unique_ptr<SdlRenderBackend>> Create(
        const SdlRenderBackendOptions& options);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    PixelSize OutputSize() const override;
    void BeginFrame(Color clear) override;
    RenderResult<TextureId> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    RenderStatus UpdateTexture(TextureId texture, PixelRect region, const std::uint8_t* rgba,
                               int pitch) override;
    void DestroyTexture(TextureId texture) override;
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                       std::span<const std::int32_t> indices = {}) override;
    void SetClipRect(std::optional<PixelRect> clip) override;
    RenderResult<Image> ReadPixels() override;
    void Present() override;

    // SDL's name of the renderer in use ("software", "opengl", ...).
    const std::string& RendererName() const;

private:
    struct Impl;
    explicit SdlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
