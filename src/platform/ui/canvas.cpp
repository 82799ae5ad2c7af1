/*
 * Keeps a canvas registered with the UiSystem while it is enabled, and works out its place among
 * the canvases above it by walking up the entity tree. Where the world has no UiSystem,
 * registration is skipped and the scale is 1.
 */
#include "platform/ui/canvas.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine::ui {

void Canvas::ReadFields(FieldReader& fields) {
    bool world = _renderMode == RenderMode::WorldSpace;
    fields.Read("worldSpace", world);
    _renderMode = world ? RenderMode::WorldSpace : RenderMode::ScreenSpaceOverlay;
    fields.Read("sortingOrder", _sortingOrder);
    fields.Read("overrideSorting", _overrideSorting);
}

void Canvas::OnEnable() {
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        _sequence = ui->Register(this);
    }
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        ui->Unregister(this);
    }
}

// The search starts at the parent so that this canvas is not found as its own ancestor.
bool Canvas::IsSortingRoot() const {
    Entity* parent = GetEntity().Parent();
    return _overrideSorting || parent == nullptr ||
           parent->GetComponentInParent<Canvas>() == nullptr;
}

// The walk goes on to the top instead of stopping at the first hit, so the last canvas found wins.
// Disabled ones are passed over: with A above a disabled B above C, the root of C is A.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Entity* e = GetEntity().Parent(); e != nullptr; e = e->Parent()) {
        if (auto* c = e->GetComponent<Canvas>(); c != nullptr && c->Enabled()) {
            root = c;
        }
    }
    return root;
}

float Canvas::ScaleFactor() const {
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        return ui->ScreenScale();
    }
    return 1.0f;
}

RectTransform* Canvas::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

void Canvas::ForceRebuild() {
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        // Canvas geometry comes first, because the layout pass divides up the rectangles it sets.
        ui->UpdateCanvasGeometry();
    }
    if (RectTransform* rt = GetRectTransform()) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
}

}  // namespace engine::ui
