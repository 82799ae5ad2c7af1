// Hands a graphic's geometry, made in its own local units (y up), to the
// frame's draw list in screen pixels, multiplying colours by the graphic's
// tint and the canvas groups' alpha and applying the current clip. Made by
// the UiSystem for each graphic it draws; lives for one PopulateMesh call.
#pragma once

#include "platform/math/affine.h"
#include "platform/ui/ui_draw_list.h"

#include <cmath>
#include <optional>

namespace engine::ui {

class UiMeshWriter final {
public:
    UiMeshWriter(UiDrawList& list, const Affine& localToScreen, Color multiply,
                 std::optional<Rect> clip)
        : _list(&list), _m(localToScreen), _multiply(multiply), _clip(clip) {}

    // Screen pixels per local unit along x (text is rasterised at this density).
    float PixelsPerUnit() const {
        return std::sqrt(_m.m[0][0] * _m.m[0][0] + _m.m[1][0] * _m.m[1][0]);
    }
    const Affine& LocalToScreen() const { return _m; }

    // Local x (or y) moved so that it lands on a whole screen pixel, when the
    // element is not rotated. Pieces that meet at a snapped edge leave no
    // hairline gap between them on the software rasteriser.
    float SnapX(float localX) const {
        if (std::fabs(_m.m[0][1]) > 1e-6f || std::fabs(_m.m[0][0]) < 1e-6f) {
            return localX;
        }
        const float sx = _m.m[0][0] * localX + _m.t.x;
        return localX + (std::round(sx) - sx) / _m.m[0][0];
    }
    float SnapY(float localY) const {
        if (std::fabs(_m.m[1][0]) > 1e-6f || std::fabs(_m.m[1][1]) < 1e-6f) {
            return localY;
        }
        const float sy = _m.m[1][1] * localY + _m.t.y;
        return localY + (std::round(sy) - sy) / _m.m[1][1];
    }

    // Axis-aligned local rectangle; uv min is the top-left of the texture region.
    void Quad(UiTexture texture, Rect local, Rect uv, Color color) {
        const Vec2 corners[4] = {{local.x, local.y},
                                 {local.x, local.YMax()},
                                 {local.XMax(), local.YMax()},
                                 {local.XMax(), local.y}};
        const Vec2 uvs[4] = {
            {uv.x, uv.YMax()}, {uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}};
        Quad(texture, corners, uvs, color);
    }
    void Quad(UiTexture texture, const Vec2 (&local)[4], const Vec2 (&uv)[4], Color color) {
        const Color c = Mul(color);
        if (c.a <= 0.0f) {
            return;
        }
        UiVertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = {ToScreen(local[i]), c, uv[i]};
        }
        _list->AddQuad(texture, v, _clip);
    }
    // Triangles in local units; colours are multiplied as for quads.
    void Triangles(UiTexture texture, const UiVertex* local, std::size_t count) {
        _scratch.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            _scratch[i] = {ToScreen(local[i].position), Mul(local[i].color), local[i].uv};
        }
        _list->AddTriangles(texture, _scratch.data(), count, _clip);
    }
    // Asks for the frame drawn so far under local to be blurred (see BlurBackdrop).
    void Backdrop(Rect local, Color tint, float blurRadiusPixels) {
        const Vec2 a = ToScreen(local.Min());
        const Vec2 b = ToScreen(local.Max());
        Rect area = Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::max(a.x, b.x), std::max(a.y, b.y)});
        _list->AddBackdrop(area, Mul(tint), blurRadiusPixels);
    }

    Vec2 ToScreen(Vec2 local) const { return _m.TransformPoint({local.x, local.y, 0.0f}).XY(); }

private:
    Color Mul(Color c) const {
        return {c.r * _multiply.r, c.g * _multiply.g, c.b * _multiply.b, c.a * _multiply.a};
    }

    UiDrawList* _list;
    Affine _m;
    Color _multiply;
    std::optional<Rect> _clip;
    std::vector<UiVertex> _scratch;
};

}  // namespace engine::ui
