// One of the team popup's five deck slots: the chosen unit's icon, a delete
// mark and its level caption; tapping a filled slot takes the unit out of
// the team again. Empty slots show nothing.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

class UnitData;

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class CreativeDeckButtonUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageUnit;
    engine::Ref<engine::ui::Image> _imageDeleteIcon;
    engine::Ref<engine::ui::Text> _currentLevelText;

    void OnEnable() override;

    ::UnitData* UnitData() const { return _unitData; }
    // Stores the unit only; the slot redraws on activation or SetUnit.
    void SetUnitData(::UnitData* unitData) { _unitData = unitData; }

    void SetUnit(::UnitData* unitData, bool isPlayer);
    void DeselectButtonClicked();

private:
    void ShowParts(bool shown);

    ::UnitData* _unitData = nullptr;
};
