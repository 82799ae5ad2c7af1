// Plays every sound of the game by name: battle effects (SoundFX::Sound)
// and interface sounds (SoundUI::Sound); callers pass an enumerator and
// never hold audio sources. Owns the global sound switch ("SoundEnabled",
// muting through the listener volume only, so the ads' audio pause stays
// separate). A manager singleton, kept across scenes; a later duplicate
// destroys its own entity. Build one with CreateAudioManager (sound_bank.h).
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/random.h"

#include <cstdint>
#include <string_view>
#include <vector>

class AudioManager final : public engine::Component {
public:
    struct SoundFX {
        enum class Sound : std::int32_t {
            LightMeeleSlash = 0,
            HeavyMeeleSlash = 1,
            BowShooting = 2,
            AxeThrowing = 3,
            Explosion = 4,
            SpearStab = 5,
            BoarAttack = 6,
            MonsterAttack = 7,
            MagicShootingAttack = 8,
            PunchAttack = 9,
            Defrost = 10,
            PlaceableItemDestroy = 11,
            CrossbowShooting = 12,
            CrossbowDrawback = 13,
            RegularDeath = 14,
            MonsterDeath = 15,
            Fuse = 16,
            SpecialAttackCharge = 17,
            SpecialAttackCannon = 18,
            SpecialAttackFreezeStrike = 19,
            PickaxeSwing = 20,
            MagicWhoosh = 21,
            HeavyWhoosh = 22,
            MusketShooting = 23,
            CannonShooting = 24,
            WoodDeath = 25
        };
        static constexpr int kCount = 26;

        // Labels the entry for the designer; the array index is what counts.
        Sound SoundType = Sound::LightMeeleSlash;
        // One or more variants; a play picks one at random.
        std::vector<engine::Ref<engine::AudioSource>> AudioSources;
    };

    struct SoundUI {
        enum class Sound : std::int32_t {
            Click = 0,
            GoBackClick = 1,
            ShieldClick = 2,
            ArmyClick = 3,
            LevelClick = 4,
            Shop = 5,
            Positive = 6,
            Failure = 7,
            UnitLaneClick = 8,
            PlaceableItemLaneClick = 9,
            LevelWon = 10,
            LevelLost = 11,
            Star = 12,
            Whoosh = 13,
            AdPopup = 14,
            AdPopupWatched = 15,
            LevelStartBoostClick = 16
        };
        static constexpr int kCount = 17;

        Sound SoundType = Sound::Click;
        engine::Ref<engine::AudioSource> AudioSource;
    };

    // The enumerator's name ("LightMeeleSlash"); "" outside the enumeration.
    static std::string_view Name(SoundFX::Sound sound);
    static std::string_view Name(SoundUI::Sound sound);

    static AudioManager* Instance;

    // Indexed by enumerator value: entry k plays the sound whose value is k.
    std::vector<SoundFX> SoundsFX;
    std::vector<SoundUI> SoundsUI;

    void Awake() override;
    void OnDestroy() override;

    // A random variant of the effect, once, at volume 1 and pitch 1; skipped
    // while that clip already sounds four times.
    void PlaySound(SoundFX::Sound sound);
    // The interface sound once on its source, with no limit on copies.
    void PlaySound(SoundUI::Sound sound);
    // Sets the source's pitch (kept for later plays of the sound), then plays it.
    void PlaySound(SoundUI::Sound sound, float pitch);

    bool IsSoundEnabled() const;
    void ToggleSound();

private:
    engine::AudioSource* SourceFor(SoundUI::Sound sound) const;
    void SetListenerVolume(float volume) const;

    // Variant picks draw from their own stream, not the world's: a battle
    // plays the same whether or not anything is heard.
    engine::Random _variantPicks{0x50554e44u};
};
