/*
 * Keeps the bookkeeping of a renderer without pixels. Creating a texture stores its size under a
 * fresh id, which later updates are checked against, and drawing appends a self-contained record
 * with the clip in force at that moment. BeginFrame drops the previous frame's records, so they
 * must be examined before the next frame begins.
 */
#include "platform/render/null_render_backend.h"

#include <string>

namespace engine {

void NullRenderBackend::BeginFrame(Color clear) {
    _clear = clear;
    _clip.reset();
    _calls.clear();
    ++_frames;
}

RenderResult<TextureId> NullRenderBackend::CreateTexture(int width, int height,
                                                         const std::uint8_t* /*rgba*/) {
    if (width <= 0 || height <= 0) {
        return RenderResult<TextureId>::Failure("texture size " + std::to_string(width) + "x" +
                                                std::to_string(height) + " is empty");
    }
    // Counting starts at 1, which leaves 0 free to mean no texture.
    const TextureId id{_nextTexture++};
    _textures[id.value] = {width, height};
    return RenderResult<TextureId>::Success(id);
}

RenderStatus NullRenderBackend::UpdateTexture(TextureId texture, PixelRect region,
                                              const std::uint8_t* /*rgba*/, int /*pitch*/) {
    auto it = _textures.find(texture.value);
    if (it == _textures.end()) {
        return RenderStatus::Failure("no such texture");
    }
    // A region may touch the far edge: in a texture 64 wide, x 60 with width 4 passes and width 5
    // fails.
    if (region.x < 0 || region.y < 0 || region.x + region.width > it->second.width ||
        region.y + region.height > it->second.height) {
        return RenderStatus::Failure("region outside the texture");
    }
    ++_updates;
    return RenderStatus::Success();
}

void NullRenderBackend::DestroyTexture(TextureId texture) {
    _textures.erase(texture.value);
}

void NullRenderBackend::DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                                      std::span<const std::int32_t> indices) {
    // Vertices and clip are copied, so the caller may reuse its buffers afterwards.
    DrawCall call{texture, {}, _clip};
    if (indices.empty()) {
        call.vertices.assign(vertices.begin(), vertices.end());
    } else {
        call.vertices.reserve(indices.size());
        for (std::int32_t i : indices) {
            // Indices are not checked; each must lie within vertices.
            call.vertices.push_back(vertices[static_cast<std::size_t>(i)]);
        }
    }
    _calls.push_back(std::move(call));
}

RenderResult<Image> NullRenderBackend::ReadPixels() {
    return RenderResult<Image>::Success(Image(_size.width, _size.height, Color32::From(_clear)));
}

std::size_t NullRenderBackend::TriangleCount() const {
    std::size_t n = 0;
    for (const auto& c : _calls) {
        n += c.vertices.size() / 3;
    }
    return n;
}

// An unknown or destroyed id gives 0x0.
PixelSize NullRenderBackend::TextureSize(TextureId texture) const {
    auto it = _textures.find(texture.value);
    return it == _textures.end() ? PixelSize{} : it->second;
}

}  // namespace engine
