// Orthographic camera of a scene. It sees 2 × orthographicSize world units
// of height (10 by default) and as much width as the screen's aspect gives
// (17.8 at 16:9), centred on its entity's position. Screen points are output
// pixels with the origin at the TOP-LEFT corner and y growing downwards, the
// same convention as pointer input; world y grows upwards. Cameras do not
// rotate. Cost: conversions are a few multiplies; Main is a short list walk.
#pragma once

#include "platform/math/vec.h"
#include "platform/render/render_backend.h"
#include "platform/runtime/component.h"

namespace engine {

class Camera final : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 5.0f;

    // --- designer fields ------------------------------------------------
    void ReadFields(FieldReader& fields) override;

    void OnEnable() override;
    void OnDisable() override;

    // The camera of the scene: the enabled one tagged "MainCamera", else the
    // first enabled one; nullptr when there is none.
    static Camera* Main(World& world);

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }

    // Output size in pixels: the render system's backend when there is one,
    // else the size set here (1920 × 1080 until set).
    PixelSize ScreenSize() const;
    void SetScreenSize(PixelSize size) { _fallbackScreenSize = size; }
    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    // z of the result is the world point's distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the screen point is the distance in front of the camera, so
    // (x, y, 0) lands on the camera's own plane z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // What the camera sees, in world units.
    Rect ViewRect() const;

private:
    float _orthographicSize = kDefaultOrthographicSize;
    Color _backgroundColor = Color::Hex(0x2E3B4E);
    PixelSize _fallbackScreenSize{1920, 1080};
    std::int32_t _registryIndex = -1;

    friend class RenderSystem;
};

}  // namespace engine
