/*
 * Keeps one deck slot's picture in step with _unitData. SetUnit fills the slot; a tap and
 * OnDisable both clear it through Empty, which asks the popup to show the unit's card again.
 */
#include "menus/arena_deck_button_ui.h"

#include "core/unit_data.h"
#include "menus/arena_level_popup_ui.h"
#include "menus/level_screen_parts.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

// A unit set while the slot was inactive shows up here.
void ArenaDeckButtonUI::OnEnable() {
    ShowParts(_unitData != nullptr);
}

void ArenaDeckButtonUI::OnDisable() {
    Empty();
    // Empty keeps the unit when no card takes it, but a closing slot drops it anyway.
    _unitData = nullptr;
    ShowParts(false);
}

void ArenaDeckButtonUI::SetUnit(UnitData* unit) {
    _unitData = unit;
    if (unit == nullptr) {
        ShowParts(false);
        return;
    }
    if (engine::ui::Image* image = _imageUnit.Get()) {
        image->SetSprite(std::string_view(unit->UI().Icon()));
    }
    level_screen::SetText(_textCurrentLevel, unit->Level >= unit->MaxLevel
                                                 ? "Max"
                                                 : "Lvl " + std::to_string(unit->Level));
    ShowParts(true);
}

void ArenaDeckButtonUI::DeselectUnitClicked() {
    if (!Empty()) {
        return;
    }
    // Only a tap saves the emptied slot; OnDisable leaves the remembered deck alone.
    if (ArenaLevelPopupUI* popup = _arenaLevelPopupUI.Get()) {
        popup->RememberDeck();
    }
}

bool ArenaDeckButtonUI::Empty() {
    ArenaLevelPopupUI* popup = _arenaLevelPopupUI.Get();
    if (_unitData == nullptr || popup == nullptr) {
        return false;
    }
    UnitData* unit = _unitData;
    // Cleared before the call because DeselectUnit refreshes the play buttons from the slots, and
    // this unit would still count.
    _unitData = nullptr;
    if (!popup->DeselectUnit(unit)) {
        _unitData = unit;
        return false;
    }
    ShowParts(false);
    return true;
}

void ArenaDeckButtonUI::ShowParts(bool shown) {
    level_screen::SetActive(_imageUnit, shown);
    level_screen::SetActive(_imageDeleteIcon, shown);
    level_screen::SetActive(_textCurrentLevel, shown);
}
