// The creative editor's rules popup: score to win, lanes, enemy unit level
// and both sides' cooldown speeds. It shows the level's values each time it
// opens and stores them only on confirm, each clamped into its range;
// closing without confirming drops the edits.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <vector>

class CreativeLevelData;

namespace engine::ui {
class Button;
class Image;
class InputField;
class Slider;
class Text;
struct UiSprite;
}  // namespace engine::ui

class CreativeSetupPopupUI final : public engine::Component {
public:
    static constexpr int kMaxEnemyLevelSliderValue = 10;

    engine::Ref<engine::ui::Text> _scoreToWinText;
    engine::Ref<engine::ui::InputField> _scoreToWinInputField;
    engine::Ref<engine::ui::Slider> _enemyLevelSlider;
    engine::Ref<engine::ui::Text> _enemyLevelText;
    const engine::ui::UiSprite* _laneButtonUnselected = nullptr;
    const engine::ui::UiSprite* _laneButtonSelected = nullptr;
    std::vector<engine::Ref<engine::ui::Button>> _laneButtons;
    engine::Ref<engine::ui::Slider> _playerCooldownSpeedSlider;
    engine::Ref<engine::ui::Slider> _enemyCooldownSpeedSlider;
    // Captions of the two cooldown sliders ("×1.5").
    engine::Ref<engine::ui::Text> _playerCooldownText;
    engine::Ref<engine::ui::Text> _enemyCooldownText;

    void OnEnable() override;

    int CurrentLaneIndex() const { return _currentLaneIndex; }

    void UpdateEnemyLevelText();
    void UpdateScoreToWinText();
    void UpdateCooldownTexts();
    void SelectLaneButtonClicked(int laneIndex);
    // One more or one less crossing to win, in the field.
    void StepScoreClicked(int step);
    void ConfirmButtonClicked();

    // Slider position 0..4 of a multiplier (2, 1.5, 1, 0.5, 0); any other
    // multiplier sits at 2.
    static float SetSliderValue(float multiplier);
    // The multiplier of a slider position; any other position reads as 1.
    static float GetSliderValue(float value);
    // The field's number, clamped to the score's range; 1 when empty.
    static int ReadScore(const std::string& text);

private:
    void PaintLaneButtons();

    int _currentLaneIndex = 0;
    CreativeLevelData* _creativeLevelData = nullptr;
    engine::Subscription _enemyLevelCaption;
    engine::Subscription _scoreCaption;
};
