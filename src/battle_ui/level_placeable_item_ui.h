// One placeable item button of the battle HUD (mounted crossbow, bomb,
// barricade): the item's icon and the pieces owned, refreshed when more are
// bought and pulsed when one is placed. Items have no cooldown. Set up by
// the HUD controller (LevelManagerUI), which also forwards the clicks.
#pragma once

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
struct UiSprite;
}  // namespace engine::ui

class CooldownEffectUI;
class PlaceableItemData;
class PulseEffectUI;

class LevelPlaceableItemUI final : public engine::Component {
public:
    // Scene wiring.
    PlaceableItemData* _placeableItemData = nullptr;
    engine::Ref<engine::ui::Image> _icon;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Setup(const engine::ui::UiSprite* defaultSprite,
               const engine::ui::UiSprite* selectedSprite);
    // Swaps the background between the default and the selected sprite.
    void ButtonClicked();
    // One was placed: amount is what is left.
    void Consumed(int amount);

    engine::ui::Button* GetButton() const { return _button.Get(); }
    engine::ui::Text* AmountText() const { return _amountText.Get(); }
    PlaceableItemData* Item() const { return _placeableItemData; }
    bool ShowsSelected() const { return _showsSelected; }

private:
    void ShowBackground(bool selected);
    void ShowAmount(int amount);

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _buttonImage;
    engine::Ref<engine::ui::Text> _amountText;
    engine::Ref<PulseEffectUI> _amountTextPulseEffect;
    engine::Ref<CooldownEffectUI> _cooldownEffectUI;

    const engine::ui::UiSprite* _defaultSprite = nullptr;
    const engine::ui::UiSprite* _selectedSprite = nullptr;
    bool _showsSelected = false;
    engine::Subscription _cooldownFinished;
    engine::Subscription _purchased;
};
