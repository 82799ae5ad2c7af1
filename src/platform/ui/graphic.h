// Base of everything the UI draws (Image, Text, backdrops): a colour, a
// raycast-target flag saying whether pointers stop on it, and a tint that a
// Selectable's colour transition sets (multiplied with the colour, so game
// code can change colours without fighting the button states). Subclasses
// fill UiMeshWriter in local units inside their RectTransform's rectangle.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"

namespace engine::ui {

class RectTransform;
class UiMeshWriter;

class Graphic : public Component {
public:
    void ReadFields(FieldReader& fields) override;

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    Color Tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    RectTransform* GetRectTransform() const;

    virtual void PopulateMesh(UiMeshWriter& out) const = 0;
    // Whether a local point inside the rectangle really hits (shapes may refine).
    virtual bool IsRaycastLocationValid(Vec2 /*local*/) const { return true; }

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace engine::ui
