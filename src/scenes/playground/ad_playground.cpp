#include "scenes/playground/ad_playground.h"

#include "core/game_manager.h"
#include "monetisation/ad_manager.h"
#include "persistence/save_backend.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_system.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/services/ad_network.h"

#include <fmt/format.h>

#include <array>

namespace playground {
namespace {

constexpr const char* kPlacements[] = {
    AdManager::PlacementLevelWon,
    AdManager::PlacementLevelStartBoost,
    AdManager::PlacementLevelTimeBasedBoost,
    AdManager::PlacementFreeCoinsMenu,
    AdManager::PlacementFreeCoinsLevel,
    AdManager::PlacementDailyReward,
    AdManager::PlacementStarReward,
};

constexpr std::size_t kPlacementCount = std::size(kPlacements);
constexpr engine::Vec2 kReference{1920.0f, 1080.0f};

// A colour per placement, so a screenshot tells the boxes apart.
constexpr engine::Color32 kBoxColours[kPlacementCount] = {
    {230, 180, 40, 255}, {80, 160, 230, 255}, {120, 200, 120, 255}, {240, 120, 60, 255},
    {200, 90, 200, 255}, {90, 200, 200, 255}, {240, 230, 120, 255},
};

void DrawRow(engine::RenderBackend& backend) {
    const engine::PixelSize size = backend.OutputSize();
    const float sx = static_cast<float>(size.width) / kReference.x;
    const float sy = static_cast<float>(size.height) / kReference.y;
    for (std::size_t i = 0; i < kPlacementCount; ++i) {
        const float left =
            (AdPlayground::kRowLeft + AdPlayground::kBoxStep * static_cast<float>(i)) * sx;
        const float right = left + AdPlayground::kBoxWidth * sx;
        const float top = AdPlayground::kRowTop * sy;
        const float bottom = AdPlayground::kRowBottom * sy;
        const engine::Color32 c = kBoxColours[i];
        const std::array<engine::Vertex, 6> v{{{{left, top}, c, {}},
                                               {{right, top}, c, {}},
                                               {{right, bottom}, c, {}},
                                               {{left, top}, c, {}},
                                               {{right, bottom}, c, {}},
                                               {{left, bottom}, c, {}}}};
        backend.DrawTriangles(engine::TextureId{}, v);
    }
}

std::string Describe(const AdManager::Reward& r) {
    static constexpr const char* kTypes[] = {"Currency", "PlaceableItem", "SpecialAttack",
                                             "LevelStartBoost"};
    const auto type = static_cast<std::size_t>(r.RewardType());
    return fmt::format("{} {} x{}", type < 4 ? kTypes[type] : "?", r.Index(), r.Amount());
}

// The battle items of the playground's own game state, kept beside the
// game manager so they live exactly as long as it.
class PlaygroundContent final : public engine::Component {
public:
    std::vector<std::unique_ptr<PlaceableItemData>> items;
    std::vector<std::unique_ptr<SpecialAttackData>> attacks;
};

}  // namespace

void AdPlayground::Awake() {
    engine::World& world = GetWorld();
    if (GameManager::Instance == nullptr) {
        // A small game state of its own: balances and the six battle items.
        engine::Entity* managers = world.CreateEntity("PlaygroundManagers");
        auto* game = managers->AddComponent<GameManager>();
        auto* content = managers->AddComponent<PlaygroundContent>();
        for (int i = 0; i < PlaceableItemData::kCount; ++i) {
            content->items.push_back(std::make_unique<PlaceableItemData>());
            game->PlaceableItems.push_back(content->items.back().get());
        }
        for (int i = 0; i < SpecialAttackData::kCount; ++i) {
            content->attacks.push_back(std::make_unique<SpecialAttackData>());
            game->SpecialAttacks.push_back(content->attacks.back().get());
        }
        game->SelectCreativeLevel();
    }
    if (SaveManager::Instance == nullptr) {
        GameManager::Instance->GetEntity().AddComponent<SaveManager>();
    }
    if (world.GetService<ISaveBackend>() == nullptr) {
        world.AddService<ISaveBackend>(std::make_unique<RecordingSaveBackend>());
    }
    if (AdManager::Instance == nullptr) {
        world.CreateEntity("AdManager")->AddComponent<AdManager>();
    }
}

void AdPlayground::OnEnable() {
    if (auto* render = GetWorld().GetService<engine::RenderSystem>()) {
        _drawing = render->AddOverlay(DrawRow);
    }
    if (AdManager* ads = AdManager::Instance) {
        _subscriptions.Add(
            ads->OnRewardedAdWatched.Subscribe([this](std::shared_ptr<AdManager::Reward> r) {
                _lastMessage =
                    "Watched " + AdManager::Instance->CurrentPlacement() + ": " + Describe(*r);
                engine::Log().info("Playground: {}; {}", _lastMessage, Status());
                OnStatusChanged.Raise();
            }));
        _subscriptions.Add(ads->OnShowAdFailed.Subscribe([this] {
            _lastMessage = "No ad to show yet";
            engine::Log().info("Playground: {}", _lastMessage);
            OnStatusChanged.Raise();
        }));
    }
}

void AdPlayground::Update() {
    const auto* input = GetWorld().GetService<engine::Input>();
    const auto* network = GetWorld().GetService<engine::AdNetwork>();
    if (input == nullptr || input->ScreenWidth() <= 0 || input->ScreenHeight() <= 0 ||
        (network != nullptr && network->Showing())) {
        return;
    }
    for (int t = 0; t < input->TouchCount(); ++t) {
        const engine::Touch touch = input->GetTouch(t);
        if (touch.phase != engine::TouchPhase::Began) {
            continue;
        }
        const float x = touch.position.x * kReference.x / static_cast<float>(input->ScreenWidth());
        const float y = touch.position.y * kReference.y / static_cast<float>(input->ScreenHeight());
        if (y < kRowTop || y > kRowBottom) {
            continue;
        }
        for (std::size_t i = 0; i < kPlacementCount; ++i) {
            const float left = kRowLeft + kBoxStep * static_cast<float>(i);
            if (x >= left && x <= left + kBoxWidth) {
                ShowAd(kPlacements[i]);
            }
        }
    }
}

void AdPlayground::OnDisable() {
    _subscriptions.Clear();
    _drawing.Reset();
}

void AdPlayground::ShowAd(const std::string& placement) {
    AdManager* ads = AdManager::Instance;
    GameManager* game = GameManager::Instance;
    if (ads == nullptr || game == nullptr) {
        return;
    }
    if (placement == AdManager::PlacementDailyReward) {
        // The daily reward popup credits one item when opened; the ad doubles it.
        const auto reward = ads->CalculateAdRewardRandomPlaceableItemOrSpecialAttack();
        LevelProductData* product =
            reward->RewardType() == AdManager::RewardType::PlaceableItem
                ? static_cast<LevelProductData*>(
                      game->PlaceableItems[static_cast<std::size_t>(reward->Index())])
                : game->SpecialAttacks[static_cast<std::size_t>(reward->Index())];
        product->QuantityOwned += reward->Amount();
    } else if (placement == AdManager::PlacementStarReward) {
        ads->CalculateAdStarReward({3, StarRewardType::Cannon, 3, false});
    } else if (placement == AdManager::PlacementLevelTimeBasedBoost) {
        ads->CalculateAdRewardRandomPlaceableItemOrSpecialAttack();
    }
    ads->ShowRewardedAds(placement);
    OnStatusChanged.Raise();
}

std::string AdPlayground::Status() const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return {};
    }
    auto owned = [](const auto& list) {
        std::string out;
        for (const auto* p : list) {
            out += (out.empty() ? "" : "/") + std::to_string(p->QuantityOwned);
        }
        return out;
    };
    const auto* backend =
        dynamic_cast<RecordingSaveBackend*>(GetWorld().GetService<ISaveBackend>());
    return fmt::format("Coins {}  Crystals {}  Items {}  Attacks {}  Saves {}",
                       game->RegularCurrencyAmount(), game->SpecialCurrencyAmount(),
                       owned(game->PlaceableItems), owned(game->SpecialAttacks),
                       backend != nullptr ? backend->Requests() : 0);
}

void BuildAdPlayground(engine::World& world) {
    engine::Entity* row = world.CreateEntity("AdButtons");
    row->AddComponent<AdPlayground>();
}

}  // namespace playground
