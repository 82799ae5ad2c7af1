/*
 * Start brings up the ad network, and its success callback hooks up the ad events and loads the
 * first ad. ShowRewardedAds stores the placement, and the earned event later uses it to choose
 * which GiveReward method runs. Some grants compute their amount on the spot, while others consume
 * _adReward, which a Calculate method or a caller must have filled before the ad was shown.
 * Successful grants end in Announce, and the save follows once the listeners have run. Sums and
 * doublings of amounts are done in 64 bits and clamped, so a huge balance stops at the int limit
 * instead of wrapping.
 */
#include "monetisation/ad_manager.h"

#include "core/arena_level_data.h"
#include "core/faction_level_data.h"
#include "core/placeable_item_data.h"
#include "core/saturating.h"
#include "core/special_attack_data.h"
#include "monetisation/analytics_consent.h"
#include "monetisation/shop_server_date.h"
#include "persistence/save_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/services/ad_network.h"
#include "platform/storage/deployment_config.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Null until the first Awake and again after that manager is destroyed, so code that reads it has
// to allow for null.
AdManager* AdManager::Instance = nullptr;

namespace {

constexpr const char* kPrefix = "Ad Manager: ";

// Callers widen to 64 bits before adding or doubling, since the int arithmetic itself would
// already overflow. For example, a balance of INT_MAX plus 100 coins comes back as INT_MAX.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

// GiveRewardFreeCoins walks these rows in order and adds up the chances, so a changed chance must
// be balanced by another row to keep the sum at 100. If the sum fell short, the missing share
// would go to the last row, the largest prize.
std::array<AdManager::FreeCoinReward, AdManager::kFreeCoinRewardCount>
AdManager::FreeCoinRewards() {
    return {{{100, 5.0f},
             {125, 10.0f},
             {150, 20.0f},
             {175, 20.0f},
             {200, 20.0f},
             {250, 10.0f},
             {300, 5.0f},
             {500, 3.0f},
             {600, 3.0f},
             {750, 2.25f},
             {1000, 1.0f},
             {2500, 0.5f},
             {5000, 0.25f}}};
}

void AdManager::Awake() {
    // The first manager wins. A later one destroys its entity and returns before it touches
    // Instance or looks up the network, so its _network stays null.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
    _network = GetWorld().GetService<engine::AdNetwork>();
}

void AdManager::Start() {
    // A duplicate on its way out, or a second start: the network starts once a run.
    if (Instance != this || _started) {
        return;
    }
    // Set before the network check, so a run without a network logs the error once and does not
    // try again.
    _started = true;
    if (_network == nullptr) {
        engine::Log().error("{}no ad network; every ad will fail to show", kPrefix);
        return;
    }
    const auto* deployment = GetWorld().GetService<engine::DeploymentConfig>();
    // A missing deployment config does not stop the start; the settings are then passed on as
    // empty strings.
    auto value = [deployment](const char* key) {
        return deployment != nullptr ? deployment->String(key) : std::string();
    };
    engine::AdPrivacyConfiguration privacy;
    privacy.showPrivacyDialog = true;
    privacy.userAgreementUrl = value("userAgreementUrl");
    privacy.privacyPolicyUrl = value("privacyPolicyUrl");
    _network->SetPrivacyConfiguration(std::move(privacy));
    // Time and audio are paused here, with the battle's own rule on close.
    _network->SetPauseGameWhileShowing(false);
    // Subscribed before Initialize is called, so a result reported from inside that call is not
    // missed.
    _initializedSubscription = _network->OnInitialized.Subscribe(
        [this](bool success, const std::string& error) { OnInitialized(success, error); });
    _network->Initialize(value("adAppKey"));
}

void AdManager::OnDestroy() {
    // A duplicate destroyed by Awake also gets here, and it must not clear the pointer to the
    // manager that is still in use.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AdManager::OnInitialized(bool success, const std::string& error) {
    engine::Log().debug("{}initialisation finished: success {}, error \"{}\"", kPrefix, success,
                        error);
    _initializedSubscription.Reset();
    if (!success) {
        engine::Log().error("{}the ad network failed to initialise: {}", kPrefix, error);
        return;
    }
    engine::Log().debug("{}the ad network is initialised", kPrefix);
    OptInOnFirstConsent(GetWorld());
    // The handlers are attached before the first load is requested, so the outcome of that load
    // already reaches them.
    InitializeRewardedAds();
    RequestRewardedAds();
}

void AdManager::InitializeRewardedAds() {
    if (_network == nullptr) {
        return;
    }
    // Emptying the set first keeps a repeated call from handling each event twice, which would pay
    // a reward twice.
    _adEvents.Clear();
    _adEvents.Add(_network->OnAdLoaded.Subscribe([this] { OnAdLoaded(); }));
    _adEvents.Add(
        _network->OnAdLoadFailed.Subscribe([this](const std::string& e) { OnAdLoadFailed(e); }));
    _adEvents.Add(_network->OnAdOpened.Subscribe([this](const std::string&) { OnAdOpened(); }));
    _adEvents.Add(
        _network->OnAdOpenFailed.Subscribe([this](const std::string& e) { OnAdOpenFailed(e); }));
    _adEvents.Add(_network->OnAdClosed.Subscribe([this](const std::string&) { OnAdClosed(); }));
    _adEvents.Add(
        _network->OnRewardEarned.Subscribe([this](const std::string&) { OnRewardEarned(); }));
}

void AdManager::RequestRewardedAds() {
    if (_network != nullptr) {
        _network->LoadRewardedAd();
    }
}

void AdManager::ShowRewardedAds(const std::string& placement) {
    if (_network != nullptr && _network->IsRewardedAdReady()) {
        // Stored before the show call because OnRewardEarned and the listeners read it while the
        // ad's events arrive. A refused attempt leaves the previous placement in place.
        _currentPlacement = placement;
        _network->ShowRewardedAd(placement);
        return;
    }
    engine::Log().debug("{}no rewarded ad is loaded for \"{}\"", kPrefix, placement);
    // A missing network and an ad that is not loaded end the same way for the caller: the failure
    // event is raised. The request that follows gives the next attempt a chance to find an ad
    // ready.
    OnShowAdFailed.Raise();
    RequestRewardedAds();
}

// --- ad events -----------------------------------------------------------

void AdManager::OnAdLoaded() {
    engine::Log().debug("{}rewarded ad loaded", kPrefix);
}

void AdManager::OnAdLoadFailed(const std::string& error) {
    // No retry here: the next show attempt or the next close asks again.
    engine::Log().debug("{}rewarded ad failed to load: {}", kPrefix, error);
}

void AdManager::OnAdOpened() {
    engine::Log().debug("{}rewarded ad opened", kPrefix);
    // Undone in OnAdClosed, which sets the time scale by scene instead of restoring the value from
    // before the ad.
    GetWorld().GetTime().SetTimeScale(0.0f);
    if (auto* audio = GetWorld().GetService<engine::AudioSystem>()) {
        audio->SetPaused(true);
    }
}

void AdManager::OnAdOpenFailed(const std::string& error) {
    engine::Log().debug("{}rewarded ad failed to open: {}", kPrefix, error);
    // Raises the same event as a refused ShowRewardedAds, so a screen needs only one failure
    // handler for both cases.
    OnShowAdFailed.Raise();
    RequestRewardedAds();
}

void AdManager::OnAdClosed() {
    engine::Log().debug("{}rewarded ad closed", kPrefix);
    // The battle stays frozen until its interface dismisses the popup.
    const bool inBattle = GetWorld().Scenes().ActiveSceneIndex() == GameManager::kBattleScene;
    GetWorld().GetTime().SetTimeScale(inBattle ? 0.0f : 1.0f);
    if (auto* audio = GetWorld().GetService<engine::AudioSystem>()) {
        audio->SetPaused(false);
    }
    // The ad just shown is used up, so the next one is requested right away.
    RequestRewardedAds();
}

void AdManager::OnRewardEarned() {
    engine::Log().debug("{}rewarded ad earned for \"{}\"", kPrefix, _currentPlacement);
    // The placement alone decides the grant; a string that matches no branch credits nothing.
    const std::string& p = _currentPlacement;
    if (p == PlacementLevelWon) {
        GiveRewardLevelWon();
    } else if (p == PlacementLevelStartBoost) {
        GiveRewardLevelStartBoost();
    } else if (p == PlacementLevelTimeBasedBoost) {
        GiveRewardAdTimeBasedBoost();
    } else if (p == PlacementFreeCoinsMenu || p == PlacementFreeCoinsLevel) {
        GiveRewardFreeCoins();
    } else if (p == PlacementDailyReward) {
        GiveRewardDailyReward();
    } else if (p == PlacementStarReward) {
        GiveRewardStarReward();
    }
    // Runs after the grant and its announcement, so the save includes what listeners changed in
    // response. It also runs when the grant was refused.
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->Save();
    } else {
        engine::Log().error("{}no save manager; the ad reward is not saved", kPrefix);
    }
}

// --- rewards ---------------------------------------------------------------

std::shared_ptr<AdManager::Reward>
AdManager::CalculateAdRewardRandomPlaceableItemOrSpecialAttack() {
    engine::Random& random = GetWorld().Rand();
    const GameManager* game = GameManager::Instance;
    const bool placeable = random.Range(0, 2) == 1;
    const int count = game == nullptr ? 0
                                      : static_cast<int>(placeable ? game->PlaceableItems.size()
                                                                   : game->SpecialAttacks.size());
    const int index = random.Range(0, count);
    // Stored as the pending reward as well as returned, so the caller can display it and the later
    // grant pays that same object. ItemQuantity checks the index again when the reward is paid.
    _adReward = std::make_shared<Reward>(
        placeable ? RewardType::PlaceableItem : RewardType::SpecialAttack, index, 1);
    return _adReward;
}

std::shared_ptr<AdManager::Reward> AdManager::CalculateAdStarReward(
    const GameManager::StarRewardData& starReward) {
    struct Mapping {
        RewardType type;
        int index;
    };
    // The row number is the numeric value of the star reward's type, so the order must follow that
    // enum. Type 3 with an amount of 2, for example, becomes placeable item 1 with an amount of 4.
    static constexpr Mapping kByStarReward[kStarRewardTypeCount] = {
        {RewardType::Currency, 0},      {RewardType::Currency, 1},
        {RewardType::PlaceableItem, 0}, {RewardType::PlaceableItem, 1},
        {RewardType::PlaceableItem, 2}, {RewardType::SpecialAttack, 0},
        {RewardType::SpecialAttack, 1}, {RewardType::SpecialAttack, 2},
    };
    const auto type = static_cast<std::int32_t>(starReward.RewardType);
    if (type >= 0 && type < kStarRewardTypeCount) {
        const Mapping m = kByStarReward[type];
        _adReward = std::make_shared<Reward>(
            m.type, m.index, ClampToInt(2 * static_cast<std::int64_t>(starReward.RewardAmount)));
    }
    return _adReward;
}

// Empty means that no base amount applies: there is no game state, nothing is selected, or the
// level type has no reward of its own. CalculateLevelWonReward then falls back to the minimum.
std::optional<int> AdManager::LevelWonBaseReward() const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return std::nullopt;
    }
    switch (game->SelectedLevelType) {
        case GameManager::LevelType::ArenaLevel:
            if (game->SelectedArenaLevel == nullptr) {
                engine::Log().error("{}no arena level is selected", kPrefix);
                return std::nullopt;
            }
            return game->SelectedArenaLevel->RegularCurrencyReward();
        case GameManager::LevelType::FactionLevel: {
            const FactionLevelData* level = game->SelectedFactionLevel.FactionLevelData;
            if (level == nullptr) {
                engine::Log().error("{}no faction level is selected", kPrefix);
                return std::nullopt;
            }
            // The choice rests on the stars held before the battle. Zero stars means this was the
            // first win, which has its own reward.
            return game->SelectedFactionLevel.StarsBeforePlaying != 0
                       ? level->RegularCurrencyReward()
                       : level->FirstWinRegularCurrencyReward();
        }
        default:
            return std::nullopt;
    }
}

// A base of 80 gives 160 and a base of 30 gives 50, as does having no base. A base of exactly 50
// is already doubled, to 100.
int AdManager::CalculateLevelWonReward() const {
    const std::optional<int> base = LevelWonBaseReward();
    if (!base || *base < kMinimumLevelWonReward) {
        return kMinimumLevelWonReward;
    }
    return ClampToInt(2 * static_cast<std::int64_t>(*base));
}

void AdManager::GiveRewardLevelWon() {
    GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        engine::Log().error("{}no game state to credit the level reward to", kPrefix);
        return;
    }
    // The base was paid when the battle was won; the ad adds the rest.
    const int base = LevelWonBaseReward().value_or(0);
    // Only the difference is credited, while the announcement carries the whole total. With a base
    // of 80 the player gains 80 more and listeners see 160; with a base of 30 the gain is 20 and
    // they see 50.
    const int total = CalculateLevelWonReward();
    game->SetRegularCurrencyAmount(
        ClampToInt(static_cast<std::int64_t>(game->RegularCurrencyAmount()) + total - base));
    Announce(std::make_shared<Reward>(RewardType::Currency, 0, total));
}

void AdManager::GiveRewardLevelStartBoost() {
    // Stays in _adReward after the announcement, unlike the other prepared rewards, because
    // whoever uses the boost takes it from there. It replaces any reward that was pending.
    _adReward = std::make_shared<Reward>(RewardType::LevelStartBoost, 0, 1);
    Announce(_adReward);
}

// Returns a pointer to the item's own counter, so callers credit it by writing through it.
// Currency and boost rewards, a negative index and an index past the end all give null.
int* AdManager::ItemQuantity(const Reward& reward) const {
    GameManager* game = GameManager::Instance;
    if (game == nullptr || reward.Index() < 0) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(reward.Index());
    switch (reward.RewardType()) {
        case RewardType::PlaceableItem:
            return index < game->PlaceableItems.size() ? &game->PlaceableItems[index]->QuantityOwned
                                                       : nullptr;
        case RewardType::SpecialAttack:
            return index < game->SpecialAttacks.size() ? &game->SpecialAttacks[index]->QuantityOwned
                                                       : nullptr;
        default:
            return nullptr;
    }
}

void AdManager::GiveRewardAdTimeBasedBoost() {
    // The local copy keeps the reward alive after _adReward is reset, so it can still be
    // announced.
    const std::shared_ptr<Reward> reward = _adReward;
    int* quantity = reward != nullptr ? ItemQuantity(*reward) : nullptr;
    if (quantity == nullptr) {
        engine::Log().error("{}no battle-item reward is prepared for the time-based boost",
                            kPrefix);
        return;
    }
    *quantity = ClampToInt(static_cast<std::int64_t>(*quantity) + reward->Amount());
    _adReward.reset();  // one preparation pays once
    Announce(reward);
}

void AdManager::GiveRewardFreeCoins() {
    const auto table = FreeCoinRewards();
    // r is uniform in [0, 100): every row is drawn with exactly its chance.
    const double r = static_cast<double>(GetWorld().Rand().NextU32()) * (100.0 / 4294967296.0);
    const FreeCoinReward* granted = &table.back();  // only if rounding left a sliver
    double runningSum = 0.0;
    // The first row whose running sum exceeds r wins. With r = 80 the sums run 5, 15, 35, 55, 75,
    // 85, so the sixth row pays 250 coins. The comparison is strict, so r = 5 falls to the second
    // row and each row covers exactly its own width.
    for (const FreeCoinReward& row : table) {
        runningSum += static_cast<double>(row.Chance);
        if (runningSum > r) {
            granted = &row;
            break;
        }
    }
    if (SaveManager::Instance != nullptr && SaveManager::Instance->TempSaveData.FreeCoinsSaveData) {
        SaveManager::FreeCoinsSaveData& record =
            *SaveManager::Instance->TempSaveData.FreeCoinsSaveData;
        // The watch date comes from the shop's server date, so it can be updated only while a shop
        // exists in the world. The count below goes up either way.
        if (const ShopServerDate* shop = GetWorld().FindFirst<ShopServerDate>()) {
            record.DateWatched = shop->ServerDate();
        } else {
            engine::Log().warn("{}no shop on screen; the free-coin ad keeps its last date",
                               kPrefix);
        }
        record.AdsWatched = SaturatingAdd(record.AdsWatched, 1);
    } else {
        engine::Log().error("{}no save manager to count the free-coin ad", kPrefix);
    }
    if (GameManager* game = GameManager::Instance) {
        game->SetRegularCurrencyAmount(
            ClampToInt(static_cast<std::int64_t>(game->RegularCurrencyAmount()) + granted->Amount));
    }
    Announce(std::make_shared<Reward>(RewardType::Currency, 0, granted->Amount));
}

void AdManager::GiveRewardDailyReward() {
    // The daily reward A was credited when the popup opened; the ad doubles
    // it, so the player gains A more and every listener sees 2A.
    const std::shared_ptr<Reward> reward = _adReward;
    int* quantity = reward != nullptr ? ItemQuantity(*reward) : nullptr;
    if (quantity == nullptr) {
        engine::Log().error("{}no daily reward is prepared", kPrefix);
        return;
    }
    const int single = reward->Amount();
    // Changes the shared object itself, so a listener that already holds this reward sees the
    // doubled amount too. With a single amount of 3 and 10 owned, those 3 included, the reward
    // becomes 6 and the quantity 13.
    reward->SetAmount(ClampToInt(2 * static_cast<std::int64_t>(single)));
    *quantity =
        ClampToInt(static_cast<std::int64_t>(*quantity) - reward->Amount() / 2 + reward->Amount());
    _adReward.reset();  // one preparation pays once
    Announce(reward);
}

void AdManager::GiveRewardStarReward() {
    const std::shared_ptr<Reward> reward = _adReward;
    if (reward == nullptr) {
        engine::Log().error("{}no star reward is prepared", kPrefix);
        return;
    }
    GameManager* game = GameManager::Instance;
    // The amount is paid as it stands, because CalculateAdStarReward has already doubled it. The
    // error paths return before the reset, so an unpaid reward stays pending.
    switch (reward->RewardType()) {
        case RewardType::PlaceableItem:
        case RewardType::SpecialAttack:
            if (int* quantity = ItemQuantity(*reward)) {
                *quantity = ClampToInt(static_cast<std::int64_t>(*quantity) + reward->Amount());
            } else {
                engine::Log().error("{}the star reward names no battle item", kPrefix);
                return;
            }
            break;
        case RewardType::Currency:
            if (game == nullptr) {
                engine::Log().error("{}no game state to credit the star reward to", kPrefix);
                return;
            }
            // Index 0 is the regular currency and any other index the special one, matching the
            // first two rows of the star reward mapping.
            if (reward->Index() != 0) {
                game->SetSpecialCurrencyAmount(ClampToInt(
                    static_cast<std::int64_t>(game->SpecialCurrencyAmount()) + reward->Amount()));
            } else {
                game->SetRegularCurrencyAmount(ClampToInt(
                    static_cast<std::int64_t>(game->RegularCurrencyAmount()) + reward->Amount()));
            }
            break;
        case RewardType::LevelStartBoost:
            // Credits nothing, and the boost stays for the battle that takes it.
            Announce(reward);
            return;
    }
    // Cleared before the announcement, so a listener that prepares a new reward in its handler
    // does not have it wiped afterwards.
    _adReward.reset();  // one preparation pays once
    Announce(reward);
}

void AdManager::Announce(std::shared_ptr<Reward> reward) {
    // Copied by value before the event, because the reward is shared and can still be changed, and
    // because the pointer is moved away on the next line. The reward must not be null here.
    _lastGrantedReward = GrantedReward{reward->RewardType(), reward->Index(), reward->Amount()};
    OnRewardedAdWatched.Raise(std::move(reward));
}
