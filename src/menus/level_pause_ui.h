// The pause screen of a battle: the level's name and difficulty, restart,
// home, and the sound and vibration switches, whose icons show the stored
// settings each time the screen opens. A creative battle shows its title
// and the way back to the editor. Lives on the pause popup's entity, which
// the battle HUD activates at time scale 0.
#pragma once

#include "menus/difficulty_presentation.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {
class Entity;
namespace ui {
class Image;
class Text;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class LevelPauseUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _textLevel;
    engine::Ref<engine::ui::Text> _textDifficultyIcons;
    engine::Ref<engine::ui::Text> _textDifficulty;
    engine::Ref<engine::Entity> _goBackCreativeButton;
    engine::Ref<engine::ui::Image> _imageToggleSound;
    const engine::ui::UiSprite* _soundEnabledIcon = nullptr;
    const engine::ui::UiSprite* _soundDisabledIcon = nullptr;
    engine::Ref<engine::ui::Image> _imageToggleVibration;
    const engine::ui::UiSprite* _vibrationEnabledIcon = nullptr;
    const engine::ui::UiSprite* _vibrationDisabledIcon = nullptr;

    void OnEnable() override;
    void Start() override;

    void RestartClicked();
    // Back to the main menu at normal speed.
    void HomeClicked();
    void ToggleSoundClicked();
    void ToggleVibrationClicked();
    void SetSoundIcon();
    void SetVibrationIcon();

private:
    DifficultyPresentation _difficulty;
};
