/*
 * Fills the popup from a level's data and reports the level's start, which it triggers itself only
 * after a rewarded ad. PopulateUI writes the labels and banners; the level name it puts in
 * _textLevel is later read back for analytics, so it has to run before a start is reported. On the
 * ad path, WatchAdClicked requests the ad and the handlers subscribed in OnEnable take the result:
 * success goes on to the map menu, failure to a toast.
 */
#include "menus/popup_level_ui.h"

#include "analytics/analytics_manager.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "menus/level_screen_parts.h"
#include "menus/map_menu_ui.h"
#include "platform/core/log.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"

#include <array>

namespace {

// One star on the top line, two below: the first star won fills the top,
// the second the bottom left, the third the bottom right.
constexpr std::array<std::string_view, 3> kStarsTexts{
    "<sprite name=\"starUnfilled\">\n<sprite name=\"starFilled\"><sprite name=\"starUnfilled\">",
    "<sprite name=\"starFilled\">\n<sprite name=\"starFilled\"><sprite name=\"starUnfilled\">",
    "<sprite name=\"starFilled\">\n<sprite name=\"starFilled\"><sprite name=\"starFilled\">",
};

// With no image or no faction the banner keeps the sprite it had.
void ShowBanner(const engine::Ref<engine::ui::Image>& banner, const FactionData* faction) {
    engine::ui::Image* image = banner.Get();
    if (image != nullptr && faction != nullptr) {
        image->SetSprite(std::string_view(faction->UI().BannerVictory()));
    }
}

}  // namespace

// The count is shifted to a zero-based index: 2 stars read entry 1, with the top and bottom-left
// stars filled. The view points at a string literal, so it stays valid after the call.
std::optional<std::string_view> PopupLevelUI::StarsText(int stars) {
    if (stars < 1 || stars > static_cast<int>(kStarsTexts.size())) {
        return std::nullopt;
    }
    return kStarsTexts[static_cast<std::size_t>(stars - 1)];
}

void PopupLevelUI::OnEnable() {
    // The lambdas capture this, so the subscriptions must not outlive the open popup; OnDisable
    // resets them.
    if (AdManager* ads = AdManager::Instance) {
        _showAdFailed = ads->OnShowAdFailed.Subscribe([this] { AdManager_OnShowAdFailed(); });
        _rewardedAdWatched = ads->OnRewardedAdWatched.Subscribe(
            [this](const std::shared_ptr<AdManager::Reward>& reward) {
                AdManager_OnRewardedAdWatched(reward);
            });
    }
}

void PopupLevelUI::OnDisable() {
    _showAdFailed.Reset();
    _rewardedAdWatched.Reset();
    SetCrystalRowShown(false);
}

void PopupLevelUI::PopulateUI(const FactionLevelData& level) {
    // Cleared first because a level without stars writes nothing further down and would otherwise
    // keep the previous level's stars.
    level_screen::SetText(_textStarsCollected, "");
    level_screen::SetText(_textLevel, level.Name());
    if (const GameManager* game = GameManager::Instance) {
        ShowBanner(_playerBanner, game->PlayerFaction);
    }
    // Both armies show their victory art on the way into the battle.
    ShowBanner(_enemyBanner, level.EnemyFaction());

    if (level.StarsCollected > 0) {
        if (const auto text = StarsText(level.StarsCollected)) {
            level_screen::SetText(_textStarsCollected, std::string(*text));
        }
    }

    _difficulty.Show(level.Difficulty(), _textDifficultyIcons.Get(), _textDifficulty.Get());

    // Stars tell a first win from a replay. With 0 stars, a first win worth 100 coins and 5
    // crystals shows both figures; with 2 stars only the replay coins appear.
    if (level.StarsCollected != 0) {
        // A replay pays coins only.
        level_screen::SetText(_textRegularCurrencyAmountReward,
                              std::to_string(level.RegularCurrencyReward()));
        SetCrystalRowShown(false);
    } else {
        level_screen::SetText(_textRegularCurrencyAmountReward,
                              std::to_string(level.FirstWinRegularCurrencyReward()));
        const int crystals = level.FirstWinSpecialCurrencyReward();
        // Zero crystals hide the whole row instead of showing a 0. Each branch sets the row, so
        // nothing carries over from the level shown before.
        if (crystals <= 0) {
            SetCrystalRowShown(false);
        } else {
            SetCrystalRowShown(true);
            level_screen::SetText(_textSpecialCurrencyAmountReward, std::to_string(crystals));
        }
    }

    if (PulseEffectUI* pulse = _pulseEffectUI.Get()) {
        pulse->PulseOnce();
    }
}

// Only reports the start; false marks a start without an ad, where the ad path sends true.
void PopupLevelUI::ButtonPlayLevelClickedAnalytics() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance) {
        analytics->LevelStartedEvent(LevelName(), false);
    }
}

void PopupLevelUI::WatchAdClicked() {
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowRewardedAds(AdManager::PlacementLevelStartBoost);
        return;
    }
    // Without an ad manager there is no ad to show, which the player hears as a failure.
    AdManager_OnShowAdFailed();
}

void PopupLevelUI::AdManager_OnShowAdFailed() {
    level_screen::PlaySound(AudioManager::SoundUI::Sound::Click);
    ToastUI* toast = _toast.Get();
    if (toast == nullptr) {
        return;
    }
    auto* localization = GetWorld().GetService<engine::Localization>();
    toast->Show(localization != nullptr
                    ? localization->GetString("GeneralPopups", "toastNetworkError")
                    : std::string());
}

void PopupLevelUI::AdManager_OnRewardedAdWatched(
    const std::shared_ptr<AdManager::Reward>& /*reward*/) {
    // The boost itself waits in the ad manager for the battle to take it.
    const AdManager* ads = AdManager::Instance;
    // The event also fires for ads of other placements, such as the star reward's, which must not
    // start a battle.
    if (ads == nullptr || ads->CurrentPlacement() != AdManager::PlacementLevelStartBoost) {
        return;
    }
    // Reported here because the map menu is called directly below, without
    // ButtonPlayLevelClickedAnalytics, which would send false.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance) {
        analytics->LevelStartedEvent(LevelName(), true);
    }
    if (MapMenuUI* map = _mapMenuUI.Get()) {
        map->ButtonPlayLevelClicked();
    } else {
        engine::Log().error("Level popup: no map menu to start the level from");
    }
}

void PopupLevelUI::SetCrystalRowShown(bool shown) {
    if (const engine::ui::Text* amount = _textSpecialCurrencyAmountReward.Get()) {
        level_screen::SetActive(amount->GetEntity().Parent(), shown);
    }
}

// The popup keeps the name nowhere but in the label; without the label the event gets an empty
// name.
std::string PopupLevelUI::LevelName() const {
    const engine::ui::Text* text = _textLevel.Get();
    return text != nullptr ? text->GetText() : std::string();
}
