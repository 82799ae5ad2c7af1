/*
 * Runs the army screen: a row of unit slots, a portrait, and a locked or unlocked statistics panel
 * for the selected unit. OnEnable takes the player's faction and SetupSelectUnitButtons rebuilds
 * all slots from it, starting at the first. After that _currentSelectedUnitIndex ties the handlers
 * together: selecting moves it, and buying, upgrading and the description bubble act on the unit
 * it points to. Coin changes refresh the slot badges for as long as the menu is enabled.
 */
#include "menus/upgrade_menu_ui.h"

#include "core/faction_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "menus/game_manager_ui.h"
#include "menus/level_screen_parts.h"
#include "menus/sprite_animation_unit_upgrade_menu.h"
#include "menus/unit_stat_text.h"
#include "menus/unit_stats_locked_ui.h"
#include "menus/unit_stats_unlocked_ui.h"
#include "platform/input/input.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/localized_text.h"
#include "presentation/toast_ui.h"

namespace {

using Status = UnitData::UnitStatus;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Gives null both for an index outside the list and for an unset reference, so callers need one
// test and the slot lists may differ in length.
template <typename T>
T* SlotAt(const std::vector<engine::Ref<T>>& refs, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < refs.size()
               ? refs[static_cast<std::size_t>(index)].Get()
               : nullptr;
}

// Index Level - 1 holds the step to the next level, so level 1 reads the first price. Outside the
// table the result is 0.
int NextUpgradePrice(const UnitData& unit) {
    const auto& prices = unit.UpgradePriceDB();
    const auto at = static_cast<std::size_t>(unit.Level - 1);
    return unit.Level >= 1 && at < prices.size() ? prices[at] : 0;
}

}  // namespace

void UpgradeMenuUI::Awake() {
    _gameManagerUI = GetWorld().FindFirst<GameManagerUI>(true);
}

void UpgradeMenuUI::OnEnable() {
    GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return;
    }
    _regularCurrencyChanged =
        game->OnRegularCurrencyChanged.Subscribe([this](bool) { SetUnitsUpgradeAndBuyIcons(); });
    // The faction has to be stored before the slots are set up, because UnitAt reads it.
    _playerFaction = game->PlayerFaction;
    // Faction IDs count from 1 and the backgrounds from 0, so ID 2 shows the background at index
    // 1. Without a faction all of them are hidden.
    for (std::size_t i = 0; i < _terrainBackgrounds.size(); ++i) {
        level_screen::SetActive(
            _terrainBackgrounds[i],
            _playerFaction != nullptr && static_cast<int>(i) + 1 == _playerFaction->ID());
    }
    // The hook runs ahead of SetupSelectUnitButtons, which reads each unit's icon through
    // SetSlotLook.
    if (_playerFaction != nullptr && _prepareFactionArt) {
        _prepareFactionArt(*_playerFaction);
    }
    SetupSelectUnitButtons();
}

void UpgradeMenuUI::Update() {
    engine::Entity* bubble = _popupUnitInfo.Get();
    if (bubble == nullptr || !bubble->ActiveSelf()) {
        return;
    }
    const auto* input = GetWorld().GetService<engine::Input>();
    if (input == nullptr || !input->GetMouseButtonDown(0)) {
        return;
    }
    const auto* events = engine::ui::EventSystem::Current(GetWorld());
    const engine::Entity* selected =
        events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
    // ButtonUnitInfoClicked is a toggle, but the bubble is known to be open here, so the call
    // closes it. A press on the entity named kUnitNameSign is skipped: were its click to call the
    // same toggle, closing here first would open the bubble again.
    if (selected == nullptr || selected->Name() != kUnitNameSign) {
        ButtonUnitInfoClicked();
    }
}

void UpgradeMenuUI::OnDisable() {
    _regularCurrencyChanged.Reset();
}

// Moves the selection to another slot. A click on the slot already selected, or on one with no
// unit, changes nothing. The old slot is restored before the index moves, since its look depends
// on the old index.
void UpgradeMenuUI::ButtonSelectUnitClicked(int index) {
    UnitData* unit = UnitAt(index);
    if (index == _currentSelectedUnitIndex || unit == nullptr) {
        return;
    }
    SetSlotLook(_currentSelectedUnitIndex, false);
    // Selecting a locked unit paints its slot white, so leaving it has to bring the locked tint
    // back. Slots of other units are white in either state.
    if (const UnitData* old = UnitAt(_currentSelectedUnitIndex);
        old != nullptr && old->Status == Status::Locked) {
        if (engine::ui::Image* button =
                SlotAt(_imageSelectUnitButtons, _currentSelectedUnitIndex)) {
            button->SetColor(kLockedButtonColor);
        }
    }
    _currentSelectedUnitIndex = index;
    SetSlotLook(index, true);
    if (SpriteAnimationUnitUpgradeMenu* portrait = _spriteAnimationUnitUpgradeMenu.Get()) {
        portrait->Setup(*unit);
    }
    if (unit->Status != Status::Locked) {
        level_screen::SetActive(_unitStatsLockedUI, false);
        // The panel is filled before it is activated, so it does not appear with the numbers of
        // the unit shown before.
        if (UnitStatsUnlockedUI* panel = _unitStatsUnlockedUI.Get()) {
            panel->SetUnitStats(*unit);
        }
        level_screen::SetActive(_unitStatsUnlockedUI, true);
    } else {
        if (engine::ui::Image* button = SlotAt(_imageSelectUnitButtons, index)) {
            button->SetColor(kWhite);
        }
        level_screen::SetActive(_unitStatsUnlockedUI, false);
        // The buy button belongs with the unlocked panel: a locked unit has none.
        level_screen::SetActive(_buttonBuyUpgradeUnit, false);
        // When the panel is still hidden its unlock line is bound by its OnEnable, on the
        // activation below. When moving from one locked unit to another it is already active and
        // binds at once.
        if (UnitStatsLockedUI* panel = _unitStatsLockedUI.Get()) {
            panel->SetUnitStats(*unit);
        }
        level_screen::SetActive(_unitStatsLockedUI, true);
    }
}

// Upgrades an owned unit or buys an unlocked one, and does nothing for a locked one. In both cases
// the price is checked first; a refusal takes no coins and ends in Refuse().
void UpgradeMenuUI::ButtonBuyUpgradeClicked() {
    UnitData* unit = UnitAt(_currentSelectedUnitIndex);
    GameManager* game = GameManager::Instance;
    if (unit == nullptr || game == nullptr) {
        return;
    }
    constexpr auto kCoins = Enums::CurrencyType::Regular;
    if (unit->Status == Status::Owned) {
        if (unit->Level >= unit->MaxLevel) {
            return;
        }
        // The price depends on the unit's level, so it is read before Upgrade() is called.
        const int price = NextUpgradePrice(*unit);
        if (!game->CanAfford(price, kCoins)) {
            Refuse(price);
            return;
        }
        game->Buy(price, kCoins);
        if (!unit->Upgrade()) {
            return;
        }
        if (UnitStatsUnlockedUI* panel = _unitStatsUnlockedUI.Get()) {
            // The routine clears the gains at once and writes the new numbers 0.1 seconds later,
            // while the effects on the next line start immediately. Both follow Upgrade(), as they
            // read the unit's new level.
            panel->StartRoutine(panel->UpgradeUnitSetStats(*unit, 0.1f));
            panel->UpgradeUnitPlayEffects(*unit);
        }
        if (engine::ui::Text* line = SlotAt(_textCurrentLevelUnits, _currentSelectedUnitIndex)) {
            line->SetText(unit_stat_text::SlotLevel(*unit));
        }
        // The badges depend on level and status as well as coins, so a refresh from the coin event
        // alone could still have used the old level.
        SetUnitsUpgradeAndBuyIcons();
        level_screen::PlaySound(_soundSuccess);
    } else if (unit->Status == Status::Unlocked) {
        const int price = unit->PurchasePrice();
        if (!game->CanAfford(price, kCoins)) {
            Refuse(price);
            return;
        }
        game->Buy(price, kCoins);
        unit->Buy();
        // The panel already shows this unit, so its level bar is left alone; the call redraws the
        // button and the gains for the unit's new status.
        if (UnitStatsUnlockedUI* panel = _unitStatsUnlockedUI.Get()) {
            panel->SetUnitStats(*unit);
        }
        if (engine::ui::Text* line = SlotAt(_textCurrentLevelUnits, _currentSelectedUnitIndex)) {
            line->SetText(unit_stat_text::SlotLevel(*unit));
        }
        SetUnitsUpgradeAndBuyIcons();
        level_screen::PlaySound(_soundSuccess);
    }
}

void UpgradeMenuUI::ButtonUnitInfoClicked() {
    engine::Entity* bubble = _popupUnitInfo.Get();
    if (bubble == nullptr) {
        return;
    }
    // Stopped on both paths: a running tween would otherwise keep scaling a bubble just closed, or
    // compete with the one started below.
    _descriptionTween.Kill();
    if (bubble->ActiveSelf()) {
        bubble->SetActive(false);
        // The next opening starts from this scale, so x and y grow from 1 to kDescriptionScale.
        bubble->GetTransform().SetLocalScale({1.0f, 1.0f, 0.0f});
        return;
    }
    // The description is set while the bubble is still hidden, and is looked up at each opening
    // because the selection may have changed since the last.
    if (const UnitData* unit = UnitAt(_currentSelectedUnitIndex)) {
        if (LocalizedText* text = _popupUnitInfoLocalizeString.Get()) {
            text->SetString(engine::LocalizedString(unit->LocalizedDescription().Table,
                                                    unit->LocalizedDescription().Entry));
        }
    }
    bubble->SetActive(true);
    // The callbacks test the reference on each call, so a bubble that no longer resolves is
    // skipped and the getter falls back to a scale of 1.
    engine::Ref<engine::Entity> ref(bubble);
    _descriptionTween =
        engine::TweenEngine::Of(GetWorld())
            .To(
                [ref] {
                    const engine::Entity* e = ref.Get();
                    return e != nullptr ? e->GetTransform().LocalScale()
                                        : engine::Vec3{1.0f, 1.0f, 1.0f};
                },
                [ref](engine::Vec3 s) {
                    if (engine::Entity* e = ref.Get()) {
                        e->GetTransform().SetLocalScale(s);
                    }
                },
                engine::Vec3{kDescriptionScale, kDescriptionScale, kDescriptionScale},
                kDescriptionSeconds)
            .SetOwner(bubble);
}

// Resets the menu to its first unit and repaints each slot. It counts on unit 0 not being locked,
// since that unit goes to the unlocked panel without a look at its status. The menu may reopen
// with another faction or changed units, so both branches below set the colours and the level line
// afresh instead of relying on what a slot had before.
void UpgradeMenuUI::SetupSelectUnitButtons() {
    _currentSelectedUnitIndex = 0;
    level_screen::SetActive(_unitStatsLockedUI, false);
    level_screen::SetActive(_unitStatsUnlockedUI, true);
    level_screen::SetActive(_buttonBuyUpgradeUnit, true);
    const std::size_t slots = _imageSelectUnitButtons.size();
    for (std::size_t i = 0; i < slots; ++i) {
        const int index = static_cast<int>(i);
        UnitData* unit = UnitAt(index);
        engine::ui::Image* button = SlotAt(_imageSelectUnitButtons, index);
        // A faction with fewer units leaves the remaining slots empty.
        if (button != nullptr) {
            button->GetEntity().SetActive(unit != nullptr);
        }
        if (unit == nullptr) {
            continue;
        }
        // Sets only the sprites; the tint depends on the status and follows below.
        SetSlotLook(index, index == 0);
        engine::ui::Image* icon = SlotAt(_imageUnits, index);
        engine::ui::Text* line = SlotAt(_textCurrentLevelUnits, index);
        if (unit->Status != Status::Locked) {
            if (button != nullptr) {
                button->SetColor(kWhite);
            }
            if (icon != nullptr) {
                icon->SetColor(kWhite);
            }
            if (line != nullptr) {
                line->SetText(unit_stat_text::SlotLevel(*unit));
            }
        } else {
            if (button != nullptr) {
                button->SetColor(kLockedButtonColor);
            }
            if (icon != nullptr) {
                icon->SetColor(kLockedIconColor);
            }
            if (line != nullptr) {
                // A locked slot shows the stars it needs in place of a level, such as 12 followed
                // by the star sprite.
                line->SetText(std::to_string(unit->StarsToUnlock()) +
                              "<sprite name=\"starFilled\">");
            }
        }
    }
    // With no faction, or one without units, the portrait and the panel are not filled.
    if (UnitData* first = UnitAt(0)) {
        if (SpriteAnimationUnitUpgradeMenu* portrait = _spriteAnimationUnitUpgradeMenu.Get()) {
            portrait->Setup(*first);
        }
        if (UnitStatsUnlockedUI* panel = _unitStatsUnlockedUI.Get()) {
            panel->SetUnitStats(*first);
        }
    }
    SetUnitsUpgradeAndBuyIcons();
}

// Decides the badge of each slot separately: a unit waiting to be bought gets its mark whatever
// the coins, an owned one only below its top level and with enough coins. Holding exactly the
// price is enough, so 80 coins show the mark for an upgrade at 80.
void UpgradeMenuUI::SetUnitsUpgradeAndBuyIcons() {
    const GameManager* game = GameManager::Instance;
    for (std::size_t i = 0; i < _imageIcons.size(); ++i) {
        engine::ui::Image* badge = _imageIcons[i].Get();
        const UnitData* unit = UnitAt(static_cast<int>(i));
        if (badge == nullptr) {
            continue;
        }
        bool shown = false;
        if (unit != nullptr && unit->Status == Status::Unlocked) {
            badge->SetSprite(_spriteUnlockedUnit);
            shown = true;
        } else if (unit != nullptr && unit->Status == Status::Owned &&
                   unit->Level < unit->MaxLevel && game != nullptr &&
                   game->RegularCurrencyAmount() >= NextUpgradePrice(*unit)) {
            badge->SetSprite(_spriteUpgradableUnit);
            shown = true;
        }
        badge->GetEntity().SetActive(shown);
    }
}

// The single way from a slot index to a unit. It gives null without a faction or for an index past
// its units, which happens when there are more slots than units, so callers test the result. The
// negative test comes before the cast, which would turn -1 into a huge index.
UnitData* UpgradeMenuUI::UnitAt(int index) const {
    if (_playerFaction == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= _playerFaction->Units().size()) {
        return nullptr;
    }
    return _playerFaction->Units()[static_cast<std::size_t>(index)];
}

// Swaps the frame for the selected or unselected sprite and sets the unit's icon again. Colours
// are not touched, so callers handle the locked tint themselves.
void UpgradeMenuUI::SetSlotLook(int index, bool selected) {
    if (engine::ui::Image* button = SlotAt(_imageSelectUnitButtons, index)) {
        button->SetSprite(selected ? _spriteUnitSelected : _spriteUnitUnselected);
    }
    if (engine::ui::Image* icon = SlotAt(_imageUnits, index)) {
        if (const UnitData* unit = UnitAt(index)) {
            icon->SetSprite(unit->UI().Icon());
        }
    }
}

// Tells the player how many coins are missing: a price of 80 with 55 held gives 25. The amount is
// stored even when there is no toast to show it. The line is resolved once for this toast, unlike
// the bound labels of the panels, and is empty without a localization service.
void UpgradeMenuUI::Refuse(int price) {
    const GameManager* game = GameManager::Instance;
    _lastMissingAmount = price - (game != nullptr ? game->RegularCurrencyAmount() : 0);
    if (ToastUI* toast = _toastNotEnoughCurrency.Get()) {
        const auto* localization = GetWorld().GetService<engine::Localization>();
        const engine::LocalizedString line("ArmyMenu", "notEnoughCoins",
                                           {{"amount", _lastMissingAmount},
                                            {"currencyIcon", "<sprite name=\"regularCurrency\">"}});
        toast->Show(localization != nullptr ? line.Resolve(*localization) : std::string());
    }
    level_screen::PlaySound(_soundFailure);
}
