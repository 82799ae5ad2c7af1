/*
 * Raises OnClick for a pointer click or a direct Press, provided the button is active, enabled and
 * interactable.
 */
#include "platform/ui/button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        OnClick.Raise();
    }
}

}  // namespace engine::ui
