// The popup of one campaign level, opened from its city on the map: name,
// both armies' banners, the stars won, the difficulty and what a win pays
// (the first win's coins and crystals, or the replay's coins). Play starts
// the battle; the ad button starts it after a rewarded ad that grants the
// level-start boost. Listens to the ad manager only while open.
#pragma once

#include "menus/difficulty_presentation.h"
#include "monetisation/ad_manager.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class FactionLevelData;
class MapMenuUI;
class PulseEffectUI;
class ToastUI;

class PopupLevelUI final : public engine::Component {
public:
    engine::Ref<PulseEffectUI> _pulseEffectUI;
    engine::Ref<engine::ui::Text> _textStarsCollected;
    engine::Ref<engine::ui::Text> _textLevel;
    engine::Ref<engine::ui::Text> _textDifficultyIcons;
    engine::Ref<engine::ui::Text> _textDifficulty;
    // The crystal row is this text's parent entity.
    engine::Ref<engine::ui::Text> _textSpecialCurrencyAmountReward;
    engine::Ref<engine::ui::Text> _textRegularCurrencyAmountReward;
    engine::Ref<engine::ui::Image> _playerBanner;
    engine::Ref<engine::ui::Image> _enemyBanner;
    engine::Ref<MapMenuUI> _mapMenuUI;
    engine::Ref<ToastUI> _toast;

    void OnEnable() override;
    void OnDisable() override;

    void PopulateUI(const FactionLevelData& level);
    // Bound to the play button beside MapMenuUI::ButtonPlayLevelClicked.
    void ButtonPlayLevelClickedAnalytics();
    void WatchAdClicked();
    void AdManager_OnShowAdFailed();
    void AdManager_OnRewardedAdWatched(const std::shared_ptr<AdManager::Reward>& reward);

    // The popup's two-line star text for 1 to 3 stars; nothing otherwise.
    static std::optional<std::string_view> StarsText(int stars);

private:
    void SetCrystalRowShown(bool shown);
    std::string LevelName() const;

    DifficultyPresentation _difficulty;
    engine::Subscription _showAdFailed;
    engine::Subscription _rewardedAdWatched;
};
