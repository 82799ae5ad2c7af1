/*
 * Shows a chosen unit's icon and level caption in a team slot. SetUnit stores the unit and its
 * side, then UpdateLevelText builds the text through LevelCaption. Enabling the slot empties it,
 * so SetUnit has to come after that; a change of enemy level just redraws the caption.
 */
#include "creative/creative_unit_button_ui.h"

#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "creative/creative_manager_ui.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Equality decides the wording: with MaxLevel 10, level 10 gives "Max" and 9 gives "Lvl 9". An
// enemy's own Level is ignored, and without a creative level it is captioned as level 1.
std::string CreativeUnitButtonUI::LevelCaption(const ::UnitData& unit, bool isPlayer) {
    int level = unit.Level;
    if (!isPlayer) {
        const GameManager* game = GameManager::Instance;
        level =
            game != nullptr && game->CreativeLevel != nullptr ? game->CreativeLevel->EnemyLevel : 1;
    }
    return level == unit.MaxLevel ? "Max" : "Lvl " + std::to_string(level);
}

void CreativeUnitButtonUI::OnEnable() {
    ResetToDefault();
}

void CreativeUnitButtonUI::Start() {
    if (CreativeManagerUI* editor = CreativeManagerUI::Instance) {
        _enemyLevelChanged =
            editor->OnEnemyLevelChanged.Subscribe([this] { OnEnemyLevelChanged(); });
    }
}

void CreativeUnitButtonUI::OnDestroy() {
    // The handler captures this, so the subscription must not outlive the slot.
    _enemyLevelChanged.Reset();
}

void CreativeUnitButtonUI::SetUnit(::UnitData* unitData, bool isPlayer) {
    _unitData = unitData;
    _isPlayer = isPlayer;
    if (engine::ui::Image* image = _unitImage.Get()) {
        image->GetEntity().SetActive(unitData != nullptr);
        if (unitData != nullptr) {
            image->SetSprite(unitData->UI().Icon());
        }
    }
    UpdateLevelText();
}

void CreativeUnitButtonUI::ResetToDefault() {
    _unitData = nullptr;
    if (engine::ui::Image* image = _unitImage.Get()) {
        image->GetEntity().SetActive(false);
    }
    if (engine::ui::Text* text = _currentLevelText.Get()) {
        text->SetText("");
    }
}

void CreativeUnitButtonUI::UpdateLevelText() {
    engine::ui::Text* text = _currentLevelText.Get();
    if (text == nullptr) {
        return;
    }
    text->SetText(_unitData != nullptr ? LevelCaption(*_unitData, _isPlayer) : "");
}
