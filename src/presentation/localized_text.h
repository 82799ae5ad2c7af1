// Keeps the text on its entity showing one string table entry in the
// player's language, rewritten whenever the language changes. For the fixed
// labels of screens (titles, button captions); screens that fill texts with
// numbers write them themselves.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/component.h"

class LocalizedText final : public engine::Component {
public:
    engine::LocalizedString String;

    void OnEnable() override;
    void OnDisable() override;

    // Shows another entry from now on.
    void SetString(engine::LocalizedString string);

private:
    void Bind();

    engine::Subscription _binding;
};
