// Plays an interface sound every time its entity is shown (a popup's
// whoosh), so screens get sounds without code.
#pragma once

#include "platform/runtime/component.h"
#include "presentation/audio_manager.h"

class SoundOnEnable final : public engine::Component {
public:
    AudioManager::SoundUI::Sound _sound = AudioManager::SoundUI::Sound::Click;

    void OnEnable() override;
    // Field: "sound" (the enumerator's name, "Whoosh").
    void ReadFields(engine::FieldReader& fields) override;
};
