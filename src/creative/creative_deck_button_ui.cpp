/*
 * Draws one deck slot and empties it on a tap. SetUnit fills in the icon and caption and then
 * shows the parts; a tap asks the team popup above it in the hierarchy to drop the unit, and the
 * slot clears itself once the popup agrees.
 */
#include "creative/creative_deck_button_ui.h"

#include "core/unit_data.h"
#include "creative/creative_select_team_popup_ui.h"
#include "creative/creative_unit_button_ui.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void CreativeDeckButtonUI::OnEnable() {
    if (_unitData == nullptr) {
        ShowParts(false);
    }
}

void CreativeDeckButtonUI::SetUnit(::UnitData* unitData, bool isPlayer) {
    _unitData = unitData;
    // Null empties the slot: the parts are hidden and keep their old picture and text until the
    // next unit.
    if (unitData == nullptr) {
        ShowParts(false);
        return;
    }
    if (engine::ui::Image* image = _imageUnit.Get()) {
        image->SetSprite(unitData->UI().Icon());
    }
    if (engine::ui::Text* text = _currentLevelText.Get()) {
        text->SetText(CreativeUnitButtonUI::LevelCaption(*unitData, isPlayer));
    }
    ShowParts(true);
}

void CreativeDeckButtonUI::DeselectButtonClicked() {
    auto* popup = GetComponentInParent<CreativeSelectTeamPopupUI>(true);
    // A refusal by the popup leaves the slot filled, so slot and team stay in step.
    if (_unitData == nullptr || popup == nullptr || !popup->DeselectUnit(_unitData)) {
        return;
    }
    _unitData = nullptr;
    ShowParts(false);
}

void CreativeDeckButtonUI::ShowParts(bool shown) {
    if (engine::ui::Image* image = _imageUnit.Get()) {
        image->GetEntity().SetActive(shown);
    }
    if (engine::ui::Image* icon = _imageDeleteIcon.Get()) {
        icon->GetEntity().SetActive(shown);
    }
    if (engine::ui::Text* text = _currentLevelText.Get()) {
        text->GetEntity().SetActive(shown);
    }
}
