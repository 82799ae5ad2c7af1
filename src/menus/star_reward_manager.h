// The star-reward overlay's owner: builds one button per milestone of the
// game state's table when the overlay first opens, opens the reward popup
// for a reached milestone, pays a plain claim and records every claim
// (the flag, the button's look, the hub's badges, a save and the
// "starRewardClaimed" event). A milestone pays once. Lives on the overlay.
#pragma once

#include "core/game_manager.h"
#include "core/star_reward_data.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <optional>
#include <vector>

namespace engine::ui {
struct UiSprite;
}  // namespace engine::ui

class GameManagerUI;
class PopupStarRewardAd;
class StarRewardUI;

class StarRewardManager final : public engine::Component {
public:
    using RewardType = StarRewardType;

    const engine::ui::UiSprite* _regularCurrencyIcon = nullptr;
    const engine::ui::UiSprite* _specialCurrencyIcon = nullptr;
    const engine::ui::UiSprite* _mountedCrossbowIcon = nullptr;
    const engine::ui::UiSprite* _bombIcon = nullptr;
    const engine::ui::UiSprite* _barricadeIcon = nullptr;
    const engine::ui::UiSprite* _chargeIcon = nullptr;
    const engine::ui::UiSprite* _cannonIcon = nullptr;
    const engine::ui::UiSprite* _freezeStrikeIcon = nullptr;
    // Index = index into GameManager::StarRewards.
    std::vector<engine::Ref<StarRewardUI>> _starRewardButtonsUI;
    engine::Ref<PopupStarRewardAd> _popupStarRewardAd;

    void Awake() override;
    void Start() override;

    const engine::ui::UiSprite* GetIcon(RewardType type) const;
    void StarRewardClicked(int index);
    // Pays the milestone and records the claim; nothing when it is claimed.
    void ButtonStarRewardClaimClicked(const GameManager::StarRewardData& starReward);
    // Records a claim the ad has already paid (twice the amount).
    void StarRewardClaimedAdWatched(const GameManager::StarRewardData& starReward);

private:
    // The index of the first milestone equal in every field, if unclaimed.
    static std::optional<std::size_t> Find(const GameManager::StarRewardData& starReward);
    void Record(std::size_t index, bool adWatched);

    engine::Ref<GameManagerUI> _gameManagerUI;
};
