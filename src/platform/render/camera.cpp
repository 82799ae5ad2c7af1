/*
 * Maps between world units and output pixels for an unrotated orthographic view. Enabling and
 * disabling add the camera to and take it from the world's RenderSystem, whose list Main searches
 * first. The conversions derive their scale from the current screen height and orthographic size
 * on each call, so nothing is cached that could go stale after a resize.
 */
#include "platform/render/camera.h"

#include "platform/render/render_system.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

namespace engine {

void Camera::ReadFields(FieldReader& fields) {
    fields.Read("orthographicSize", _orthographicSize);
    fields.Read("backgroundColor", _backgroundColor);
    // The negated test also catches NaN, which a plain <= 0 would let through into the divisions
    // by this size.
    if (!(_orthographicSize > 0.0f)) {
        fields.Error("orthographicSize", "must be above 0");
        _orthographicSize = kDefaultOrthographicSize;
    }
}

void Camera::OnEnable() {
    if (auto* system = GetWorld().GetService<RenderSystem>()) {
        system->Register(this);
    }
}

void Camera::OnDisable() {
    if (auto* system = GetWorld().GetService<RenderSystem>()) {
        system->Unregister(this);
    }
}

Camera* Camera::Main(World& world) {
    auto pick = [](const auto& cameras) -> Camera* {
        Camera* first = nullptr;
        for (Camera* c : cameras) {
            if (!c->IsActiveAndEnabled()) {
                continue;
            }
            if (c->GetEntity().CompareTag("MainCamera")) {
                return c;
            }
            if (first == nullptr) {
                first = c;
            }
        }
        return first;
    };
    if (const auto* system = world.GetService<RenderSystem>()) {
        return pick(system->Cameras());
    }
    // Without a render system there is no camera list, so the world itself is searched.
    return pick(world.FindAll<Camera>());
}

PixelSize Camera::ScreenSize() const {
    if (const auto* system = GetWorld().GetService<RenderSystem>()) {
        return system->Backend().OutputSize();
    }
    return _fallbackScreenSize;
}

float Camera::Aspect() const {
    const PixelSize s = ScreenSize();
    // A screen of no height gives a square aspect instead of a division by zero.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

float Camera::PixelsPerUnit() const {
    const PixelSize s = ScreenSize();
    return static_cast<float>(s.height) / (2.0f * _orthographicSize);
}

// At 1080 pixels high and size 5 there are 108 pixels per unit, so a point one unit above the eye
// lands at y = 540 - 108 = 432.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const PixelSize s = ScreenSize();
    const float ppu = static_cast<float>(s.height) / (2.0f * _orthographicSize);
    const Vec3 eye = GetTransform().Position();
    return {(world.x - eye.x) * ppu + static_cast<float>(s.width) * 0.5f,
            static_cast<float>(s.height) * 0.5f - (world.y - eye.y) * ppu, world.z - eye.z};
}

// Inverse of WorldToScreenPoint: the same scale and centre, with the y flip undone.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const PixelSize s = ScreenSize();
    const float ppu = static_cast<float>(s.height) / (2.0f * _orthographicSize);
    const Vec3 eye = GetTransform().Position();
    return {eye.x + (screen.x - static_cast<float>(s.width) * 0.5f) / ppu,
            eye.y + (static_cast<float>(s.height) * 0.5f - screen.y) / ppu, eye.z + screen.z};
}

Rect Camera::ViewRect() const {
    const Vec3 eye = GetTransform().Position();
    const float halfH = _orthographicSize;
    const float halfW = halfH * Aspect();
    // The rectangle starts at the lowest x and y, which is the bottom-left corner because world y
    // grows upwards.
    return {eye.x - halfW, eye.y - halfH, 2.0f * halfW, 2.0f * halfH};
}

}  // namespace engine
