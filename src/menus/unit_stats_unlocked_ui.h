// The army screen's panel for a unit that can be bought or is owned: its
// name, level bar and statistics, the gain of the next level beside each,
// the buy or upgrade button with its price (following language changes),
// the effects of an upgrade, the max-level frame, and the info bubble of
// each statistic icon. Lives on the panel's entity; the army menu drives it.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"
#include "platform/tween/tween.h"

#include <vector>

namespace engine {
class Entity;
namespace ui {
class Image;
class Text;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class LocalizedText;
class ShineEffectUI;
class TextMoveFadeEffectUI;
class UnitData;

class UnitStatsUnlockedUI final : public engine::Component {
public:
    // Seconds the level bar takes to reach a new level.
    static constexpr float kFillSeconds = 0.25f;
    // Seconds an info bubble takes to open.
    static constexpr float kBubbleSeconds = 0.1f;
    static constexpr float kBubbleClosedScale = 0.7f;

    engine::Ref<engine::ui::Image> _currentLevelFillImage;
    engine::Ref<engine::ui::Text> _textCurrentLevel;
    engine::Ref<engine::ui::Text> _textCurrentDamage;
    engine::Ref<engine::ui::Text> _textUpgradeDamage;
    engine::Ref<engine::ui::Text> _textCurrentHealth;
    engine::Ref<engine::ui::Text> _textUpgradeHealth;
    engine::Ref<engine::ui::Text> _textCurrentRange;
    engine::Ref<engine::ui::Text> _textUpgradeRange;
    engine::Ref<engine::ui::Text> _textCurrentSpeed;
    engine::Ref<engine::ui::Text> _textUpgradeSpeed;
    engine::Ref<engine::ui::Text> _textCurrentCooldown;
    engine::Ref<engine::Entity> _buyUpgradeButton;
    engine::Ref<engine::ui::Text> _textBuyUpgradeButton;
    engine::Ref<engine::ui::Image> _buyUpgradeIcon;
    const engine::ui::UiSprite* _upgradeSprite = nullptr;
    const engine::ui::UiSprite* _buySprite = nullptr;
    engine::Ref<ShineEffectUI> _damageShineEffectUI;
    engine::Ref<ShineEffectUI> _healthShineEffectUI;
    engine::Ref<ShineEffectUI> _attackDistanceShineEffectUI;
    engine::Ref<ShineEffectUI> _speedShineEffectUI;
    engine::Ref<TextMoveFadeEffectUI> _textLevelUpMoveFadeEffectUI;
    engine::Ref<LocalizedText> _unitNameLocalizeString;
    // Same index: the bubble of a statistic icon and the icon's button.
    std::vector<engine::Ref<engine::Entity>> _iconInfoPopups;
    std::vector<engine::Ref<engine::Entity>> _iconInfoButtons;
    engine::Ref<engine::Entity> _maxLevelFrame;
    engine::Ref<engine::Entity> _maxLevelShineEffect;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void SetUnitStats(const UnitData& unit);
    // After an upgrade: the gains go at once, the new numbers come after
    // `delay` seconds of game time with the bar easing up.
    engine::Routine UpgradeUnitSetStats(const UnitData& unit, float delay);
    void UpgradeUnitPlayEffects(const UnitData& unit);
    // Opens the bubble of statistic `index`, or closes it when it is open.
    void ButtonActivateIconInfoPopupClicked(int index);

    const engine::LocalizedString& ButtonString() const { return _localizedString; }
    engine::Entity* OpenInfoPopup() const { return _currentActivatedInfoPop.Get(); }

private:
    void CloseInfoPopup();
    void BindButtonLabel();
    void PulseGains(const UnitData& unit);

    engine::Ref<engine::Entity> _currentActivatedInfoPop;
    engine::Ref<engine::Entity> _currentIconInfoButton;
    const UnitData* _currentSelectedUnit = nullptr;
    engine::LocalizedString _localizedString;
    engine::Subscription _localizedStringChanged;
    engine::Tween _fillTween;
    engine::Tween _bubbleTween;
};
