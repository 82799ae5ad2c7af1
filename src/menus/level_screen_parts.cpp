/*
 * Gives the battle's pause and result screens their common lookups and effects, so each screen
 * need not check for missing managers or unwired parts itself. The lookups read the LevelManager
 * and GameManager singletons at each call and keep nothing between calls.
 */
#include "menus/level_screen_parts.h"

#include "battle/level_manager.h"
#include "core/arena_level_data.h"
#include "core/creative_level_data.h"
#include "core/faction_level_data.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"

namespace level_screen {

// The level manager's choice wins over the game state's. SelectedLevelType asks only the game
// state, so a level can be returned here while the type is None; callers must check both
// separately.
const LevelData* SelectedLevel() {
    if (LevelManager::Instance != nullptr && LevelManager::Instance->SelectedLevelData != nullptr) {
        return LevelManager::Instance->SelectedLevelData;
    }
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return nullptr;
    }
    // The three selections have different types and convert to LevelData here, which needs their
    // full definitions from the includes above.
    switch (game->SelectedLevelType) {
        case GameManager::LevelType::FactionLevel:
            return game->SelectedFactionLevel.FactionLevelData;
        case GameManager::LevelType::ArenaLevel:
            return game->SelectedArenaLevel;
        case GameManager::LevelType::CreativeLevel:
            return game->CreativeLevel;
        case GameManager::LevelType::None:
            break;
    }
    return nullptr;
}

GameManager::LevelType SelectedLevelType() {
    return GameManager::Instance != nullptr ? GameManager::Instance->SelectedLevelType
                                            : GameManager::LevelType::None;
}

void PlaySound(AudioManager::SoundUI::Sound sound) {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->PlaySound(sound);
    }
}

void PlaySound(AudioManager::SoundUI::Sound sound, float pitch) {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->PlaySound(sound, pitch);
    }
}

void SetActive(engine::Entity* entity, bool active) {
    if (entity != nullptr) {
        entity->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) {
        t->SetText(std::move(value));
    }
}

void SetUniformScale(engine::Entity* entity, float scale) {
    if (entity != nullptr) {
        entity->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

// Begins at the target's current scale, so callers set the opening scale first. From 0.75 with a
// peak of 1.15 and 0.15 seconds per half, it settles at 1 after 0.3 seconds.
engine::Sequence Pop(engine::Component& owner, engine::Entity& target, float peak,
                     float halfSeconds) {
    auto& tweens = engine::TweenEngine::Of(owner.GetWorld());
    // The tween callbacks outlive this call, so they hold a Ref and check it each time instead of
    // keeping the raw reference to target.
    engine::Ref<engine::Entity> ref(&target);
    auto scaleTo = [&tweens, ref](float size, float seconds) {
        return tweens.To(
            [ref] {
                const engine::Entity* e = ref.Get();
                return e != nullptr ? e->GetTransform().LocalScale() : engine::Vec3{};
            },
            [ref](engine::Vec3 s) {
                if (engine::Entity* e = ref.Get()) {
                    e->GetTransform().SetLocalScale(s);
                }
            },
            engine::Vec3{size, size, size}, seconds);
    };
    engine::Sequence pop = tweens.NewSequence();
    pop.Append(scaleTo(peak, halfSeconds))
        .Append(scaleTo(1.0f, halfSeconds))
        .SetTimeBase(engine::TimeBase::Real)
        .SetOwner(&owner);
    return pop;
}

void LoadMainMenu(engine::World& world) {
    // A finished or paused battle stands at time scale 0, so normal speed is restored before
    // leaving.
    world.GetTime().SetTimeScale(1.0f);
    // The game state does the loading when there is one; otherwise the world's scene loader is
    // used directly.
    if (GameManager* game = GameManager::Instance) {
        game->LoadScene(GameManager::kMainMenuScene);
    } else {
        world.Scenes().LoadScene(GameManager::kMainMenuScene);
    }
}

}  // namespace level_screen
