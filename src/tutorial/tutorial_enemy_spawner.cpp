/*
 * Plays the scripted waves in list order from one routine started with the scene: it waits out the
 * gap to each wave's time, then creates the unit at the right screen edge in its lane. A wave
 * whose template is not found is logged and skipped, and the later ones still come.
 */
#include "tutorial/tutorial_enemy_spawner.h"

#include "battle/battle_content.h"
#include "battle/unit_base_manager.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"

void TutorialEnemySpawner::Start() {
    StartRoutine(SendWaves());
}

engine::Routine TutorialEnemySpawner::SendWaves() {
    float elapsed = 0.0f;
    for (const Wave& wave : Waves) {
        // Only the difference is waited: waves at 3, 3 and 8 seconds wait 3, 0 and 5. A wave
        // listed out of order goes out at once.
        if (wave.At > elapsed) {
            co_await engine::WaitSeconds{wave.At - elapsed};
            elapsed = wave.At;
        }
        Send(wave);
    }
}

void TutorialEnemySpawner::Send(const Wave& wave) {
    const engine::Template* tmpl = FindBattleTemplate(GetWorld(), wave.Template);
    if (tmpl == nullptr) {
        engine::Log().error("Tutorial: no template \"{}\"", wave.Template);
        return;
    }
    float x = 0.0f;
    // Without a main camera the unit appears at x = 0.
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) {
        const engine::PixelSize size = camera->ScreenSize();
        x = camera
                ->ScreenToWorldPoint(
                    {static_cast<float>(size.width), static_cast<float>(size.height), 0.0f})
                .x;
    }
    engine::Entity* unit = engine::Instantiate(GetWorld(), *tmpl, {x, wave.LaneY, 0.0f});
    if (unit == nullptr) {
        return;
    }
    if (auto* manager = unit->GetComponent<UnitBaseManager>()) {
        manager->LaneIndex = wave.LaneIndex;
        manager->PopulateData(false, 1);
    }
    // Counts units actually created, not waves tried.
    ++_sent;
}
