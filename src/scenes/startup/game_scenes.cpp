/*
 * Prepares a run before its first scene: it picks the save backend, adds the matching service to
 * the world, registers the startup scene and sets the run report's fields. Configuration problems
 * are gathered first and returned before anything is registered; an empty result means success.
 * The report's fields are closures, so they look up the game and settings when they are called and
 * not during registration.
 */
#include "scenes/startup/game_scenes.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "persistence/stored_document.h"
#include "platform/app/run_report.h"
#include "platform/runtime/world.h"
#include "platform/services/keychain.h"
#include "platform/services/saved_games.h"
#include "platform/services/services_file.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_config.h"
#include "platform/storage/quarantine.h"
#include "platform/storage/settings_store.h"
#include "scenes/startup/startup_scene.h"

#include <algorithm>
#include <memory>

namespace game {

std::vector<std::string> RegisterStartupScenes(engine::World& world, engine::RunReport& report,
                                               std::function<void()> enterInstead) {
    std::vector<std::string> problems;
    const engine::DataFolder* folder = world.GetService<engine::DataFolder>();
    const auto* deployment = world.GetService<engine::DeploymentConfig>();
    // With no deployment config the default choice applies.
    const SaveBackendChoice backend =
        deployment != nullptr ? ReadSaveBackendChoice(*deployment) : SaveBackendChoice{};
    if (!backend.error.empty()) {
        problems.push_back(backend.error);
    }
    if (folder == nullptr) {
        problems.push_back("no data folder for the save document");
    }
    if (!problems.empty()) {
        return problems;
    }
    // Used when the world has no services file; a named local, so the reference below stays valid.
    const engine::ServicesFile none;
    const auto* hooks = world.GetService<engine::ServicesFile>();
    const engine::ServicesFile& services = hooks != nullptr ? *hooks : none;
    if (backend.kind == SaveBackendKind::Keychain) {
        world.AddService(std::make_unique<engine::Keychain>(
            *folder, engine::ReadServiceBehaviour(services, "keychain")));
    } else {
        world.AddService(std::make_unique<engine::SavedGames>(world, *folder, services));
    }

    // Shared by the scene builder and the report, so both see the same record and it outlives this
    // function.
    auto record = std::make_shared<StartupRecord>();
    const SaveBackendKind kind = backend.kind;
    // The builder can run after this function has returned, hence the captures by value.
    world.Scenes().Register(GameManager::kStartupScene, "Startup",
                            [kind, record, enterInstead](engine::World& w) {
                                BuildStartupScene(w, kind, *record, enterInstead);
                            });

    using Json = engine::RunReport::Json;
    report.Set("loaded", [record] { return Json(record->loaded); });
    report.Set("tutorialCompleted", [w = &world] {
        const auto* settings = w->GetService<engine::SettingsStore>();
        return settings != nullptr ? Json(settings->GetInt(Constants::TutorialCompleted, 0))
                                   : Json(nullptr);
    });
    // Turns a reader into a report field that finds the game manager on each call and gives null
    // while there is none.
    auto fromGame = [](auto read) {
        return [read] {
            return GameManager::Instance != nullptr ? Json(read(*GameManager::Instance))
                                                    : Json(nullptr);
        };
    };
    report.Set("regularCurrency",
               fromGame([](const GameManager& g) { return g.RegularCurrencyAmount(); }));
    report.Set("specialCurrency",
               fromGame([](const GameManager& g) { return g.SpecialCurrencyAmount(); }));
    // The quarantine copies this run made: those that were not there at its start.
    const std::vector<std::string> before = folder->List(engine::kQuarantinePrefix);
    // Works on copies of the folder object and the first listing. A name in both listings is left
    // out, so one file before and a second one since gives an array of one.
    report.Set("quarantined", [folder = *folder, before] {
        Json made = Json::array();
        for (const std::string& name : folder.List(engine::kQuarantinePrefix)) {
            if (std::find(before.begin(), before.end(), name) == before.end()) {
                made.push_back(name);
            }
        }
        return made;
    });
    report.Set("totalStars",
               fromGame([](const GameManager& g) { return g.TotalStarsCollectedAmount; }));
    return {};
}

}  // namespace game
