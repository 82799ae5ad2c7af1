// The main menu's campaign on the real catalogue: the game state in the
// main menu scene (the battle scene registered, so starting a level can be
// seen), the real audio manager over a recording backend, the UI with every
// faction's and unit's art registered by name, the game's string tables,
// and optionally the ad manager over the local ad network and analytics
// over the local sink with the player's consent. Components are built
// inactive under a construction scope, wired, then opened by activation,
// as the scene builder does.
#pragma once

#include "analytics/analytics_manager.h"
#include "core/catalogue_loader.h"
#include "core/constants.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "monetisation/ad_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/services/ad_network.h"
#include "platform/services/local_analytics.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_config.h"
#include "platform/storage/json_io.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_bitmap.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "presentation/sound_bank.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace menus_test {

class CampaignFixture : public ::testing::Test, public testing_support::TestWorld {
protected:
    CampaignFixture() {
        CatalogueLoadResult loaded =
            CatalogueLoader::Load(std::string(GAME_CONTENT_DIR) + "/catalogue");
        EXPECT_TRUE(loaded.Ok());
        content = std::move(loaded.Catalogue);
        engine::Entity* managers = World().CreateEntity("Managers");
        game = managers->AddComponent<GameManager>();
        game->WireContent(*content);

        const engine::DataFolder folder = *engine::DataFolder::Open(DataDir()).folder;
        World().AddService(std::make_unique<engine::DataFolder>(folder));
        settings = World().AddService(std::make_unique<engine::SettingsStore>(folder));

        auto owned = std::make_unique<engine::NullAudioBackend>();
        backend = owned.get();
        engine::AudioSystem::Install(World(), std::move(owned));
        const AudioManagerBuildResult built = CreateAudioManager(World(), GAME_CONTENT_DIR);
        EXPECT_TRUE(built.errors.empty()) << built.errors.front();

        ui = &engine::ui::UiSystem::Install(World());
        for (const FactionData* faction : content->Factions) {
            Sprite(faction->UI().Icon());
            Sprite(faction->UI().BannerVictory());
            Sprite(faction->UI().BannerDefeat());
            for (const UnitData* unit : faction->Units()) {
                Sprite(unit->UI().Icon());
            }
        }
        localization = World().AddService(std::make_unique<engine::Localization>());
        EXPECT_TRUE(localization->Load(GAME_CONTENT_DIR).ok);

        World().Scenes().Register(GameManager::kMainMenuScene, "MainMenu", [](engine::World&) {});
        World().Scenes().Register(GameManager::kBattleScene, "Battle", [](engine::World&) {});
        World().Scenes().LoadScene(GameManager::kMainMenuScene);
        Step();
    }

    FactionData& Faction(int f) { return *content->Factions[static_cast<std::size_t>(f)]; }
    FactionLevelData& Level(int f, int l) {
        return *Faction(f).Levels()[static_cast<std::size_t>(l)];
    }

    // The ad manager over the local ad network, its first ad loaded unless
    // the network never fills; ads finish as soon as they open.
    void StartAds(engine::AdNetworkSettings::Fill fill = engine::AdNetworkSettings::Fill::Always) {
        World().AddService(std::make_unique<engine::DeploymentConfig>(
            nlohmann::ordered_json{{"adAppKey", "test-key"}}));
        engine::AdNetworkSettings ads;
        ads.fill = fill;
        ads.loadDelaySeconds = 0.0f;
        ads.completeAtOnce = true;
        network = &engine::AdNetwork::Install(World(), ads);
        World().CreateEntity("AdManager")->AddComponent<AdManager>();
        Step(3);
    }

    // Lets an ad that opened earn its reward, then closes it.
    void FinishAd() {
        ASSERT_TRUE(network->Showing());
        Step(2);
        network->CloseAd();
        Step();
    }

    // Analytics with the player's consent; Sent() reads what reached the sink.
    void StartAnalytics() {
        settings->SetInt(Constants::AnalyticsEnabled, 1);
        World().CreateEntity("AnalyticsManager")->AddComponent<AnalyticsManager>();
        Step(2);  // Start, then the services' answer
    }

    // Each recorded event as "name {parameters}".
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        std::ifstream in(DataDir() / std::string(engine::LocalAnalyticsService::kFileName));
        for (std::string line; std::getline(in, line);) {
            const auto parsed = engine::json::Parse(line);
            EXPECT_TRUE(parsed.ok) << line;
            out.push_back(parsed.value["name"].get<std::string>() + " " +
                          engine::json::Dump(parsed.value["parameters"]).text);
        }
        return out;
    }

    const engine::ui::UiSprite* Sprite(const std::string& name) {
        if (const engine::ui::UiSprite* found = ui->Sprites().Find(name)) {
            return found;
        }
        return ui->Sprites().AddBitmap(name, std::make_unique<engine::ui::UiBitmap>(4, 4));
    }

    // The name of what an image draws; "" for flat colour.
    static std::string SpriteName(const engine::ui::Image* image) {
        return image->Sprite() != nullptr ? image->Sprite()->name : "";
    }

    // How many times an interface clip was played.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& play : backend->Plays()) {
            n += play.clip == clip ? 1 : 0;
        }
        return n;
    }

    // A UI entity under parent (or at the root), with its rectangle.
    engine::Entity* Element(const char* name, engine::Entity* parent = nullptr) {
        engine::Entity* e = World().CreateEntity(name, parent);
        e->AddComponent<engine::ui::RectTransform>();
        return e;
    }
    template <typename T>
    T* Widget(const char* name, engine::Entity* parent) {
        return Element(name, parent)->AddComponent<T>();
    }

    std::unique_ptr<ContentCatalogue> content;
    GameManager* game = nullptr;
    engine::SettingsStore* settings = nullptr;
    engine::NullAudioBackend* backend = nullptr;
    engine::ui::UiSystem* ui = nullptr;
    engine::Localization* localization = nullptr;
    engine::AdNetwork* network = nullptr;
};

}  // namespace menus_test
