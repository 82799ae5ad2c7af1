// A battle's worth of sprites drawn a frame: a full-screen background and
// 500 animated-size units (soldiers and crates from two atlas regions) at
// 1920 × 1080 with the software renderer, against a floor of the same
// triangles handed to the backend in one prepared call. The null-backend
// case is the CPU cost of collecting, culling, sorting and batching alone.
#include "platform/render/camera.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/world.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kUnits = 500;
constexpr engine::PixelSize kScreen{1920, 1080};
const std::string kArt = std::string(GAME_CONTENT_DIR) + "/art/playground/";

// A world with a camera, the art and the sprites; the backend outlives it.
struct Scene {
    explicit Scene(engine::RenderBackend& backend) {
        library = world.AddService(std::make_unique<engine::SpriteLibrary>(backend));
        system = engine::RenderSystem::Attach(world, backend, {.present = false});
        world.CreateEntity("Main Camera")->AddComponent<engine::Camera>();
        // 108 px a world unit at 1080 px: art rasterised 1:1 with the screen.
        const auto background = library->LoadSprite("background", kArt + "background.svg",
                                                    {.pixelHeight = 1080, .pixelsPerUnit = 108});
        const auto soldier =
            library->LoadSprite("soldier", kArt + "soldier_walk_0.svg",
                                {.pixelHeight = 162, .pivot = {0.5f, 0.0f}, .pixelsPerUnit = 108});
        const auto crate = library->LoadSprite("crate", kArt + "crate.svg",
                                               {.pixelHeight = 81, .pixelsPerUnit = 108});
        if (!background || !soldier || !crate) {
            std::fprintf(stderr, "art failed to load\n");
            std::abort();
        }
        auto* bg = world.CreateEntity("Background")->AddComponent<engine::SpriteRenderer>();
        bg->SetSprite(background.Value());
        bg->SetSortingLayer(-1);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-9.0f, 9.0f);
        std::uniform_real_distribution<float> y(-4.5f, 1.0f);
        for (int i = 0; i < kUnits; ++i) {
            engine::Entity* e = world.CreateEntity("Unit");
            e->GetTransform().SetPosition({x(rng), y(rng), 0.0f});
            if (i % 2 == 1) {
                e->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // enemies face left
            }
            auto* r = e->AddComponent<engine::SpriteRenderer>();
            r->SetSprite(i % 5 == 0 ? crate.Value() : soldier.Value());
            r->SetSortingOrder(i % 3);
        }
    }
    engine::World world;
    engine::SpriteLibrary* library = nullptr;
    engine::RenderSystem* system = nullptr;
};

std::unique_ptr<engine::SdlRenderBackend> SoftwareBackend() {
    auto made = engine::SdlRenderBackend::Create({.headless = true, .size = kScreen});
    if (!made) {
        std::fprintf(stderr, "%s\n", made.Error().c_str());
        std::abort();
    }
    return std::move(made.Value());
}

void BM_SoftwareFrame500Sprites(benchmark::State& state) {
    auto backend = SoftwareBackend();
    {
        Scene scene(*backend);
        for (auto _ : state) {
            scene.system->RenderFrame();
        }
        state.counters["drawCalls"] = scene.system->Stats().drawCalls;
        state.counters["sprites"] = scene.system->Stats().spritesDrawn;
    }
    state.SetItemsProcessed(state.iterations() * (kUnits + 1));
}
BENCHMARK(BM_SoftwareFrame500Sprites)->Unit(benchmark::kMillisecond);

// The floor: the same frame's triangles, prepared once, drawn in one call.
void BM_SoftwareFloorPreparedTriangles(benchmark::State& state) {
    auto backend = SoftwareBackend();
    std::vector<engine::Vertex> vertices;
    std::vector<std::int32_t> indices;
    engine::TextureId texture;
    {
        engine::NullRenderBackend recorder(kScreen);
        Scene probe(recorder);
        probe.system->RenderFrame();
        // Textures are per backend: load the same art on the real one.
        Scene real(*backend);
        texture = real.library->FindSprite("soldier")->texture;
        // Back to the four corners and six indices a sprite the system sends.
        for (const auto& call : recorder.Calls()) {
            for (std::size_t i = 0; i + 5 < call.vertices.size(); i += 6) {
                const auto base = static_cast<std::int32_t>(vertices.size());
                for (std::size_t k : {0, 1, 2, 5}) {
                    vertices.push_back(call.vertices[i + k]);
                }
                for (std::int32_t k : {0, 1, 2, 0, 2, 3}) {
                    indices.push_back(base + k);
                }
            }
        }
        for (auto _ : state) {
            backend->BeginFrame(engine::Color::Black());
            backend->DrawTriangles(texture, vertices, indices);
        }
    }
    state.SetItemsProcessed(state.iterations() * (kUnits + 1));
}
BENCHMARK(BM_SoftwareFloorPreparedTriangles)->Unit(benchmark::kMillisecond);

void BM_NullFrame500Sprites(benchmark::State& state) {
    engine::NullRenderBackend backend(kScreen);
    {
        Scene scene(backend);
        for (auto _ : state) {
            scene.system->RenderFrame();
        }
    }
    state.SetItemsProcessed(state.iterations() * (kUnits + 1));
}
BENCHMARK(BM_NullFrame500Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
