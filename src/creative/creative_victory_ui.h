// The panel a won creative battle shows: its title, a banner that pops in on
// real time (the battle is paused under it) and the way back to the editor.
// Lives on the panel's root in the battle interface.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

namespace engine {
class Entity;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class CreativeVictoryUI final : public engine::Component {
public:
    static constexpr float kStartScale = 0.75f;
    static constexpr float kPopScale = 1.15f;
    static constexpr float kPopHalfSeconds = 0.15f;

    engine::Ref<engine::ui::Text> _textLevel;
    engine::Ref<engine::ui::RectTransform> _rewardSign;
    engine::Ref<engine::Entity> _goBackCreativeButton;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Sequence _pop;
    engine::Subscription _title;
};
