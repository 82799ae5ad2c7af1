/*
 * Fills one milestone button from its data and gives it one of three looks: claimed, not yet
 * reached, or reached and ready to press. SetupUI writes the texts and the icon, then leaves a
 * claimed reward to Claimed(), which greys the parts and can also be called on its own later.
 * Widgets used directly here are tested for null first, so one that is not set is skipped.
 */
#include "menus/star_reward_ui.h"

#include "core/game_manager.h"
#include "menus/level_screen_parts.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"

#include <string>

void StarRewardUI::SetupUI(const StarRewardData& data, const engine::ui::UiSprite* icon,
                           int previousStarToUnlock) {
    level_screen::SetText(_starRewardAmountText, std::to_string(data.RewardAmount));
    level_screen::SetText(_starsToUnlockText, std::to_string(data.StarsToUnlock));
    if (engine::ui::Image* image = _productImage.Get()) {
        image->SetSprite(icon);
    }
    if (data.IsRewardClaimed) {
        Claimed();
        return;
    }
    const int total = GameManager::TotalStars();
    // A total equal to StarsToUnlock counts as reached. Below it the bar shows the share of the
    // way from the milestone before: with 4 before, 10 needed and 7 held, (7 - 4) / (10 - 4) fills
    // 0.5. This path returns without touching the button, its colour or the hop, so they keep the
    // state they had.
    if (total < data.StarsToUnlock) {
        if (engine::ui::Image* bar = _barFill.Get()) {
            const float span = static_cast<float>(data.StarsToUnlock - previousStarToUnlock);
            // A milestone at its predecessor's total has no span to fill.
            bar->SetFillAmount(span > 0.0f ? static_cast<float>(total - previousStarToUnlock) / span
                                           : 0.0f);
        }
        return;
    }
    if (engine::ui::Button* button = _button.Get()) {
        button->SetInteractable(true);
    }
    if (engine::ui::Image* image = ButtonImage()) {
        image->SetColor(_unlockedColor);
    }
    if (JumpEffectUI* jump = _jumpEffectUI.Get()) {
        jump->SetEnabled(true);
    }
    if (engine::ui::Image* bar = _barFill.Get()) {
        bar->SetFillAmount(1.0f);
    }
}

void StarRewardUI::Claimed() {
    if (engine::ui::Button* button = _button.Get()) {
        button->SetInteractable(false);
    }
    if (engine::ui::Image* image = ButtonImage()) {
        image->SetColor(_colorButtonClaimed);
    }
    if (engine::ui::Text* amount = _starRewardAmountText.Get()) {
        amount->SetColor(_colorClaimed);
    }
    if (engine::ui::Image* product = _productImage.Get()) {
        product->SetColor(_colorClaimed);
    }
    level_screen::SetActive(_rewardClaimedIcon, true);
    if (JumpEffectUI* jump = _jumpEffectUI.Get()) {
        jump->SetEnabled(false);
    }
    if (engine::ui::Image* bar = _barFill.Get()) {
        bar->SetFillAmount(1.0f);
    }
}

// Looks for the Image on the button's own entity. Callers have to expect null, at the least when
// the button is not set.
engine::ui::Image* StarRewardUI::ButtonImage() const {
    const engine::ui::Button* button = _button.Get();
    return button != nullptr ? button->GetComponent<engine::ui::Image>() : nullptr;
}
