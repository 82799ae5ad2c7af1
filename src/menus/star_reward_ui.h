// One milestone button of the star-reward overlay: the reward's icon and
// amount, the star total it needs and a bar of the progress towards it
// from the milestone before. Reached milestones are coloured, pressable and
// hop; claimed ones are greyed with a tick. Lives on the button's entity.
#pragma once

#include "core/star_reward_data.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {
class Entity;
namespace ui {
class Button;
class Image;
class Text;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class JumpEffectUI;

class StarRewardUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _productImage;
    engine::Ref<engine::ui::Text> _starRewardAmountText;
    engine::Ref<engine::Entity> _rewardClaimedIcon;
    engine::Ref<JumpEffectUI> _jumpEffectUI;
    engine::Ref<engine::ui::Image> _barFill;
    engine::Ref<engine::ui::Text> _starsToUnlockText;
    engine::Color _unlockedColor{1.0f, 196.0f / 255.0f, 0.0f, 1.0f};
    engine::Color _colorButtonClaimed{0.1128961f, 0.292704f, 0.4056604f, 1.0f};
    engine::Color _colorClaimed{0.6f, 0.6f, 0.6f, 1.0f};

    // previousStarToUnlock: the milestone before this one (1 for the first).
    void SetupUI(const StarRewardData& data, const engine::ui::UiSprite* icon,
                 int previousStarToUnlock);
    void Claimed();

private:
    engine::ui::Image* ButtonImage() const;
};
