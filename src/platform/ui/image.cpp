/*
 * Draws a sprite, or a flat coloured rectangle without one, in the local units of its
 * RectTransform. A sprite name read from the fields is held until Awake, where SetSprite looks it
 * up; if the sprite is still loading, a subscription repeats the lookup when it arrives.
 * PopulateMesh sends filled images to Filled and Radial, and the others through Shape to Sliced or
 * Simple. Positions inside the sprite are fractions with y up, which UvAt converts to texture
 * coordinates.
 */
#include "platform/ui/image.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_writer.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

namespace {

// Texture coordinate of a point given as fractions (y up) of the sprite.
Vec2 UvAt(const UiSprite* sprite, float fx, float fy) {
    const Rect uv = sprite != nullptr ? sprite->uv : Rect{0, 0, 1, 1};
    // Texture v runs downwards, hence 1 - fy. With a uv of {0.5, 0, 0.5, 0.5} the top-left corner
    // (0, 1) maps to (0.5, 0) and the bottom-left (0, 0) to (0.5, 0.5).
    return {uv.x + fx * uv.width, uv.y + (1.0f - fy) * uv.height};
}

UiTexture TextureOf(const UiSprite* sprite) {
    return sprite != nullptr ? sprite->texture : UiTexture{};
}

}  // namespace

void Image::ReadFields(FieldReader& fields) {
    Graphic::ReadFields(fields);
    std::string sprite;
    fields.Read("sprite", sprite);
    if (!sprite.empty() && fields.Has("sprite")) {
        // The lookup goes through the world's UiSystem, so the name is only held here and Awake
        // does the rest.
        _pendingSpriteName = sprite;
    }
    fields.Read("type", _type);
    fields.Read("fillMethod", _fillMethod);
    fields.Read("fillOrigin", _fillOrigin);
    fields.Read("fillClockwise", _fillClockwise);
    fields.Read("fillAmount", _fillAmount);
    // The fill code takes this as a share of the whole, so a stored 1.5 becomes 1.
    _fillAmount = math::Clamp01(_fillAmount);
    fields.Read("preserveAspect", _preserveAspect);
}

void Image::Awake() {
    if (!_pendingSpriteName.empty()) {
        SetSprite(_pendingSpriteName);
        _pendingSpriteName.clear();
    }
}

void Image::SetSprite(const UiSprite* sprite) {
    // A new choice cancels any wait, so a sprite that arrives late cannot replace it.
    _awaitedSprite.clear();
    _spriteArrival.Reset();
    if (_sprite != sprite) {
        _sprite = sprite;
        if (auto* ui = GetWorld().GetService<UiSystem>()) {
            // PreferredWidth and PreferredHeight depend on the sprite, so a layout built on the
            // old one is stale.
            ui->MarkLayoutDirty();
        }
    }
}

void Image::SetSprite(std::string_view name) {
    auto* ui = GetWorld().GetService<UiSystem>();
    // This call clears any earlier wait, so it has to come before a new one is recorded below.
    SetSprite(ui != nullptr ? ui->Sprites().Find(name) : nullptr);
    // A name that is neither found nor loading records no wait: the sprite stays null and the
    // image draws as a flat colour.
    if (ui != nullptr && _sprite == nullptr && ui->Sprites().IsLoading(name)) {
        _awaitedSprite = std::string(name);
        _spriteArrival = ui->Sprites().OnSpriteAdded.Subscribe([this](const std::string& added) {
            if (added == _awaitedSprite) {
                SetSprite(added);
            }
        });
    }
}

void Image::SetNativeSize() {
    if (_sprite == nullptr) {
        return;
    }
    if (RectTransform* rt = GetRectTransform()) {
        // With both anchors together the parent's size no longer adds to the rectangle, so the
        // size delta is the size. A 200 × 100 sprite at 2 pixels per unit becomes 100 × 50.
        rt->SetAnchorMax(rt->AnchorMin());
        rt->SetSizeDelta(_sprite->size / _sprite->pixelsPerUnit);
    }
}

float Image::PreferredWidth() const {
    if (_sprite == nullptr) {
        return 0.0f;
    }
    // The middle of a sliced sprite can shrink to nothing, so only the side borders count: 20 and
    // 20 pixels at 1 pixel per unit give 40, however wide the sprite is.
    return _type == Type::Sliced ? (_sprite->border.Horizontal() / _sprite->pixelsPerUnit)
                                 : _sprite->size.x / _sprite->pixelsPerUnit;
}

float Image::PreferredHeight() const {
    if (_sprite == nullptr) {
        return 0.0f;
    }
    return _type == Type::Sliced ? (_sprite->border.Vertical() / _sprite->pixelsPerUnit)
                                 : _sprite->size.y / _sprite->pixelsPerUnit;
}

// Fits the sprite's aspect ratio inside rect, with the pivot sharing out the spare room. A 200 ×
// 100 sprite in a 100 × 100 rectangle has ratio 2 against 1, so the height becomes 50, and a
// pivot.y of 0.5 moves it up by 25. The rectangle must not be empty, which PopulateMesh checks
// first.
Rect Image::DrawingRect(const Rect& rect) const {
    if (!_preserveAspect || _sprite == nullptr || _sprite->size.x <= 0 || _sprite->size.y <= 0) {
        return rect;
    }
    const float spriteRatio = _sprite->size.x / _sprite->size.y;
    const float rectRatio = rect.width / rect.height;
    Rect r = rect;
    const Vec2 pivot = GetRectTransform()->Pivot();
    if (spriteRatio > rectRatio) {
        r.height = rect.width / spriteRatio;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = rect.height * spriteRatio;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

void Image::PopulateMesh(UiMeshWriter& out) const {
    const RectTransform* rt = GetRectTransform();
    // Waiting for its sprite, it draws nothing rather than a flat square.
    if (rt == nullptr || !_awaitedSprite.empty()) {
        return;
    }
    const Rect rect = rt->GetRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    // Returns before the raised copy, so a filled image has no lip.
    if (_type == Type::Filled) {
        Filled(out, DrawingRect(rect));
        return;
    }
    if (_raisedDepth > 0.0f && _raisedColor.a > 0.0f) {
        // The raised look: the same shape first, lower down, in the lip's
        // colour (faded with the face).
        Rect lower = rect;
        lower.y -= _raisedDepth;
        Shape(out, lower, _raisedColor.WithAlpha(_raisedColor.a * _color.a));
    }
    Shape(out, rect, _color);
}

void Image::Shape(UiMeshWriter& out, const Rect& rect, Color color) const {
    // A sliced image whose sprite is missing or has no border becomes one quad stretched over the
    // whole rectangle. Shape is also what guarantees Sliced a non-null sprite.
    if (_type == Type::Sliced && _sprite != nullptr && _sprite->HasBorder()) {
        Sliced(out, rect, color);
    } else {
        Simple(out, _type == Type::Simple ? DrawingRect(rect) : rect, color);
    }
}

void Image::Simple(UiMeshWriter& out, const Rect& rect, Color color) const {
    const Rect uv = _sprite != nullptr ? _sprite->uv : Rect{0, 0, 1, 1};
    out.Quad(TextureOf(_sprite), rect, uv, color);
}

void Image::Sliced(UiMeshWriter& out, const Rect& rect, Color color) const {
    const UiSprite& s = *_sprite;
    // A larger multiplier makes the borders thinner: 30 pixels at 1 pixel per unit and a
    // multiplier of 2 take 15 units.
    const float unitsPerPixel = 1.0f / (s.pixelsPerUnit * _pixelsPerUnitMultiplier);
    float left = s.border.left * unitsPerPixel;
    float right = s.border.right * unitsPerPixel;
    float bottom = s.border.bottom * unitsPerPixel;
    float top = s.border.top * unitsPerPixel;
    // A rectangle smaller than its borders shrinks them evenly.
    if (left + right > rect.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and leave
        // the middle column no width.
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // Neighbouring patches share these snapped lines, so rounding cannot open a gap or an overlap
    // between them.
    const float xs[4] = {out.SnapX(rect.x), out.SnapX(rect.x + left),
                         out.SnapX(rect.XMax() - right), out.SnapX(rect.XMax())};
    const float ys[4] = {out.SnapY(rect.y), out.SnapY(rect.y + bottom),
                         out.SnapY(rect.YMax() - top), out.SnapY(rect.YMax())};
    // Taken from the sprite's full borders and not the shrunken ones, so a squeezed corner still
    // shows all of its artwork.
    const float us[4] = {0.0f, s.border.left / s.size.x, 1.0f - s.border.right / s.size.x, 1.0f};
    const float vs[4] = {0.0f, s.border.bottom / s.size.y, 1.0f - s.border.top / s.size.y, 1.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !_fillCenter) {
                continue;
            }
            // Snapping or shrinking can leave a row or column empty or even reversed; it is left
            // out.
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) {
                continue;
            }
            const Vec2 corners[4] = {
                {xs[x], ys[y]}, {xs[x], ys[y + 1]}, {xs[x + 1], ys[y + 1]}, {xs[x + 1], ys[y]}};
            // Must list the corners in the same order as above: bottom-left, top-left, top-right,
            // bottom-right.
            const Vec2 uvs[4] = {UvAt(&s, us[x], vs[y]), UvAt(&s, us[x], vs[y + 1]),
                                 UvAt(&s, us[x + 1], vs[y + 1]), UvAt(&s, us[x + 1], vs[y])};
            out.Quad(s.texture, corners, uvs, color);
        }
    }
}

void Image::Filled(UiMeshWriter& out, const Rect& rect) const {
    if (_fillAmount <= 0.0f) {
        return;
    }
    if (_fillMethod == FillMethod::Radial360) {
        Radial(out, rect);
        return;
    }
    // The filled part as fractions of the rectangle. Origin 1 fills from the right or the top,
    // other values from the left or the bottom: an amount of 0.25 with origin 1 covers 0.75 to 1.
    float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f;
    if (_fillMethod == FillMethod::Horizontal) {
        if (_fillOrigin == 1) {
            x0 = 1.0f - _fillAmount;
        } else {
            x1 = _fillAmount;
        }
    } else {
        if (_fillOrigin == 1) {
            y0 = 1.0f - _fillAmount;
        } else {
            y1 = _fillAmount;
        }
    }
    const Rect part{rect.x + rect.width * x0, rect.y + rect.height * y0, rect.width * (x1 - x0),
                    rect.height * (y1 - y0)};
    const Vec2 corners[4] = {
        {part.x, part.y}, {part.x, part.YMax()}, {part.XMax(), part.YMax()}, {part.XMax(), part.y}};
    // The same fractions cut the sprite, so filling uncovers it instead of squeezing it.
    const Vec2 uvs[4] = {UvAt(_sprite, x0, y0), UvAt(_sprite, x0, y1), UvAt(_sprite, x1, y1),
                         UvAt(_sprite, x1, y0)};
    out.Quad(TextureOf(_sprite), corners, uvs, _color);
}

void Image::Radial(UiMeshWriter& out, const Rect& rect) const {
    // After a full turn the fan would end where it began, so a single quad does the job.
    if (_fillAmount >= 1.0f) {
        Simple(out, rect, _color);
        return;
    }
    // Work in the unit square (0..1, y up) and map to the rectangle at the
    // end, so the sweep follows the sprite even when the rectangle is not square.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // With y up, origins 0 to 3 start at the bottom, right, top and left; other values are clamped
    // to the nearest of these.
    const float start = kOriginAngle[std::clamp(_fillOrigin, 0, 3)] * math::kDeg2Rad;
    const float sweep = _fillAmount * 2.0f * math::kPi * (_fillClockwise ? -1.0f : 1.0f);
    // Point where a ray from the centre at angle a leaves the square.
    auto edgePoint = [](float a) {
        const float dx = std::cos(a);
        const float dy = std::sin(a);
        // The larger component reaches its side first, half a unit from the centre. At 45° both
        // are about 0.707, so t is about 0.707 and the point is the corner (1, 1).
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + dx * t, 0.5f + dy * t};
    };
    const float direction = _fillClockwise ? -1.0f : 1.0f;
    // The square's corners (at 45°, 135°, ...) that the sweep passes,
    // by how far along the sweep they lie.
    std::vector<float> cornersAlong;
    for (int i = 0; i < 4; ++i) {
        const float cornerAngle = (45.0f + 90.0f * static_cast<float>(i)) * math::kDeg2Rad;
        // Origin 2, clockwise, amount 0.25: start is 90° and the sweep covers 90°. The corner at
        // 45° lies 45° along and is passed; the one at 135° gives -45°, wrapped to 315°, and is
        // not. The rim is then (0.5, 1), (1, 1), (1, 0.5), which makes two triangles.
        float along = std::fmod((cornerAngle - start) * direction, 2.0f * math::kPi);
        if (along < 0.0f) {
            along += 2.0f * math::kPi;
        }
        // Strict comparisons, since both ends of the sweep are added to the rim separately.
        if (along > 0.0f && along < std::fabs(sweep)) {
            cornersAlong.push_back(along);
        }
    }
    // The loop finds corners in a fixed order, but the rim needs them in sweep order or the
    // triangles would overlap.
    std::sort(cornersAlong.begin(), cornersAlong.end());
    std::vector<Vec2> rim;
    rim.push_back(edgePoint(start));
    for (float along : cornersAlong) {
        rim.push_back(edgePoint(start + along * direction));
    }
    rim.push_back(edgePoint(start + sweep));

    std::vector<UiVertex> tris;
    const UiVertex centre{{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f},
                          _color,
                          UvAt(_sprite, 0.5f, 0.5f)};
    auto vertex = [&](Vec2 f) {
        return UiVertex{{rect.x + rect.width * f.x, rect.y + rect.height * f.y},
                        _color,
                        UvAt(_sprite, f.x, f.y)};
    };
    // Each pair of neighbouring rim points forms a triangle with the centre. The rim follows the
    // sweep, so the winding reverses with _fillClockwise.
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back(centre);
        tris.push_back(vertex(rim[i]));
        tris.push_back(vertex(rim[i + 1]));
    }
    out.Triangles(TextureOf(_sprite), tris.data(), tris.size());
}

}  // namespace engine::ui
