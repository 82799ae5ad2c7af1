// A unit card of the team popup: every unit of every faction has one (card
// 5 × faction + unit). Tapping it puts the unit into the team; the card
// hides while its unit is in the team.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

class UnitData;

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class CreativeSelectCardUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageUnit;
    engine::Ref<engine::ui::Text> _currentLevelText;

    ::UnitData* UnitData() const { return _unitData; }

    void SetUnit(::UnitData* unitData, bool isPlayer);
    void SelectButtonClicked();
    void SelectButtonClicked(int deckIndex);

private:
    ::UnitData* _unitData = nullptr;
};
