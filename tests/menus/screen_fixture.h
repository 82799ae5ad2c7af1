// A decided battle on the real catalogue, ready for an end-of-level screen:
// the level controller and the game state of the level fixture, plus the
// real audio manager over a recording backend, a settings store, the UI
// with the faction banners and the screens' icons registered by name, and
// the game's string tables. Battles are won or lost by runners crossing the
// borders, so time stands at 0 afterwards, as in the game; screens are then
// driven by frames of real time.
#pragma once

#include "battle/level_fixture.h"
#include "core/arena_level_data.h"
#include "core/faction_data.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/localization/localization.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_bitmap.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "presentation/sound_bank.h"

#include <memory>
#include <string>
#include <vector>

namespace menus_test {

class ScreenFixture : public battle_test::LevelFixture {
protected:
    ScreenFixture() {
        auto owned = std::make_unique<engine::NullAudioBackend>();
        backend = owned.get();
        engine::AudioSystem::Install(World(), std::move(owned));
        settings = World().AddService(
            std::make_unique<engine::SettingsStore>(*engine::DataFolder::Open(DataDir()).folder));
        const AudioManagerBuildResult built = CreateAudioManager(World(), battle_test::kContent);
        EXPECT_TRUE(built.errors.empty()) << built.errors.front();
        audioManager = built.manager;

        ui = &engine::ui::UiSystem::Install(World());
        localization = World().AddService(std::make_unique<engine::Localization>());
        EXPECT_TRUE(localization->Load(battle_test::kContent).ok);
        for (const FactionData* faction : catalogue->Factions) {
            Sprite(faction->UI().BannerVictory());
            Sprite(faction->UI().BannerDefeat());
        }
    }

    // A flat sprite registered under name, as the scene registers the art.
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

    // Wins faction f's level l with the given stars before playing and enemy crossings.
    void WinFactionLevel(int f, int l, int starsBefore, int enemyCrossed) {
        Level(f, l).StarsCollected = starsBefore;
        SelectFactionLevel(f, l);
        Decide(Level(f, l).UnitsCrossedToWin(), enemyCrossed);
    }

    void WinArenaLevel(ArenaLevelData* arena) {
        game->SelectArenaLevel(arena);
        Decide(arena->UnitsCrossedToWin());
    }

    // Plays the battle to its end: the player's runners cross `crossings`
    // times after the enemy already crossed enemyCrossed times.
    void Decide(int crossings, int enemyCrossed = 0) {
        Build(false);
        LayOutLanes();
        tracker->CurrentEnemyCrossedAmount = enemyCrossed;
        for (int i = 0; i < crossings; ++i) {
            PlayerAcross();
        }
        EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
    }

    // Real seconds since the world started.
    double Now() { return World().GetTime().RealtimeSinceStartup(); }

    // Interface sounds heard since `since`: clip name and seconds after since.
    struct Heard {
        std::string clip;
        float pitch;
        double at;
    };
    std::vector<Heard> HeardSince(double since, const std::string& clip = "") const {
        std::vector<Heard> out;
        for (const auto& play : backend->Plays()) {
            if (play.time >= since && (clip.empty() || play.clip == clip)) {
                out.push_back({play.clip, play.pitch, play.time - since});
            }
        }
        return out;
    }

    engine::NullAudioBackend* backend = nullptr;
    engine::SettingsStore* settings = nullptr;
    AudioManager* audioManager = nullptr;
    engine::ui::UiSystem* ui = nullptr;
    engine::Localization* localization = nullptr;
};

// A text or image on its own entity under parent.
template <typename T>
T* Widget(engine::World& world, engine::Entity* parent, const char* name) {
    engine::Entity* e = world.CreateEntity(name, parent);
    e->AddComponent<engine::ui::RectTransform>();
    return e->AddComponent<T>();
}

}  // namespace menus_test
