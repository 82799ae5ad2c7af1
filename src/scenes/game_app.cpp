#include "scenes/game_app.h"

#include "monetisation/ad_report.h"
#include "platform/app/app_host.h"
#include "platform/core/log.h"
#include "platform/physics/physics_layers.h"
#include "scenes/playground/playground_scene.h"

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

    RegisterAdReport(host->Report());
    world.Scenes().Register(0, "Playground", playground::BuildPlaygroundScene);
    world.Scenes().LoadScene(0);
    return host->Run();
}

}  // namespace game
