/*
 * Shows one unit as a card and moves it into the deck on a tap. SetUnit chooses the label and the
 * colours, and Usable decides both the dimming and whether a tap counts. After a successful tap
 * the card hides itself until the popup shows it again.
 */
#include "menus/arena_select_card_ui.h"

#include "core/faction_data.h"
#include "core/unit_data.h"
#include "menus/arena_level_popup_ui.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

namespace {

constexpr const char* kStarFilledIcon = "<sprite name=\"starFilled\">";

}  // namespace

void ArenaSelectCardUI::SetUnit(UnitData* unit, const FactionData* faction) {
    _unitData = unit;
    _factionData = faction;
    // Both pointers are stored before this check, so Usable answers false when either is null.
    if (unit == nullptr || faction == nullptr) {
        return;
    }
    std::string level;
    // The unit's own lock comes first: a locked unit in a locked faction shows the stars the unit
    // needs, not the faction's.
    if (unit->Status == UnitData::UnitStatus::Locked) {
        level = std::to_string(unit->StarsToUnlock()) + kStarFilledIcon;
    } else if (!faction->Unlocked()) {
        level = std::to_string(faction->StarsToUnlock()) + kStarFilledIcon;
    } else {
        level = unit->Level < unit->MaxLevel ? "Lvl " + std::to_string(unit->Level) : "Max";
    }
    if (engine::ui::Text* text = _textCurrentLevel.Get()) {
        text->SetText(level);
    }
    if (engine::ui::Image* image = _imageUnit.Get()) {
        image->SetSprite(std::string_view(unit->UI().Icon()));
    }
    const bool usable = Usable();
    if (engine::ui::Button* button = _button.Get()) {
        button->SetInteractable(usable);
        if (engine::ui::Graphic* face = button->TargetGraphic()) {
            face->SetColor(usable ? engine::Color::White() : kDimmedButtonColor);
        }
    }
    if (engine::ui::Image* image = _imageUnit.Get()) {
        image->SetColor(usable ? engine::Color::White() : kDimmedUnitColor);
    }
}

void ArenaSelectCardUI::SelectUnitClicked() {
    ArenaLevelPopupUI* popup = _arenaLevelPopupUI.Get();
    // SelectUnit comes last because it changes the deck. When it refuses, as with a full deck, the
    // card stays visible.
    if (!Usable() || popup == nullptr || !popup->SelectUnit(_unitData)) {
        return;
    }
    GetEntity().SetActive(false);
    // The slot already holds the unit at this point, so the remembered deck includes it.
    popup->RememberDeck();
}

bool ArenaSelectCardUI::Usable() const {
    return _unitData != nullptr && _factionData != nullptr &&
           _unitData->Status == UnitData::UnitStatus::Owned && _factionData->Unlocked();
}
