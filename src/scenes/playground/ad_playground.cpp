/*
 * Builds a row of ad buttons and runs the component behind them. A click goes through ShowAd,
 * which sets up the reward some placements need and then asks AdManager for the ad. AdManager
 * answers through its events, whose handlers store a message and redraw the status line from the
 * current balances. Awake must have supplied the game, save and ad managers before OnEnable
 * subscribes, because a missing AdManager leaves the row without any result messages.
 */
#include "scenes/playground/ad_playground.h"

#include "core/game_manager.h"
#include "monetisation/ad_manager.h"
#include "persistence/save_backend.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"

#include <fmt/format.h>

#include <vector>

namespace playground {
namespace {

// The position in this array ties a placement to its label and colour. The static_asserts catch a
// missing entry but not a swapped one, so reorder all three arrays together.
constexpr const char* kPlacements[] = {
    AdManager::PlacementLevelWon,
    AdManager::PlacementLevelStartBoost,
    AdManager::PlacementLevelTimeBasedBoost,
    AdManager::PlacementFreeCoinsMenu,
    AdManager::PlacementFreeCoinsLevel,
    AdManager::PlacementDailyReward,
    AdManager::PlacementStarReward,
};

// What each button says, in the order of kPlacements.
constexpr const char* kLabels[] = {
    "Level won",   "Start boost",  "Time boost",  "Menu coins",
    "Level coins", "Daily reward", "Star reward",
};
static_assert(std::size(kLabels) == std::size(kPlacements));

// The game's warm button colours, one a placement so a screenshot tells them apart.
constexpr engine::Color kButtonColours[] = {
    engine::Color::Hex(0xD8A21E), engine::Color::Hex(0x3F94D1), engine::Color::Hex(0x5BB33A),
    engine::Color::Hex(0xF0901E), engine::Color::Hex(0xB8501E), engine::Color::Hex(0x2E9C9C),
    engine::Color::Hex(0x8E3FD0),
};
static_assert(std::size(kButtonColours) == std::size(kPlacements));

constexpr engine::Color kCream = engine::Color::Hex(0xFFF4DC);
constexpr float kButtonWidth = 236.0f;
constexpr float kButtonStep = 254.0f;
constexpr float kButtonHeight = 104.0f;

// Both anchors are the same point, so the size delta is the actual size and the position is the
// offset from that point to the pivot. With anchor and pivot {0.5, 0} and position {0, 168}, the
// rectangle is centred with its bottom edge 168 above the parent's.
engine::ui::RectTransform* Rect(engine::World& world, engine::Entity* parent, const char* name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                engine::Vec2 pivot) {
    engine::Entity* e = world.CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::ui::Image* Panel(engine::ui::RectTransform* rt, engine::Color colour, const char* sprite) {
    auto* image = rt->GetEntity().AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetType(engine::ui::Image::Type::Sliced);
    image->SetColor(colour);
    return image;
}

// Creates a child that fills its parent less a margin of 12 at the sides and 6 at top and bottom,
// so the text follows the parent's size.
engine::ui::Text* Label(engine::World& world, engine::Entity* parent, const char* name,
                        const std::string& text, float size, bool bold) {
    engine::Entity* e = world.CreateEntity(name, parent);
    auto* rt = e->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->Stretch({12, 6}, {12, 6});
    auto* t = e->AddComponent<engine::ui::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(kCream);
    t->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    t->SetFontStyle(bold ? engine::ui::Text::FontStyle::Bold : engine::ui::Text::FontStyle::Normal);
    // Text that took raycasts would sit between the pointer and the button underneath.
    t->SetRaycastTarget(false);
    return t;
}

// The reward type's numeric value indexes kTypes, so the names must stay in enum order. A value
// outside the table prints "?" instead of reading past it; a placeable item with index 2 and
// amount 1 reads "PlaceableItem 2 x1".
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
    // These vectors own the objects, while GameManager's lists hold raw pointers to them. Holding
    // each through a unique_ptr keeps its address fixed when the vector grows.
    std::vector<std::unique_ptr<PlaceableItemData>> items;
    std::vector<std::unique_ptr<SpecialAttackData>> attacks;
};

}  // namespace

// Each manager is added only if none exists, so a scene's own managers are kept. The order
// matters: SaveManager goes on GameManager's entity, and Load needs both SaveManager and the
// backend in place.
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
        // The recorder stores nothing a save could overwrite.
        SaveManager::Instance->Load("");
    }
    if (AdManager::Instance == nullptr) {
        world.CreateEntity("AdManager")->AddComponent<AdManager>();
    }
}

// The handlers capture this, so they are held in _subscriptions and dropped in OnDisable. Enabling
// again subscribes afresh without doubling them.
void AdPlayground::OnEnable() {
    if (AdManager* ads = AdManager::Instance) {
        _subscriptions.Add(
            ads->OnRewardedAdWatched.Subscribe([this](std::shared_ptr<AdManager::Reward> r) {
                // The message is set first because both the log line and ShowStatus read it.
                _lastMessage =
                    "Watched " + AdManager::Instance->CurrentPlacement() + ": " + Describe(*r);
                engine::Log().info("Playground: {}; {}", _lastMessage, Status());
                ShowStatus();
            }));
        _subscriptions.Add(ads->OnShowAdFailed.Subscribe([this] {
            _lastMessage = "No ad to show yet";
            engine::Log().info("Playground: {}", _lastMessage);
            ShowStatus();
        }));
    }
    ShowStatus();
}

// Only the ad events are dropped here. The button subscriptions live in _clicks and stay until the
// component goes.
void AdPlayground::OnDisable() {
    _subscriptions.Clear();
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
        // The cast to the shared base gives both branches of the conditional one type. Any reward
        // that is not a PlaceableItem is looked up among the special attacks, so the index must be
        // valid for the list chosen.
        LevelProductData* product =
            reward->RewardType() == AdManager::RewardType::PlaceableItem
                ? static_cast<LevelProductData*>(
                      game->PlaceableItems[static_cast<std::size_t>(reward->Index())])
                : game->SpecialAttacks[static_cast<std::size_t>(reward->Index())];
        // This credit comes before the ad is requested, so it stands even if no ad can be shown: 3
        // owned and an amount of 1 gives 4 at once.
        product->QuantityOwned += reward->Amount();
    } else if (placement == AdManager::PlacementStarReward) {
        ads->CalculateAdStarReward({3, StarRewardType::Cannon, 3, false});
    } else if (placement == AdManager::PlacementLevelTimeBasedBoost) {
        ads->CalculateAdRewardRandomPlaceableItemOrSpecialAttack();
    }
    ads->ShowRewardedAds(placement);
    // Refreshing here shows the daily credit without waiting for an ad event.
    ShowStatus();
}

std::string AdPlayground::Status() const {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return {};
    }
    // Joins the owned quantities with slashes, so 2, 0 and 1 become "2/0/1" and an empty list
    // gives an empty string. It is generic because the two lists hold different types.
    auto owned = [](const auto& list) {
        std::string out;
        for (const auto* p : list) {
            out += (out.empty() ? "" : "/") + std::to_string(p->QuantityOwned);
        }
        return out;
    };
    // The cast gives null when there is no backend or it is of another kind, and the save count
    // then reads 0.
    const auto* backend =
        dynamic_cast<RecordingSaveBackend*>(GetWorld().GetService<ISaveBackend>());
    return fmt::format("Coins {}  Crystals {}  Items {}  Attacks {}  Saves {}",
                       game->RegularCurrencyAmount(), game->SpecialCurrencyAmount(),
                       owned(game->PlaceableItems), owned(game->SpecialAttacks),
                       backend != nullptr ? backend->Requests() : 0);
}

// The placement is moved into the handler, so each button keeps its own copy after the caller's
// string is gone.
void AdPlayground::ShowAdOnClick(engine::ui::Button& button, std::string placement) {
    _clicks.Add(
        button.OnClick.Subscribe([this, placement = std::move(placement)] { ShowAd(placement); }));
}

// The event is raised even when there is no text to write to, so listeners do not depend on the
// label existing.
void AdPlayground::ShowStatus() {
    if (engine::ui::Text* text = statusText.Get()) {
        text->SetText("<b>" + _lastMessage + "</b>\n" + Status());
    }
    OnStatusChanged.Raise();
}

void BuildAdPlayground(engine::World& world) {
    // A screen canvas of its own: the buttons sit in a row along the bottom
    // edge, under a status line.
    engine::Entity* root = world.CreateEntity(AdPlayground::kRootName);
    root->AddComponent<engine::ui::RectTransform>();
    root->AddComponent<engine::ui::Canvas>();

    engine::ui::RectTransform* status =
        Rect(world, root, "Status", {0.5f, 0}, {0, 168}, {1100, 96}, {0.5f, 0});
    Panel(status, engine::Color::Hex(0x2A1A10, 0.72f), engine::ui::UiSpriteSet::kPanel)
        ->SetRaycastTarget(false);
    engine::ui::Text* statusText = Label(world, &status->GetEntity(), "Text", "", 28.0f, false);
    statusText->SetLineSpacing(1.05f);

    // Centres the row on the bottom anchor: seven buttons have six steps, so the first sits at
    // -0.5 * 254 * 6 = -762 and the last at 762. A step of 254 with a width of 236 leaves gaps of
    // 18.
    const float rowLeft = -0.5f * (kButtonStep * static_cast<float>(std::size(kPlacements) - 1));
    std::vector<engine::ui::Button*> buttons;
    for (std::size_t i = 0; i < std::size(kPlacements); ++i) {
        // Naming the entity after its placement lets a button be found by path under the root.
        engine::ui::RectTransform* rt = Rect(world, root, kPlacements[i], {0.5f, 0},
                                             {rowLeft + kButtonStep * static_cast<float>(i), 44},
                                             {kButtonWidth, kButtonHeight}, {0.5f, 0});
        Panel(rt, kButtonColours[i], engine::ui::UiSpriteSet::kPanel);
        // A darker lip along the bottom gives the button its depth.
        Panel(
            Rect(world, &rt->GetEntity(), "Lip", {0.5f, 0}, {0, 0}, {kButtonWidth, 14}, {0.5f, 0}),
            engine::Color{0, 0, 0, 0.18f}, engine::ui::UiSpriteSet::kPanelSmall)
            ->SetRaycastTarget(false);
        Label(world, &rt->GetEntity(), "Label",
              std::string("<sprite name=\"watchAd\"> ") + kLabels[i], 30.0f, true);
        buttons.push_back(rt->GetEntity().AddComponent<engine::ui::Button>());
    }

    // Added once the status text and buttons exist, so both can be handed over straight away.
    auto* row = root->AddComponent<AdPlayground>();
    row->statusText = statusText;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        row->ShowAdOnClick(*buttons[i], kPlacements[i]);
    }
}

}  // namespace playground
