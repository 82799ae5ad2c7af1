// The badge on the map's army button: a buy mark while a unit of the
// player's faction waits to be bought, else an upgrade mark while an
// upgrade is affordable, else nothing. Follows every coin change while
// shown. Lives on the army button.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
struct UiSprite;
}  // namespace engine::ui

class UpdateArmyStatusIconUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _armyBuyUpgradeUnitAvaliable;
    const engine::ui::UiSprite* _upgradeUnitIcon = nullptr;
    const engine::ui::UiSprite* _buyUnitIcon = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void UpdateIcon();

private:
    engine::Subscription _regularCurrencyChanged;
};
