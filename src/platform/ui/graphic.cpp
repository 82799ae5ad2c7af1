/*
 * Reads a graphic's colour and raycast flag from its fields, leaving the tint alone, and looks up
 * the RectTransform beside it.
 */
#include "platform/ui/graphic.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

void Graphic::ReadFields(FieldReader& fields) {
    fields.Read("color", _color);
    fields.Read("raycastTarget", _raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine::ui
