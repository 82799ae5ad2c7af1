/*
 * Presents one unit of the player's deck as a button and ties it to its cooldown display. Setup
 * chooses between an empty, a creative, an unavailable and an owned look, and for usable units
 * sets the cooldown time before starting the countdown. The countdown blocks the button until the
 * cooldown's finished event enables it again. The end of the level-start boost arrives as a
 * separate event and changes the cooldown time without restarting it.
 */
#include "battle_ui/button_unit_ui.h"

#include "battle/level_manager.h"
#include "battle_ui/cooldown_effect_ui.h"
#include "battle_ui/first_in_children.h"
#include "core/constants.h"
#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "platform/math/vec.h"
#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"

#include <string>

namespace {

constexpr engine::Color kUnusableButtonColor{1.0f, 1.0f, 1.0f, 0.5f};
constexpr engine::Color kUnusableUnitColor{0.55f, 0.55f, 0.55f, 1.0f};
constexpr engine::Color kCooldownColor{0.0f, 0.0f, 0.0f, 0.3921569f};
constexpr engine::Color kBoostedCooldownColor{0.0f, 0.7924528f, 0.08559268f, 0.45f};

// Level 3 of 5 reads "Lvl 3"; a unit at or above its maximum reads "Max".
std::string LevelLabel(const UnitData& unit) {
    return unit.Level < unit.MaxLevel ? "Lvl " + std::to_string(unit.Level) : "Max";
}

}  // namespace

void ButtonUnitUI::Awake() {
    _button = GetComponent<engine::ui::Button>();
    _buttonImage = GetComponent<engine::ui::Image>();
    _levelText = battle_ui_detail::FirstInChildren<engine::ui::Text>(GetEntity());
    _cooldownEffectUI = GetComponent<CooldownEffectUI>();
    if (CooldownEffectUI* cooldown = _cooldownEffectUI.Get()) {
        _cooldownFinished = cooldown->OnCooldownFinished.Subscribe([this] { CooldownFinished(); });
    }
}

void ButtonUnitUI::Start() {
    if (LevelManager* level = LevelManager::Instance) {
        _levelStartBoostFinished =
            level->OnLevelStartBoostFinished.Subscribe([this] { LevelStartBoostFinished(); });
    }
}

// Both callbacks capture this button, so they are dropped before it goes away.
void ButtonUnitUI::OnDestroy() {
    _levelStartBoostFinished.Reset();
    _cooldownFinished.Reset();
}

// The order of the checks matters: an empty slot is settled before unitData is read, and a
// creative level before Status is looked at, so a creative deck can use units the player does not
// own.
void ButtonUnitUI::Setup(UnitData* unitData, const engine::ui::UiSprite* defaultSprite,
                         const engine::ui::UiSprite* selectedSprite) {
    _unitData = unitData;
    _defaultSprite = defaultSprite;
    _selectedSprite = selectedSprite;
    // Must follow the sprite assignments above, since it draws one of them. It also clears a
    // selection left from an earlier setup.
    ShowBackground(false);
    engine::ui::Image* unitImage = _unitImage.Get();
    engine::ui::Text* levelText = _levelText.Get();
    engine::ui::Image* buttonImage = _buttonImage.Get();
    CooldownEffectUI* cooldown = _cooldownEffectUI.Get();
    // Stays null when there is no cooldown component, so later colour changes test the overlay by
    // itself.
    engine::ui::Image* overlay = cooldown != nullptr ? cooldown->ImageCooldownEffect() : nullptr;

    if (unitData == nullptr) {
        if (unitImage != nullptr) {
            unitImage->SetEnabled(false);
        }
        SetInteractable(false);
        if (buttonImage != nullptr) {
            buttonImage->SetColor(kUnusableButtonColor);
        }
        if (levelText != nullptr) {
            levelText->SetText("");
        }
        return;
    }

    if (unitImage != nullptr) {
        unitImage->SetEnabled(true);
        unitImage->SetSprite(unitData->UI().Icon());
    }
    const GameManager* game = GameManager::Instance;
    if (game != nullptr && game->SelectedLevelType == GameManager::LevelType::CreativeLevel) {
        if (levelText != nullptr) {
            levelText->SetText(LevelLabel(*unitData));
        }
        if (overlay != nullptr) {
            overlay->SetColor(kCooldownColor);
        }
        // The boost never shortens a creative deck's cooldowns.
        if (engine::Entity* icon = _levelStartBoostIcon.Get()) {
            icon->SetActive(false);
        }
        if (cooldown != nullptr) {
            // A unit with a 10-second cooldown and a multiplier of 0.5 recovers in 5 seconds;
            // without creative level data the time is unchanged.
            const float multiplier = game->CreativeLevel != nullptr
                                         ? game->CreativeLevel->PlayerCreativeCooldownTimeMultiplier
                                         : 1.0f;
            cooldown->SetCooldownTime(unitData->CooldownTime() * multiplier);
        }
        StartCountdown();
        return;
    }

    if (levelText != nullptr) {
        // A locked unit shows the stars it needs instead of a level.
        levelText->SetText(unitData->Status == UnitData::UnitStatus::Locked
                               ? std::to_string(unitData->StarsToUnlock()) +
                                     Constants::StarFilledEmoticonName
                               : LevelLabel(*unitData));
    }
    // Covers every status other than Owned, and returns before any countdown starts, so no
    // finished event from this setup can enable the button.
    if (unitData->Status != UnitData::UnitStatus::Owned) {
        SetInteractable(false);
        if (buttonImage != nullptr) {
            buttonImage->SetColor(kUnusableButtonColor);
        }
        if (unitImage != nullptr) {
            unitImage->SetColor(kUnusableUnitColor);
        }
        return;
    }

    SetInteractable(true);
    const LevelManager* level = LevelManager::Instance;
    const bool boosted = level != nullptr && level->LevelStartBoostActivated;
    if (cooldown != nullptr) {
        // With a factor of 0.5, a 10-second cooldown runs for 5 seconds while the boost is on. The
        // time is set before StartCountdown so that the first countdown already uses it.
        cooldown->SetCooldownTime(unitData->CooldownTime() *
                                  (boosted ? kLevelStartBoostFactor : 1.0f));
    }
    if (overlay != nullptr) {
        overlay->SetColor(boosted ? kBoostedCooldownColor : kCooldownColor);
    }
    if (engine::Entity* icon = _levelStartBoostIcon.Get()) {
        icon->SetActive(boosted);
    }
    // Every usable unit starts the battle recovering.
    StartCountdown();
}

// Also clears the selected look, so a button that was chosen when its unit was sent comes back
// unselected.
void ButtonUnitUI::StartCountdown() {
    SetInteractable(false);
    ShowBackground(false);
    if (CooldownEffectUI* cooldown = _cooldownEffectUI.Get()) {
        cooldown->StartCountdown();
    }
}

// Each click flips the look; _showsSelected holds what is shown now, and ShowBackground updates it
// even when there is no image.
void ButtonUnitUI::ButtonClicked() {
    ShowBackground(!_showsSelected);
}

void ButtonUnitUI::ShowBackground(bool selected) {
    _showsSelected = selected;
    if (engine::ui::Image* image = _buttonImage.Get()) {
        image->SetSprite(selected ? _selectedSprite : _defaultSprite);
    }
}

void ButtonUnitUI::SetInteractable(bool interactable) {
    if (engine::ui::Button* button = _button.Get()) {
        button->SetInteractable(interactable);
    }
}

// The button is enabled whether or not a pulse effect is present; the pulse only draws attention
// to it.
void ButtonUnitUI::CooldownFinished() {
    SetInteractable(true);
    if (PulseEffectUI* pulse = _pulseEffectCountdownFinished.Get()) {
        pulse->PulseOnce();
    }
}

void ButtonUnitUI::LevelStartBoostFinished() {
    // Every button, whatever it showed: a countdown under way keeps its fill
    // and runs on at the whole cooldown's rate.
    if (engine::Entity* icon = _levelStartBoostIcon.Get()) {
        icon->SetActive(false);
    }
    CooldownEffectUI* cooldown = _cooldownEffectUI.Get();
    if (cooldown == nullptr) {
        return;
    }
    // Undoes the multiplication in Setup: with a factor of 0.5, a boosted 5 seconds becomes 10
    // again.
    cooldown->SetCooldownTime(cooldown->CooldownTime() / kLevelStartBoostFactor);
    if (engine::ui::Image* overlay = cooldown->ImageCooldownEffect()) {
        overlay->SetColor(kCooldownColor);
    }
}
