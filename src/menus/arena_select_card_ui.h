// One unit card in the arena level popup's grid (five places a faction):
// the unit's icon and level, or the stars that open it. Only an owned unit
// of an unlocked faction can be picked; a picked card hides, as its unit
// has moved into the deck. The popup sets every card up on activation.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class ArenaLevelPopupUI;
class FactionData;
class UnitData;

class ArenaSelectCardUI final : public engine::Component {
public:
    static constexpr engine::Color kDimmedButtonColor{1.0f, 1.0f, 1.0f, 0.5f};
    static constexpr engine::Color kDimmedUnitColor{0.55f, 0.55f, 0.55f, 1.0f};

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _imageUnit;
    engine::Ref<engine::ui::Text> _textCurrentLevel;
    engine::Ref<ArenaLevelPopupUI> _arenaLevelPopupUI;

    void SetUnit(UnitData* unit, const FactionData* faction);
    // Bound to the card.
    void SelectUnitClicked();

    UnitData* GetUnitData() const { return _unitData; }
    // An owned unit of an unlocked faction.
    bool Usable() const;

private:
    UnitData* _unitData = nullptr;
    const FactionData* _factionData = nullptr;
};
