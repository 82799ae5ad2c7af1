// AudioManager over the real sound bank: the arrays follow the enumerations,
// effects pick among their variants under the four-copy limit, pitched
// interface sounds keep their pitch, and the sound switch persists.
#include "presentation/audio_manager.h"
#include "presentation/sound_bank.h"
#include "presentation/sound_button_ui.h"
#include "presentation/sound_on_enable.h"

#include "core/constants.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/runtime/entity.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

using engine::AudioSystem;
using engine::NullAudioBackend;
using Fx = AudioManager::SoundFX::Sound;
using Ui = AudioManager::SoundUI::Sound;

// A world with a recording audio backend and a settings store over dataDir.
class AudioWorld : public testing_support::TestWorld {
public:
    // The order matters. The raw backend pointer is taken before ownership moves into the audio
    // system, since owned is empty afterwards. The settings store is added before
    // CreateAudioManager because a manager takes up the saved sound switch as it is created, which
    // the two-run switch test relies on.
    explicit AudioWorld(const std::filesystem::path& dataDir,
                        const std::filesystem::path& contentDir = GAME_CONTENT_DIR) {
        auto owned = std::make_unique<NullAudioBackend>();
        backend = owned.get();
        audio = &AudioSystem::Install(World(), std::move(owned));
        World().AddService(
            std::make_unique<engine::SettingsStore>(*engine::DataFolder::Open(dataDir).folder));
        built = CreateAudioManager(World(), contentDir);
    }
    // Needs a manager to have been built; the test with a broken manifest asserts that before
    // calling it.
    AudioManager& Manager() { return *built.manager; }
    engine::SettingsStore& Settings() { return *World().GetService<engine::SettingsStore>(); }
    // Gives an empty string when nothing has played, so callers can cut it at '#' without checking
    // first.
    std::string LastClip() const {
        return backend->Plays().empty() ? "" : backend->Plays().back().clip;
    }

    // Not owned: the audio system holds the backend, and this pointer is for reading back the
    // recorded plays.
    NullAudioBackend* backend;
    AudioSystem* audio;
    AudioManagerBuildResult built;
};

class AudioManagerTest : public ::testing::Test {
protected:
    // Declared before w, whose initialiser uses its path; members are destroyed in reverse, so the
    // folder also outlives the world.
    testing_support::TempDir data;
    AudioWorld w{data.Path()};
};

TEST_F(AudioManagerTest, EveryEntrySitsAtItsEnumeratorAndPlaysItsOwnSound) {
    ASSERT_TRUE(w.built.errors.empty()) << w.built.errors.front();
    // The sizes are asserted before the loops index the arrays by enumerator.
    ASSERT_EQ(w.Manager().SoundsFX.size(), 26u);
    ASSERT_EQ(w.Manager().SoundsUI.size(), 17u);
    std::set<std::string> clips;
    for (int k = 0; k < AudioManager::SoundFX::kCount; ++k) {
        const auto& entry = w.Manager().SoundsFX[static_cast<std::size_t>(k)];
        EXPECT_EQ(static_cast<int>(entry.SoundType), k);
        ASSERT_FALSE(entry.AudioSources.empty()) << AudioManager::Name(entry.SoundType);
        w.Manager().PlaySound(static_cast<Fx>(k));
        // Variants differ only after a '#', so "fx/light_meele_slash#2" counts as
        // "fx/light_meele_slash". Without the cut the set would hold whichever variant was picked.
        // A name with no '#' is kept whole, because find then returns npos.
        clips.insert(w.LastClip().substr(0, w.LastClip().find('#')));
    }
    for (int k = 0; k < AudioManager::SoundUI::kCount; ++k) {
        EXPECT_EQ(static_cast<int>(w.Manager().SoundsUI[static_cast<std::size_t>(k)].SoundType), k);
        w.Manager().PlaySound(static_cast<Ui>(k));
        clips.insert(w.LastClip());
    }
    // 43 plays of 43 different descriptions: no entry points at another's sound.
    EXPECT_EQ(clips.size(), 43u);
    // Each sound plays once, so the copy limit drops none of the 26 effects and 17 interface
    // sounds.
    EXPECT_EQ(w.backend->Plays().size(), 43u);
}

// The test above only proves that the sounds are distinct, and two swapped descriptions would
// still pass it. Literal clip names pin some entries down.
TEST_F(AudioManagerTest, NamedEntriesLandAtTheirEnumerators) {
    struct Case {
        Fx sound;
        std::string clip;
    };
    for (const Case& c :
         {Case{Fx::LightMeeleSlash, "fx/light_meele_slash"}, Case{Fx::Explosion, "fx/explosion"},
          Case{Fx::Fuse, "fx/fuse"}, Case{Fx::WoodDeath, "fx/wood_death"}}) {
        w.Manager().PlaySound(c.sound);
        EXPECT_EQ(w.LastClip().substr(0, w.LastClip().find('#')), c.clip);
    }
    w.Manager().PlaySound(Ui::Star);
    EXPECT_EQ(w.LastClip(), "ui/star");
    w.Manager().PlaySound(Ui::LevelStartBoostClick);
    EXPECT_EQ(w.LastClip(), "ui/level_start_boost_click");
}

TEST_F(AudioManagerTest, AnEffectWithThreeVariantsIsHeardInAllThree) {
    ASSERT_EQ(w.Manager().SoundsFX[0].AudioSources.size(), 3u);
    std::set<std::string> heard;
    // The variant is picked anew on each play. If the picks are even, the chance that 40 of them
    // miss one of the three is below one in a million.
    for (int i = 0; i < 40; ++i) {
        w.Manager().PlaySound(Fx::LightMeeleSlash);
        heard.insert(w.LastClip());
        w.RunSeconds(0.5);  // let the voices end so the limit does not interfere
    }
    EXPECT_EQ(heard, (std::set<std::string>{"fx/light_meele_slash", "fx/light_meele_slash#1",
                                            "fx/light_meele_slash#2"}));
}

TEST_F(AudioManagerTest, FivePlaysOfOneClipMakeFourVoicesAndOtherClipsAreNotLimited) {
    // Explosion has variants; fuse has one clip, so every play picks it.
    for (int i = 0; i < 5; ++i) {
        w.Manager().PlaySound(Fx::Fuse);
    }
    // No time passes between the plays, so the first four are still sounding and the fifth never
    // reaches the backend.
    EXPECT_EQ(w.backend->Plays().size(), 4u);
    w.Manager().PlaySound(Fx::CrossbowDrawback);
    // The limit is counted per clip: four fuses still sounding do not hold back another effect.
    EXPECT_EQ(w.backend->Plays().size(), 5u);
    for (const auto& play : w.backend->Plays()) {
        EXPECT_FLOAT_EQ(play.volume, 1.0f);
        EXPECT_FLOAT_EQ(play.pitch, 1.0f);
    }
}

// Six plays in the same instant go past the four that effects are allowed, and all of them reach
// the backend.
TEST_F(AudioManagerTest, InterfaceSoundsHaveNoCopyLimit) {
    for (int i = 0; i < 6; ++i) {
        w.Manager().PlaySound(Ui::Click);
    }
    EXPECT_EQ(w.backend->Plays().size(), 6u);
}

// A pitch given once stays with that sound: after 1.2 and 1.4, the play without a pitch comes out
// at 1.4, not 1.0. It belongs to the one sound, so Click still plays at 1.0.
TEST_F(AudioManagerTest, APitchedStarKeepsItsPitchForTheNextPlainPlay) {
    w.Manager().PlaySound(Ui::Star, 1.2f);
    w.Manager().PlaySound(Ui::Star, 1.4f);
    w.Manager().PlaySound(Ui::Star);
    ASSERT_EQ(w.backend->Plays().size(), 3u);
    EXPECT_FLOAT_EQ(w.backend->Plays()[0].pitch, 1.2f);
    EXPECT_FLOAT_EQ(w.backend->Plays()[2].pitch, 1.4f);
    // Other interface sounds are untouched.
    w.Manager().PlaySound(Ui::Click);
    EXPECT_FLOAT_EQ(w.backend->Plays().back().pitch, 1.0f);
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItsOwnEntity) {
    engine::Entity* other = w.World().CreateEntity("Duplicate");
    other->AddComponent<AudioManager>();
    // The duplicate is gone once the world has stepped. It is then looked up by name, because the
    // pointer to it may no longer be valid.
    w.Step();
    EXPECT_EQ(AudioManager::Instance, &w.Manager());
    EXPECT_EQ(w.World().FindEntity("Duplicate"), nullptr);
}

// Both worlds use the same data folder, one after the other. The inner scope ends the first before
// the second opens, so the muted state can only have come through the stored setting.
TEST(AudioManagerSwitch, OneToggleSilencesThisRunAndTheNextFromCreationOn) {
    testing_support::TempDir data;
    {
        AudioWorld first(data.Path());
        EXPECT_TRUE(first.Manager().IsSoundEnabled());
        EXPECT_FLOAT_EQ(first.audio->ListenerVolume(), 1.0f);
        first.Manager().ToggleSound();
        // The fallback of -1 tells a stored 0 from a setting that was never written.
        EXPECT_EQ(first.Settings().GetInt(Constants::SoundEnabled, -1), 0);
        EXPECT_FLOAT_EQ(first.audio->ListenerVolume(), 0.0f);
        EXPECT_FALSE(first.audio->Paused());  // muting is not the ads' pause
    }
    {
        AudioWorld second(data.Path());
        EXPECT_FALSE(second.Manager().IsSoundEnabled());
        // Checked before any call that changes the sound, so the mute was applied during creation.
        EXPECT_FLOAT_EQ(second.audio->ListenerVolume(), 0.0f);
        second.Manager().ToggleSound();
        EXPECT_EQ(second.Settings().GetInt(Constants::SoundEnabled, -1), 1);
        EXPECT_FLOAT_EQ(second.audio->ListenerVolume(), 1.0f);
    }
}

// Two toggles mute and unmute. The pause set beforehand must survive both, and the volume must
// return to 1 even while paused.
TEST(AudioManagerSwitch, PauseAndMuteDoNotUndoEachOther) {
    testing_support::TempDir data;
    AudioWorld w(data.Path());
    w.audio->SetPaused(true);
    w.Manager().ToggleSound();
    w.Manager().ToggleSound();
    EXPECT_TRUE(w.audio->Paused());
    EXPECT_FLOAT_EQ(w.audio->ListenerVolume(), 1.0f);
}

TEST(SoundOnEnableTest, PlaysOnEveryActivation) {
    testing_support::TempDir data;
    AudioWorld w(data.Path());
    engine::Entity* panel = w.World().CreateEntity("Panel");
    // The panel is hidden before the component is added, so the only activations are the two in
    // the loop, and _sound is set before the first of them.
    panel->SetActive(false);
    panel->AddComponent<SoundOnEnable>()->_sound = Ui::Whoosh;
    for (int i = 0; i < 2; ++i) {
        panel->SetActive(true);
        panel->SetActive(false);
    }
    ASSERT_EQ(w.backend->Plays().size(), 2u);
    EXPECT_EQ(w.LastClip(), "ui/whoosh");
}

TEST(SoundButtonUITest, PlaysItsSoundOnEachClickOnlyWhileShown) {
    testing_support::TempDir data;
    AudioWorld w(data.Path());
    engine::Entity* entity = w.World().CreateEntity("Back");
    entity->SetActive(false);
    auto* button = entity->AddComponent<engine::ui::Button>();
    entity->AddComponent<SoundButtonUI>()->_sound = Ui::GoBackClick;
    // Four presses, two of them while hidden, must give two plays. A listener left over from the
    // first showing would make the second click play twice, for three in all.
    for (int showing = 0; showing < 2; ++showing) {
        entity->SetActive(true);
        button->Press();
        entity->SetActive(false);
        button->Press();  // hidden: not listening
    }
    // One play per shown click: re-showing never adds a second listener.
    ASSERT_EQ(w.backend->Plays().size(), 2u);
    EXPECT_EQ(w.LastClip(), "ui/go_back_click");
}

// The manifest's order is checked against the enumerations at load.
class SoundBankErrors : public ::testing::Test {
protected:
    // The folder is created first because ofstream does not create directories. The temporary
    // stream closes at the end of its statement, so the text is on disk before a world reads it.
    void WriteManifest(const std::string& text) {
        std::filesystem::create_directories(content.Path() / "sounds");
        std::ofstream(content.Path() / "sounds" / "sounds.json") << text;
    }
    testing_support::TempDir content;
    testing_support::TempDir data;
};

// One manifest holds several mistakes: too few entries in both lists, the wrong name in slot 0,
// and a description file that was never written. All must be reported together, so loading has to
// go on past the first error.
TEST_F(SoundBankErrors, SwappedAndMissingEntriesAreReportedWithTheirPaths) {
    WriteManifest(R"({"SoundsFX": [{"SoundType": "HeavyMeeleSlash", "sound": "fx/a"}],
                      "SoundsUI": []})");
    AudioWorld w(data.Path(), content.Path());
    const auto& errors = w.built.errors;
    // Matches part of a message, so wording around the fragment is free to change.
    auto has = [&](const std::string& fragment) {
        for (const auto& e : errors) {
            if (e.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("SoundsFX: expected 26 entries"));
    EXPECT_TRUE(has("SoundsFX/0/SoundType: entry 0 must be LightMeeleSlash"));
    EXPECT_TRUE(has("SoundsUI: expected 17 entries"));
    EXPECT_TRUE(has("fx/a.json"));
    // What did not load stays silent instead of crashing.
    ASSERT_NE(w.built.manager, nullptr);
    w.Manager().PlaySound(Fx::Explosion);
    w.Manager().PlaySound(Ui::Click);
    EXPECT_TRUE(w.backend->Plays().empty());
}

// An attack under 2 ms clicks; the bank says so with the file and layer
// instead of quietly playing something else.
TEST_F(SoundBankErrors, ADescriptionAskingForTooShortAnAttackIsReportedWhenTheSoundsLoad) {
    // Slot 0 carries the right name this time, so its description gets read. The 25 absent effects
    // still produce errors of their own, which is why the check looks for one matching message and
    // not for an exact list.
    WriteManifest(R"({"SoundsFX": [{"SoundType": "LightMeeleSlash", "sound": "fx/a"}],
                      "SoundsUI": []})");
    std::filesystem::create_directories(content.Path() / "sounds" / "fx");
    std::ofstream(content.Path() / "sounds" / "fx" / "a.json")
        << R"({"layers": [{"decay": 0.1}, {"wave": "noise", "attack": 0.001, "decay": 0.1}]})";
    AudioWorld w(data.Path(), content.Path());
    const auto& errors = w.built.errors;
    // The file and the layer must appear in the same message. Layers count from 0, so layers/1 is
    // the noise layer, whose attack of 0.001 s is under the 0.002 s minimum.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        return e.find("fx/a.json") != std::string::npos &&
               e.find("layers/1/attack: an attack under 0.002 s clicks") != std::string::npos;
    }));
}

}  // namespace
