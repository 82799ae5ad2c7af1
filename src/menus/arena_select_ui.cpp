/*
 * Fills the arena card from its arena data each time the card is enabled and drops its language
 * binding when disabled. Awake has to run first, since it finds the button and records the plank
 * colour that a lifted pointer restores. OnEnable then takes an open or a locked path, and the
 * pointer handlers act only while the arena is open.
 */
#include "menus/arena_select_ui.h"

#include "core/arena_data.h"
#include "platform/core/log.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void ArenaSelectUI::Awake() {
    _button = GetComponent<engine::ui::Button>();
    // Read before a press can tint the plank; a colour read later could be the pressed tint, and
    // OnPointerUp would then restore that.
    if (const engine::ui::Image* plank = _plank.Get()) {
        _plankDefaultColor = plank->GetColor();
    }
}

void ArenaSelectUI::OnEnable() {
    if (_arenaData == nullptr) {
        engine::Log().error("Arena card: no arena to show");
        return;
    }
    const ArenaData& arena = *_arenaData;
    engine::ui::Button* button = _button.Get();
    // Both paths set the button, poster, chain and text outright, so a card last shown locked
    // keeps none of that look once the arena opens.
    if (arena.Unlocked()) {
        if (button != nullptr) {
            button->SetInteractable(true);
        }
        if (engine::ui::Image* poster = _poster.Get()) {
            poster->SetColor(engine::Color::White());
        }
        if (engine::Entity* chain = _chainlock.Get()) {
            chain->SetActive(false);
        }
        if (engine::ui::Text* text = _textLevelReached.Get()) {
            text->SetText(LevelsWonText(arena));
        }
        return;
    }
    if (button != nullptr) {
        button->SetInteractable(false);
    }
    if (engine::ui::Image* poster = _poster.Get()) {
        poster->SetColor(kLockedPosterColor);
    }
    if (engine::Entity* chain = _chainlock.Get()) {
        chain->SetActive(true);
    }
    _localizedStringUnlocksAt = engine::LocalizedString(
        "General", "unlocksAt",
        {{"starsToUnlock", arena.StarsToUnlock()}, {"starFilledIcon", kStarFilledIcon}});
    // Dropped before the service check, so the early return below cannot leave an older string
    // writing to the text.
    _unlocksAtChanged.Reset();
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr) {
        engine::Log().error("Arena card: no string tables for its star line");
        return;
    }
    // The callback holds a checked reference to the text, so one that is gone by the next language
    // change is skipped.
    _unlocksAtChanged = _localizedStringUnlocksAt.Bind(
        *localization, [text = _textLevelReached](const std::string& value) {
            if (engine::ui::Text* t = text.Get()) {
                t->SetText(value);
            }
        });
}

void ArenaSelectUI::OnDisable() {
    _unlocksAtChanged.Reset();
}

void ArenaSelectUI::OnPointerDown(engine::ui::PointerEventData& /*data*/) {
    engine::ui::Image* plank = _plank.Get();
    const engine::ui::Button* button = _button.Get();
    if (Unlocked() && plank != nullptr && button != nullptr) {
        plank->SetColor(button->Colors().pressedColor);
    }
}

void ArenaSelectUI::OnPointerUp(engine::ui::PointerEventData& /*data*/) {
    if (engine::ui::Image* plank = _plank.Get(); Unlocked() && plank != nullptr) {
        plank->SetColor(_plankDefaultColor);
    }
}

// The levels won are one fewer than LevelReached: 5 of 30 reads "Level 4/30", and 1 reads "Level
// 0/30".
std::string ArenaSelectUI::LevelsWonText(const ArenaData& arena) {
    return "Level " + std::to_string(arena.LevelReached - 1) + "/" +
           std::to_string(arena.MaxLevel());
}

bool ArenaSelectUI::Unlocked() const {
    return _arenaData != nullptr && _arenaData->Unlocked();
}
