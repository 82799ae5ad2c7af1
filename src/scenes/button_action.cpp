/*
 * Subscribes to the button only while enabled and reads OnClick at the moment of the tap, so Bind
 * may set it after the component is already listening.
 */
#include "scenes/button_action.h"

#include "platform/runtime/entity.h"
#include "platform/ui/button.h"

void ButtonAction::OnEnable() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        _click = button->OnClick.Subscribe([this] {
            if (OnClick) {
                OnClick();
            }
        });
    }
}

void ButtonAction::OnDisable() {
    _click.Reset();
}

ButtonAction* ButtonAction::Bind(engine::Entity& button, std::function<void()> onClick) {
    auto* action = button.AddComponent<ButtonAction>();
    action->OnClick = std::move(onClick);
    return action;
}
