// Scene wiring for a button: what a tap on it does, bound while the button
// is active. Scenes built in code attach one to each button instead of
// keeping subscriptions around themselves.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <functional>

namespace engine {
class Entity;
}  // namespace engine

class ButtonAction final : public engine::Component {
public:
    std::function<void()> OnClick;

    void OnEnable() override;
    void OnDisable() override;

    // Adds one to the entity (which carries the Button) and returns it.
    static ButtonAction* Bind(engine::Entity& button, std::function<void()> onClick);

private:
    engine::Subscription _click;
};
