// One unit button of the battle HUD: the unit's icon and level, greyed out
// for a slot that cannot send (empty, locked, not owned), and a cooldown
// overlay after which the unit may be sent again. The level-start boost
// halves the cooldowns and tints the overlay green until it ends. Set up
// by the HUD controller (LevelManagerUI), which also forwards the clicks.
#pragma once

#include "battle_ui/cooldown_effect_ui.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {
class Entity;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class Text;
struct UiSprite;
}  // namespace engine::ui

class CooldownEffectUI;
class PulseEffectUI;
class UnitData;

class ButtonUnitUI final : public engine::Component {
public:
    // Cooldown multiplier while the level-start boost is on.
    static constexpr float kLevelStartBoostFactor = 0.5f;

    // Scene wiring.
    engine::Ref<engine::ui::Image> _unitImage;
    engine::Ref<PulseEffectUI> _pulseEffectCountdownFinished;
    engine::Ref<engine::Entity> _levelStartBoostIcon;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // unitData may be null: an empty slot of an arena or creative deck.
    void Setup(UnitData* unitData, const engine::ui::UiSprite* defaultSprite,
               const engine::ui::UiSprite* selectedSprite);
    // Not usable until the overlay has run out; shows the button unselected.
    void StartCountdown();
    // Swaps the background between the default and the selected sprite.
    void ButtonClicked();

    UnitData* Unit() const { return _unitData; }
    bool ShowsSelected() const { return _showsSelected; }
    engine::ui::Button* GetButton() const { return _button.Get(); }
    engine::ui::Text* LevelText() const { return _levelText.Get(); }
    CooldownEffectUI* Cooldown() const { return _cooldownEffectUI.Get(); }

private:
    void ShowBackground(bool selected);
    void SetInteractable(bool interactable);
    void CooldownFinished();
    void LevelStartBoostFinished();

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _buttonImage;
    engine::Ref<engine::ui::Text> _levelText;
    engine::Ref<CooldownEffectUI> _cooldownEffectUI;

    UnitData* _unitData = nullptr;
    const engine::ui::UiSprite* _defaultSprite = nullptr;
    const engine::ui::UiSprite* _selectedSprite = nullptr;
    bool _showsSelected = false;
    engine::Subscription _cooldownFinished;
    engine::Subscription _levelStartBoostFinished;
};
