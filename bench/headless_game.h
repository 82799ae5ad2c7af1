// The game's services on a world with no window, no sound device and no
// platform services, as the battle benches run it: physics and its layers,
// the art, drawing on demand into a null backend, silent audio, input, the
// interface, the string tables and the game content. Problems are printed
// under the bench's name; the log is off (a bench has no ad network, store
// or save backend, and the game would say so each run).
#pragma once

#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_content.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace bench_support {

inline std::unique_ptr<GameContent> InstallHeadlessGame(engine::World& world,
                                                        engine::NullRenderBackend& backend,
                                                        const char* benchName) {
    const std::string content = GAME_CONTENT_DIR;
    engine::Log().set_level(spdlog::level::off);
    engine::PhysicsWorld::Install(world);
    (void)engine::LoadPhysicsLayers(world, content + "/physics/layers.json");
    engine::SpriteLibraryOptions art;
    art.baseFolder = content + "/art";
    world.AddService(std::make_unique<engine::SpriteLibrary>(backend, art));
    engine::RenderSystemOptions drawing;
    drawing.renderEachFrame = false;
    engine::RenderSystem::Attach(world, backend, drawing);
    engine::AudioSystem::Install(world, std::make_unique<engine::NullAudioBackend>(0));
    engine::Input::Install(world).SetScreenSize(1920, 1080);
    engine::ui::UiSystem::Install(world).SetScreenSize({1920.0f, 1080.0f});
    (void)world.AddService(std::make_unique<engine::Localization>())->Load(content);
    std::vector<std::string> problems;
    std::unique_ptr<GameContent> game = GameContent::Load(world, content, problems);
    for (const auto& p : problems) {
        std::fprintf(stderr, "%s: %s\n", benchName, p.c_str());
    }
    return game;
}

}  // namespace bench_support
