/*
 * Looks up the lane's button and rectangle once on waking, and tints the image on the same entity
 * in one of two colours on request.
 */
#include "battle_ui/lane_area.h"

#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

void LaneArea::Awake() {
    _button = GetComponent<engine::ui::Button>();
    _rectTransform = GetComponent<engine::ui::RectTransform>();
}

void LaneArea::SetColor(bool unitSelected) {
    if (auto* image = GetComponent<engine::ui::Image>()) {
        image->SetColor(unitSelected ? _unitSelectedColor : _placeableItemSelectedColor);
    }
}
