// The battle's score: how many crossings win, and for each side a bar
// filling towards that number and the count of its units that crossed the
// enemy border, pulsed at each crossing. Listens to the scene's
// UnitsCrossedTracker while it is shown. The bars fill on real time, so the
// winning crossing still shows once the decided battle has stopped time.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class PulseEffectUI;
class UnitsCrossedTracker;

class LevelScoreUI final : public engine::Component {
public:
    // Seconds a bar takes to reach its new fill.
    static constexpr float kFillDuration = 0.25f;

    // Scene wiring.
    engine::Ref<engine::ui::Text> _scoreToWinText;
    engine::Ref<engine::ui::Image> _playerScorebarForegroundImage;
    engine::Ref<engine::ui::Text> _playerUnitsCrossedText;
    engine::Ref<PulseEffectUI> _playerTextPulseEffectUI;
    engine::Ref<engine::ui::Image> _enemyScorebarForegroundImage;
    engine::Ref<engine::ui::Text> _enemyUnitsCrossedText;
    engine::Ref<PulseEffectUI> _enemyTextPulseEffectUI;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Fills foreground towards totalUnitsCrossedAmount of the level's
    // crossings to win, shows the total and pulses it.
    void IncreaseScorebar(engine::ui::Image* foreground, engine::ui::Text* unitsCrossedText,
                          float totalUnitsCrossedAmount, PulseEffectUI* pulseEffectUI);

private:
    void UnitsCrossedTracker_OnUnitCrossedBorder(bool isPlayer, int total);
    static int UnitsCrossedToWin();

    engine::Ref<UnitsCrossedTracker> _unitsCrossedTracker;

    engine::Tween _tweenForegroundFill;
    engine::Subscription _unitCrossedBorder;
    engine::Subscription _scoreToWinBinding;
};
