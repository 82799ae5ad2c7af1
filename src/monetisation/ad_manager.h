// The one door to rewarded video ads. Screens call ShowRewardedAds with a
// placement; when the ad network reports the reward earned, the manager
// credits it by placement, announces it through OnRewardedAdWatched (every
// listener filters on CurrentPlacement) and saves. It starts the network,
// freezes time and pauses audio while an ad shows, and keeps one ad loaded.
// A manager singleton; the network is the world's engine::AdNetwork.
#pragma once

#include "core/game_manager.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AdNetwork;
}

class AdManager final : public engine::Component {
public:
    enum class RewardType : std::int32_t {
        Currency = 0,         // Index 0: coins, 1: crystals
        PlaceableItem = 1,    // Index into GameManager::PlaceableItems
        SpecialAttack = 2,    // Index into GameManager::SpecialAttacks
        LevelStartBoost = 3,  // Index 0; the next battle consumes it
    };

    // What an ad pays. Shared between the manager and the listeners, so the
    // daily reward's doubling in place is what every listener sees.
    class Reward final {
    public:
        Reward(AdManager::RewardType rewardType, int index, int amount)
            : _rewardType(rewardType), _index(index), _amount(amount) {}

        AdManager::RewardType RewardType() const { return _rewardType; }
        int Index() const { return _index; }
        int Amount() const { return _amount; }
        void SetAmount(int amount) { _amount = amount; }

    private:
        AdManager::RewardType _rewardType;
        int _index;
        int _amount;
    };

    struct FreeCoinReward {
        int Amount = 0;       // coins
        float Chance = 0.0f;  // percent
    };
    static constexpr std::size_t kFreeCoinRewardCount = 13;
    // The free-coin table, rows in order; the chances add up to exactly 100.
    static std::array<FreeCoinReward, kFreeCoinRewardCount> FreeCoinRewards();

    static constexpr const char* PlacementLevelWon = "levelWon";
    static constexpr const char* PlacementLevelStartBoost = "levelStartBoost";
    static constexpr const char* PlacementLevelTimeBasedBoost = "levelTimeBasedBoost";
    static constexpr const char* PlacementFreeCoinsMenu = "freeCoinsMenu";
    static constexpr const char* PlacementFreeCoinsLevel = "freeCoinsLevel";
    static constexpr const char* PlacementDailyReward = "dailyReward";
    static constexpr const char* PlacementStarReward = "starReward";

    // A watched ad that is never below this many coins, and the doubling of
    // the battle's coin reward above it.
    static constexpr int kMinimumLevelWonReward = 50;

    static AdManager* Instance;

    // Raised after every successful grant, with what was granted.
    engine::Event<std::shared_ptr<Reward>> OnRewardedAdWatched;
    // Raised when a requested ad cannot be shown.
    engine::Event<> OnShowAdFailed;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::string& CurrentPlacement() const { return _currentPlacement; }
    // The pending reward: prepared before an ad (daily, star) or produced by
    // the level-start boost; empty when there is none.
    const std::shared_ptr<Reward>& AdReward() const { return _adReward; }
    void SetAdReward(std::shared_ptr<Reward> reward) { _adReward = std::move(reward); }

    void ShowRewardedAds(const std::string& placement);

    std::shared_ptr<Reward> CalculateAdRewardRandomPlaceableItemOrSpecialAttack();
    std::shared_ptr<Reward> CalculateAdStarReward(const GameManager::StarRewardData& starReward);
    // The whole coin reward of a won battle when the ad is watched.
    int CalculateLevelWonReward() const;

    void GiveRewardLevelWon();
    void GiveRewardLevelStartBoost();
    void GiveRewardAdTimeBasedBoost();
    void GiveRewardFreeCoins();
    void GiveRewardDailyReward();
    void GiveRewardStarReward();

    void InitializeRewardedAds();
    void RequestRewardedAds();

    // What the last OnRewardedAdWatched carried, as it was then; for the
    // run report.
    struct GrantedReward {
        RewardType Type = RewardType::Currency;
        int Index = 0;
        int Amount = 0;
    };
    const std::optional<GrantedReward>& LastGrantedReward() const { return _lastGrantedReward; }

private:
    void OnInitialized(bool success, const std::string& error);
    void OnAdLoaded();
    void OnAdLoadFailed(const std::string& error);
    void OnAdOpened();
    void OnAdOpenFailed(const std::string& error);
    void OnAdClosed();
    void OnRewardEarned();

    // The coins the battle already paid for the selected level (0 when it
    // paid none), or nothing when the level type pays the fixed minimum.
    std::optional<int> LevelWonBaseReward() const;
    // The quantity a battle-item reward credits, or null when it names no item.
    int* ItemQuantity(const Reward& reward) const;
    void Announce(std::shared_ptr<Reward> reward);

    engine::AdNetwork* _network = nullptr;
    engine::Subscription _initializedSubscription;
    engine::SubscriptionSet _adEvents;
    bool _started = false;

    std::string _currentPlacement;
    std::shared_ptr<Reward> _adReward;
    std::optional<GrantedReward> _lastGrantedReward;
};
