/*
 * Turns battle HUD taps, the back key, focus loss and ad results into calls on the level, and
 * keeps buttons, lanes and popups in step with it. The selection lives in LevelManager as
 * SelectedUnit and SelectedPlaceableItem: choosing one kind clears the other, and a lane tap
 * spends what is set. Popups go through EnablePopup and DisablePopup, which share the blur, the
 * time scale and _currentPopup. Start lays out the lanes and hands their heights to the level
 * before the overlay is hidden.
 */
#include "battle_ui/level_manager_ui.h"

#include "battle/level_manager.h"
#include "battle/units_crossed_tracker.h"
#include "battle_ui/button_unit_ui.h"
#include "battle_ui/cooldown_effect_ui.h"
#include "battle_ui/lane_area.h"
#include "battle_ui/level_placeable_item_ui.h"
#include "battle_ui/level_special_attack_button_ui.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "monetisation/popup_dont_close_android_button.h"
#include "monetisation/popup_you_have_run_out_ui.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_effects.h"

#include <string>

namespace {

constexpr float kDrawerSeconds = 0.1f;
constexpr float kDrawerOpenIconAngle = -90.0f;

void PlayUi(AudioManager::SoundUI::Sound sound) {
    if (AudioManager* audio = AudioManager::Instance) {
        audio->PlaySound(sound);
    }
}

// A reference that is not wired is skipped, so callers need no test of their own for optional
// parts.
void SetShown(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (entity) {
        entity->SetActive(shown);
    }
}

// Gives null both for an index outside the list and for an empty slot, so one null test covers
// both. A list of 3 answers null for -1 and for 3.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].Get();
}

}  // namespace

void LevelManagerUI::Awake() {
    // Subscribed before the level controller (which listens from its Start),
    // so the end popup is up before the rewards are counted.
    _unitsCrossedTracker = GetComponent<UnitsCrossedTracker>();
    if (_unitsCrossedTracker) {
        _battleWon = _unitsCrossedTracker->OnBattleWon.Subscribe(
            [this](bool won) { _unitsCrossedTracker_OnBattleWon(won); });
    }
}

void LevelManagerUI::OnEnable() {
    if (GameManager* game = GameManager::Instance) {
        _specialCurrencyChanged = game->OnSpecialCurrencyChanged.Subscribe(
            [this](bool increased) { OnSpecialCurrencyChanged(increased); });
        _regularCurrencyChanged = game->OnRegularCurrencyChanged.Subscribe(
            [this](bool increased) { OnRegularCurrencyChanged(increased); });
    }
    if (AdManager* ads = AdManager::Instance) {
        _rewardedAdWatched = ads->OnRewardedAdWatched.Subscribe(
            [this](const std::shared_ptr<AdManager::Reward>& reward) {
                AdManager_OnRewardedAdWatched(reward);
            });
        _showAdFailed = ads->OnShowAdFailed.Subscribe([this] { AdManager_OnShowAdFailed(); });
    }
    if (auto* input = GetWorld().GetService<engine::Input>()) {
        _focusChanged = input->OnApplicationFocus.Subscribe([this](bool focused) {
            // Leaving the game mid-battle pauses it, quietly.
            if (!focused && !_currentPopup) {
                // Opened only when no popup is up. A second one would overwrite _currentPopup, and
                // DisablePopup would then hide just the newer one.
                EnablePopup(_pauseMenu.Get());
            }
        });
    }
}

void LevelManagerUI::Start() {
    LevelManager* level = LevelManager::Instance;
    if (level != nullptr) {
        _levelStartBoostFinished = level->OnLevelStartBoostFinished.Subscribe(
            [this] { LevelManager_OnLevelStartBoostFinished(); });
    }
    // The currency events report changes, so both handlers are called once by hand to show the
    // starting amounts.
    OnSpecialCurrencyChanged(false);
    OnRegularCurrencyChanged(false);

    if (_specialAttackContentRT) {
        const engine::Vec2 at = _specialAttackContentRT->AnchoredPosition();
        // Parks the drawer one width to the left of its open position, x = 0. This agrees with the
        // closed flag set below, from which the first tap works out where to slide.
        _specialAttackContentRT->SetAnchoredPosition({-_specialAttackContentRT->Size().x, at.y});
    }
    _specialAttackContentEnabled = false;

    for (const auto& button : _buttonsPlaceableItemUI) {
        if (button) {
            button->Setup(_buttonPlaceableItemDefault, _buttonPlaceableItemSelected);
        }
    }
    if (level != nullptr) {
        const std::vector<UnitData*>& units = level->PlayerUnits();
        // Too few units is logged but tolerated: with 6 buttons and 4 units, buttons 4 and 5 get
        // null below and become empty slots.
        if (units.size() < _buttonsUnitUI.size()) {
            engine::Log().error("Level Manager UI: {} unit buttons but {} units in the list",
                                _buttonsUnitUI.size(), units.size());
        }
        for (std::size_t i = 0; i < _buttonsUnitUI.size(); ++i) {
            if (_buttonsUnitUI[i]) {
                _buttonsUnitUI[i]->Setup(i < units.size() ? units[i] : nullptr, _buttonUnitDefault,
                                         _buttonUnitSelected);
            }
        }
    }

    // SetupLanes gives the overlay back in the state it found it, so the hiding has to follow as a
    // step of its own.
    SetupLanes();
    SetLanesShown(false);
    ToggleLanesPlaceUnitEffect(false);
    SetHintShown(false);

    // With the boost on, its popup holds the battle at time scale 0, and the countdown is started
    // from LevelStartBoostClicked. Without it the timer has nothing to show and is hidden.
    if (level != nullptr && level->LevelStartBoostActivated) {
        EnablePopup(_popupLevelStartBoost.Get());
        PlayUi(AudioManager::SoundUI::Sound::AdPopupWatched);
    } else {
        SetShown(_levelStartBoostTimer, false);
    }
}

void LevelManagerUI::Update() {
    auto* input = GetWorld().GetService<engine::Input>();
    if (input != nullptr && input->BackPressed()) {
        HandleBackKey();
    }
}

void LevelManagerUI::OnDisable() {
    _specialCurrencyChanged.Reset();
    _regularCurrencyChanged.Reset();
    _rewardedAdWatched.Reset();
    _showAdFailed.Reset();
    _levelStartBoostFinished.Reset();
    _focusChanged.Reset();
}

// --- lanes -----------------------------------------------------------------

void LevelManagerUI::SetupLanes() {
    // Sizes the overlay to the camera's view in world units, lets the layout group place the
    // lanes, then reads their centres back for the level. Tap areas and spawn heights thus come
    // from the same layout.
    LevelManager* level = LevelManager::Instance;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (level == nullptr || level->SelectedLevelData == nullptr || camera == nullptr ||
        !LanesCanvas) {
        engine::Log().error("Level Manager UI: no level, camera or lanes overlay to lay out");
        return;
    }
    // The orthographic size is half the view's height: a size of 5 gives h = 10, and with an
    // aspect of 2, w = 20.
    const float h = 2.0f * camera->OrthographicSize();
    const float w = h * camera->Aspect();
    auto* canvasRect = LanesCanvas->GetComponent<engine::ui::RectTransform>();
    if (canvasRect == nullptr) {
        engine::Log().error("Level Manager UI: the lanes overlay has no rectangle");
        return;
    }
    canvasRect->SetSizeDelta({w, h});
    // The overlay is hidden again right after, but its lanes must be placed
    // now: their heights are where the units walk.
    const bool wasActive = LanesCanvas->ActiveSelf();
    LanesCanvas->SetActive(true);

    const int n = level->SelectedLevelData->Lanes();
    if (_lanesLayoutGroup) {
        _lanesLayoutGroup->SetChildAlignment(n == 5 ? engine::ui::TextAnchor::LowerCenter
                                                    : engine::ui::TextAnchor::MiddleCenter);
    }
    for (int i = 0; i < static_cast<int>(_lanes.size()); ++i) {
        LaneArea* lane = _lanes[static_cast<std::size_t>(i)].Get();
        if (lane == nullptr) {
            continue;
        }
        // With 3 lanes in the level and 5 wired, indices 3 and 4 are switched off. This happens
        // ahead of the rebuild, so the layout is worked out with the final set of lanes.
        if (i > n - 1) {
            lane->GetEntity().SetActive(false);
            continue;
        }
        lane->GetEntity().SetActive(true);
        // LaneArea looks its rectangle up in Awake, so this is null for a lane that has not woken
        // yet. Just the width is changed; the lane keeps its height.
        if (engine::ui::RectTransform* rt = lane->RectTransform()) {
            rt->SetSizeDelta({w, rt->SizeDelta().y});
        }
        if (ShineEffectUI* shine = lane->PlaceUnitEffect.Get()) {
            float effectWidth = 0.0f;
            if (auto* effectRect = shine->GetComponent<engine::ui::RectTransform>()) {
                effectWidth = effectRect->Size().x;
            }
            // The sweep ends beyond the view's width by the width of the effect itself: w = 20 and
            // an effect 3 wide give 23. An effect with no rectangle ends at w.
            shine->_endPosX = w + effectWidth;
        }
    }

    // Forced now because the loop below reads the lane rectangles straight away. Left to a later
    // layout pass, they would still have their old places.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*canvasRect);
    std::vector<float> heights;
    for (int i = 0; i < n && i < static_cast<int>(_lanes.size()); ++i) {
        if (LaneArea* lane = _lanes[static_cast<std::size_t>(i)].Get();
            lane != nullptr && lane->RectTransform() != nullptr) {
            heights.push_back(lane->RectTransform()->WorldRect().Center().y);
        }
    }
    LanesCanvas->SetActive(wasActive);
    // With every lane wired, entry i is the height of lane i.
    level->SetSpawnPositions(heights);
}

void LevelManagerUI::ToggleLanesPlaceUnitEffect(bool toggleOn) {
    for (const auto& lane : _lanes) {
        if (lane && lane->PlaceUnitEffect) {
            lane->PlaceUnitEffect->GetEntity().SetActive(toggleOn);
        }
    }
}

// Units and items share one overlay, so the tint is set anew whenever a first unit or first item
// is chosen.
void LevelManagerUI::SetLanesColor(bool unitSelected) {
    for (const auto& lane : _lanes) {
        if (lane) {
            lane->SetColor(unitSelected);
        }
    }
}

void LevelManagerUI::SetLanesShown(bool shown) {
    SetShown(LanesCanvas, shown);
}

void LevelManagerUI::SetHintShown(bool shown) {
    SetShown(_clickLanePlaceableItemHintText, shown);
}

ButtonUnitUI* LevelManagerUI::UnitButton(int index) const {
    return At(_buttonsUnitUI, index);
}

LevelPlaceableItemUI* LevelManagerUI::ItemButton(int index) const {
    return At(_buttonsPlaceableItemUI, index);
}

// --- choosing and sending --------------------------------------------------

void LevelManagerUI::ButtonUnitClicked(int index) {
    // A first tap opens the lanes, a tap on the chosen unit cancels it, and a tap on another moves
    // the choice. With unit 0 chosen and button 2 tapped, button 0 is toggled back and button 2
    // toggled on while the lanes stay up.
    LevelManager* level = LevelManager::Instance;
    if (level == nullptr) {
        return;
    }
    // Has to come before the lanes are shown below, because dropping a chosen item hides them.
    UnselectPlaceableItemButton();
    UnitData* unit = level->GetUnit(index);
    // The null test matters for an empty slot: its unit is null, which would equal an empty
    // selection and pass for a second tap on the chosen unit.
    if (level->SelectedUnit != nullptr && level->SelectedUnit == unit) {
        level->SelectedUnit = nullptr;
        if (ButtonUnitUI* button = UnitButton(index)) {
            button->ButtonClicked();
        }
        SetLanesShown(false);
        ToggleLanesPlaceUnitEffect(false);
        return;
    }
    if (level->SelectedUnit == nullptr) {
        ToggleLanesPlaceUnitEffect(true);
        SetLanesColor(true);
        SetLanesShown(true);
    } else if (ButtonUnitUI* previous = UnitButton(level->GetUnitIndex(level->SelectedUnit))) {
        // ButtonClicked is a toggle, so the old button gets exactly one call. Its index is looked
        // up before SelectUnit changes the selection.
        previous->ButtonClicked();
    }
    level->SelectUnit(index);
    if (ButtonUnitUI* button = UnitButton(index)) {
        button->ButtonClicked();
    }
}

void LevelManagerUI::ButtonPlaceableItemClicked(int index) {
    LevelManager* level = LevelManager::Instance;
    GameManager* game = GameManager::Instance;
    if (level == nullptr || game == nullptr || index < 0 ||
        index >= static_cast<int>(game->PlaceableItems.size())) {
        return;
    }
    // Done before the stock is checked, so even a tap on an item that has run out drops the chosen
    // unit and hides its lanes.
    UnselectUnitButton();
    PlaceableItemData* item = game->PlaceableItems[static_cast<std::size_t>(index)];
    if (level->SelectedPlaceableItem != nullptr && level->SelectedPlaceableItem == item) {
        level->SelectedPlaceableItem = nullptr;
        if (LevelPlaceableItemUI* button = ItemButton(index)) {
            button->ButtonClicked();
        }
        SetHintShown(false);
        SetLanesShown(false);
        return;
    }
    // The test is for exactly 0, so a negative count also passes as something to place.
    if (item->QuantityOwned != 0) {
        if (level->SelectedPlaceableItem == nullptr) {
            SetHintShown(true);
            SetLanesColor(false);
            SetLanesShown(true);
        } else if (LevelPlaceableItemUI* previous =
                       ItemButton(level->GetPlaceableItemIndex(level->SelectedPlaceableItem))) {
            previous->ButtonClicked();
        }
        // Set after the previous button was found, since that lookup goes through the old value.
        level->SelectedPlaceableItem = item;
        if (LevelPlaceableItemUI* button = ItemButton(index)) {
            button->ButtonClicked();
        }
        return;
    }
    // Nothing is owned here. If another item was chosen earlier, it stays chosen, with its lanes
    // and hint, behind the popup.
    if (_popupYouHaveRunOutUI) {
        _popupYouHaveRunOutUI->SetupUI(item);
        EnablePopup(&_popupYouHaveRunOutUI->GetEntity());
    }
}

// Does nothing without a chosen unit. SelectedUnit is cleared last because it is needed to find
// the button whose sprite is toggled back.
void LevelManagerUI::UnselectUnitButton() {
    LevelManager* level = LevelManager::Instance;
    if (level == nullptr || level->SelectedUnit == nullptr) {
        return;
    }
    ToggleLanesPlaceUnitEffect(false);
    SetLanesShown(false);
    if (ButtonUnitUI* button = UnitButton(level->GetUnitIndex(level->SelectedUnit))) {
        button->ButtonClicked();
    }
    level->SelectedUnit = nullptr;
}

// Mirrors UnselectUnitButton, with the hint in place of the shine. The selection is again cleared
// after the button lookup that depends on it.
void LevelManagerUI::UnselectPlaceableItemButton() {
    LevelManager* level = LevelManager::Instance;
    if (level == nullptr || level->SelectedPlaceableItem == nullptr) {
        return;
    }
    SetHintShown(false);
    SetLanesShown(false);
    if (LevelPlaceableItemUI* button =
            ItemButton(level->GetPlaceableItemIndex(level->SelectedPlaceableItem))) {
        button->ButtonClicked();
    }
    level->SelectedPlaceableItem = nullptr;
}

void LevelManagerUI::ButtonLaneClicked(int index) {
    LevelManager* level = LevelManager::Instance;
    GameManager* game = GameManager::Instance;
    if (level == nullptr || game == nullptr) {
        return;
    }
    // The overlay closes whatever is chosen; with neither a unit nor an item set, this is all the
    // tap does.
    SetLanesShown(false);
    if (level->SelectedUnit != nullptr) {
        ToggleLanesPlaceUnitEffect(false);
        level->SpawnUnit(index, level->SelectedUnit);
        level->SelectedUnit = nullptr;
        // One unit sent puts every usable unit button into its cooldown.
        const bool faction = game->SelectedLevelType == GameManager::LevelType::FactionLevel;
        const std::vector<UnitData*>& units = level->PlayerUnits();
        for (std::size_t i = 0; i < _buttonsUnitUI.size(); ++i) {
            ButtonUnitUI* button = _buttonsUnitUI[i].Get();
            // An empty slot has no unit to recover, and buttons past the end of the unit list are
            // skipped as well.
            if (button == nullptr || i >= units.size() || units[i] == nullptr) {
                continue;
            }
            // In a faction level a unit that is not owned gets no countdown. In the other level
            // types every filled slot starts one, whatever its status.
            if (!faction || units[i]->Status == UnitData::UnitStatus::Owned) {
                // StartCountdown also shows the button unselected, so the sent unit's button needs
                // no ButtonClicked; that toggle would turn it back on.
                button->StartCountdown();
            }
        }
        PlayUi(AudioManager::SoundUI::Sound::UnitLaneClick);
        return;
    }
    if (PlaceableItemData* item = level->SelectedPlaceableItem) {
        level->SpawnPlaceableItem(index);
        if (LevelPlaceableItemUI* button = ItemButton(level->GetPlaceableItemIndex(item))) {
            // The count is read after SpawnPlaceableItem, so the button gets the amount left by
            // the placing.
            button->Consumed(item->QuantityOwned);
            button->ButtonClicked();
        }
        level->SelectedPlaceableItem = nullptr;
        SetHintShown(false);
        PlayUi(AudioManager::SoundUI::Sound::PlaceableItemLaneClick);
    }
}

// --- special attacks -------------------------------------------------------

void LevelManagerUI::ButtonSpecialAttackClicked() {
    if (!_specialAttackContentRT) {
        return;
    }
    engine::ui::RectTransform* drawer = _specialAttackContentRT.Get();
    // For a drawer 300 wide, a tap while open heads for x = -300 and turns the icon to 0 degrees;
    // a tap while closed heads for 0 and -90. The flag flips at once, so a tap in the middle of a
    // slide reverses it.
    const float endX = _specialAttackContentEnabled ? -drawer->Size().x : 0.0f;
    const float angle = _specialAttackContentEnabled ? 0.0f : kDrawerOpenIconAngle;
    _specialAttackContentEnabled = !_specialAttackContentEnabled;

    engine::TweenEngine& tweens = engine::TweenEngine::Of(GetWorld());
    // Stops a slide still under way, or two tweens would write the same x. The new one sets off
    // from wherever the drawer stands.
    _drawerTween.Kill();
    // The tween calls the lambdas on later frames, so they hold a Ref they can test instead of a
    // raw pointer to a drawer that may be gone by then.
    engine::Ref<engine::ui::RectTransform> ref(drawer);
    _drawerTween = tweens
                       .To([ref] { return ref ? ref->AnchoredPosition().x : 0.0f; },
                           [ref](float x) {
                               if (ref) {
                                   ref->SetAnchoredPosition({x, ref->AnchoredPosition().y});
                               }
                           },
                           endX, kDrawerSeconds)
                       .SetEase(engine::Ease::Linear)
                       .SetOwner(&drawer->GetEntity());
    if (_specialAttackIconRT) {
        _drawerIconTween.Kill();
        _drawerIconTween =
            engine::RotateTo(_specialAttackIconRT->GetEntity(), angle, kDrawerSeconds)
                .SetEase(engine::Ease::Linear);
    }
}

// A special attack is not selected first and needs no lane: the tap consumes it at once. With none
// owned the run-out popup opens instead, and an index outside the list is ignored.
void LevelManagerUI::ButtonSpecialAttackClicked(int index) {
    GameManager* game = GameManager::Instance;
    LevelManager* level = LevelManager::Instance;
    if (game == nullptr || level == nullptr || index < 0 ||
        index >= static_cast<int>(game->SpecialAttacks.size())) {
        return;
    }
    SpecialAttackData* data = game->SpecialAttacks[static_cast<std::size_t>(index)];
    if (data->QuantityOwned != 0) {
        level->ConsumeSpecialAttack(index);
        if (LevelSpecialAttackButtonUI* button = At(_levelSpecialAttackButtonsUI, index)) {
            button->Consumed();
        }
        return;
    }
    if (_popupYouHaveRunOutUI) {
        _popupYouHaveRunOutUI->SetupUI(data);
        EnablePopup(&_popupYouHaveRunOutUI->GetEntity());
    }
}

// --- popups ----------------------------------------------------------------

void LevelManagerUI::EnablePopup(engine::Entity* popup) {
    // Game time stops and the blur comes up even if the popup is null. The popup named by
    // _currentPopup is not hidden here, so a caller that swaps popups has to call DisablePopup
    // first.
    GetWorld().GetTime().SetTimeScale(0.0f);
    SetShown(_blur, true);
    _currentPopup = popup;
    if (popup != nullptr) {
        popup->SetActive(true);
    }
}

// Pass false when another popup follows directly, so that the battle does not run in between.
// Otherwise the scale is set to 1, not to the value it had before the popup.
void LevelManagerUI::DisablePopup(bool reenableTime) {
    if (reenableTime) {
        GetWorld().GetTime().SetTimeScale(1.0f);
    }
    SetShown(_blur, false);
    if (_currentPopup) {
        _currentPopup->SetActive(false);
    }
    _currentPopup = nullptr;
}

bool LevelManagerUI::BackKeyBlocked() const {
    for (PopupDontCloseAndroidButton* blocker : GetWorld().FindAll<PopupDontCloseAndroidButton>()) {
        // The blocker's parents count too, so one inside a hidden popup does not block the key.
        if (blocker->GetEntity().ActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

void LevelManagerUI::HandleBackKey() {
    // With no popup up, back opens the pause menu, so a second press reaches the code below and
    // closes it again.
    if (!_currentPopup) {
        EnablePopup(_pauseMenu.Get());
        PlayUi(AudioManager::SoundUI::Sound::Click);
        return;
    }
    if (BackKeyBlocked()) {
        return;
    }
    engine::Entity* current = _currentPopup.Get();
    // Back closes just these three. Others, such as the victory and defeat menus, ignore the key,
    // so it cannot set a finished battle running again.
    const bool closable = current == _pauseMenu.Get() || current == _iapMenu.Get() ||
                          (_popupYouHaveRunOutUI && current == &_popupYouHaveRunOutUI->GetEntity());
    if (closable) {
        DisablePopup(true);
        PlayUi(AudioManager::SoundUI::Sound::GoBackClick);
    }
}

void LevelManagerUI::_unitsCrossedTracker_OnBattleWon(bool won) {
    SetShown(_blur, true);
    if (won) {
        PlayUi(AudioManager::SoundUI::Sound::LevelWon);
        // Without a GameManager the level counts as not creative. A creative level with no panel
        // of its own wired gets the ordinary victory menu.
        const bool creative =
            GameManager::Instance != nullptr &&
            GameManager::Instance->SelectedLevelType == GameManager::LevelType::CreativeLevel;
        // A creative win has a panel of its own, with the way back to the editor.
        EnablePopup(creative && _victoryMenuCreative ? _victoryMenuCreative.Get()
                                                     : _victoryMenu.Get());
    } else {
        PlayUi(AudioManager::SoundUI::Sound::LevelLost);
        EnablePopup(_defeatMenu.Get());
    }
}

// --- ads and the level-start boost -----------------------------------------

void LevelManagerUI::ShowRewardedAdLevelWonClicked() {
    // PopupAdWatchedClaimClicked later compares the current placement with this one to decide
    // whether to leave for the main menu. Without an AdManager the tap ends in the same toast as a
    // failed ad.
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowRewardedAds(AdManager::PlacementLevelWon);
    } else {
        AdManager_OnShowAdFailed();
    }
}

// This is not the level-won placement, so claiming its reward closes the popup and lets the battle
// go on.
void LevelManagerUI::ShowRewardedAdLevelTimeBasedBoostClicked() {
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowRewardedAds(AdManager::PlacementLevelTimeBasedBoost);
    } else {
        AdManager_OnShowAdFailed();
    }
}

// Brings the rewarded button's number up to date, then puts the reward popup in place of the
// current one. Nothing is credited here: ShowOwned reads the amounts that GameManager already
// holds.
void LevelManagerUI::AdManager_OnRewardedAdWatched(
    const std::shared_ptr<AdManager::Reward>& reward) {
    if (reward == nullptr) {
        return;
    }
    if (reward->RewardType() == AdManager::RewardType::SpecialAttack) {
        ShowOwned(At(_levelSpecialAttackButtonsUI, reward->Index()), reward->Index(), false);
    } else if (reward->RewardType() == AdManager::RewardType::PlaceableItem) {
        ShowOwned(ItemButton(reward->Index()), reward->Index(), true);
    }
    // The shop's free coins show their own popup.
    if (AdManager::Instance->CurrentPlacement() == AdManager::PlacementFreeCoinsLevel) {
        return;
    }
    if (_popupWatchedAdUI) {
        _popupWatchedAdUI->SetupUI(*reward);
        // Hides the popup the ad was started from while time stays stopped. EnablePopup alone
        // would overwrite _currentPopup and leave the old popup on screen.
        DisablePopup(false);
        EnablePopup(&_popupWatchedAdUI->GetEntity());
    }
}

void LevelManagerUI::PopupAdWatchedClaimClicked() {
    AdManager* ads = AdManager::Instance;
    if (ads != nullptr && ads->CurrentPlacement() == AdManager::PlacementLevelWon) {
        // The popup stopped game time and DisablePopup is not called on this path, so the scale is
        // put back here before the scene changes.
        GetWorld().GetTime().SetTimeScale(1.0f);
        if (GameManager* game = GameManager::Instance) {
            game->LoadScene(GameManager::kMainMenuScene);
        }
        return;
    }
    DisablePopup(true);
}

void LevelManagerUI::AdManager_OnShowAdFailed() {
    PlayUi(AudioManager::SoundUI::Sound::Click);
    if (_toastError) {
        // Activating a toast that is still up would change nothing. Switching it off first makes
        // each failure show it afresh.
        if (_toastError->ActiveSelf()) {
            _toastError->SetActive(false);
        }
        _toastError->SetActive(true);
    }
}

// For an item placed without going through ButtonLaneClicked: the button's count is refreshed,
// while its sprite, the selection and the lanes are left alone.
void LevelManagerUI::PlaceableItemPlacedElsewhere(int index) {
    GameManager* game = GameManager::Instance;
    LevelPlaceableItemUI* button = ItemButton(index);
    if (game != nullptr && button != nullptr && index >= 0 &&
        index < static_cast<int>(game->PlaceableItems.size())) {
        button->Consumed(game->PlaceableItems[static_cast<std::size_t>(index)]->QuantityOwned);
    }
}

// Serves both button types, as each has an AmountText. The item flag picks which GameManager list
// the index refers to, and an index past its end leaves the text as it was.
template <typename Button>
void LevelManagerUI::ShowOwned(Button* button, int index, bool item) {
    GameManager* game = GameManager::Instance;
    if (game == nullptr || button == nullptr || button->AmountText() == nullptr || index < 0) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    if (item && i < game->PlaceableItems.size()) {
        button->AmountText()->SetText(std::to_string(game->PlaceableItems[i]->QuantityOwned));
    } else if (!item && i < game->SpecialAttacks.size()) {
        button->AmountText()->SetText(std::to_string(game->SpecialAttacks[i]->QuantityOwned));
    }
}

void LevelManagerUI::LevelStartBoostClicked() {
    // The routine is started on the level, not on this HUD. The timer shown below goes away again
    // when the level raises OnLevelStartBoostFinished.
    if (LevelManager* level = LevelManager::Instance) {
        level->StartRoutine(level->LevelStartBoostCountdown());
    }
    SetShown(_levelStartBoostTimer, true);
}

void LevelManagerUI::LevelManager_OnLevelStartBoostFinished() {
    engine::Log().debug("Level Manager UI: On Level Start Boost Finished");
    SetShown(_levelStartBoostTimer, false);
}

// --- other -----------------------------------------------------------------

void LevelManagerUI::OnSpecialCurrencyChanged(bool) {
    // The flag goes unused because the text is rewritten from the current total, whichever way the
    // amount moved. Without a GameManager the text keeps what it had.
    if (_specialCurrencyAmountText && GameManager::Instance != nullptr) {
        _specialCurrencyAmountText->SetText(
            std::to_string(GameManager::Instance->SpecialCurrencyAmount()));
    }
}

void LevelManagerUI::OnRegularCurrencyChanged(bool) {
    if (_regularCurrencyAmountText && GameManager::Instance != nullptr) {
        _regularCurrencyAmountText->SetText(
            std::to_string(GameManager::Instance->RegularCurrencyAmount()));
    }
}

void LevelManagerUI::CreativeGoBackButtonClicked() {
    // The battle is left from a popup that stopped game time, so the scale is restored before the
    // creative scene is loaded.
    GetWorld().GetTime().SetTimeScale(1.0f);
    if (GameManager* game = GameManager::Instance) {
        game->LoadScene(GameManager::kCreativeScene);
    }
}
