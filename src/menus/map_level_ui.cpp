/*
 * Keeps a city marker's name, star text, sign colour and attack icon in step with its level
 * record. OnEnable does the whole job and leaves by one of three ways: locked, open without stars,
 * or won. The pointer handlers later touch only the sign colour and ask Open() first, so a locked
 * sign keeps its colour. Awake has to fetch the button and the pulse before OnEnable can drive
 * them.
 */
#include "menus/map_level_ui.h"

#include "core/faction_level_data.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"

#include <array>
#include <string>

namespace {

// Two stars on the top line, one below: the first star won fills the top
// left, the second the one below, the third the top right.
constexpr std::array<std::string_view, 3> kStarsTexts{
    "<sprite name=\"starFilled\"><sprite name=\"starUnfilled\">\n<sprite name=\"starUnfilled\">",
    "<sprite name=\"starFilled\"><sprite name=\"starUnfilled\">\n<sprite name=\"starFilled\">",
    "<sprite name=\"starFilled\"><sprite name=\"starFilled\">\n<sprite name=\"starFilled\">",
};

void SetText(const engine::Ref<engine::ui::Text>& text, std::string_view value) {
    if (engine::ui::Text* t = text.Get()) {
        t->SetText(std::string(value));
    }
}

}  // namespace

std::optional<std::string_view> MapLevelUI::StarsText(int stars) {
    // The range is checked before 1 is subtracted, so 0, a negative count or 4 gives nothing
    // instead of an index outside the table. For 2 stars entry 1 comes back: top left and bottom
    // filled, top right empty.
    if (stars < 1 || stars > static_cast<int>(kStarsTexts.size())) {
        return std::nullopt;
    }
    return kStarsTexts[static_cast<std::size_t>(stars - 1)];
}

void MapLevelUI::Awake() {
    _buttonLevel = GetComponent<engine::ui::Button>();
    // The attack icon may start hidden, so its pulse is looked for there too.
    _attackIconPulseEffectUI = GetComponentInChildren<PulseEffectUI>(true);
}

void MapLevelUI::OnEnable() {
    if (_levelData == nullptr) {
        engine::Log().error("Level marker {}: no level to show", GetEntity().Name());
        return;
    }
    const FactionLevelData& level = *_levelData;
    SetText(_textLevelName, level.Name());
    engine::ui::Button* button = _buttonLevel.Get();

    if (!level.Unlocked) {
        // Clears stars that an earlier activation may have written, as the marker is refilled each
        // time it is shown.
        SetText(_textStarsCollected, "");
        if (button != nullptr) {
            button->SetInteractable(false);
        }
        SetAttackPulse(false);
        SetCitySign(_citySignLocked);
        return;
    }

    if (button != nullptr) {
        button->SetInteractable(true);
    }
    SetCitySign(_citySignUnlocked);
    if (level.StarsCollected <= 0) {
        SetText(_textStarsCollected, "");
        SetAttackPulse(true);
        if (engine::Entity* icon = _attackIcon.Get()) {
            icon->SetActive(true);
        }
        return;
    }
    SetAttackPulse(false);
    if (engine::Entity* icon = _attackIcon.Get()) {
        icon->SetActive(false);
    }
    // A count the table does not know leaves the text as the scene set it.
    if (const auto text = StarsText(level.StarsCollected)) {
        SetText(_textStarsCollected, *text);
    }
}

void MapLevelUI::OnPointerDown(engine::ui::PointerEventData& /*data*/) {
    if (Open()) {
        SetCitySign(kCitySignPressed);
    }
}

void MapLevelUI::OnPointerUp(engine::ui::PointerEventData& /*data*/) {
    if (Open()) {
        SetCitySign(_citySignUnlocked);
    }
}

bool MapLevelUI::Open() const {
    return _levelData != nullptr && _levelData->Unlocked;
}

// Switches only the effect; OnEnable shows or hides the icon's entity separately.
void MapLevelUI::SetAttackPulse(bool enabled) {
    if (PulseEffectUI* pulse = _attackIconPulseEffectUI.Get()) {
        pulse->SetEnabled(enabled);
    }
}

void MapLevelUI::SetCitySign(engine::Color color) {
    if (engine::ui::Image* sign = _citySign.Get()) {
        sign->SetColor(color);
    }
}
