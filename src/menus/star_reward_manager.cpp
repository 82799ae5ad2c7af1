/*
 * Ties the milestones in the GameManager's StarRewards to their buttons and to the claim popup.
 * Start sets up the buttons, StarRewardClicked opens the popup on one milestone, and the popup
 * calls back with its copy of that milestone. Find turns the copy into an index again, and both
 * kinds of claim end in Record; only the plain claim adds the reward here.
 */
#include "menus/star_reward_manager.h"

#include "analytics/analytics_manager.h"
#include "core/level_product_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "menus/game_manager_ui.h"
#include "menus/popup_star_reward_ad.h"
#include "menus/star_reward_ui.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <cstdint>
#include <limits>

namespace {

// The claimed flag is part of the comparison, so a copy taken before a claim no longer matches its
// entry once Record has set the flag.
bool Same(const StarRewardData& a, const StarRewardData& b) {
    return a.StarsToUnlock == b.StarsToUnlock && a.RewardType == b.RewardType &&
           a.RewardAmount == b.RewardAmount && a.IsRewardClaimed == b.IsRewardClaimed;
}

int AddClamped(int a, int b) {
    // Summed in 64 bits because int could overflow: 2147483600 + 100 is 2147483700, which is cut
    // to 2147483647. Only the upper end is clamped.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

template <typename T>
void AddQuantity(const std::vector<T*>& items, std::size_t index, int amount) {
    // An index past the end or an empty slot adds nothing.
    if (index < items.size() && items[index] != nullptr) {
        items[index]->QuantityOwned = AddClamped(items[index]->QuantityOwned, amount);
    }
}

}  // namespace

void StarRewardManager::Awake() {
    _gameManagerUI = GetWorld().FindFirst<GameManagerUI>(true);
}

void StarRewardManager::Start() {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return;
    }
    if (game->StarRewards.size() < _starRewardButtonsUI.size()) {
        engine::Log().error("Star rewards: {} buttons for {} milestones",
                            _starRewardButtonsUI.size(), game->StarRewards.size());
    }
    // Stops at the shorter of the two lists: surplus buttons, logged above, are left as they are,
    // and surplus milestones get no button.
    for (std::size_t k = 0; k < _starRewardButtonsUI.size() && k < game->StarRewards.size(); ++k) {
        const GameManager::StarRewardData& reward = game->StarRewards[k];
        // Each button also gets the threshold before its own, with 1 for the first: milestones at
        // 5 and 12 stars give the second button 5.
        const int previous = k == 0 ? 1 : game->StarRewards[k - 1].StarsToUnlock;
        if (StarRewardUI* button = _starRewardButtonsUI[k].Get()) {
            button->SetupUI(reward, GetIcon(reward.RewardType), previous);
        }
    }
}

const engine::ui::UiSprite* StarRewardManager::GetIcon(RewardType type) const {
    switch (type) {
        case RewardType::RegularCurrency:
            return _regularCurrencyIcon;
        case RewardType::SpecialCurrency:
            return _specialCurrencyIcon;
        case RewardType::MountedCrossbow:
            return _mountedCrossbowIcon;
        case RewardType::Bomb:
            return _bombIcon;
        case RewardType::Barricade:
            return _barricadeIcon;
        case RewardType::Charge:
            return _chargeIcon;
        case RewardType::Cannon:
            return _cannonIcon;
        case RewardType::FreezeStrike:
            return _freezeStrikeIcon;
    }
    // Reached only by a value outside the cases above.
    return nullptr;
}

void StarRewardManager::StarRewardClicked(int index) {
    const GameManager* game = GameManager::Instance;
    PopupStarRewardAd* popup = _popupStarRewardAd.Get();
    if (game == nullptr || popup == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= game->StarRewards.size()) {
        return;
    }
    const GameManager::StarRewardData& reward = game->StarRewards[static_cast<std::size_t>(index)];
    // The popup is filled before the hub opens it, so that it comes up with this milestone and not
    // the last one.
    popup->SetUI(reward, GetIcon(reward.RewardType));
    if (GameManagerUI* hub = _gameManagerUI.Get()) {
        hub->EnablePopup(&popup->GetEntity());
    }
}

void StarRewardManager::ButtonStarRewardClaimClicked(
    const GameManager::StarRewardData& starReward) {
    GameManager* game = GameManager::Instance;
    // Looked up before paying: a second click with the same unclaimed copy no longer matches the
    // entry it has just claimed.
    const std::optional<std::size_t> index = Find(starReward);
    if (game == nullptr || !index) {
        return;
    }
    const int amount = starReward.RewardAmount;
    switch (starReward.RewardType) {
        case RewardType::RegularCurrency:
            game->SetRegularCurrencyAmount(AddClamped(game->RegularCurrencyAmount(), amount));
            break;
        case RewardType::SpecialCurrency:
            game->SetSpecialCurrencyAmount(AddClamped(game->SpecialCurrencyAmount(), amount));
            break;
        case RewardType::MountedCrossbow:
        case RewardType::Bomb:
        case RewardType::Barricade:
            // The distance from MountedCrossbow is the index into PlaceableItems, 0 for
            // MountedCrossbow itself, so the enumerators and that list must keep the same order.
            AddQuantity(game->PlaceableItems,
                        static_cast<std::size_t>(starReward.RewardType) -
                            static_cast<std::size_t>(RewardType::MountedCrossbow),
                        amount);
            break;
        case RewardType::Charge:
        case RewardType::Cannon:
        case RewardType::FreezeStrike:
            // Same scheme, counted from Charge into SpecialAttacks.
            AddQuantity(game->SpecialAttacks,
                        static_cast<std::size_t>(starReward.RewardType) -
                            static_cast<std::size_t>(RewardType::Charge),
                        amount);
            break;
    }
    // Comes after the payment because Record requests the save.
    Record(*index, false);
}

void StarRewardManager::StarRewardClaimedAdWatched(const GameManager::StarRewardData& starReward) {
    if (const std::optional<std::size_t> index = Find(starReward)) {
        Record(*index, true);
    }
}

std::optional<std::size_t> StarRewardManager::Find(const GameManager::StarRewardData& starReward) {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < game->StarRewards.size(); ++i) {
        if (Same(game->StarRewards[i], starReward)) {
            return i;
        }
    }
    return std::nullopt;
}

// Needs an index from Find: neither the game manager nor the range is checked again here.
void StarRewardManager::Record(std::size_t index, bool adWatched) {
    GameManager* game = GameManager::Instance;
    GameManager::StarRewardData& reward = game->StarRewards[index];
    // Set before the event and the save request, so that listeners already see the claim.
    reward.IsRewardClaimed = true;
    if (index < _starRewardButtonsUI.size()) {
        if (StarRewardUI* button = _starRewardButtonsUI[index].Get()) {
            button->Claimed();
        }
    }
    // The reward reference points into StarRewards and is read again below, so listeners must not
    // resize the table.
    game->OnStarRewardClaimed.Raise();
    GameManager::RequestSave();
    if (AnalyticsManager::Instance != nullptr) {
        AnalyticsManager::Instance->StarRewardClaimedEvent(reward.StarsToUnlock, adWatched);
    }
}
