// One explanation panel of the tutorial. What belongs to the panel but lives
// elsewhere in the scene (the pointing hand over a lane, the lit lane, the
// shared next button at this panel's place) is shown and hidden with it, so
// showing the panel is all the tutorial manager does. On the panel's entity.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <vector>

namespace engine {
class Entity;
}  // namespace engine

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

class TutorialStepPanel final : public engine::Component {
public:
    // Scene wiring.
    std::vector<engine::Ref<engine::Entity>> Companions;
    engine::Ref<engine::ui::RectTransform> NextButton;
    // Where the next button sits while this panel shows (anchored position).
    engine::Vec2 NextPosition;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool shown);
};
