/*
 * Chooses the look of a faction card on every activation from three states: coming soon, open or
 * locked. Each state picks a string for the star line into _localizedString, and ShowStars then
 * binds that string to the text. The binding lasts until OnDisable or the next ShowStars. Awake
 * supplies the button and the plank's resting colour that the later calls rely on.
 */
#include "menus/faction_select_ui.h"

#include "core/faction_data.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/localized_text.h"
#include "presentation/ui_effects.h"

#include <string>

namespace {

// An image that is not wired is passed over, so a card may lack either shield part.
void Tint(const engine::Ref<engine::ui::Image>& image, engine::Color color) {
    if (engine::ui::Image* i = image.Get()) {
        i->SetColor(color);
    }
}

}  // namespace

void FactionSelectUI::Awake() {
    _buttonSelectFaction = GetComponent<engine::ui::Button>();
    // Taken before a press can darken the plank, as this is the colour OnPointerUp puts back.
    if (const engine::ui::Image* plank = _campaignPlank.Get()) {
        _campaignPlankColor = plank->GetColor();
    }
}

void FactionSelectUI::OnEnable() {
    if (_factionData == nullptr) {
        engine::Log().error("Faction card {}: no faction to show", GetEntity().Name());
        return;
    }
    const FactionData& faction = *_factionData;
    // The name goes through its own LocalizedText component, apart from the star line's binding,
    // so OnDisable has nothing to release for it here.
    if (LocalizedText* name = _factionNameLocalizedString.Get()) {
        name->SetString(
            engine::LocalizedString(faction.LocalizedName().Table, faction.LocalizedName().Entry));
    }
    engine::ui::Button* button = _buttonSelectFaction.Get();
    engine::ui::Text* stars = _textStars.Get();

    if (faction.ComingSoon()) {
        // Shown even when the stars would already open it: there is nothing to play yet.
        if (button != nullptr) {
            button->SetInteractable(false);
        }
        Tint(_shieldWeapons, kComingSoonShieldColor);
        Tint(_shield, kComingSoonShieldColor);
        _localizedString = engine::LocalizedString("General", "comingSoon");
        ShowStars("!");
        if (stars != nullptr) {
            stars->SetColor(kComingSoonTextColor);
        }
        if (PulseEffectUI* pulse = _textStarsPulseEffectUI.Get()) {
            pulse->PulseForever();
        }
        return;
    }

    // Undoes what a coming-soon activation may have left: the disabled button, the grey shield and
    // the green star text. The locked branch below switches the button off again.
    if (button != nullptr) {
        button->SetInteractable(true);
    }
    Tint(_shieldWeapons, engine::Color::White());
    Tint(_shield, engine::Color::White());
    if (ShineEffectUI* shine = _shieldShineEffectUI.Get()) {
        shine->ShineForever();
    }
    if (stars != nullptr) {
        stars->SetColor(engine::Color::White());
    }
    if (faction.Unlocked()) {
        if (engine::Entity* chain = _chainlock.Get()) {
            chain->SetActive(false);
        }
        // A level is worth up to three stars, so a faction with 10 levels shows a maximum of 30.
        const int maxStars = static_cast<int>(faction.Levels().size()) * 3;
        _localizedString = engine::LocalizedString("General", "collected",
                                                   {{"starsCollected", faction.StarsCollected},
                                                    {"maxStarsToCollect", maxStars},
                                                    {"starFilledIcon", kStarFilledIcon}});
    } else {
        if (engine::Entity* chain = _chainlock.Get()) {
            chain->SetActive(true);
        }
        if (button != nullptr) {
            button->SetInteractable(false);
        }
        _localizedString = engine::LocalizedString(
            "General", "unlocksAt",
            {{"starsToUnlock", faction.StarsToUnlock()}, {"starFilledIcon", kStarFilledIcon}});
    }
    ShowStars("");
}

// A hidden card stops following the language; the next OnEnable builds the string and binds it
// afresh.
void FactionSelectUI::OnDisable() {
    _localizedStringChanged.Reset();
}

void FactionSelectUI::OnPointerDown(engine::ui::PointerEventData& /*data*/) {
    engine::ui::Image* plank = _campaignPlank.Get();
    const engine::ui::Button* button = _buttonSelectFaction.Get();
    if (Unlocked() && plank != nullptr && button != nullptr) {
        plank->SetColor(button->Colors().pressedColor);
    }
}

void FactionSelectUI::OnPointerUp(engine::ui::PointerEventData& /*data*/) {
    if (engine::ui::Image* plank = _campaignPlank.Get(); Unlocked() && plank != nullptr) {
        plank->SetColor(_campaignPlankColor);
    }
}

bool FactionSelectUI::Unlocked() const {
    return _factionData != nullptr && _factionData->Unlocked();
}

// Binds whatever _localizedString holds, so the caller has to set that first.
void FactionSelectUI::ShowStars(std::string suffix) {
    // The old binding ends even if the checks below fail, so a previous state's string cannot
    // overwrite the line later.
    _localizedStringChanged.Reset();
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr || !_textStars) {
        engine::Log().error("Faction card {}: no string tables or no star line to write",
                            GetEntity().Name());
        return;
    }
    // The suffix is captured by value because the callback runs again long after this call; "!" is
    // thus added to each new translation of the coming-soon line.
    _localizedStringChanged =
        _localizedString.Bind(*localization, [text = _textStars, suffix](const std::string& value) {
            if (engine::ui::Text* t = text.Get()) {
                t->SetText(value + suffix);
            }
        });
}
