// The settings panel of the main menu: the sound and vibration toggles, each
// showing its state with an icon, and the button that replays the tutorial.
// The analytics row beside them is OptOutUI's. On the panel's entity; the
// icons are refreshed each time the panel opens.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
struct UiSprite;
}  // namespace engine::ui

class SettingsUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageToggleSound;
    const engine::ui::UiSprite* _soundEnabledIcon = nullptr;
    const engine::ui::UiSprite* _soundDisabledIcon = nullptr;
    engine::Ref<engine::ui::Image> _imageToggleVibration;
    const engine::ui::UiSprite* _vibrationEnabledIcon = nullptr;
    const engine::ui::UiSprite* _vibrationDisabledIcon = nullptr;

    void OnEnable() override;

    void ToggleSoundClicked();
    void ToggleVibrationClicked();
    void PlayTutorialClicked();
    void SetSoundIcon();
    void SetVibrationIcon();
};
