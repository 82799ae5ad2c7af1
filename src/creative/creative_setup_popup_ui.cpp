/*
 * Moves the level's rules into the popup's widgets and, on confirm, back again. OnEnable fetches
 * the level and fills the widgets, and until ConfirmButtonClicked runs, edits live only in the
 * widgets and in _currentLaneIndex. The static converters translate between what a widget holds
 * and what the level stores, and are used in both directions. Captions are derived from the
 * widgets, so a widget has to be set before its caption is updated.
 */
#include "creative/creative_setup_popup_ui.h"

#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "creative/creative_manager_ui.h"
#include "creative/creative_share_code.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/json_io.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The index is the slider position, and both converters search this one table, so reordering it
// changes what each position means. Entry 2 must stay 1.0 to agree with their fallbacks. Each
// value is exact in binary, which makes comparing with == reliable.
constexpr std::array<float, 5> kMultipliers = {2.0f, 1.5f, 1.0f, 0.5f, 0.0f};

// Gives an empty subscription when the text or the localization service is missing. The callback
// holds a reference and tests it on each run, as the text may be gone by then.
engine::Subscription Bind(engine::World& world, const engine::Ref<engine::ui::Text>& text,
                          engine::LocalizedString string) {
    auto* localization = world.GetService<engine::Localization>();
    if (!text || localization == nullptr) {
        return {};
    }
    return string.Bind(*localization, [text](const std::string& value) {
        if (engine::ui::Text* t = text.Get()) {
            t->SetText(value);
        }
    });
}

std::string MultiplierCaption(float multiplier) {
    return "x" + engine::json::FormatFloat(multiplier);
}

}  // namespace

// 0.5 gives position 3. A multiplier outside the table, such as 0.75, gives position 2, which
// GetSliderValue turns into 1 on confirm.
float CreativeSetupPopupUI::SetSliderValue(float multiplier) {
    for (std::size_t i = 0; i < kMultipliers.size(); ++i) {
        if (kMultipliers[i] == multiplier) {
            return static_cast<float>(i);
        }
    }
    return 2.0f;
}

// Expects whole positions: 3 gives 0.5, while 2.5 matches no entry and gives 1.
float CreativeSetupPopupUI::GetSliderValue(float value) {
    for (std::size_t i = 0; i < kMultipliers.size(); ++i) {
        if (static_cast<float>(i) == value) {
            return kMultipliers[i];
        }
    }
    return 1.0f;
}

// "250" gives 250, "5000" gives 999 and "-3" gives 1. Text that isn't a plain number gives 1, and
// so does a leading space or plus sign, which from_chars doesn't skip.
int CreativeSetupPopupUI::ReadScore(const std::string& text) {
    if (text.empty()) {
        return 1;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parser stores no value on overflow, so the sign alone decides which end of the range is
    // meant.
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? CreativeShareCode::kMinUnitsCrossedToWin
                                   : CreativeShareCode::kMaxUnitsCrossedToWin;
    }
    // from_chars stops at the first foreign character and still reports success, so "12a" is
    // caught only by testing where it stopped.
    if (error != std::errc() || end != text.data() + text.size()) {
        return 1;
    }
    // Clamped while still a long long; casting first could turn 3000000000 into an unrelated int.
    return static_cast<int>(std::clamp<long long>(value, CreativeShareCode::kMinUnitsCrossedToWin,
                                                  CreativeShareCode::kMaxUnitsCrossedToWin));
}

// Fetches the level anew on each opening. If there is none, the pointer stays null and
// ConfirmButtonClicked does nothing.
void CreativeSetupPopupUI::OnEnable() {
    _creativeLevelData =
        GameManager::Instance != nullptr ? GameManager::Instance->CreativeLevel : nullptr;
    if (_creativeLevelData == nullptr) {
        return;
    }
    if (engine::ui::InputField* field = _scoreToWinInputField.Get()) {
        field->SetText(std::to_string(_creativeLevelData->UnitsCrossedToWin()));
    }
    if (engine::ui::Slider* slider = _enemyLevelSlider.Get()) {
        // Set without notifying, so filling the popup doesn't count as an edit. The captions
        // therefore need the explicit updates below.
        slider->SetValueWithoutNotify(static_cast<float>(_creativeLevelData->EnemyLevel));
    }
    UpdateEnemyLevelText();
    UpdateScoreToWinText();
    // Lanes count from 1 and buttons from 0, so 3 lanes select index 2. The inner max keeps the
    // upper bound at 0 when there are no buttons, since clamp needs its bounds in order.
    _currentLaneIndex = std::clamp(_creativeLevelData->Lanes() - 1, 0,
                                   std::max(0, static_cast<int>(_laneButtons.size()) - 1));
    PaintLaneButtons();
    if (engine::ui::Slider* s = _playerCooldownSpeedSlider.Get()) {
        s->SetValueWithoutNotify(
            SetSliderValue(_creativeLevelData->PlayerCreativeCooldownTimeMultiplier));
    }
    if (engine::ui::Slider* s = _enemyCooldownSpeedSlider.Get()) {
        s->SetValueWithoutNotify(
            SetSliderValue(_creativeLevelData->EnemyCreativeCooldownTimeMultiplier));
    }
    UpdateCooldownTexts();
}

void CreativeSetupPopupUI::UpdateEnemyLevelText() {
    const engine::ui::Slider* slider = _enemyLevelSlider.Get();
    if (slider == nullptr) {
        return;
    }
    // Rounded, not cut: a slider resting at 6.9999 means 7.
    const int level = static_cast<int>(std::lround(slider->Value()));
    // The number is fixed when the string is bound, so each change of the slider needs a new
    // binding in place of the old one.
    _enemyLevelCaption =
        Bind(GetWorld(), _enemyLevelText,
             level == kMaxEnemyLevelSliderValue
                 ? engine::LocalizedString("Creative", "enemyLevelMax")
                 : engine::LocalizedString("Creative", "enemyLevel", {{"level", level}}));
}

void CreativeSetupPopupUI::UpdateScoreToWinText() {
    const engine::ui::InputField* field = _scoreToWinInputField.Get();
    if (field == nullptr) {
        return;
    }
    // Uses the text as typed; the number is parsed and clamped only by ReadScore.
    _scoreCaption =
        Bind(GetWorld(), _scoreToWinText,
             engine::LocalizedString("Level", "scoreToWin", {{"amount", field->GetText()}}));
}

void CreativeSetupPopupUI::UpdateCooldownTexts() {
    if (const engine::ui::Slider* s = _playerCooldownSpeedSlider.Get(); s && _playerCooldownText) {
        _playerCooldownText->SetText(MultiplierCaption(GetSliderValue(s->Value())));
    }
    if (const engine::ui::Slider* s = _enemyCooldownSpeedSlider.Get(); s && _enemyCooldownText) {
        _enemyCooldownText->SetText(MultiplierCaption(GetSliderValue(s->Value())));
    }
}

// Changes only the popup's choice; the level gets the lane count on confirm.
void CreativeSetupPopupUI::SelectLaneButtonClicked(int laneIndex) {
    if (laneIndex == _currentLaneIndex || laneIndex < 0 ||
        laneIndex >= static_cast<int>(_laneButtons.size())) {
        return;
    }
    _currentLaneIndex = laneIndex;
    PaintLaneButtons();
}

void CreativeSetupPopupUI::StepScoreClicked(int step) {
    engine::ui::InputField* field = _scoreToWinInputField.Get();
    if (field == nullptr) {
        return;
    }
    // An unreadable field counts as 1, so a step of 1 gives 2; at 999 the same step stays at 999.
    const int score =
        std::clamp(ReadScore(field->GetText()) + step, CreativeShareCode::kMinUnitsCrossedToWin,
                   CreativeShareCode::kMaxUnitsCrossedToWin);
    field->SetText(std::to_string(score));
}

// Each value is stored only if its widget exists; otherwise the level keeps what it had.
void CreativeSetupPopupUI::ConfirmButtonClicked() {
    if (_creativeLevelData == nullptr) {
        return;
    }
    if (const engine::ui::InputField* field = _scoreToWinInputField.Get()) {
        _creativeLevelData->SetUnitsCrossedToWin(ReadScore(field->GetText()));
    }
    if (const engine::ui::Slider* slider = _enemyLevelSlider.Get()) {
        _creativeLevelData->EnemyLevel =
            std::clamp(static_cast<int>(std::lround(slider->Value())),
                       CreativeShareCode::kMinEnemyLevel, CreativeShareCode::kMaxEnemyLevel);
    }
    if (CreativeManagerUI* editor = CreativeManagerUI::Instance) {
        // Raised after EnemyLevel is stored, so listeners can read the new level. Lanes and
        // cooldown multipliers still hold their old values at this point.
        editor->OnEnemyLevelChanged.Raise();
    }
    _creativeLevelData->SetLanes(std::clamp(_currentLaneIndex + 1, CreativeShareCode::kMinLanes,
                                            CreativeShareCode::kMaxLanes));
    if (const engine::ui::Slider* s = _playerCooldownSpeedSlider.Get()) {
        _creativeLevelData->PlayerCreativeCooldownTimeMultiplier = GetSliderValue(s->Value());
    }
    if (const engine::ui::Slider* s = _enemyCooldownSpeedSlider.Get()) {
        _creativeLevelData->EnemyCreativeCooldownTimeMultiplier = GetSliderValue(s->Value());
    }
}

// Repaints the whole row, so the button chosen before loses its mark. Sprites change only when
// both are set; the colour marks the choice in either case.
void CreativeSetupPopupUI::PaintLaneButtons() {
    for (std::size_t i = 0; i < _laneButtons.size(); ++i) {
        engine::ui::Button* button = _laneButtons[i].Get();
        auto* image =
            button != nullptr ? button->GetEntity().GetComponent<engine::ui::Image>() : nullptr;
        if (image == nullptr) {
            continue;
        }
        const bool selected = static_cast<int>(i) == _currentLaneIndex;
        if (_laneButtonSelected != nullptr && _laneButtonUnselected != nullptr) {
            image->SetSprite(selected ? _laneButtonSelected : _laneButtonUnselected);
        }
        image->SetColor(selected ? engine::Color::Hex(0xF2B632) : engine::Color::Hex(0x7A4E26));
    }
}
