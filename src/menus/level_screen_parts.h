// Pieces the end-of-level screens share: the level being played, the
// interface sounds they play, the pop of a panel (it grows past its size and
// settles, on real time, because a decided battle stands at time scale 0),
// null-safe writing, showing and hiding of wired parts, and the way home.
#pragma once

#include "core/game_manager.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"
#include "presentation/audio_manager.h"

#include <string>

class LevelData;

namespace engine {
class World;
namespace ui {
class Text;
}
}  // namespace engine

namespace level_screen {

// The level the battle plays (the level controller's choice, else the game
// state's selection); null when none is selected.
const LevelData* SelectedLevel();
// None without a game state.
GameManager::LevelType SelectedLevelType();

// Interface sounds; silent without an audio manager.
void PlaySound(AudioManager::SoundUI::Sound sound);
void PlaySound(AudioManager::SoundUI::Sound sound, float pitch);

void SetActive(engine::Entity* entity, bool active);
inline void SetActive(const engine::Ref<engine::Entity>& entity, bool active) {
    SetActive(entity.Get(), active);
}
// Shows or hides the entity carrying the component.
template <typename T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (T* c = component.Get()) {
        SetActive(&c->GetEntity(), active);
    }
}
void SetText(const engine::Ref<engine::ui::Text>& text, std::string value);
void SetUniformScale(engine::Entity* entity, float scale);

// Scales target to peak in halfSeconds, then back to 1 in halfSeconds, on
// real time; the sequence belongs to owner and dies with it.
engine::Sequence Pop(engine::Component& owner, engine::Entity& target, float peak,
                     float halfSeconds);

// Normal speed again, then the main menu at the end of the frame.
void LoadMainMenu(engine::World& world);

}  // namespace level_screen
