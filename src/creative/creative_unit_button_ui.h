// One of the ten team slots on the creative editor's screen (five a side):
// the unit's icon and its level caption, empty when no unit is chosen.
// Tapping it opens the team popup for its side. The caption rule is shared
// by the team popup's cards and deck slots (LevelCaption).
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <string>

class UnitData;

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class CreativeUnitButtonUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _unitImage;
    engine::Ref<engine::ui::Text> _currentLevelText;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    ::UnitData* UnitData() const { return _unitData; }
    bool IsPlayer() const { return _isPlayer; }

    void SetUnit(::UnitData* unitData, bool isPlayer);
    void ResetToDefault();
    void UpdateLevelText();

    // "Max" or "Lvl N": a player unit at its own level, an enemy unit at the
    // creative level's enemy level.
    static std::string LevelCaption(const ::UnitData& unit, bool isPlayer);

private:
    void OnEnemyLevelChanged() { UpdateLevelText(); }

    ::UnitData* _unitData = nullptr;
    bool _isPlayer = true;
    engine::Subscription _enemyLevelChanged;
};
