// The screen over a won battle: stars light one by one with rising chimes,
// the reward sign shows what the level controller already credited, then
// the ad offer and the continue button. Arena wins show a helmet instead of
// stars; creative battles get a ready continue button and no show. On the
// victory popup's entity, which the HUD opens at time scale 0: everything
// runs on real time and stops when the popup is hidden.
#pragma once

#include "menus/difficulty_presentation.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

#include <array>

namespace engine {
class Entity;
namespace ui {
class Image;
class Text;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class PulseEffectUI;

class LevelVictoryUI final : public engine::Component {
public:
    // Index 0 fills first; a PulseEffectUI sits on each star's entity.
    std::array<engine::Ref<engine::ui::Image>, 3> _stars;
    const engine::ui::UiSprite* _starFilled = nullptr;
    engine::Ref<engine::ui::Text> _textLevel;
    engine::Ref<engine::ui::Text> _textDifficultyIcons;
    engine::Ref<engine::ui::Text> _textDifficulty;
    engine::Ref<engine::Entity> _rewardSign;
    engine::Ref<engine::ui::Text> _textSpecialCurrencyReward;
    // The crystal row is the entity carrying this effect.
    engine::Ref<PulseEffectUI> _specialCurrencyPulseEffect;
    engine::Ref<engine::ui::Text> _textRegularCurrencyReward;
    engine::Ref<PulseEffectUI> _regularCurrencyPulseEffect;
    // Carries a PulseEffectUI and, among its children, a ShineEffectUI; both
    // start disabled and are switched on at the end of the animation.
    engine::Ref<engine::Entity> _rewardedAd;
    engine::Ref<engine::ui::Text> _textRewardedAdAmount;
    // Both start fully transparent; they fade in at the end.
    engine::Ref<engine::ui::Image> _continueImage;
    engine::Ref<engine::ui::Text> _continueText;
    engine::Ref<engine::ui::Image> _playerBanner;
    engine::Ref<engine::ui::Image> _enemyBanner;
    engine::Ref<engine::ui::Image> _helmet;
    engine::Ref<engine::Entity> _goBackCreativeButton;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Back to the main menu at normal speed.
    void ContinueClicked();
    // Starts the animation of the level type; nothing for other types.
    void Animate();
    engine::Routine AnimateFactionLevel();
    engine::Routine AnimateArenaLevel();

private:
    // The common ending: the ad offer pops, its effects start, continue fades in.
    engine::Routine AnimateEnding();
    void FadeInContinue();
    void KillFades();
    void WriteRewardedAdAmount();

    DifficultyPresentation _difficulty;
    engine::RoutineHandle _animation;
    engine::Sequence _rewardSignPop;
    engine::Sequence _rewardedAdPop;
    engine::Tween _tweenContinueButtonFadeIn;
    engine::Tween _tweenContineTextFadeIn;
};
