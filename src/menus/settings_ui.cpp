/*
 * Draws the sound and vibration icons from the state held by the audio and game managers, and
 * passes clicks on to them. The panel keeps no flag of its own: opening it and toggling both go
 * through the icon setters, which read the state afresh.
 */
#include "menus/settings_ui.h"

#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "presentation/audio_manager.h"

namespace {

void ShowIcon(const engine::Ref<engine::ui::Image>& image, bool enabled,
              const engine::ui::UiSprite* enabledIcon, const engine::ui::UiSprite* disabledIcon) {
    if (engine::ui::Image* i = image.Get()) {
        i->SetSprite(enabled ? enabledIcon : disabledIcon);
    }
}

}  // namespace

void SettingsUI::OnEnable() {
    SetSoundIcon();
    SetVibrationIcon();
}

void SettingsUI::ToggleSoundClicked() {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->ToggleSound();
    }
    // Redrawn after the toggle, since the icon follows what the manager now reports and is not
    // flipped here.
    SetSoundIcon();
}

void SettingsUI::ToggleVibrationClicked() {
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->ToggleVibration();
    }
    SetVibrationIcon();
}

void SettingsUI::PlayTutorialClicked() {
    if (GameManager::Instance == nullptr) {
        engine::Log().error("Settings: no game manager to start the tutorial");
        return;
    }
    GameManager::Instance->LoadScene(GameManager::kTutorialScene);
}

void SettingsUI::SetSoundIcon() {
    // Without an audio manager nothing mutes the game: sound counts as on.
    const bool enabled =
        AudioManager::Instance == nullptr || AudioManager::Instance->IsSoundEnabled();
    ShowIcon(_imageToggleSound, enabled, _soundEnabledIcon, _soundDisabledIcon);
}

void SettingsUI::SetVibrationIcon() {
    // Same fallback as for sound: with no game manager the enabled icon shows, and a click leaves
    // it so.
    const bool enabled =
        GameManager::Instance == nullptr || GameManager::Instance->IsVibrationEnabled();
    ShowIcon(_imageToggleVibration, enabled, _vibrationEnabledIcon, _vibrationDisabledIcon);
}
