// The screen over a lost battle: the level's name and difficulty, the
// player's banner torn and the enemy's raised, and a sign that pops each
// time the screen opens (on real time, as the battle stands at time scale
// 0). A creative battle shows its title and the way back to the editor.
// Lives on the defeat popup's entity, which the battle HUD activates.
#pragma once

#include "menus/difficulty_presentation.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

namespace engine {
class Entity;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class LevelDefeatUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _textLevel;
    engine::Ref<engine::ui::Text> _textDifficultyIcons;
    engine::Ref<engine::ui::Text> _textDifficulty;
    engine::Ref<engine::Entity> _rewardSign;
    engine::Ref<engine::ui::Image> _playerBanner;
    engine::Ref<engine::ui::Image> _enemyBanner;
    engine::Ref<engine::Entity> _goBackCreativeButton;

    void OnEnable() override;
    void Start() override;

private:
    DifficultyPresentation _difficulty;
    engine::Sequence _rewardSignPop;
};
