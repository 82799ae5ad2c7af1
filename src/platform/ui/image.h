// A picture in a RectTransform: a sprite or, without one, flat colour,
// multiplied by its colour. Simple stretches the sprite over the rectangle;
// Sliced keeps the sprite's nine-slice borders at their size (rounded
// panels from a small sprite); Filled shows fillAmount (0..1, clamped) of it
// horizontally, vertically or as a radial sweep of 360° from fillOrigin
// (health bars, cooldown clocks). preserveAspect fits simple and filled
// sprites inside the rectangle without stretching.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_element.h"

#include <string>
#include <string_view>

namespace engine::ui {

struct UiSprite;

class Image final : public Graphic, public ILayoutElement {
public:
    enum class Type : std::int32_t { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod : std::int32_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum class Origin : std::int32_t { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum class Origin360 : std::int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    void ReadFields(FieldReader& fields) override;
    void Awake() override;

    const UiSprite* Sprite() const { return _sprite; }
    void SetSprite(const UiSprite* sprite);
    // Looks the sprite up in the world's UiSpriteSet; unknown names draw flat
    // colour. A sprite still being drawn in the background shows as soon as
    // it arrives, and nothing is drawn until then.
    void SetSprite(std::string_view name);
    Type GetType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = math::Clamp01(amount); }
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill) { _fillCenter = fill; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    // Multiplies the sliced borders (0.5 draws the corners at half size).
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { _pixelsPerUnitMultiplier = m > 0.01f ? m : 0.01f; }

    // A raised look for buttons: the shape drawn once more behind itself,
    // depth canvas units lower, in lipColor. Not for filled images.
    void SetRaised(Color lipColor, float depth) {
        _raisedColor = lipColor;
        _raisedDepth = depth;
    }

    // Size of the sprite in canvas units; fits the rectangle to it.
    void SetNativeSize();

    void PopulateMesh(UiMeshWriter& out) const override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    Rect DrawingRect(const Rect& rect) const;
    void Shape(UiMeshWriter& out, const Rect& rect, Color color) const;
    void Simple(UiMeshWriter& out, const Rect& rect, Color color) const;
    void Sliced(UiMeshWriter& out, const Rect& rect, Color color) const;
    void Filled(UiMeshWriter& out, const Rect& rect) const;
    void Radial(UiMeshWriter& out, const Rect& rect) const;

    const UiSprite* _sprite = nullptr;
    std::string _pendingSpriteName;  // from a template, resolved in Awake
    // The background-drawn sprite this image waits for.
    std::string _awaitedSprite;
    Subscription _spriteArrival;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _fillCenter = true;
    bool _preserveAspect = false;
    float _pixelsPerUnitMultiplier = 1.0f;
    Color _raisedColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _raisedDepth = 0.0f;
};

}  // namespace engine::ui
