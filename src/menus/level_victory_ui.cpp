/*
 * Stages the victory screen: OnEnable resets the panels and starts a timed routine for faction and
 * arena levels, while Start fills in names, banners, difficulty and the ad reward. Each routine
 * reveals the reward sign and its amounts, then hands over to AnimateEnding, which brings in the
 * ad panel and fades in the way on. Creative battles have no routine, so Start shows their
 * continue button directly. The waits, pops and fades run on real time because the battle is
 * stopped underneath.
 */
#include "menus/level_victory_ui.h"

#include "battle/level_manager.h"
#include "core/arena_level_data.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "menus/level_screen_parts.h"
#include "monetisation/ad_manager.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_effects.h"

#include <algorithm>
#include <string>

namespace {

using Sound = AudioManager::SoundUI::Sound;
using LevelType = GameManager::LevelType;

// Both panels open slightly small and pop past their size before settling.
constexpr float kRewardSignOpenScale = 0.75f;
constexpr float kRewardedAdOpenScale = 0.5f;
// Scale at the top of a pop, before it settles back to 1. The sign goes 0.75, 1.15, 1 and the ad
// panel 0.5, 1.15, 1.
constexpr float kPopPeak = 1.15f;
// Seconds for one leg of a pop, up or down: the sign takes 0.3 seconds in all and the ad panel, at
// 0.2 a leg, 0.4.
constexpr float kRewardSignPopHalf = 0.15f;
constexpr float kRewardedAdPopHalf = 0.2f;
constexpr float kContinueFadeSeconds = 0.5f;

// Each star chimes a little higher than the one before.
float StarPitch(int star) {
    // Stars count from 0, so the third and any later one share the highest pitch.
    switch (star) {
        case 0:
            return 1.0f;
        case 1:
            return 1.25f;
        default:
            return 1.5f;
    }
}

// Fades from the graphic's current alpha up to 1. Each step rewrites only the alpha of the current
// colour, so a tint set meanwhile is kept. If the graphic goes away, the reads give 0 and the
// writes do nothing.
template <typename G>
engine::Tween FadeIn(engine::TweenEngine& tweens, engine::Ref<G> graphic, float seconds) {
    return tweens.To(
        [graphic] {
            const G* g = graphic.Get();
            return g == nullptr ? 0.0f : g->GetColor().a;
        },
        [graphic](float a) {
            if (G* g = graphic.Get()) {
                g->SetColor(g->GetColor().WithAlpha(a));
            }
        },
        1.0f, seconds);
}

template <typename G>
void SetAlpha(const engine::Ref<G>& graphic, float alpha) {
    if (G* g = graphic.Get()) {
        g->SetColor(g->GetColor().WithAlpha(alpha));
    }
}

void PulseOnce(const engine::Ref<PulseEffectUI>& pulse) {
    if (PulseEffectUI* p = pulse.Get()) {
        p->PulseOnce();
    }
}

void ShowBanner(const engine::Ref<engine::ui::Image>& banner, const std::string& sprite) {
    if (engine::ui::Image* image = banner.Get()) {
        image->SetSprite(std::string_view(sprite));
    }
}

}  // namespace

// Puts the panels back to their small, hidden state before Animate, since a pop starts from
// whatever scale it finds. For a creative battle this must run before Start, which shows the
// continue image hidden here.
void LevelVictoryUI::OnEnable() {
    level_screen::SetUniformScale(_rewardSign.Get(), kRewardSignOpenScale);
    level_screen::SetUniformScale(_rewardedAd.Get(), kRewardedAdOpenScale);
    level_screen::SetActive(_rewardSign.Get(), false);
    level_screen::SetActive(_rewardedAd.Get(), false);
    level_screen::SetActive(_continueImage, false);
    const LevelType type = level_screen::SelectedLevelType();
    if (type == LevelType::FactionLevel || type == LevelType::ArenaLevel) {
        Animate();
    }
}

void LevelVictoryUI::Start() {
    const LevelData* level = level_screen::SelectedLevel();
    const GameManager* game = GameManager::Instance;
    switch (level_screen::SelectedLevelType()) {
        // The braces give factionLevel its own scope; without them the later case labels would
        // jump past its initialisation, which C++ rejects.
        case LevelType::FactionLevel: {
            if (level != nullptr) {
                level_screen::SetText(_textLevel, level->Name());
            }
            const FactionLevelData* factionLevel =
                game != nullptr ? game->SelectedFactionLevel.FactionLevelData : nullptr;
            if (game != nullptr && game->PlayerFaction != nullptr) {
                ShowBanner(_playerBanner, game->PlayerFaction->UI().BannerVictory());
            }
            if (factionLevel != nullptr) {
                if (const FactionData* enemy = factionLevel->EnemyFaction()) {
                    ShowBanner(_enemyBanner, enemy->UI().BannerDefeat());
                }
                _difficulty.Show(factionLevel->Difficulty(), _textDifficultyIcons.Get(),
                                 _textDifficulty.Get());
            }
            // Faction and arena wins both end with the ad panel, so both need its amount; the
            // creative branch never shows that panel.
            WriteRewardedAdAmount();
            break;
        }
        case LevelType::ArenaLevel:
            if (level != nullptr) {
                level_screen::SetText(_textLevel, level->Name());
            }
            level_screen::SetActive(_playerBanner, false);
            level_screen::SetActive(_enemyBanner, false);
            _difficulty.Clear(_textDifficultyIcons.Get(), _textDifficulty.Get());
            WriteRewardedAdAmount();
            break;
        // None shares this branch, so a battle run without a game state also gets the creative
        // title and the button back.
        case LevelType::CreativeLevel:
        case LevelType::None:
            // Nothing to win here: the way on is ready at once.
            _difficulty.ShowCreativeTitle(_textLevel.Get());
            level_screen::SetActive(_playerBanner, false);
            level_screen::SetActive(_enemyBanner, false);
            _difficulty.Clear(_textDifficultyIcons.Get(), _textDifficulty.Get());
            level_screen::SetActive(_goBackCreativeButton.Get(), true);
            // No fade runs in this branch, so full opacity has to be set by hand.
            SetAlpha(_continueImage, 1.0f);
            SetAlpha(_continueText, 1.0f);
            level_screen::SetActive(_continueImage, true);
            break;
    }
}

// Clearing the handle leaves Animate nothing old to stop at the next opening.
void LevelVictoryUI::OnDisable() {
    // The routine and the pops stop with the entity; the fades are killed
    // where they stand so a reopened screen starts from its own state.
    _animation = {};
    KillFades();
}

void LevelVictoryUI::ContinueClicked() {
    level_screen::LoadMainMenu(GetWorld());
}

// Stops any earlier run first, so two routines never drive the same panels at once. Creative and
// None leave the handle empty.
void LevelVictoryUI::Animate() {
    StopRoutine(_animation);
    _animation = {};
    switch (level_screen::SelectedLevelType()) {
        case LevelType::ArenaLevel:
            _animation = StartRoutine(AnimateArenaLevel());
            break;
        case LevelType::FactionLevel:
            _animation = StartRoutine(AnimateFactionLevel());
            break;
        case LevelType::CreativeLevel:
        case LevelType::None:
            break;
    }
}

// Plays the faction win in order: stars, reward sign, crystals, coins, ending. With three stars
// the sign appears after about 0.5 + 3 x 0.4 + 0.2 = 1.9 seconds; with crystals to show, the
// continue button starts to fade in at about 4.7.
engine::Routine LevelVictoryUI::AnimateFactionLevel() {
    level_screen::SetActive(_helmet, false);
    // Copied before the first wait, so the routine keeps working from the selection it started
    // with. Without a game state the level is null and the reward texts stay untouched.
    const GameManager::FactionLevel selected = GameManager::Instance != nullptr
                                                   ? GameManager::Instance->SelectedFactionLevel
                                                   : GameManager::FactionLevel{};
    const FactionLevelData* level = selected.FactionLevelData;
    // No stars before this battle means the level had not been won yet, which selects the
    // first-win rewards below.
    const bool firstWin = selected.StarsBeforePlaying == 0;
    co_await engine::WaitRealSeconds{0.5f};

    // Clamped to the number of star slots, because the count indexes _stars in the loop. Without a
    // level manager no star lights up.
    const int stars = LevelManager::Instance != nullptr
                          ? std::clamp(LevelManager::Instance->StarsCollected(), 0,
                                       static_cast<int>(_stars.size()))
                          : 0;
    for (int i = 0; i < stars; ++i) {
        engine::ui::Image* star = _stars[static_cast<std::size_t>(i)].Get();
        if (star != nullptr) {
            star->SetSprite(_starFilled);
        }
        // The chime and the wait happen even for an unwired star, so the rhythm depends only on
        // the count.
        level_screen::PlaySound(Sound::Star, StarPitch(i));
        if (star != nullptr) {
            if (auto* pulse = star->GetComponent<PulseEffectUI>()) {
                pulse->PulseOnce();
            }
        }
        co_await engine::WaitRealSeconds{0.4f};
    }
    co_await engine::WaitRealSeconds{0.2f};

    level_screen::SetActive(_rewardSign.Get(), true);
    level_screen::PlaySound(Sound::Whoosh);
    if (engine::Entity* sign = _rewardSign.Get()) {
        _rewardSignPop = level_screen::Pop(*this, *sign, kPopPeak, kRewardSignPopHalf);
    }
    // Crystals are paid only for a first win: a level offering 5 shows 5 then, and 0 on a replay,
    // which hides the crystal row.
    const int crystals = level != nullptr && firstWin ? level->FirstWinSpecialCurrencyReward() : 0;
    if (crystals <= 0) {
        level_screen::SetActive(_specialCurrencyPulseEffect, false);
    } else {
        level_screen::SetText(_textSpecialCurrencyReward, std::to_string(crystals));
    }
    if (level != nullptr) {
        level_screen::SetText(_textRegularCurrencyReward,
                              std::to_string(firstWin ? level->FirstWinRegularCurrencyReward()
                                                      : level->RegularCurrencyReward()));
    }
    co_await engine::WaitRealSeconds{0.6f};

    // Without crystals both the pulse and its 0.2-second wait are skipped, so the coins follow
    // sooner.
    if (crystals > 0) {
        level_screen::PlaySound(Sound::Whoosh);
        PulseOnce(_specialCurrencyPulseEffect);
        co_await engine::WaitRealSeconds{0.2f};
    }
    level_screen::PlaySound(Sound::Whoosh);
    PulseOnce(_regularCurrencyPulseEffect);
    co_await engine::WaitRealSeconds{0.2f};

    co_await AnimateEnding();
}

// The arena version has no stars: the helmet is shown in their place and the star images are
// hidden. Rewards do not depend on earlier wins, so there is no first-win case, and a missing
// level counts as zero crystals.
engine::Routine LevelVictoryUI::AnimateArenaLevel() {
    level_screen::SetActive(_helmet, true);
    const ArenaLevelData* level =
        GameManager::Instance != nullptr ? GameManager::Instance->SelectedArenaLevel : nullptr;
    for (const auto& star : _stars) {
        level_screen::SetActive(star, false);
    }
    co_await engine::WaitRealSeconds{0.5f};

    level_screen::SetActive(_rewardSign.Get(), true);
    level_screen::PlaySound(Sound::Whoosh);
    if (engine::Entity* sign = _rewardSign.Get()) {
        _rewardSignPop = level_screen::Pop(*this, *sign, kPopPeak, kRewardSignPopHalf);
    }
    const int crystals = level != nullptr ? level->SpecialCurrencyReward() : 0;
    if (level != nullptr) {
        level_screen::SetText(_textRegularCurrencyReward,
                              std::to_string(level->RegularCurrencyReward()));
    }
    if (crystals <= 0) {
        level_screen::SetActive(_specialCurrencyPulseEffect, false);
    } else {
        level_screen::SetText(_textSpecialCurrencyReward, std::to_string(crystals));
    }
    co_await engine::WaitRealSeconds{0.6f};

    // Asks whether the row is visible instead of testing the amount. A row hidden above for zero
    // crystals fails this check, and so does one under a hidden parent.
    const PulseEffectUI* crystalRow = _specialCurrencyPulseEffect.Get();
    if (crystalRow != nullptr && crystalRow->GetEntity().ActiveInHierarchy()) {
        level_screen::PlaySound(Sound::Whoosh);
        PulseOnce(_specialCurrencyPulseEffect);
        co_await engine::WaitRealSeconds{0.2f};
    }
    level_screen::PlaySound(Sound::Whoosh);
    PulseOnce(_regularCurrencyPulseEffect);
    co_await engine::WaitRealSeconds{0.2f};

    co_await AnimateEnding();
}

// Shared last act of both routines. From its start, the ad panel appears after 0.3 seconds, its
// effects begin at 1.3 and the continue button at 1.8, so the offer is seen before the way on.
engine::Routine LevelVictoryUI::AnimateEnding() {
    co_await engine::WaitRealSeconds{0.3f};
    level_screen::SetActive(_rewardedAd.Get(), true);
    level_screen::PlaySound(Sound::Whoosh);
    if (engine::Entity* ad = _rewardedAd.Get()) {
        _rewardedAdPop = level_screen::Pop(*this, *ad, kPopPeak, kRewardedAdPopHalf);
    }
    co_await engine::WaitRealSeconds{1.0f};

    // The panel is looked up again because it may have gone during the wait. That second also
    // outlasts the 0.4-second pop, so the pulse and shine begin on a settled panel.
    if (engine::Entity* ad = _rewardedAd.Get()) {
        if (auto* pulse = ad->GetComponent<PulseEffectUI>()) {
            pulse->SetEnabled(true);
        }
        if (auto* shine = ad->GetComponentInChildren<ShineEffectUI>(true)) {
            shine->SetEnabled(true);
        }
    }
    co_await engine::WaitRealSeconds{0.5f};

    // The image was hidden in OnEnable, so it has to be active again for its fade to be seen.
    level_screen::SetActive(_continueImage, true);
    FadeInContinue();
}

// Ends earlier fades first, so two tweens never write the same alpha. Image and text fade
// separately, and either may be unwired without stopping the other. This component owns both
// tweens.
void LevelVictoryUI::FadeInContinue() {
    KillFades();
    auto& tweens = engine::TweenEngine::Of(GetWorld());
    if (_continueImage) {
        _tweenContinueButtonFadeIn = FadeIn(tweens, _continueImage, kContinueFadeSeconds)
                                         .SetEase(engine::Ease::Linear)
                                         .SetTimeBase(engine::TimeBase::Real)
                                         .SetOwner(this);
    }
    if (_continueText) {
        _tweenContineTextFadeIn = FadeIn(tweens, _continueText, kContinueFadeSeconds)
                                      .SetEase(engine::Ease::Linear)
                                      .SetTimeBase(engine::TimeBase::Real)
                                      .SetOwner(this);
    }
}

// Also runs when no fade has been started yet, as on a first opening, so the handles may be empty.
void LevelVictoryUI::KillFades() {
    _tweenContinueButtonFadeIn.Kill();
    _tweenContineTextFadeIn.Kill();
}

// Writes the amount directly followed by the coin sprite tag, with no space between. Without an ad
// manager the text keeps what it had.
void LevelVictoryUI::WriteRewardedAdAmount() {
    if (AdManager::Instance == nullptr) {
        return;
    }
    level_screen::SetText(_textRewardedAdAmount,
                          std::to_string(AdManager::Instance->CalculateLevelWonReward()) +
                              "<sprite name=\"regularCurrency\">");
}
