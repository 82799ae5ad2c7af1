// The tutorial's battle buttons answer the steps as a battle's would: the
// unit button the player chose lights up, a button that has sent its unit
// recovers under its cooldown overlay, and the barricade's count drops when
// it is placed; the score counts the crossing that ends it. On the tutorial
// HUD's entity; it listens to the manager.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <vector>

namespace engine {
class Entity;
}  // namespace engine

namespace engine::ui {
class Image;
class Text;
struct UiSprite;
}  // namespace engine::ui

class CooldownEffectUI;
class NewTutorialManager;
class PulseEffectUI;

class TutorialHudUI final : public engine::Component {
public:
    struct UnitButton {
        engine::Ref<engine::ui::Image> Background;
        engine::Ref<CooldownEffectUI> Cooldown;
        // Pulses once the button is ready again.
        engine::Ref<PulseEffectUI> Ready;
    };

    // Scene wiring: button 0 sends the peasants, button 1 the archer.
    engine::Ref<NewTutorialManager> _tutorial;
    std::vector<UnitButton> _unitButtons;
    const engine::ui::UiSprite* _buttonDefault = nullptr;
    const engine::ui::UiSprite* _buttonSelected = nullptr;
    engine::Ref<engine::ui::Text> _itemAmountText;
    // The player's side of the score: one unit across wins the tutorial.
    engine::Ref<engine::ui::Text> _playerCrossedText;
    engine::Ref<engine::Entity> _playerScoreFill;

    void OnEnable() override;
    void OnDisable() override;

    // What the buttons show as the tutorial enters step index.
    void StepChanged(int index);
    // The score shows the crossing that finished the tutorial.
    void TutorialFinished();

private:
    void Select(std::size_t button, bool selected);
    void Countdown(std::size_t button);

    engine::Subscription _stepChanged;
    engine::Subscription _finished;
    engine::SubscriptionSet _ready;
};
