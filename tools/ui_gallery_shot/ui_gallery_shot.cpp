// Renders the widget gallery headless (software renderer) and saves it as a
// PNG, so anyone can look at the UI without a display:
//   ui_gallery_shot OUT.png [WIDTHxHEIGHT]
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_gallery.h"

#include <cstdio>
#include <string>

// Draws the widget gallery once without a window and writes the picture to the path in the first
// argument. The backend is created first at the requested size, then a world gets its input, UI
// and renderers, the gallery is built, and a few steps run before the single frame that is saved.
// Exit status is 0 on success or help, 2 for bad arguments and 1 when the backend or the save
// fails.
int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: ui_gallery_shot OUT.png [WIDTHxHEIGHT]\n"
        "  renders the widget gallery headless and saves it as OUT.png (default 1920x1080)\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The count is tested first, so argv[1] is read only when it exists; a leading dash is refused
    // rather than taken as a file name.
    if (argc < 2 || argc > 3 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    engine::PixelSize size{1920, 1080};
    // Both numbers must parse: "800x600" yields 2 and replaces the default, while "800" yields 1
    // and exits.
    if (argc >= 3 && std::sscanf(argv[2], "%dx%d", &size.width, &size.height) != 2) {
        std::fprintf(stderr, "ui_gallery_shot: bad size %s\n", argv[2]);
        return 2;
    }
    engine::SdlRenderBackendOptions options;
    options.headless = true;
    options.size = size;
    auto backend = engine::SdlRenderBackend::Create(options);
    if (!backend.Ok()) {
        std::fprintf(stderr, "ui_gallery_shot: %s\n", backend.Error().c_str());
        return 1;
    }
    // Declared outside the block so a failed save can still be returned after the world is
    // destroyed, which happens while the backend is alive.
    int status = 0;
    {
        engine::World world;
        engine::Input& input = engine::Input::Install(world);
        input.SetScreenSize(size.width, size.height);
        engine::ui::UiSystem& ui = engine::ui::UiSystem::Install(world);
        // Icon problems are only printed; the picture is still made and the exit status is
        // unchanged.
        for (const auto& problem : ui.Sprites().LoadSvgFolder(
                 std::string(GAME_CONTENT_DIR) + "/art/ui/icons", 96, 1.0f)) {
            std::fprintf(stderr, "ui_gallery_shot: %s\n", problem.c_str());
        }
        engine::RenderSystemOptions ro;
        ro.present = false;
        engine::RenderSystem* render = engine::RenderSystem::Attach(world, *backend.Value(), ro);
        // A still picture can afford the real blur behind the popup.
        engine::ui::UiRenderer::Attach(world, *render)->SetBlurEnabled(true);
        engine::ui::BuildWidgetGallery(world, nullptr);
        // Advances the world by 3/60 s, 50 ms in all, before the frame is drawn.
        for (int i = 0; i < 3; ++i) {
            world.Step(1.0f / 60.0f);
        }
        render->RenderFrame();
        const engine::RenderStatus saved = engine::SaveScreenshotPng(*backend.Value(), argv[1]);
        if (!saved.Ok()) {
            std::fprintf(stderr, "ui_gallery_shot: %s\n", saved.Error().c_str());
            status = 1;
        }
    }
    return status;
}
