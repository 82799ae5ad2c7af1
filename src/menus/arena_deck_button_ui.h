// One of the five deck slots in the arena level popup: empty, or a unit's
// icon, level and a delete mark. Tapping a filled slot puts its unit back
// among the cards. A slot empties itself when the popup closes; the popup
// offers the player's last deck again when it opens.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class ArenaLevelPopupUI;
class UnitData;

class ArenaDeckButtonUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _imageUnit;
    engine::Ref<engine::ui::Image> _imageDeleteIcon;
    engine::Ref<engine::ui::Text> _textCurrentLevel;
    engine::Ref<ArenaLevelPopupUI> _arenaLevelPopupUI;

    void OnEnable() override;
    void OnDisable() override;

    void SetUnit(UnitData* unit);
    // Bound to the slot.
    void DeselectUnitClicked();

    UnitData* GetUnitData() const { return _unitData; }

private:
    // Gives the unit back to its card and forgets it; false when empty or
    // no card takes it.
    bool Empty();
    void ShowParts(bool shown);

    UnitData* _unitData = nullptr;
};
