/*
 * Finds the button once, ties a click handler to it between enable and disable, and turns the
 * sound's name from data into an enumerator.
 */
#include "presentation/sound_button_ui.h"

#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/ui/button.h"

void SoundButtonUI::Awake() {
    _button = GetComponent<engine::ui::Button>();
    if (!_button) {
        engine::Log().error("SoundButtonUI on \"{}\" has no button", GetEntity().Name());
    }
}

void SoundButtonUI::OnEnable() {
    if (engine::ui::Button* button = _button.Get()) {
        _click = button->OnClick.Subscribe([this] {
            // Looked up at each click, not at subscription, so a manager created later is still
            // used.
            if (AudioManager::Instance != nullptr) {
                AudioManager::Instance->PlaySound(_sound);
            }
        });
    }
}

void SoundButtonUI::OnDisable() {
    _click.Reset();
}

void SoundButtonUI::ReadFields(engine::FieldReader& fields) {
    std::string name;
    fields.Read("sound", name);
    // No name keeps the current sound; an unknown one keeps it too but reports an error.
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
