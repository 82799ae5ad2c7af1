#include "scenes/game_app.h"

#include "platform/app/app_host.h"
#include "platform/core/log.h"
#include "platform/physics/physics_layers.h"
#include "platform/render/render_system.h"
#include "platform/ui/find_ui_element.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_gallery.h"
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

    // The UI reads pointers right after the Input service the host installed.
    engine::ui::UiSystem& ui = engine::ui::UiSystem::Install(world);
    const auto iconDir = std::filesystem::path(host->ContentDir()) / "art" / "ui" / "icons";
    for (const auto& problem : ui.Sprites().LoadSvgFolder(iconDir.string(), 96, 1.0f)) {
        std::cerr << "game: " << problem << "\n";
    }
    if (auto* render = world.GetService<engine::RenderSystem>()) {
        engine::ui::UiRenderer::Attach(world, *render);
    }
    host->SetElementFinder([](engine::World& w, const std::string& path) {
        return engine::ui::FindUiElement(w, path);
    });

    world.Scenes().Register(0, "Playground", playground::BuildPlaygroundScene);
    world.Scenes().Register(1, "WidgetGallery",
                            [](engine::World& w) { engine::ui::BuildWidgetGallery(w, nullptr); });
    world.Scenes().LoadScene(0);
    return host->Run();
}

}  // namespace game
