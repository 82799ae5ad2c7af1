// A backend that draws nothing and remembers what it was asked to draw, for
// tests and for tools that load art without a screen. Textures are ids only;
// the draw calls of the current frame are kept (vertices expanded from their
// indices) so a test can check positions, colours, UVs and batching.
#pragma once

#include "platform/render/render_backend.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    struct DrawCall {
        TextureId texture;
        std::vector<Vertex> vertices;  // three a triangle
        std::optional<PixelRect> clip;
    };

    explicit NullRenderBackend(PixelSize outputSize = {1920, 1080}) : _size(outputSize) {}

    PixelSize OutputSize() const override { return _size; }
    void SetOutputSize(PixelSize size) { _size = size; }

    void BeginFrame(Color clear) override;
    RenderResult<TextureId> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    RenderStatus UpdateTexture(TextureId texture, PixelRect region, const std::uint8_t* rgba,
                               int pitch) override;
    void DestroyTexture(TextureId texture) override;
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                       std::span<const std::int32_t> indices = {}) override;
    void SetClipRect(std::optional<PixelRect> clip) override { _clip = clip; }
    // An image of the output size filled with the last clear colour.
    RenderResult<Image> ReadPixels() override;
    void Present() override { ++_presents; }

    // --- what happened ---------------------------------------------------
    const std::vector<DrawCall>& Calls() const { return _calls; }  // since BeginFrame
    std::size_t TriangleCount() const;                             // since BeginFrame
    int FramesBegun() const { return _frames; }
    int Presents() const { return _presents; }
    int TextureUpdates() const { return _updates; }
    std::size_t LiveTextures() const { return _textures.size(); }
    PixelSize TextureSize(TextureId texture) const;
    Color LastClear() const { return _clear; }

private:
    PixelSize _size;
    std::unordered_map<std::uint32_t, PixelSize> _textures;
    std::uint32_t _nextTexture = 1;
    std::vector<DrawCall> _calls;
    std::optional<PixelRect> _clip;
    Color _clear = Color::Black();
    int _frames = 0;
    int _presents = 0;
    int _updates = 0;
};

}  // namespace engine
