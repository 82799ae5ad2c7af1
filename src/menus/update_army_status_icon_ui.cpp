/*
 * Scans the faction's units and picks the badge's sprite, or hides the badge. The scan runs on
 * enabling and after each regular-currency event until OnDisable drops the subscription.
 */
#include "menus/update_army_status_icon_ui.h"

#include "core/faction_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"

void UpdateArmyStatusIconUI::OnEnable() {
    if (GameManager* game = GameManager::Instance) {
        _regularCurrencyChanged =
            game->OnRegularCurrencyChanged.Subscribe([this](bool) { UpdateIcon(); });
    }
    // The scan on enabling catches changes made while the component was disabled and no event was
    // heard.
    UpdateIcon();
}

void UpdateArmyStatusIconUI::OnDisable() {
    _regularCurrencyChanged.Reset();
}

void UpdateArmyStatusIconUI::UpdateIcon() {
    const GameManager* game = GameManager::Instance;
    engine::ui::Image* badge = _armyBuyUpgradeUnitAvaliable.Get();
    if (game == nullptr || game->PlayerFaction == nullptr || badge == nullptr) {
        return;
    }
    bool buyable = false;
    bool upgradable = false;
    for (const UnitData* unit : game->PlayerFaction->Units()) {
        if (unit->Status == UnitData::UnitStatus::Unlocked) {
            buyable = true;
        } else if (unit->Status == UnitData::UnitStatus::Owned && unit->Level < unit->MaxLevel) {
            // Level 1 reads the first price. A level of 0 wraps to the largest size_t value, which
            // the size test then rejects, so no price is read.
            const auto at = static_cast<std::size_t>(unit->Level - 1);
            const auto& prices = unit->UpgradePriceDB();
            upgradable = upgradable || (at < prices.size() &&
                                        game->CanAfford(prices[at], Enums::CurrencyType::Regular));
        }
    }
    // A unit to buy outranks any upgrade. With neither, the sprite is left as it was because the
    // badge is hidden below.
    if (buyable) {
        badge->SetSprite(_buyUnitIcon);
    } else if (upgradable) {
        badge->SetSprite(_upgradeUnitIcon);
    }
    badge->GetEntity().SetActive(buyable || upgradable);
}
