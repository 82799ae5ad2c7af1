// The battle's sounds played through the real audio manager: a unit's death
// and a border crossing's interface sound reach the audio backend as the
// manager's own clips, and with no manager the battle stays silent.
#include "battle/audio_manager_sounds.h"

#include "battle/health.h"
#include "battle_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "presentation/sound_bank.h"

namespace battle_test {
namespace {

// The audio system owns the backend; the raw pointer only lets tests read the recorded plays and
// is valid while the world keeps that system.
class ManagedSounds : public ::testing::Test, public BattleWorld {
protected:
    ManagedSounds() {
        auto owned = std::make_unique<engine::NullAudioBackend>();
        backend = owned.get();
        engine::AudioSystem::Install(World(), std::move(owned));
        AudioManagerSounds::Install(World());
    }
    // Kept out of the constructor because one test needs the manager absent, and because ASSERT
    // macros work only in functions returning void. A failed assertion leaves this function but
    // not the calling test.
    void BuildManager() {
        const AudioManagerBuildResult built = CreateAudioManager(World(), kContent);
        ASSERT_TRUE(built.errors.empty()) << built.errors.front();
        ASSERT_EQ(AudioManager::Instance, built.manager);
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const auto& play : backend->Plays()) {
            // Anything from '#' on is cut away, and a name without '#' is kept whole because find
            // then returns npos.
            out.push_back(play.clip.substr(0, play.clip.find('#')));
        }
        return out;
    }
    engine::NullAudioBackend* backend = nullptr;
};

TEST_F(ManagedSounds, AUnitsDeathIsHeardAsTheManagersDeathSound) {
    BuildManager();
    UnitBaseManager* unit = Spawn("human_swordsman", true, {0, 0});
    Step();
    unit->Health()->TakeDamage(1e6f);
    Step();
    EXPECT_EQ(Clips(), std::vector<std::string>{"fx/regular_death"});
}

TEST_F(ManagedSounds, InterfaceSoundsReachTheManagersTable) {
    BuildManager();
    PlayInterfaceSound(World(), InterfaceSound::Positive);
    PlayInterfaceSound(World(), InterfaceSound::LevelWon);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Clips(), (std::vector<std::string>{"ui/positive", "ui/level_won"}));
}

TEST_F(ManagedSounds, WithoutAManagerNothingPlays) {
    // The instance is static, so this rules out a manager left by another test before silence is
    // checked.
    ASSERT_EQ(AudioManager::Instance, nullptr);
    PlayBattleSound(World(), BattleSound::RegularDeath);
    PlayInterfaceSound(World(), InterfaceSound::LevelWon);
    EXPECT_TRUE(backend->Plays().empty());
}

}  // namespace
}  // namespace battle_test
