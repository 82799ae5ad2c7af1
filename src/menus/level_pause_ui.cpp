/*
 * Shows the level's details on the pause screen and passes its buttons on to the managers. The
 * screen keeps no copy of the sound or vibration setting: OnEnable and both toggles read it back
 * from AudioManager and GameManager, then choose the icon from the answer. Either manager may be
 * absent.
 */
#include "menus/level_pause_ui.h"

#include "battle/level_manager.h"
#include "core/faction_level_data.h"
#include "menus/level_screen_parts.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using LevelType = GameManager::LevelType;

// Leaves an unwired image alone; otherwise one of the two icons replaces its sprite.
void ShowIcon(const engine::Ref<engine::ui::Image>& image, bool enabled,
              const engine::ui::UiSprite* enabledIcon, const engine::ui::UiSprite* disabledIcon) {
    if (engine::ui::Image* i = image.Get()) {
        i->SetSprite(enabled ? enabledIcon : disabledIcon);
    }
}

}  // namespace

void LevelPauseUI::OnEnable() {
    SetSoundIcon();
    SetVibrationIcon();
}

void LevelPauseUI::Start() {
    if (const LevelData* level = level_screen::SelectedLevel()) {
        level_screen::SetText(_textLevel, level->Name());
    }
    const LevelType type = level_screen::SelectedLevelType();
    // The instance is used unchecked below because a FactionLevel answer already proves that it
    // exists.
    if (type == LevelType::FactionLevel) {
        if (const FactionLevelData* level =
                GameManager::Instance->SelectedFactionLevel.FactionLevelData) {
            _difficulty.Show(level->Difficulty(), _textDifficultyIcons.Get(),
                             _textDifficulty.Get());
        }
        return;
    }
    // Only faction levels show a difficulty, so arena, creative and None levels clear it.
    _difficulty.Clear(_textDifficultyIcons.Get(), _textDifficulty.Get());
    if (type == LevelType::CreativeLevel) {
        _difficulty.ShowCreativeTitle(_textLevel.Get());
        level_screen::SetActive(_goBackCreativeButton, true);
    }
}

void LevelPauseUI::RestartClicked() {
    if (LevelManager::Instance == nullptr) {
        engine::Log().error("Pause: no level to restart");
        return;
    }
    LevelManager::Instance->RestartLevel();
}

void LevelPauseUI::HomeClicked() {
    level_screen::LoadMainMenu(GetWorld());
}

// The icon is refreshed after the toggle, so it shows what the audio manager now reports. With no
// manager the click changes nothing and the icon stays on.
void LevelPauseUI::ToggleSoundClicked() {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->ToggleSound();
    }
    SetSoundIcon();
}

// Same order as the sound switch: toggle first, then read back.
void LevelPauseUI::ToggleVibrationClicked() {
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->ToggleVibration();
    }
    SetVibrationIcon();
}

void LevelPauseUI::SetSoundIcon() {
    // Without an audio manager nothing mutes the game: sound counts as on.
    const bool enabled =
        AudioManager::Instance == nullptr || AudioManager::Instance->IsSoundEnabled();
    ShowIcon(_imageToggleSound, enabled, _soundEnabledIcon, _soundDisabledIcon);
}

// Vibration counts as on when there is no game state to ask.
void LevelPauseUI::SetVibrationIcon() {
    const bool enabled =
        GameManager::Instance == nullptr || GameManager::Instance->IsVibrationEnabled();
    ShowIcon(_imageToggleVibration, enabled, _vibrationEnabledIcon, _vibrationDisabledIcon);
}
