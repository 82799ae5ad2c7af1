// What the reward popups run on: the game state wired to the real
// catalogue, the UI with every product icon and both currency icons
// registered by name, the game's string tables, and the real audio manager
// over a recording backend. Popups are built inactive and opened by
// activating their entity, as the screens that own them do.
#pragma once

#include "core/catalogue_loader.h"
#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_bitmap.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "presentation/sound_bank.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PopupFixture : public ::testing::Test, public testing_support::TestWorld {
protected:
    PopupFixture() {
        CatalogueLoadResult loaded =
            CatalogueLoader::Load(std::string(GAME_CONTENT_DIR) + "/catalogue");
        EXPECT_TRUE(loaded.Ok());
        content = std::move(loaded.Catalogue);
        game = World().CreateEntity("Managers")->AddComponent<GameManager>();
        game->WireContent(*content);

        auto owned = std::make_unique<engine::NullAudioBackend>();
        backend = owned.get();
        engine::AudioSystem::Install(World(), std::move(owned));
        const AudioManagerBuildResult built = CreateAudioManager(World(), GAME_CONTENT_DIR);
        EXPECT_TRUE(built.errors.empty()) << built.errors.front();

        ui = &engine::ui::UiSystem::Install(World());
        for (const LevelProductData* product : game->PlaceableItems) {
            Sprite(product->Icon());
        }
        for (const LevelProductData* product : game->SpecialAttacks) {
            Sprite(product->Icon());
        }
        localization = World().AddService(std::make_unique<engine::Localization>());
        EXPECT_TRUE(localization->Load(GAME_CONTENT_DIR).ok);
    }

    const engine::ui::UiSprite* Sprite(const std::string& name) {
        if (const engine::ui::UiSprite* found = ui->Sprites().Find(name)) {
            return found;
        }
        return ui->Sprites().AddBitmap(name, std::make_unique<engine::ui::UiBitmap>(4, 4));
    }

    static std::string SpriteName(const engine::ui::Image* image) {
        return image->Sprite() != nullptr ? image->Sprite()->name : "";
    }

    // An image on its own entity under parent.
    engine::ui::Image* MakeImage(engine::Entity* parent, const char* name) {
        engine::Entity* e = World().CreateEntity(name, parent);
        e->AddComponent<engine::ui::RectTransform>();
        return e->AddComponent<engine::ui::Image>();
    }

    std::unique_ptr<ContentCatalogue> content;
    GameManager* game = nullptr;
    engine::NullAudioBackend* backend = nullptr;
    engine::ui::UiSystem* ui = nullptr;
    engine::Localization* localization = nullptr;
};
