/*
 * Turns border crossings reported by the tracker into bar fills and counts for the two sides.
 * Awake finds the tracker, OnEnable subscribes to it and OnDisable unsubscribes, so the component
 * can be hidden and shown again. A crossing passes through the handler, which picks the side's
 * widgets, into IncreaseScorebar, which sets the fill against the selected level's goal.
 */
#include "battle_ui/level_score_ui.h"

#include "battle/level_manager.h"
#include "battle/units_crossed_tracker.h"
#include "core/level_data.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"

#include <string>

void LevelScoreUI::Awake() {
    _unitsCrossedTracker = GetWorld().FindFirst<UnitsCrossedTracker>();
}

void LevelScoreUI::OnEnable() {
    if (UnitsCrossedTracker* tracker = _unitsCrossedTracker.Get()) {
        _unitCrossedBorder =
            tracker->OnUnitCrossedBorder.Subscribe([this](bool isPlayer, int total) {
                UnitsCrossedTracker_OnUnitCrossedBorder(isPlayer, total);
            });
    }
}

void LevelScoreUI::Start() {
    engine::ui::Text* scoreToWin = _scoreToWinText.Get();
    auto* localization = GetWorld().GetService<engine::Localization>();
    if (scoreToWin != nullptr && localization != nullptr) {
        const engine::LocalizedString text("Level", "scoreToWin",
                                           {{"amount", UnitsCrossedToWin()}});
        // The binding can call back later, so it holds a Ref and looks the text up each time
        // instead of keeping a raw pointer.
        engine::Ref<engine::ui::Text> ref(scoreToWin);
        _scoreToWinBinding = text.Bind(*localization, [ref](const std::string& s) {
            if (engine::ui::Text* t = ref.Get()) {
                t->SetText(s);
            }
        });
    }
    // Both bars and counts start from zero here, whatever the scene shows; missing widgets are
    // skipped.
    for (engine::ui::Image* bar :
         {_playerScorebarForegroundImage.Get(), _enemyScorebarForegroundImage.Get()}) {
        if (bar != nullptr) {
            bar->SetFillAmount(0.0f);
        }
    }
    for (engine::ui::Text* count : {_playerUnitsCrossedText.Get(), _enemyUnitsCrossedText.Get()}) {
        if (count != nullptr) {
            count->SetText("0");
        }
    }
}

void LevelScoreUI::OnDisable() {
    _unitCrossedBorder.Reset();
    _tweenForegroundFill.Kill();
}

void LevelScoreUI::IncreaseScorebar(engine::ui::Image* foreground,
                                    engine::ui::Text* unitsCrossedText,
                                    float totalUnitsCrossedAmount, PulseEffectUI* pulseEffectUI) {
    if (foreground != nullptr) {
        const int toWin = UnitsCrossedToWin();
        // With 10 crossings to win, a total of 3 asks for a fill of 0.3. A goal of 0 means no
        // level is selected or it has no goal; the test avoids dividing by zero and asks for a
        // full bar.
        const float fill = toWin > 0 ? totalUnitsCrossedAmount / static_cast<float>(toWin) : 1.0f;
        _tweenForegroundFill =
            FillAmountTo(*foreground, fill, kFillDuration).SetTimeBase(engine::TimeBase::Real);
    }
    if (unitsCrossedText != nullptr) {
        // Cast back to int so the label reads "3" and not "3.000000".
        unitsCrossedText->SetText(std::to_string(static_cast<int>(totalUnitsCrossedAmount)));
    }
    if (pulseEffectUI != nullptr) {
        pulseEffectUI->PulseOnce();
    }
}

void LevelScoreUI::UnitsCrossedTracker_OnUnitCrossedBorder(bool isPlayer, int total) {
    if (isPlayer) {
        IncreaseScorebar(_playerScorebarForegroundImage.Get(), _playerUnitsCrossedText.Get(),
                         static_cast<float>(total), _playerTextPulseEffectUI.Get());
    } else {
        IncreaseScorebar(_enemyScorebarForegroundImage.Get(), _enemyUnitsCrossedText.Get(),
                         static_cast<float>(total), _enemyTextPulseEffectUI.Get());
    }
}

int LevelScoreUI::UnitsCrossedToWin() {
    const LevelManager* level = LevelManager::Instance;
    // Without a level controller or a selected level the goal is 0, which IncreaseScorebar handles
    // separately.
    return level != nullptr && level->SelectedLevelData != nullptr
               ? level->SelectedLevelData->UnitsCrossedToWin()
               : 0;
}
