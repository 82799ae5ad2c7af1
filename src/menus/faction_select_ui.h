// One faction card of the campaign's start menu: the faction's shield and
// name, and a star line that says "coming soon", how many of its stars are
// won, or how many stars open it. Its look is recomputed on every
// activation and follows language changes while shown. Pressing an open
// card darkens its plank until the pointer lifts; the click itself is the
// hub's. On the card's entity, beside its button.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/localized_string.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/pointer_event_data.h"

namespace engine {
class Entity;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class FactionData;
class LocalizedText;
class PulseEffectUI;
class ShineEffectUI;

class FactionSelectUI final : public engine::Component,
                              public engine::ui::IPointerDownHandler,
                              public engine::ui::IPointerUpHandler {
public:
    // The shield of a faction still in the making is greyed out.
    static constexpr engine::Color kComingSoonShieldColor{0.45f, 0.45f, 0.45f, 1.0f};
    static constexpr engine::Color kComingSoonTextColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr const char* kStarFilledIcon = "<sprite name=\"starFilled\">";

    FactionData* _factionData = nullptr;
    engine::Ref<engine::ui::Image> _shieldWeapons;
    engine::Ref<engine::ui::Image> _shield;
    engine::Ref<ShineEffectUI> _shieldShineEffectUI;
    engine::Ref<engine::Entity> _chainlock;
    engine::Ref<engine::ui::Image> _campaignPlank;
    // On the name's text; the card gives it the faction's name.
    engine::Ref<LocalizedText> _factionNameLocalizedString;
    engine::Ref<engine::ui::Text> _textStars;
    engine::Ref<PulseEffectUI> _textStarsPulseEffectUI;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

    // The star line's string as the last activation chose it.
    const engine::LocalizedString& StarsString() const { return _localizedString; }

private:
    bool Unlocked() const;
    // Writes the star line now and on every language change; suffix follows
    // the translation each time.
    void ShowStars(std::string suffix);

    engine::Ref<engine::ui::Button> _buttonSelectFaction;
    engine::LocalizedString _localizedString;
    engine::Color _campaignPlankColor;
    engine::Subscription _localizedStringChanged;
};
