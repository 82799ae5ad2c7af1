/*
 * Binds the string entry to the entity's Text while the component is enabled, and passes each
 * value it receives to SetText.
 */
#include "presentation/localized_text.h"

#include "platform/runtime/world.h"
#include "platform/ui/text.h"

void LocalizedText::OnEnable() {
    Bind();
}

void LocalizedText::OnDisable() {
    _binding.Reset();
}

void LocalizedText::SetString(engine::LocalizedString string) {
    String = std::move(string);
    // While inactive, only the entry is stored; OnEnable binds it later.
    if (GetEntity().ActiveInHierarchy()) {
        Bind();
    }
}

void LocalizedText::Bind() {
    auto* localization = GetWorld().GetService<engine::Localization>();
    auto* text = GetComponent<engine::ui::Text>();
    if (localization == nullptr || text == nullptr || String.IsEmpty()) {
        _binding.Reset();
        return;
    }
    // The callback holds a Ref and checks it, in case the text is gone.
    engine::Ref<engine::ui::Text> ref(text);
    _binding = String.Bind(*localization, [ref](const std::string& value) {
        if (ref) {
            ref->SetText(value);
        }
    });
}
