/*
 * Translates the manager's events into changes on the battle buttons and the score. OnEnable
 * subscribes to the manager and to each button's cooldown, StepChanged maps the step index to a
 * button or the item count, and OnDisable drops the subscriptions so that enabling again does not
 * double them.
 */
#include "tutorial/tutorial_hud_ui.h"

#include "battle_ui/cooldown_effect_ui.h"
#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"
#include "tutorial/new_tutorial_manager.h"

namespace {

// The step indices as the manager counts them (panel i is step i + 1).
constexpr int kLaneStep = 2;
// These repeat the file-local step constants of new_tutorial_manager.cpp, so the two sets have to
// change together.
constexpr int kFirstPeasant = 3;
constexpr int kSecondPeasant = 5;
constexpr int kArcher = 7;
constexpr int kBarricade = 9;

}  // namespace

void TutorialHudUI::OnEnable() {
    if (NewTutorialManager* tutorial = _tutorial.Get()) {
        _stepChanged = tutorial->OnStepChanged.Subscribe([this](int index) { StepChanged(index); });
        _finished = tutorial->OnTutorialFinished.Subscribe([this] { TutorialFinished(); });
    }
    for (const UnitButton& button : _unitButtons) {
        if (CooldownEffectUI* cooldown = button.Cooldown.Get()) {
            // The lambda copies the pulse reference instead of holding the loop's button, and
            // resolves it only when the cooldown ends.
            _ready.Add(cooldown->OnCooldownFinished.Subscribe([pulse = button.Ready] {
                if (PulseEffectUI* p = pulse.Get()) {
                    p->PulseOnce();
                }
            }));
        }
    }
}

void TutorialHudUI::OnDisable() {
    _stepChanged.Reset();
    _finished.Reset();
    _ready.Clear();
}

// Button 0 lights up at index 2, then at 3 it returns to its default sprite and starts its
// cooldown, which starts again at 5.
void TutorialHudUI::StepChanged(int index) {
    switch (index) {
        case kLaneStep:
            Select(0, true);
            break;
        case kFirstPeasant:
        case kSecondPeasant:
            Countdown(0);
            break;
        case kArcher:
            Countdown(1);
            break;
        case kBarricade:
            if (engine::ui::Text* amount = _itemAmountText.Get()) {
                amount->SetText("0");
            }
            break;
        default:
            break;
    }
}

void TutorialHudUI::TutorialFinished() {
    if (engine::ui::Text* count = _playerCrossedText.Get()) {
        // A fixed text is enough, since the manager raises this event once, at the first crossing.
        count->SetText("1");
    }
    if (engine::Entity* fill = _playerScoreFill.Get()) {
        fill->SetActive(true);
    }
}

void TutorialHudUI::Select(std::size_t button, bool selected) {
    if (button >= _unitButtons.size()) {
        return;
    }
    if (engine::ui::Image* background = _unitButtons[button].Background.Get()) {
        background->SetSprite(selected ? _buttonSelected : _buttonDefault);
    }
}

// Select checks the range only for itself, so it is checked again before the cooldown is reached.
void TutorialHudUI::Countdown(std::size_t button) {
    Select(button, false);
    if (button < _unitButtons.size()) {
        if (CooldownEffectUI* cooldown = _unitButtons[button].Cooldown.Get()) {
            cooldown->StartCountdown();
        }
    }
}
