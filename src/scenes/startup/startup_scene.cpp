/*
 * Puts the start-up scene together: it finds or makes the game and save managers, adds the manager
 * of the cloud backend, then the StartupManager with its windows and the save notices. The
 * SaveManager comes before the load subscription and the notices that use it, and the
 * StartupManager before the windows whose buttons call it.
 */
#include "scenes/startup/startup_scene.h"

#include "core/content_catalogue.h"
#include "core/game_manager.h"
#include "core/startup_manager.h"
#include "persistence/google_play_games_manager.h"
#include "persistence/icloud_manager.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "scenes/startup/load_failed_popup.h"
#include "scenes/startup/save_notices.h"
#include "scenes/startup/sign_in_failed_window.h"

namespace game {

void BuildStartupScene(engine::World& world, SaveBackendKind backend, StartupRecord& record,
                       std::function<void()> enterInstead) {
    // The managers live across scenes: made with the content, or here when
    // this scene is the first thing built.
    if (GameManager::Instance == nullptr) {
        auto* game = world.CreateEntity("GameManager")->AddComponent<GameManager>();
        if (auto* catalogue = world.GetService<ContentCatalogue>()) {
            game->WireContent(*catalogue);
        } else {
            engine::Log().warn("Startup: no content catalogue; the game state stays empty");
        }
    }
    SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr) {
        saves = world.CreateEntity("SaveManager")->AddComponent<SaveManager>();
    }
    // The handler writes to record by reference and the subscription is stored in that same
    // record, so the caller must keep it alive and in place while the event can fire.
    record.populated = saves->OnDataPopulated.Subscribe([&record] { record.loaded = true; });
    if (backend == SaveBackendKind::Keychain) {
        world.CreateEntity("IcloudManager")->AddComponent<IcloudManager>();
    } else {
        world.CreateEntity("GooglePlayGamesManager")->AddComponent<GooglePlayGamesManager>();
    }

    auto* startup = world.CreateEntity("StartupManager")->AddComponent<StartupManager>();
    engine::Entity* window = BuildSignInFailedWindow(world, *startup);
    // The windows need the manager to be built and the manager needs the windows, so they are
    // handed over after both exist.
    startup->SetSignInFailedWindow(window);
    startup->SetLoadFailedPopup(BuildLoadFailedPopup(world, *startup));
    BuildSaveNotices(world);
    startup->SetEnterInstead(std::move(enterInstead));
}

}  // namespace game
