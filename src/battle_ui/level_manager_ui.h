// The battle's touch interface and popup slot, on the level entity beside
// the level controller and the win tracker. It sets up the unit, item and
// special-attack buttons, turns taps into orders (choose a unit, tap a lane
// to send it; choose an item, tap a lane to place it; fire a special attack),
// keeps the lanes overlay in step with the choice, and shows one popup at a
// time over a dim backdrop with time stopped: pause, run-out, ad watched,
// level-start boost, victory and defeat. It answers the back key and focus
// loss, shows the balances and reacts to rewarded ads.
#pragma once

#include "monetisation/ad_manager.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/tween/tween.h"

#include <memory>
#include <vector>

namespace engine {
class Entity;
namespace ui {
class RectTransform;
class Text;
class VerticalLayoutGroup;
struct UiSprite;
}  // namespace ui
}  // namespace engine

class ButtonUnitUI;
class LaneArea;
class LevelPlaceableItemUI;
class LevelSpecialAttackButtonUI;
class PopupAdWatchedUI;
class PopupYouHaveRunOutUI;
class UnitsCrossedTracker;

class LevelManagerUI final : public engine::Component {
public:
    // Scene wiring. Special-attack button k serves GameManager's
    // SpecialAttacks[k], item button k its PlaceableItems[k], unit button i
    // entry i of the level's unit list.
    std::vector<engine::Ref<LevelSpecialAttackButtonUI>> _levelSpecialAttackButtonsUI;
    engine::Ref<engine::ui::RectTransform> _specialAttackContentRT;
    engine::Ref<engine::ui::RectTransform> _specialAttackIconRT;
    std::vector<engine::Ref<ButtonUnitUI>> _buttonsUnitUI;
    const engine::ui::UiSprite* _buttonUnitDefault = nullptr;
    const engine::ui::UiSprite* _buttonUnitSelected = nullptr;
    std::vector<engine::Ref<LevelPlaceableItemUI>> _buttonsPlaceableItemUI;
    const engine::ui::UiSprite* _buttonPlaceableItemDefault = nullptr;
    const engine::ui::UiSprite* _buttonPlaceableItemSelected = nullptr;
    engine::Ref<engine::Entity> _clickLanePlaceableItemHintText;
    // A world-space panel over the battlefield, shown while a unit or an
    // item is chosen; its layout group stacks the lanes, lane 0 on top.
    engine::Ref<engine::Entity> LanesCanvas;
    engine::Ref<engine::ui::VerticalLayoutGroup> _lanesLayoutGroup;
    std::vector<engine::Ref<LaneArea>> _lanes;
    engine::Ref<engine::Entity> _blur;
    engine::Ref<engine::Entity> _iapMenu;
    engine::Ref<engine::Entity> _pauseMenu;
    engine::Ref<engine::Entity> _victoryMenu;
    engine::Ref<engine::Entity> _victoryMenuCreative;
    engine::Ref<engine::Entity> _defeatMenu;
    engine::Ref<engine::Entity> _popupLevelStartBoost;
    engine::Ref<PopupYouHaveRunOutUI> _popupYouHaveRunOutUI;
    engine::Ref<PopupAdWatchedUI> _popupWatchedAdUI;
    engine::Ref<engine::ui::Text> _specialCurrencyAmountText;
    engine::Ref<engine::ui::Text> _regularCurrencyAmountText;
    engine::Ref<engine::Entity> _toastError;
    engine::Ref<engine::Entity> _levelStartBoostTimer;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Bound to the interface's buttons.
    void ButtonUnitClicked(int index);
    void ButtonPlaceableItemClicked(int index);
    void ButtonLaneClicked(int index);
    // The drawer's toggle: opens or closes it.
    void ButtonSpecialAttackClicked();
    void ButtonSpecialAttackClicked(int index);
    void EnablePopup(engine::Entity* popup);
    void DisablePopup(bool reenableTime);
    void ShowRewardedAdLevelWonClicked();
    void ShowRewardedAdLevelTimeBasedBoostClicked();
    void PopupAdWatchedClaimClicked();
    void LevelStartBoostClicked();
    void CreativeGoBackButtonClicked();

    // An item placed without the HUD (the player bot places at its own x):
    // its button shows what is left.
    void PlaceableItemPlacedElsewhere(int index);

    engine::Entity* CurrentPopup() const { return _currentPopup.Get(); }
    bool SpecialAttackContentEnabled() const { return _specialAttackContentEnabled; }

private:
    void SetupLanes();
    void ToggleLanesPlaceUnitEffect(bool toggleOn);
    void SetLanesColor(bool unitSelected);
    void UnselectUnitButton();
    void UnselectPlaceableItemButton();
    void SetLanesShown(bool shown);
    void SetHintShown(bool shown);
    ButtonUnitUI* UnitButton(int index) const;
    LevelPlaceableItemUI* ItemButton(int index) const;
    void HandleBackKey();
    // Writes the owned count of item (or special attack) index on button.
    template <typename Button>
    void ShowOwned(Button* button, int index, bool item);
    bool BackKeyBlocked() const;

    void OnSpecialCurrencyChanged(bool increased);
    void OnRegularCurrencyChanged(bool increased);
    void AdManager_OnRewardedAdWatched(const std::shared_ptr<AdManager::Reward>& reward);
    void AdManager_OnShowAdFailed();
    void LevelManager_OnLevelStartBoostFinished();
    void _unitsCrossedTracker_OnBattleWon(bool won);

    engine::Ref<UnitsCrossedTracker> _unitsCrossedTracker;
    bool _specialAttackContentEnabled = false;
    engine::Ref<engine::Entity> _currentPopup;
    engine::Tween _drawerTween;
    engine::Tween _drawerIconTween;
    engine::Subscription _battleWon;
    engine::Subscription _specialCurrencyChanged;
    engine::Subscription _regularCurrencyChanged;
    engine::Subscription _rewardedAdWatched;
    engine::Subscription _showAdFailed;
    engine::Subscription _levelStartBoostFinished;
    engine::Subscription _focusChanged;
};
