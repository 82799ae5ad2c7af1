// One special attack button of the battle HUD (charge, cannon, freeze
// strike): the attack's icon and the uses owned, refreshed when more are
// bought; after each use it pulses and waits out the cooldown set on its
// overlay in the scene. Usable from the start of the battle. The HUD
// controller (LevelManagerUI) spends the attack and calls Consumed.
#pragma once

#include "battle_ui/cooldown_effect_ui.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class CooldownEffectUI;
class PulseEffectUI;
class SpecialAttackData;

class LevelSpecialAttackButtonUI final : public engine::Component {
public:
    // Scene wiring.
    SpecialAttackData* _specialAttackData = nullptr;
    engine::Ref<engine::ui::Image> _icon;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One was spent: the new amount, a pulse and the cooldown.
    void Consumed();
    void StartCountdown();

    engine::ui::Button* GetButton() const { return _button.Get(); }
    engine::ui::Text* AmountText() const { return _amountText.Get(); }
    SpecialAttackData* Attack() const { return _specialAttackData; }
    CooldownEffectUI* Cooldown() const { return _cooldownEffectUI.Get(); }

private:
    void ShowAmount();

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Text> _amountText;
    engine::Ref<CooldownEffectUI> _cooldownEffectUI;
    engine::Ref<PulseEffectUI> _pulseEffectUI;

    engine::Subscription _cooldownFinished;
    engine::Subscription _purchased;
};
