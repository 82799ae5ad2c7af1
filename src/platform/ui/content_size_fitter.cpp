/*
 * Resizes its rectangle on each fitted axis to the minimum or preferred size that LayoutUtility
 * reports. Enabling, disabling or changing a mode only marks the layout dirty; the size changes
 * when SetLayoutHorizontal and SetLayoutVertical are called.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine::ui {

void ContentSizeFitter::ReadFields(FieldReader& fields) {
    fields.Read("horizontalFit", _horizontalFit);
    fields.Read("verticalFit", _verticalFit);
}

void ContentSizeFitter::Dirty() {
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        ui->MarkLayoutDirty();
    }
}

void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = GetComponent<RectTransform>();
    const FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (rt == nullptr || mode == FitMode::Unconstrained) {
        return;
    }
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    // axis is 0 for horizontal and 1 for vertical, and the cast relies on Axis using the same
    // numbering.
    rt->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
}

}  // namespace engine::ui
