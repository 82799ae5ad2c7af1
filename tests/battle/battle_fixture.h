// A battle world for tests: physics with the game's layers and collision
// matrix, a null renderer with a sprite library and a main camera, the real
// catalogue as a world service, every battle template, and a recording
// sound service. Sprites are flat placeholders under the real names unless
// a test asks for the real art, so building a world stays cheap.
#pragma once

#include "battle/battle_content.h"
#include "battle/battle_sound.h"
#include "battle/unit_base_manager.h"
#include "core/catalogue_loader.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/entity_template.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace battle_test {

inline const std::string kContent = GAME_CONTENT_DIR;

class RecordingAudio final : public BattleAudio {
public:
    void PlaySound(BattleSound sound) override { played.push_back(sound); }
    int Count(BattleSound sound) const {
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    std::vector<BattleSound> played;
};

struct NullBackendHolder {
    engine::NullRenderBackend backend{{1920, 1080}};
};

class BattleWorld : public NullBackendHolder, public testing_support::TestWorld {
public:
    explicit BattleWorld(bool realArt = false, std::uint64_t seed = 1) : TestWorld(seed) {
        engine::World& w = World();
        physics = &engine::PhysicsWorld::Install(w);
        const auto layerProblems = engine::LoadPhysicsLayers(w, kContent + "/physics/layers.json");
        EXPECT_TRUE(layerProblems.empty()) << layerProblems.front();
        sprites = w.AddService(std::make_unique<engine::SpriteLibrary>(backend));
        engine::RenderSystem::Attach(w, backend);
        engine::Entity* eye = w.CreateEntity("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();

        CatalogueLoadResult loaded = CatalogueLoader::Load(kContent + "/catalogue");
        EXPECT_TRUE(loaded.Ok());
        catalogue = std::move(loaded.Catalogue);
        w.SetService<ContentCatalogue>(catalogue.get());
        w.SetService<BattleAudio>(&audio);

        if (realArt) {
            artProblems = LoadBattleSprites(*sprites, kContent + "/art");
        } else {
            AddPlaceholderSprites();
        }
        templateProblems = LoadBattleTemplates(w, kContent + "/templates");
    }

    const engine::Template* Template(const std::string& name) const {
        return FindBattleTemplate(const_cast<BattleWorld*>(this)->World(), name);
    }

    // Instantiates a unit template and sets it up as a spawner does.
    UnitBaseManager* Spawn(const std::string& templateName, bool isPlayer, engine::Vec2 at,
                           int level = 1) {
        const engine::Template* t = Template(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        if (t == nullptr) {
            return nullptr;
        }
        engine::Entity* e = engine::Instantiate(World(), *t, {at.x, at.y, 0.0f});
        auto* unit = e->GetComponent<UnitBaseManager>();
        unit->PopulateData(isPlayer, level);
        return unit;
    }

    // Runs frames until `steps` more physics steps have run.
    void StepPhysics(int steps = 1) {
        const std::int64_t target = physics->StepCount() + steps;
        while (physics->StepCount() < target) {
            Step();
        }
    }

    engine::PhysicsWorld* physics = nullptr;
    engine::SpriteLibrary* sprites = nullptr;
    engine::Camera* camera = nullptr;
    std::unique_ptr<ContentCatalogue> catalogue;
    RecordingAudio audio;
    std::vector<std::string> artProblems;
    std::vector<std::string> templateProblems;

private:
    // Every battle sprite name, each a 4 x 4 square.
    void AddPlaceholderSprites() {
        namespace fs = std::filesystem;
        const fs::path art = kContent + "/art";
        for (const char* folder :
             {"units", "icons", "projectiles", "effects", "bars", "items", "decorations"}) {
            for (const auto& f : fs::recursive_directory_iterator(art / folder)) {
                if (f.path().extension() == ".svg") {
                    const std::string name =
                        fs::relative(f.path(), art).replace_extension().generic_string();
                    (void)sprites->AddSprite(name, engine::Image(4, 4, {255, 255, 255, 255}));
                }
            }
        }
    }
};

class BattleFixture : public ::testing::Test, public BattleWorld {};

}  // namespace battle_test
