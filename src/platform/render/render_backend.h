// What the game draws with: coloured, optionally textured triangles in pixel
// coordinates, on a frame that is cleared, optionally clipped, read back and
// presented. The sprite system and the UI toolkit both draw through it, so a
// second implementation (null for tests, another GPU API) swaps in whole.
// Pixel coordinates have their origin at the top-left corner, y downwards.
// Owned by the program; it must outlive every texture id it handed out.
#pragma once

#include "platform/math/vec.h"
#include "platform/render/image.h"
#include "platform/render/render_result.h"

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// Handle of a texture made by a backend; 0 means none (untextured drawing).
struct TextureId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const TextureId&) const = default;
};

// One corner of a triangle: position in output pixels, colour multiplied with
// the texture (straight alpha), texture coordinates in 0..1 (0, 0 = top-left).
struct Vertex {
    Vec2 position;
    Color32 color;
    Vec2 uv;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the frame in pixels; on high-DPI screens more than the window's points.
    virtual PixelSize OutputSize() const = 0;

    // Starts a frame: clears it to colour and turns clipping off.
    virtual void BeginFrame(Color clear) = 0;

    // A texture of width x height RGBA8 pixels (rows top-down, tightly
    // packed; null leaves it transparent), sampled with linear filtering
    // and drawn with alpha blending.
    virtual RenderResult<TextureId> CreateTexture(int width, int height,
                                                  const std::uint8_t* rgba) = 0;
    // Replaces a region; pitch is the bytes between rows of rgba.
    virtual RenderStatus UpdateTexture(TextureId texture, PixelRect region,
                                       const std::uint8_t* rgba, int pitch) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Draws triangles: with indices, each three indices make one; without,
    // each three vertices. A texture of 0 draws flat colour.
    virtual void DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                               std::span<const std::int32_t> indices = {}) = 0;

    // Limits drawing to a rectangle of output pixels; nullopt draws everywhere.
    virtual void SetClipRect(std::optional<PixelRect> clip) = 0;

    // The frame drawn so far as RGBA8. Call before Present: after it, the
    // contents are undefined on most renderers.
    virtual RenderResult<Image> ReadPixels() = 0;

    // Shows the frame (waits for the display's refresh when vsync is on).
    virtual void Present() = 0;
};

}  // namespace engine
