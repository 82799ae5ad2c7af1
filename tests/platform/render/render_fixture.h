// A test world with the render services: a null backend at 1920 × 1080, a
// sprite library over it, a render system in the Render phase and a main
// camera at the origin. The backend is a base before the world, so it
// outlives the world and the library that hands its textures back.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace render_testing {

struct NullBackendHolder {
    engine::NullRenderBackend backend{{1920, 1080}};
};

class RenderFixture : public NullBackendHolder,
                      public ::testing::Test,
                      public testing_support::TestWorld {
protected:
    RenderFixture() {
        sprites = World().AddService(std::make_unique<engine::SpriteLibrary>(backend));
        system = engine::RenderSystem::Attach(World(), backend);
        engine::Entity* eye = World().CreateEntity("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
    }

    // A sprite of one flat colour, w × h pixels.
    const engine::Sprite* SolidSprite(const std::string& name, int w, int h,
                                      engine::Color32 colour = {255, 0, 0, 255},
                                      engine::Vec2 pivot = {0.5f, 0.5f}, float ppu = 100.0f) {
        auto r = sprites->AddSprite(name, engine::Image(w, h, colour), pivot, ppu);
        EXPECT_TRUE(r.Ok()) << r.Error();
        return r.Ok() ? r.Value() : nullptr;
    }

    engine::SpriteRenderer* Show(const engine::Sprite* sprite, engine::Vec3 position,
                                 const char* name = "Thing") {
        engine::Entity* e = World().CreateEntity(name);
        e->GetTransform().SetPosition(position);
        auto* r = e->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprite);
        return r;
    }

    engine::SpriteLibrary* sprites = nullptr;
    engine::RenderSystem* system = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace render_testing
