// Cost of a UI screen per frame on the software renderer: 300 widgets (a
// third of them texts, the rest sliced panels and filled bars) laid out and
// drawn, against drawing 300 plain rectangles straight through the backend
// in the same run. Also the blurred popup backdrop at 1920 × 1080.
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/runtime/world.h"
#include "platform/ui/blur_backdrop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

namespace ui = engine::ui;
constexpr int kWidgets = 300;

std::unique_ptr<engine::SdlRenderBackend> Backend() {
    engine::SdlRenderBackendOptions o;
    o.headless = true;
    o.size = {1920, 1080};
    auto made = engine::SdlRenderBackend::Create(o);
    return made.Ok() ? std::move(made.Value()) : nullptr;
}

struct Screen {
    engine::World world;
    engine::RenderSystem* render = nullptr;
    ui::UiSystem* uiSystem = nullptr;
    ui::RectTransform* grid = nullptr;

    explicit Screen(engine::SdlRenderBackend& backend) {
        uiSystem = &ui::UiSystem::Install(world);
        engine::RenderSystemOptions ro;
        ro.present = false;
        render = engine::RenderSystem::Attach(world, backend, ro);
        ui::UiRenderer::Attach(world, *render);
        engine::Entity* canvas = world.CreateEntity("Canvas");
        canvas->AddComponent<ui::RectTransform>();
        canvas->AddComponent<ui::Canvas>();
        engine::Entity* g = world.CreateEntity("Grid", canvas);
        grid = g->AddComponent<ui::RectTransform>();
        grid->Stretch({20, 20}, {20, 20});
        auto* layout = g->AddComponent<ui::GridLayoutGroup>();
        layout->SetCellSize({150, 60});
        layout->SetSpacing({8, 8});
        for (int i = 0; i < kWidgets; ++i) {
            engine::Entity* e = world.CreateEntity("W", g);
            e->AddComponent<ui::RectTransform>();
            if (i % 3 == 0) {
                e->AddComponent<ui::Text>()->SetText("Item " + std::to_string(i));
            } else if (i % 3 == 1) {
                auto* img = e->AddComponent<ui::Image>();
                img->SetSprite(ui::UiSpriteSet::kPanel);
                img->SetType(ui::Image::Type::Sliced);
                img->SetColor(engine::Color::Hex(0xF0901E));
            } else {
                auto* img = e->AddComponent<ui::Image>();
                img->SetType(ui::Image::Type::Filled);
                img->SetFillMethod(ui::Image::FillMethod::Horizontal);
                img->SetFillAmount(0.6f);
                img->SetColor(engine::Color::Hex(0x5BB33A));
            }
        }
    }
};

void BM_UiScreen300Widgets(benchmark::State& state) {
    auto backend = Backend();
    Screen screen(*backend);
    screen.render->RenderFrame();  // first frame rasterises the texts
    for (auto _ : state) {
        // Layout runs every frame, as if something had changed.
        screen.uiSystem->MarkLayoutDirty();
        screen.render->RenderFrame();
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_UiScreen300Widgets)->Unit(benchmark::kMillisecond);

void BM_Plain300Rectangles(benchmark::State& state) {
    auto backend = Backend();
    std::vector<engine::Vertex> v(4);
    const std::int32_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        backend->BeginFrame(engine::Color::Black());
        for (int i = 0; i < kWidgets; ++i) {
            const float x = 20.0f + static_cast<float>(i % 12) * 158.0f;
            const float y = 20.0f + static_cast<float>(i / 12) * 68.0f;
            const engine::Color32 c = engine::Color32::From(engine::Color::Hex(0xF0901E));
            v[0] = {{x, y}, c, {0, 0}};
            v[1] = {{x + 150, y}, c, {1, 0}};
            v[2] = {{x + 150, y + 60}, c, {1, 1}};
            v[3] = {{x, y + 60}, c, {0, 1}};
            backend->DrawTriangles({}, v, idx);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_Plain300Rectangles)->Unit(benchmark::kMillisecond);

// A full-screen backdrop alone on an empty frame: range 0 dims; 1 keeps a
// popup open, so the blur made on its first frame is reused; 2 blurs afresh
// every frame (its radius changes), which is what the frame a popup opens
// on costs.
void BM_BlurBackdropFullScreen(benchmark::State& state) {
    auto backend = Backend();
    engine::World world;
    ui::UiSystem::Install(world);
    engine::RenderSystemOptions ro;
    ro.present = false;
    auto* render = engine::RenderSystem::Attach(world, *backend, ro);
    ui::UiRenderer::Attach(world, *render)->SetBlurEnabled(state.range(0) != 0);
    engine::Entity* canvas = world.CreateEntity("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    canvas->AddComponent<ui::Canvas>();
    engine::Entity* e = world.CreateEntity("Backdrop", canvas);
    e->AddComponent<ui::RectTransform>()->Stretch();
    auto* backdrop = e->AddComponent<ui::BlurBackdrop>();
    const bool reblur = state.range(0) == 2;
    for (auto _ : state) {
        if (reblur) {
            backdrop->SetBlurRadius(backdrop->BlurRadius() == 24.0f ? 25.0f : 24.0f);
        }
        render->RenderFrame();
    }
}
BENCHMARK(BM_BlurBackdropFullScreen)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
