// Plays an interface sound on every click of the button on its entity, so
// screens get click sounds without code. Listens only while shown.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "presentation/audio_manager.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

class SoundButtonUI final : public engine::Component {
public:
    AudioManager::SoundUI::Sound _sound = AudioManager::SoundUI::Sound::Click;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Field: "sound" (the enumerator's name, "GoBackClick").
    void ReadFields(engine::FieldReader& fields) override;

private:
    engine::Ref<engine::ui::Button> _button;
    engine::Subscription _click;
};
