/*
 * Shows how many uses of one special attack are owned and locks its button while a cooldown runs.
 * Consumed drives the cycle: it starts the countdown, rewrites the count and pulses, and the
 * overlay's finished event unlocks the button again.
 */
#include "battle_ui/level_special_attack_button_ui.h"

#include "battle_ui/cooldown_effect_ui.h"
#include "battle_ui/first_in_children.h"
#include "core/special_attack_data.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"

#include <string>

void LevelSpecialAttackButtonUI::Awake() {
    _button = GetComponent<engine::ui::Button>();
    _amountText = battle_ui_detail::FirstInChildren<engine::ui::Text>(GetEntity());
    _cooldownEffectUI = GetComponent<CooldownEffectUI>();
    _pulseEffectUI = battle_ui_detail::FirstInChildren<PulseEffectUI>(GetEntity());
    if (CooldownEffectUI* cooldown = _cooldownEffectUI.Get()) {
        _cooldownFinished = cooldown->OnCooldownFinished.Subscribe([this] {
            if (engine::ui::Button* button = _button.Get()) {
                button->SetInteractable(true);
            }
        });
    }
}

void LevelSpecialAttackButtonUI::Start() {
    if (_specialAttackData == nullptr) {
        return;
    }
    // Captures this, so OnDestroy must reset the subscription.
    _purchased = _specialAttackData->OnPurchased.Subscribe([this] { ShowAmount(); });
    if (engine::ui::Image* icon = _icon.Get()) {
        icon->SetSprite(_specialAttackData->Icon());
    }
    ShowAmount();
}

void LevelSpecialAttackButtonUI::OnDestroy() {
    _purchased.Reset();
    _cooldownFinished.Reset();
}

void LevelSpecialAttackButtonUI::Consumed() {
    StartCountdown();
    // The count comes from the record, so the caller must have lowered QuantityOwned before
    // calling Consumed.
    ShowAmount();
    if (PulseEffectUI* pulse = _pulseEffectUI.Get()) {
        pulse->PulseOnce();
    }
}

void LevelSpecialAttackButtonUI::StartCountdown() {
    // Without an overlay there is nothing to wait for.
    CooldownEffectUI* cooldown = _cooldownEffectUI.Get();
    if (cooldown == nullptr) {
        return;
    }
    if (engine::ui::Button* button = _button.Get()) {
        // Locked before the countdown starts: if the finished event were raised during that call,
        // its unlock would come last and the button would not stay locked.
        button->SetInteractable(false);
    }
    cooldown->StartCountdown();
}

void LevelSpecialAttackButtonUI::ShowAmount() {
    engine::ui::Text* text = _amountText.Get();
    if (text != nullptr && _specialAttackData != nullptr) {
        text->SetText(std::to_string(_specialAttackData->QuantityOwned));
    }
}
