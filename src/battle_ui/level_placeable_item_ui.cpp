/*
 * Keeps one item button's count, icon and background in step with the record it is wired to. Awake
 * caches the components, Start listens for purchases, and Setup supplies the sprites and returns
 * the button to its unselected look. The count is written only through ShowAmount and the
 * background only through ShowBackground, so purchases, placements and clicks share those two
 * paths.
 */
#include "battle_ui/level_placeable_item_ui.h"

#include "battle_ui/cooldown_effect_ui.h"
#include "battle_ui/first_in_children.h"
#include "core/placeable_item_data.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"

#include <string>

void LevelPlaceableItemUI::Awake() {
    _button = GetComponent<engine::ui::Button>();
    _buttonImage = GetComponent<engine::ui::Image>();
    _amountText = battle_ui_detail::FirstInChildren<engine::ui::Text>(GetEntity());
    // The label is optional: without one the pulse reference stays empty and Consumed skips the
    // pulse.
    if (engine::ui::Text* text = _amountText.Get()) {
        _amountTextPulseEffect = text->GetComponent<PulseEffectUI>();
    }
    _cooldownEffectUI = GetComponent<CooldownEffectUI>();
    if (CooldownEffectUI* cooldown = _cooldownEffectUI.Get()) {
        _cooldownFinished = cooldown->OnCooldownFinished.Subscribe([this] {
            if (engine::ui::Button* button = _button.Get()) {
                button->SetInteractable(true);
            }
        });
    }
}

void LevelPlaceableItemUI::Start() {
    if (_placeableItemData != nullptr) {
        // The callback captures this, so OnDestroy has to drop the subscription. It reads
        // QuantityOwned when it fires, not when it is registered.
        _purchased = _placeableItemData->OnPurchased.Subscribe(
            [this] { ShowAmount(_placeableItemData->QuantityOwned); });
    }
}

void LevelPlaceableItemUI::OnDestroy() {
    _purchased.Reset();
    _cooldownFinished.Reset();
}

void LevelPlaceableItemUI::Setup(const engine::ui::UiSprite* defaultSprite,
                                 const engine::ui::UiSprite* selectedSprite) {
    _defaultSprite = defaultSprite;
    _selectedSprite = selectedSprite;
    if (_placeableItemData != nullptr) {
        if (engine::ui::Image* icon = _icon.Get()) {
            icon->SetSprite(_placeableItemData->Icon());
        }
        ShowAmount(_placeableItemData->QuantityOwned);
    }
    if (engine::ui::Button* button = _button.Get()) {
        button->SetInteractable(true);
    }
    ShowBackground(false);
}

void LevelPlaceableItemUI::ButtonClicked() {
    // Toggles from the last recorded state, so a second click returns to the default sprite.
    ShowBackground(!_showsSelected);
}

void LevelPlaceableItemUI::Consumed(int amount) {
    ShowAmount(amount);
    if (PulseEffectUI* pulse = _amountTextPulseEffect.Get()) {
        pulse->PulseOnce();
    }
}

void LevelPlaceableItemUI::ShowBackground(bool selected) {
    // Recorded before the image is looked up, so the toggle stays right even without an image.
    _showsSelected = selected;
    if (engine::ui::Image* image = _buttonImage.Get()) {
        image->SetSprite(selected ? _selectedSprite : _defaultSprite);
    }
}

void LevelPlaceableItemUI::ShowAmount(int amount) {
    if (engine::ui::Text* text = _amountText.Get()) {
        text->SetText(std::to_string(amount));
    }
}
