// The army screen's panel for a unit still locked: its name, its statistics
// at its level and the star total that unlocks it, the unlock line
// following language changes while shown. No buy button. Lives on the
// panel's entity; the army menu fills it before showing it.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

class LocalizedText;
class UnitData;

class UnitStatsLockedUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _textCurrentLevel;
    engine::Ref<engine::ui::Text> _textCurrentDamage;
    engine::Ref<engine::ui::Text> _textCurrentHealth;
    engine::Ref<engine::ui::Text> _textCurrentRange;
    engine::Ref<engine::ui::Text> _textCurrentSpeed;
    engine::Ref<engine::ui::Text> _textCurrentCooldown;
    engine::Ref<engine::ui::Text> _textUnlockInfo;
    engine::Ref<LocalizedText> _unitNameLocalizeString;

    void OnEnable() override;
    void OnDisable() override;

    void SetUnitStats(const UnitData& unit);

    const engine::LocalizedString& UnlockString() const { return _localizedString; }

private:
    void BindUnlockLine();

    engine::LocalizedString _localizedString;
    engine::Subscription _localizedStringChanged;
};
