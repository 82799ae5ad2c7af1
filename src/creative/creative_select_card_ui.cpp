/*
 * Shows a unit that can be picked for a team and passes the pick to the team popup above it in the
 * hierarchy. The card hides itself once the popup accepts, and stays available after a refusal.
 */
#include "creative/creative_select_card_ui.h"

#include "core/unit_data.h"
#include "creative/creative_select_team_popup_ui.h"
#include "creative/creative_unit_button_ui.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void CreativeSelectCardUI::SetUnit(::UnitData* unitData, bool isPlayer) {
    _unitData = unitData;
    // A null unit leaves the old picture in place, but both click handlers then ignore the card.
    if (unitData == nullptr) {
        return;
    }
    if (engine::ui::Image* image = _imageUnit.Get()) {
        image->SetSprite(unitData->UI().Icon());
    }
    if (engine::ui::Text* text = _currentLevelText.Get()) {
        text->SetText(CreativeUnitButtonUI::LevelCaption(*unitData, isPlayer));
    }
}

void CreativeSelectCardUI::SelectButtonClicked() {
    auto* popup = GetComponentInParent<CreativeSelectTeamPopupUI>(true);
    if (_unitData != nullptr && popup != nullptr && popup->SelectUnit(_unitData)) {
        GetEntity().SetActive(false);
    }
}

// Same as the pick above, but for a given deck slot; the index goes to the popup unchecked.
void CreativeSelectCardUI::SelectButtonClicked(int deckIndex) {
    auto* popup = GetComponentInParent<CreativeSelectTeamPopupUI>(true);
    if (_unitData != nullptr && popup != nullptr && popup->SelectUnit(deckIndex, _unitData)) {
        GetEntity().SetActive(false);
    }
}
