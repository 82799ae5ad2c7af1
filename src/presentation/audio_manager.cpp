/*
 * Turns an enumerator into a list index and plays what is stored there, so the lists, which are
 * filled from outside, must follow enumerator order. Battle effects go through the audio system as
 * one-shots, while interface sounds play on their own source, found by SourceFor. Awake claims the
 * static Instance and OnDestroy gives it up. The on/off state lives in the settings store and is
 * mirrored into the listener volume, so the two are changed together.
 */
#include "presentation/audio_manager.h"

#include "core/constants.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/settings_store.h"

#include <array>

AudioManager* AudioManager::Instance = nullptr;

namespace {

// Position is the enumerator value: SpearStab is 5, so its name must stay at index 5. The sound
// bank checks manifest labels against these names, so a reordering here also changes which
// manifests pass.
constexpr std::array<std::string_view, AudioManager::SoundFX::kCount> kFxNames = {
    "LightMeeleSlash",
    "HeavyMeeleSlash",
    "BowShooting",
    "AxeThrowing",
    "Explosion",
    "SpearStab",
    "BoarAttack",
    "MonsterAttack",
    "MagicShootingAttack",
    "PunchAttack",
    "Defrost",
    "PlaceableItemDestroy",
    "CrossbowShooting",
    "CrossbowDrawback",
    "RegularDeath",
    "MonsterDeath",
    "Fuse",
    "SpecialAttackCharge",
    "SpecialAttackCannon",
    "SpecialAttackFreezeStrike",
    "PickaxeSwing",
    "MagicWhoosh",
    "HeavyWhoosh",
    "MusketShooting",
    "CannonShooting",
    "WoodDeath"};

constexpr std::array<std::string_view, AudioManager::SoundUI::kCount> kUiNames = {
    "Click",
    "GoBackClick",
    "ShieldClick",
    "ArmyClick",
    "LevelClick",
    "Shop",
    "Positive",
    "Failure",
    "UnitLaneClick",
    "PlaceableItemLaneClick",
    "LevelWon",
    "LevelLost",
    "Star",
    "Whoosh",
    "AdPopup",
    "AdPopupWatched",
    "LevelStartBoostClick"};

}  // namespace

std::string_view AudioManager::Name(SoundFX::Sound sound) {
    // A negative value becomes a huge unsigned number in this cast, so the single bounds check
    // below covers both ends.
    const auto i = static_cast<std::size_t>(sound);
    return i < kFxNames.size() ? kFxNames[i] : std::string_view{};
}

std::string_view AudioManager::Name(SoundUI::Sound sound) {
    const auto i = static_cast<std::size_t>(sound);
    return i < kUiNames.size() ? kUiNames[i] : std::string_view{};
}

void AudioManager::Awake() {
    // The duplicate leaves before it touches Instance or the volume, so the first manager carries
    // on undisturbed.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
    // Only a stored 1 counts as on. Any other value, say 2, mutes here and is rewritten as 0.
    if (!IsSoundEnabled()) {
        SetListenerVolume(0.0f);
        if (auto* settings = GetWorld().GetService<engine::SettingsStore>()) {
            settings->SetInt(Constants::SoundEnabled, 0);
        }
    }
}

void AudioManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager that is still in use.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AudioManager::PlaySound(SoundFX::Sound sound) {
    const auto index = static_cast<std::size_t>(sound);
    if (index >= SoundsFX.size() || SoundsFX[index].AudioSources.empty()) {
        engine::Log().error("Audio Manager: no effect for sound {}", static_cast<int>(sound));
        return;
    }
    const auto& sources = SoundsFX[index].AudioSources;
    // The empty check above guarantees at least one variant to draw from. The source only supplies
    // the clip; its own volume and pitch are not passed on.
    const int pick = _variantPicks.Range(0, static_cast<int>(sources.size()));
    engine::AudioSource* source = sources[static_cast<std::size_t>(pick)].Get();
    auto* audio = GetWorld().GetService<engine::AudioSystem>();
    if (source == nullptr || audio == nullptr) {
        return;
    }
    audio->PlayOneShot(source->Clip(), 1.0f, 1.0f);
}

void AudioManager::PlaySound(SoundUI::Sound sound) {
    if (engine::AudioSource* source = SourceFor(sound)) {
        source->PlayClipOnce();
    }
}

void AudioManager::PlaySound(SoundUI::Sound sound, float pitch) {
    if (engine::AudioSource* source = SourceFor(sound)) {
        source->SetPitch(pitch);
        source->PlayClipOnce();
    }
}

bool AudioManager::IsSoundEnabled() const {
    // With no store, or no saved value yet, sound counts as on.
    const auto* settings = GetWorld().GetService<engine::SettingsStore>();
    return settings == nullptr || settings->GetInt(Constants::SoundEnabled, 1) == 1;
}

void AudioManager::ToggleSound() {
    auto* settings = GetWorld().GetService<engine::SettingsStore>();
    // Without a store the choice could not be remembered, so the volume is left alone too.
    if (settings == nullptr) {
        engine::Log().error("Audio Manager: no settings store; the sound switch stays as it is");
        return;
    }
    if (settings->GetInt(Constants::SoundEnabled, 1) == 1) {
        SetListenerVolume(0.0f);
        settings->SetInt(Constants::SoundEnabled, 0);
    } else {
        SetListenerVolume(1.0f);
        settings->SetInt(Constants::SoundEnabled, 1);
    }
}

engine::AudioSource* AudioManager::SourceFor(SoundUI::Sound sound) const {
    const auto index = static_cast<std::size_t>(sound);
    // An index past the list and an entry without a source both end as null, logged here so that
    // callers only have to skip the play.
    engine::AudioSource* source =
        index < SoundsUI.size() ? SoundsUI[index].AudioSource.Get() : nullptr;
    if (source == nullptr) {
        engine::Log().error("Audio Manager: no interface sound {}", static_cast<int>(sound));
    }
    return source;
}

void AudioManager::SetListenerVolume(float volume) const {
    if (auto* audio = GetWorld().GetService<engine::AudioSystem>()) {
        audio->SetListenerVolume(volume);
    }
}
