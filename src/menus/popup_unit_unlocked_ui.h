// The popup that announces a unit the stars just unlocked: its icon and its
// name. The hub fills it with Setup and opens it in its popup slot after the
// battle that crossed the unit's star threshold.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class UnitData;

class PopupUnitUnlockedUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageUnit;
    engine::Ref<engine::ui::Text> _textUnitName;

    void OnEnable() override;

    void Setup(const UnitData& unit);
};
