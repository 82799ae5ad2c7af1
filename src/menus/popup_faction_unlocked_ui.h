// The popup that announces a faction the stars just unlocked: its emblem and
// its name. The hub fills it with Setup and opens it in its popup slot after
// the battle that crossed the faction's star threshold.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class FactionData;

class PopupFactionUnlockedUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageFaction;
    engine::Ref<engine::ui::Text> _textFactionName;

    void OnEnable() override;

    void Setup(const FactionData& faction);
};
