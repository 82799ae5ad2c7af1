/*
 * Fills the popup for one side and keeps the deck buttons, the creative level and the editor's
 * slot buttons in step. OpenPopup fixes the side, and later SelectUnit and DeselectUnit calls
 * write to that side. One slot index means the same place in all three, so units are put in and
 * blanked in place, without shifting the others. The player's list is edited directly, while the
 * enemy's is copied, changed and handed back through its setter. Without a level or an editor, the
 * steps that need them are skipped.
 */
#include "creative/creative_select_team_popup_ui.h"

#include "core/faction_data.h"
#include "core/game_manager.h"
#include "creative/creative_deck_button_ui.h"
#include "creative/creative_manager_ui.h"
#include "creative/creative_select_card_ui.h"
#include "creative/creative_unit_button_ui.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/text.h"

namespace {

CreativeLevelData* Level() {
    return GameManager::Instance != nullptr ? GameManager::Instance->CreativeLevel : nullptr;
}

// Null when no editor exists or it has fewer buttons than the deck has slots, so callers test the
// result before use.
CreativeUnitButtonUI* EditorSlot(bool isPlayer, std::size_t index) {
    CreativeManagerUI* editor = CreativeManagerUI::Instance;
    if (editor == nullptr) {
        return nullptr;
    }
    const auto& slots = isPlayer ? editor->PlayerButtons : editor->EnemyButtons;
    return index < slots.size() ? slots[index].Get() : nullptr;
}

// The unit of slot i of a side in the level, or null.
UnitData* LevelUnit(const CreativeLevelData& level, bool isPlayer, std::size_t i) {
    if (isPlayer) {
        return i < level.PlayerUnits.size() ? level.PlayerUnits[i] : nullptr;
    }
    const auto& enemy = level.EnemySpawnConfiguration();
    return i < enemy.size() ? enemy[i].UnitData() : nullptr;
}

}  // namespace

// Sets the side first, because SetTitle, LevelUnit and the refill all depend on it. Cards get
// their units before the refill, which finds a card by its unit.
void CreativeSelectTeamPopupUI::OpenPopup(bool isPlayer) {
    _isPlayer = isPlayer;
    const GameManager* game = GameManager::Instance;
    if (game != nullptr) {
        for (std::size_t f = 0; f < game->Factions.size(); ++f) {
            const auto& units = game->Factions[f]->Units();
            // Unit 2 of faction 1 takes card 5 * 1 + 2 = 7. Without the limit, a sixth unit of
            // faction 0 would land on card 5, the first of faction 1.
            for (std::size_t k = 0; k < units.size() && k < kCardsPerFaction; ++k) {
                const std::size_t card = kCardsPerFaction * f + k;
                if (card < _selectCards.size() && _selectCards[card]) {
                    _selectCards[card]->SetUnit(units[k], isPlayer);
                    _selectCards[card]->GetEntity().SetActive(true);
                }
            }
        }
    }
    // The deck must be emptied before the refill, since SelectUnit refuses a unit that another
    // slot still holds.
    for (auto& slot : _deckButtons) {
        if (slot) {
            slot->SetUnit(nullptr, isPlayer);
        }
    }
    SetTitle();
    CreativeLevelData* level = Level();
    if (level == nullptr) {
        return;
    }
    // The level's team goes back into the deck, each unit in its own slot.
    for (int d = 0; d < CreativeLevelData::kDeckSlots; ++d) {
        // Looked up anew for each slot, with no reference kept across the loop, because SelectUnit
        // replaces the enemy list.
        UnitData* unit = LevelUnit(*level, isPlayer, static_cast<std::size_t>(d));
        if (unit == nullptr) {
            continue;
        }
        for (auto& card : _selectCards) {
            if (card && card->UnitData() == unit) {
                card->SelectButtonClicked(d);
            }
        }
    }
}

// Only the first empty slot is tried. If the other overload refuses the unit there, as null or a
// duplicate, that answer is final.
bool CreativeSelectTeamPopupUI::SelectUnit(UnitData* unitData) {
    for (std::size_t i = 0; i < _deckButtons.size(); ++i) {
        if (_deckButtons[i] && _deckButtons[i]->UnitData() == nullptr) {
            return SelectUnit(static_cast<int>(i), unitData);
        }
    }
    return false;
}

bool CreativeSelectTeamPopupUI::SelectUnit(int deckIndex, UnitData* unitData) {
    if (unitData == nullptr || deckIndex < 0 ||
        deckIndex >= static_cast<int>(_deckButtons.size()) || !_deckButtons[deckIndex]) {
        return false;
    }
    for (std::size_t i = 0; i < _deckButtons.size(); ++i) {
        // The target slot is left out of the search, so putting a unit again into the slot it
        // already has succeeds.
        if (static_cast<int>(i) != deckIndex && _deckButtons[i] &&
            _deckButtons[i]->UnitData() == unitData) {
            return false;
        }
    }
    const auto slot = static_cast<std::size_t>(deckIndex);
    _deckButtons[slot]->SetUnit(unitData, _isPlayer);
    if (CreativeLevelData* level = Level()) {
        if (_isPlayer) {
            // Pads a shorter list with nulls so that the index is valid; units already in the list
            // keep their places.
            level->PlayerUnits.resize(CreativeLevelData::kDeckSlots, nullptr);
            level->PlayerUnits[slot] = unitData;
        } else {
            auto enemy = level->EnemySpawnConfiguration();
            enemy.resize(CreativeLevelData::kDeckSlots);
            // The whole entry is replaced: the unit starts with level, weight and extra cooldown
            // 0, whatever the slot held before.
            enemy[slot] = LevelData::UnitSpawnConfiguration(unitData, 0, 0, 0.0f);
            level->SetEnemySpawnConfiguration(std::move(enemy));
        }
    }
    if (CreativeUnitButtonUI* button = EditorSlot(_isPlayer, slot)) {
        button->SetUnit(unitData, _isPlayer);
    }
    return true;
}

// Brings the unit's card back, then blanks the unit in the level and on the editor's buttons. The
// popup's own deck button is left as it is. False means that no card shows this unit; a missing
// level still gives true.
bool CreativeSelectTeamPopupUI::DeselectUnit(UnitData* unitData) {
    CreativeSelectCardUI* card = nullptr;
    for (auto& c : _selectCards) {
        if (c && c->UnitData() == unitData) {
            card = c.Get();
            break;
        }
    }
    if (card == nullptr) {
        return false;
    }
    card->GetEntity().SetActive(true);
    CreativeLevelData* level = Level();
    if (level == nullptr) {
        return true;
    }
    if (_isPlayer) {
        for (std::size_t i = 0; i < level->PlayerUnits.size(); ++i) {
            if (level->PlayerUnits[i] == unitData) {
                level->PlayerUnits[i] = nullptr;
                if (CreativeUnitButtonUI* button = EditorSlot(true, i)) {
                    button->ResetToDefault();
                }
            }
        }
    } else {
        auto enemy = level->EnemySpawnConfiguration();
        for (std::size_t i = 0; i < enemy.size(); ++i) {
            if (enemy[i].UnitData() == unitData) {
                // Blanked rather than erased, so the entries behind it keep their slot numbers.
                enemy[i] = LevelData::UnitSpawnConfiguration(nullptr, 0, 0, 0.0f);
                if (CreativeUnitButtonUI* button = EditorSlot(false, i)) {
                    button->ResetToDefault();
                }
            }
        }
        level->SetEnemySpawnConfiguration(std::move(enemy));
    }
    return true;
}

void CreativeSelectTeamPopupUI::SetTitle() {
    engine::ui::Text* title = _textSelectTeam.Get();
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (title == nullptr || localization == nullptr) {
        return;
    }
    const std::string entry = _isPlayer ? "selectTeam" : "selectEnemyTeam";
    engine::Ref<engine::ui::Text> target(title);
    // The binding is kept in a member, so a new title replaces the last one. The callback tests
    // its reference again because the text object may be gone by the time it runs.
    _title = engine::LocalizedString("Creative", entry)
                 .Bind(*localization, [target](const std::string& text) {
                     if (engine::ui::Text* t = target.Get()) {
                         t->SetText(text);
                     }
                 });
}
