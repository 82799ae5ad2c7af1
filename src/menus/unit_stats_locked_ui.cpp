/*
 * Writes a unit's statistics into the panel's texts and keeps the unlock line bound to the
 * localization service. SetUnitStats stores the line as a localized string; BindUnlockLine
 * subscribes the text to it, either at once when the panel is active or from OnEnable when it is
 * shown later. OnDisable ends the subscription.
 */
#include "menus/unit_stats_locked_ui.h"

#include "core/unit_data.h"
#include "menus/level_screen_parts.h"
#include "menus/unit_stat_text.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/text.h"
#include "presentation/localized_text.h"

void UnitStatsLockedUI::OnEnable() {
    BindUnlockLine();
}

void UnitStatsLockedUI::OnDisable() {
    // Only the subscription goes; _localizedString stays, so OnEnable can bind the same line
    // again.
    _localizedStringChanged.Reset();
}

void UnitStatsLockedUI::SetUnitStats(const UnitData& unit) {
    using unit_stat_text::AtLevel;
    using unit_stat_text::kShownScale;
    level_screen::SetText(_textCurrentLevel, unit_stat_text::PanelLevel(unit.Level));
    level_screen::SetText(_textCurrentDamage, AtLevel(unit.DamageDB(), unit.Level, 1.0f));
    level_screen::SetText(_textCurrentHealth, AtLevel(unit.HealthDB(), unit.Level, 1.0f));
    level_screen::SetText(_textCurrentRange,
                          AtLevel(unit.AttackDistanceDB(), unit.Level, kShownScale));
    level_screen::SetText(_textCurrentSpeed, AtLevel(unit.SpeedDB(), unit.Level, kShownScale));
    level_screen::SetText(_textCurrentCooldown, unit_stat_text::Plain(unit.CooldownTime()) + " s");
    _localizedString =
        engine::LocalizedString("General", "unlocksAt",
                                {{"starsToUnlock", unit.StarsToUnlock()},
                                 {"starFilledIcon", "<sprite name=\"starFilled\">"}});
    if (LocalizedText* name = _unitNameLocalizeString.Get()) {
        name->SetString(
            engine::LocalizedString(unit.LocalizedName().Table, unit.LocalizedName().Entry));
    }
    // On a hidden panel the bind is left to OnEnable, as a subscription made now would last while
    // nothing is shown.
    if (GetEntity().ActiveInHierarchy()) {
        BindUnlockLine();
    }
}

void UnitStatsLockedUI::BindUnlockLine() {
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr || _localizedString.IsEmpty()) {
        _localizedStringChanged.Reset();
        return;
    }
    // The callback holds its own copy of the reference, so it does not reach back into this
    // component.
    engine::Ref<engine::ui::Text> text = _textUnlockInfo;
    _localizedStringChanged = _localizedString.Bind(
        *localization, [text](const std::string& value) { level_screen::SetText(text, value); });
}
