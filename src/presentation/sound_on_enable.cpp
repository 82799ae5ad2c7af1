/*
 * Asks the audio manager, if there is one, for the chosen interface sound at each enable; the name
 * read from data picks it by comparison with the enumerators' names in turn.
 */
#include "presentation/sound_on_enable.h"

#include "platform/runtime/field_reader.h"

void SoundOnEnable::OnEnable() {
    if (AudioManager::Instance != nullptr) {
        AudioManager::Instance->PlaySound(_sound);
    }
}

void SoundOnEnable::ReadFields(engine::FieldReader& fields) {
    std::string name;
    fields.Read("sound", name);
    // Without a name the current sound stays.
    if (name.empty()) {
        return;
    }
    for (int i = 0; i < AudioManager::SoundUI::kCount; ++i) {
        const auto sound = static_cast<AudioManager::SoundUI::Sound>(i);
        if (AudioManager::Name(sound) == name) {
            _sound = sound;
            return;
        }
    }
    fields.Error("sound", "unknown interface sound \"" + name + "\"");
}
