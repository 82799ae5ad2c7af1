// One frame of UI as plain data: triangles in screen pixels (top-left
// origin, y down) grouped in commands by texture and clip rectangle, plus
// backdrop requests (blur what was drawn so far under a rectangle). The
// canvases fill it; the drawing adapter turns it into render backend calls,
// and tests read it directly. Reused frame to frame, so it allocates only
// when a frame is larger than any before.
#pragma once

#include "platform/math/vec.h"
#include "platform/ui/ui_sprite.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::ui {

struct UiVertex {
    Vec2 position;  // screen pixels
    Color color;    // straight alpha, multiplied with the texture
    Vec2 uv;        // 0..1, top-left origin
};

struct UiDrawCommand {
    enum class Kind : std::uint8_t { Triangles, Backdrop };
    Kind kind = Kind::Triangles;
    UiTexture texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Screen pixels; nullopt draws everywhere.
    std::optional<Rect> clip;
    // Backdrop: the screen rectangle to blur and the tint laid over it.
    Rect area{};
    Color tint{};
    float blurRadius = 0.0f;  // screen pixels
};

class UiDrawList final {
public:
    void Clear() {
        _vertices.clear();
        _indices.clear();
        _commands.clear();
    }

    // A quad from four corners in order (bottom-left, top-left, top-right,
    // bottom-right in the UI's y-up sense), each with its own uv and colour.
    void AddQuad(UiTexture texture, const UiVertex (&corners)[4], const std::optional<Rect>& clip) {
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        // Stored from the top-left clockwise (as the screen sees it), the
        // order SDL's software renderer recognises as a rectangle to blit.
        for (int i : {1, 2, 3, 0}) {
            _vertices.push_back(corners[i]);
        }
        Begin(texture, clip, 6);
        const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        for (std::uint32_t i : idx) {
            _indices.push_back(static_cast<std::int32_t>(base + i));
        }
    }
    // Triangles: every three vertices make one.
    void AddTriangles(UiTexture texture, const UiVertex* vertices, std::size_t count,
                      const std::optional<Rect>& clip) {
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        _vertices.insert(_vertices.end(), vertices, vertices + count);
        Begin(texture, clip, static_cast<std::uint32_t>(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            _indices.push_back(static_cast<std::int32_t>(base + i));
        }
    }
    void AddBackdrop(Rect area, Color tint, float blurRadius) {
        UiDrawCommand c;
        c.kind = UiDrawCommand::Kind::Backdrop;
        c.area = area;
        c.tint = tint;
        c.blurRadius = blurRadius;
        _commands.push_back(c);
    }

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::int32_t>& Indices() const { return _indices; }
    const std::vector<UiDrawCommand>& Commands() const { return _commands; }

private:
    void Begin(UiTexture texture, const std::optional<Rect>& clip, std::uint32_t indexCount) {
        if (!_commands.empty()) {
            UiDrawCommand& last = _commands.back();
            if (last.kind == UiDrawCommand::Kind::Triangles && last.texture == texture &&
                last.clip == clip) {
                last.indexCount += indexCount;
                return;
            }
        }
        UiDrawCommand c;
        c.texture = texture;
        c.firstIndex = static_cast<std::uint32_t>(_indices.size());
        c.indexCount = indexCount;
        c.clip = clip;
        _commands.push_back(c);
    }

    std::vector<UiVertex> _vertices;
    std::vector<std::int32_t> _indices;
    std::vector<UiDrawCommand> _commands;
};

}  // namespace engine::ui
