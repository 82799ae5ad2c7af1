#include "scenes/game_app.h"

#include "platform/app/app_host.h"
#include "platform/core/log.h"
#include "platform/physics/physics_layers.h"
#include "scenes/playground/playground_scene.h"
#include "scenes/startup/game_scenes.h"

#include <filesystem>
#include <iostream>

namespace game {

int RunGame(const engine::GameOptions& options) {
    engine::AppHost::StartError error;
    std::unique_ptr<engine::AppHost> host = engine::AppHost::Create(options, error);
    if (!host) {
        std::cerr << "game: " << error.message << "\n";
        return error.exitCode;
    }
    engine::World& world = host->GetWorld();

    const auto layersFile = std::filesystem::path(host->ContentDir()) / "physics" / "layers.json";
    const auto layerErrors = engine::LoadPhysicsLayers(world, layersFile.string());
    if (!layerErrors.empty()) {
        for (const auto& e : layerErrors) {
            std::cerr << "game: " << e << "\n";
        }
        return 1;
    }

    const auto startupProblems = RegisterStartupScenes(world, host->ContentDir(), host->Report());
    if (!startupProblems.empty()) {
        for (const auto& e : startupProblems) {
            std::cerr << "game: " << e << "\n";
        }
        return 1;
    }
    // The engine's playground, outside the game's five scenes: --scene 5.
    world.Scenes().Register(5, "Playground", playground::BuildPlaygroundScene);
    const int first = options.startScene.value_or(0);
    if (!world.Scenes().Has(first)) {
        std::cerr << "game: --scene " << first << ": no such scene\n";
        return 2;
    }
    world.Scenes().LoadScene(first);
    return host->Run();
}

}  // namespace game
