/*
 * Shows one unit's level, statistics and next gains, and sets up the button that buys or upgrades
 * it. SetUnitStats is the centre: it redraws everything from the unit and picks the max-level,
 * upgrade or buy state, while UpgradeUnitSetStats calls it after a delay and then animates the bar
 * and the gains. The button label is a stored localized string, bound again whenever it changes or
 * the panel is enabled. The info bubbles run separately, opened by a click and closed by a second
 * click or by Update when a press lands elsewhere.
 */
#include "menus/unit_stats_unlocked_ui.h"

#include "core/game_manager.h"
#include "core/unit_data.h"
#include "menus/level_screen_parts.h"
#include "menus/unit_stat_text.h"
#include "platform/input/input.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/localized_text.h"
#include "presentation/ui_effects.h"

namespace {

using unit_stat_text::kShownScale;

constexpr const char* kCurrencyIcon = "<sprite name=\"regularCurrency\">";

void PulseOnce(const engine::Ref<engine::ui::Text>& text) {
    if (engine::ui::Text* t = text.Get()) {
        if (auto* pulse = t->GetComponent<PulseEffectUI>()) {
            pulse->PulseOnce();
        }
    }
}

void ShineOnce(const engine::Ref<ShineEffectUI>& shine) {
    if (ShineEffectUI* s = shine.Get()) {
        s->ShineOnce();
    }
}

void SetScale(engine::Entity* entity, engine::Vec3 scale) {
    if (entity != nullptr) {
        entity->GetTransform().SetLocalScale(scale);
    }
}

// The price at index Level - 1 leads from the current level to the next: with prices 50, 80 and
// 120, a unit at level 2 pays 80. A level below 1 or past the table gives 0.
int NextUpgradePrice(const UnitData& unit) {
    const auto& prices = unit.UpgradePriceDB();
    const auto at = static_cast<std::size_t>(unit.Level - 1);
    return unit.Level >= 1 && at < prices.size() ? prices[at] : 0;
}

}  // namespace

void UnitStatsUnlockedUI::OnEnable() {
    BindButtonLabel();
}

void UnitStatsUnlockedUI::Update() {
    engine::Entity* open = _currentActivatedInfoPop.Get();
    if (open == nullptr) {
        return;
    }
    const auto* input = GetWorld().GetService<engine::Input>();
    if (input == nullptr || !input->GetMouseButtonDown(0)) {
        return;
    }
    const auto* events = engine::ui::EventSystem::Current(GetWorld());
    const engine::Entity* selected =
        events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    // A press on the icon that opened the bubble is left to ButtonActivateIconInfoPopupClicked.
    // Closing here as well would make that click find no open bubble and open it again.
    if (selected == nullptr || selected != _currentIconInfoButton.Get()) {
        CloseInfoPopup();
    }
}

void UnitStatsUnlockedUI::OnDisable() {
    _localizedStringChanged.Reset();
}

void UnitStatsUnlockedUI::SetUnitStats(const UnitData& unit) {
    using unit_stat_text::AtLevel;
    // The bar jumps only when another unit is shown, compared by address. For the same unit it
    // keeps its old fill, so that UpgradeUnitSetStats can ease it to the new level. Level 3 of 5
    // fills 0.6; the casts keep the division from being a whole-number one.
    if (&unit != _currentSelectedUnit) {
        _currentSelectedUnit = &unit;
        // A fill still running for the unit shown before would overwrite the amount set next.
        _fillTween.Kill();
        if (engine::ui::Image* fill = _currentLevelFillImage.Get()) {
            fill->SetFillAmount(static_cast<float>(unit.Level) / static_cast<float>(unit.MaxLevel));
        }
    }
    level_screen::SetText(_textCurrentLevel, unit_stat_text::PanelLevel(unit.Level));
    if (LocalizedText* name = _unitNameLocalizeString.Get()) {
        name->SetString(
            engine::LocalizedString(unit.LocalizedName().Table, unit.LocalizedName().Entry));
    }
    level_screen::SetText(_textCurrentDamage, AtLevel(unit.DamageDB(), unit.Level, 1.0f));
    level_screen::SetText(_textCurrentHealth, AtLevel(unit.HealthDB(), unit.Level, 1.0f));
    level_screen::SetText(_textCurrentRange,
                          AtLevel(unit.AttackDistanceDB(), unit.Level, kShownScale));
    level_screen::SetText(_textCurrentSpeed, AtLevel(unit.SpeedDB(), unit.Level, kShownScale));
    level_screen::SetText(_textCurrentCooldown, unit_stat_text::Plain(unit.CooldownTime()) + " s");

    auto clearGains = [this] {
        for (const auto* text :
             {&_textUpgradeDamage, &_textUpgradeHealth, &_textUpgradeRange, &_textUpgradeSpeed}) {
            level_screen::SetText(*text, "");
        }
    };
    // At the top level there is nothing to buy, so the gains, the button and its label all go.
    // Emptying the string matters: OnEnable calls BindButtonLabel, which then finds nothing to
    // bind.
    if (unit.Level >= unit.MaxLevel) {
        clearGains();
        level_screen::SetActive(_maxLevelShineEffect, true);
        level_screen::SetActive(_maxLevelFrame, true);
        level_screen::SetActive(_buyUpgradeButton, false);
        _localizedStringChanged.Reset();
        _localizedString = {};
        return;
    }
    level_screen::SetActive(_maxLevelShineEffect, false);
    level_screen::SetActive(_maxLevelFrame, false);
    engine::ui::Image* icon = _buyUpgradeIcon.Get();
    if (unit.Status == UnitData::UnitStatus::Owned) {
        using unit_stat_text::Increase;
        level_screen::SetText(_textUpgradeDamage, Increase(unit.DamageDB(), unit.Level, 1.0f));
        level_screen::SetText(_textUpgradeHealth, Increase(unit.HealthDB(), unit.Level, 1.0f));
        level_screen::SetText(_textUpgradeRange,
                              Increase(unit.AttackDistanceDB(), unit.Level, kShownScale));
        level_screen::SetText(_textUpgradeSpeed, Increase(unit.SpeedDB(), unit.Level, kShownScale));
        const int price = NextUpgradePrice(unit);
        if (icon != nullptr) {
            icon->SetSprite(_upgradeSprite);
            // For an owned unit the icon doubles as a sign that the upgrade is affordable, and is
            // hidden when the coins fall short or there is no game manager. The button itself
            // stays, with its price.
            const GameManager* game = GameManager::Instance;
            level_screen::SetActive(
                &icon->GetEntity(),
                game != nullptr && game->CanAfford(price, Enums::CurrencyType::Regular));
        }
        _localizedString = engine::LocalizedString(
            "ArmyMenu", "upgrade", {{"price", price}, {"currencyIcon", kCurrencyIcon}});
    } else {
        // A unit not owned yet has no gains to show. Its icon appears whatever the player's coins
        // are.
        clearGains();
        if (icon != nullptr) {
            icon->SetSprite(_buySprite);
            level_screen::SetActive(&icon->GetEntity(), true);
        }
        _localizedString = engine::LocalizedString(
            "ArmyMenu", "buy", {{"price", unit.PurchasePrice()}, {"currencyIcon", kCurrencyIcon}});
    }
    // This has to follow the choice of string above, since the bind uses whatever _localizedString
    // holds at that moment.
    BindButtonLabel();
    level_screen::SetActive(_buyUpgradeButton, true);
}

// The unit is held by reference across the wait, so it has to outlive it. Its level is read after
// the wait, which means the upgrade must be made before the delay ends for the new numbers to
// appear.
engine::Routine UnitStatsUnlockedUI::UpgradeUnitSetStats(const UnitData& unit, float delay) {
    for (const auto* text :
         {&_textUpgradeDamage, &_textUpgradeHealth, &_textUpgradeRange, &_textUpgradeSpeed}) {
        level_screen::SetText(*text, "");
    }
    co_await engine::WaitSeconds{delay};
    SetUnitStats(unit);
    if (engine::ui::Image* fill = _currentLevelFillImage.Get()) {
        // SetUnitStats leaves the bar alone for a unit already on show, so this tween makes the
        // visible step, for example from 2 of 5 (0.4) to 3 of 5 (0.6). The earlier tween is
        // stopped first so that two do not drive the same bar.
        _fillTween.Kill();
        _fillTween =
            FillAmountTo(*fill, static_cast<float>(unit.Level) / static_cast<float>(unit.MaxLevel),
                         kFillSeconds);
    }
    if (unit.Level < unit.MaxLevel) {
        PulseGains(unit);
    }
}

// Call this once the unit's level has gone up: Rose() compares the current level with the one
// below, so only statistics that grew in this step pulse and shine. A unit going from 10 to 12
// damage with unchanged speed lights up the damage alone.
void UnitStatsUnlockedUI::UpgradeUnitPlayEffects(const UnitData& unit) {
    PulseOnce(_textCurrentLevel);
    const struct {
        const std::vector<float>* table;
        const engine::Ref<engine::ui::Text>* text;
        const engine::Ref<ShineEffectUI>* shine;
    } stats[] = {
        {&unit.DamageDB(), &_textCurrentDamage, &_damageShineEffectUI},
        {&unit.HealthDB(), &_textCurrentHealth, &_healthShineEffectUI},
        {&unit.AttackDistanceDB(), &_textCurrentRange, &_attackDistanceShineEffectUI},
        {&unit.SpeedDB(), &_textCurrentSpeed, &_speedShineEffectUI},
    };
    for (const auto& s : stats) {
        if (unit_stat_text::Rose(*s.table, unit.Level)) {
            PulseOnce(*s.text);
            ShineOnce(*s.shine);
        }
    }
    if (TextMoveFadeEffectUI* levelUp = _textLevelUpMoveFadeEffectUI.Get()) {
        levelUp->MoveFadeEffect();
    }
}

void UnitStatsUnlockedUI::ButtonActivateIconInfoPopupClicked(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _iconInfoPopups.size()) {
        return;
    }
    engine::Entity* bubble = _iconInfoPopups[static_cast<std::size_t>(index)].Get();
    if (_currentActivatedInfoPop) {
        // The comparison has to come before CloseInfoPopup, which clears the reference. The same
        // icon then only closes its bubble, while another icon closes the old one and goes on to
        // open its own.
        const bool same = _currentActivatedInfoPop.Get() == bubble;
        CloseInfoPopup();
        if (same) {
            return;
        }
    }
    if (bubble == nullptr) {
        return;
    }
    _currentActivatedInfoPop = bubble;
    // The list of buttons may be shorter than the list of bubbles. Without a button to compare
    // with, Update closes the bubble on the next press wherever it lands.
    _currentIconInfoButton = static_cast<std::size_t>(index) < _iconInfoButtons.size()
                                 ? _iconInfoButtons[static_cast<std::size_t>(index)]
                                 : engine::Ref<engine::Entity>();
    bubble->SetActive(true);
    // The tween's callbacks keep a reference and test it on each call instead of holding the raw
    // pointer. The scale starts from its current value, which after an earlier close is
    // kBubbleClosedScale in x and y, and grows to 1 in kBubbleSeconds.
    engine::Ref<engine::Entity> ref(bubble);
    _bubbleTween.Kill();
    _bubbleTween = engine::TweenEngine::Of(GetWorld())
                       .To(
                           [ref] {
                               const engine::Entity* e = ref.Get();
                               return e != nullptr ? e->GetTransform().LocalScale()
                                                   : engine::Vec3{1.0f, 1.0f, 1.0f};
                           },
                           [ref](engine::Vec3 s) { SetScale(ref.Get(), s); },
                           engine::Vec3{1.0f, 1.0f, 1.0f}, kBubbleSeconds)
                       .SetOwner(bubble);
}

void UnitStatsUnlockedUI::CloseInfoPopup() {
    // An opening tween still running would go on scaling the bubble after the closed scale is set
    // below, so it is stopped first.
    _bubbleTween.Kill();
    if (engine::Entity* bubble = _currentActivatedInfoPop.Get()) {
        bubble->SetActive(false);
        SetScale(bubble, {kBubbleClosedScale, kBubbleClosedScale, 0.0f});
    }
    _currentActivatedInfoPop.Reset();
    _currentIconInfoButton.Reset();
}

// Replaces the label's subscription with one for the current string, or drops it when there is no
// string or no localization service. OnDisable also drops it but keeps the string, so OnEnable
// restores the label through here.
void UnitStatsUnlockedUI::BindButtonLabel() {
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr || _localizedString.IsEmpty()) {
        _localizedStringChanged.Reset();
        return;
    }
    engine::Ref<engine::ui::Text> text = _textBuyUpgradeButton;
    _localizedStringChanged = _localizedString.Bind(
        *localization, [text](const std::string& value) { level_screen::SetText(text, value); });
}

// Runs after SetUnitStats has written the gains. It asks Increase() with the same tables and
// scales, so a gain left blank there does not pulse here.
void UnitStatsUnlockedUI::PulseGains(const UnitData& unit) {
    const struct {
        const std::vector<float>* table;
        const engine::Ref<engine::ui::Text>* text;
        float scale;
    } gains[] = {
        {&unit.DamageDB(), &_textUpgradeDamage, 1.0f},
        {&unit.HealthDB(), &_textUpgradeHealth, 1.0f},
        {&unit.AttackDistanceDB(), &_textUpgradeRange, kShownScale},
        {&unit.SpeedDB(), &_textUpgradeSpeed, kShownScale},
    };
    for (const auto& g : gains) {
        if (!unit_stat_text::Increase(*g.table, unit.Level, g.scale).empty()) {
            PulseOnce(*g.text);
        }
    }
}
