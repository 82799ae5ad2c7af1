// The star reward overlay, over any screen of the menu: one tile a
// milestone with its reward, the stars it needs and the progress towards
// it; the top bar's button that opens it (with the hub's second badge); the
// reward popup with its plain and ad-doubled claims, and the popup that
// shows what an ad paid. Built after the top bar and the popup layer.
#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "menus/game_manager_ui.h"
#include "menus/popup_star_reward_ad.h"
#include "menus/star_reward_manager.h"
#include "menus/star_reward_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"
#include "scenes/button_action.h"
#include "scenes/main_menu/main_menu_parts.h"
#include "scenes/ui_kit.h"

#include <string>

namespace game::main_menu {

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

constexpr Vec2 kBoardCentre{0.0f, -60.0f};
constexpr Vec2 kBoardSize{1500.0f, 860.0f};
// Sets both the number of rows and the horizontal centring in BuildTile.
constexpr int kColumns = 5;
constexpr float kTile = 220.0f;
// From centre to centre, so 220 wide tiles have gaps of 50 across and 20 down. Five columns span 4
// * 270 + 220 = 1300, which fits the 1400 wide grid; a sixth would not.
constexpr Vec2 kTileStep{270.0f, 240.0f};
// A milestone not yet reached keeps this look.
const engine::Color kPendingColor{0.93f, 0.88f, 0.78f, 1.0f};

// The sprite of a catalogue product's icon, or null.
template <typename T>
const engine::ui::UiSprite* ProductIcon(const MenuBuild& build, const std::vector<T*>& products,
                                        std::size_t index) {
    // A missing sprite set, an index past the end and an empty catalogue entry all give null, so a
    // shorter catalogue leaves an icon unset instead of reading out of bounds.
    if (build.sprites == nullptr || index >= products.size() || products[index] == nullptr) {
        return nullptr;
    }
    return build.sprites->Find(products[index]->Icon());
}

// Builds the tile of milestone `index` out of `count` and adds it to the manager. Everything that
// depends on progress starts in its locked state here: no taps, an empty bar, no check mark and no
// jumping.
void BuildTile(engine::Entity* grid, int index, int count, StarRewardManager* manager) {
    // Division rounded up, so a partly filled last row counts: 12 tiles give (12 + 4) / 5 = 3
    // rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const int column = index % kColumns;
    const int row = index / kColumns;
    // Centres the full grid on its parent, with row 0 at the top because y goes up. With 12 tiles,
    // tile 0 is at (-540, 240) and tile 6, in column 1 of row 1, at (-270, 0). A short last row
    // fills from the left and is not centred.
    const Vec2 centre{
        (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kTileStep.x,
        (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * kTileStep.y};
    RectTransform* rect = kit::Centre(grid, std::to_string(index), centre, {kTile, kTile});
    engine::Entity* tile = &rect->GetEntity();
    auto* face = tile->AddComponent<Image>();
    face->SetSprite("menus/reward_tile");
    face->SetColor(kPendingColor);
    auto* button = tile->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(face);
    // The tile's own colour tells its state; the disabled tint only dims it.
    engine::ui::ColorBlock colors = button->Colors();
    colors.disabledColor = {0.92f, 0.92f, 0.92f, 1.0f};
    button->SetColors(colors);
    button->SetInteractable(false);
    // The handler passes the index alone, so the manager has to read it in the same order as the
    // reward list the tiles are built from.
    ButtonAction::Bind(*tile, [manager, index] { manager->StarRewardClicked(index); });
    auto* ui = tile->AddComponent<StarRewardUI>();
    ui->_button = button;

    ui->_productImage =
        kit::Icon(tile, "Product", "", {0.5f, 0.5f}, {0.0f, 34.0f}, {104.0f, 104.0f});
    RectTransform* amountRect = kit::Centre(tile, "Amount", {0.0f, -44.0f}, {200.0f, 48.0f});
    Text* amount = kit::Label(&amountRect->GetEntity(), "Text", "", 40.0f, palette::kInk);
    amount->SetResizeTextForBestFit(true);
    amount->SetResizeTextMinSize(18.0f);
    ui->_starRewardAmountText = amount;

    RectTransform* plate = kit::Centre(tile, "Stars", {-62.0f, 84.0f}, {104.0f, 46.0f});
    kit::Panel(plate, palette::kInk.WithAlpha(0.85f));
    kit::Icon(&plate->GetEntity(), "Icon", "starFilled", {0.0f, 0.5f}, {24.0f, 0.0f},
              {38.0f, 38.0f});
    RectTransform* starsRect = kit::Fill(&plate->GetEntity(), "Value");
    // The star icon ends at 24 + 19 = 43, so a left margin of 44 keeps the number beside it.
    starsRect->Stretch({44.0f, 0.0f}, {8.0f, 0.0f});
    Text* stars = kit::Label(&starsRect->GetEntity(), "Text", "", 30.0f, palette::kGold);
    stars->SetResizeTextForBestFit(true);
    stars->SetResizeTextMinSize(14.0f);
    ui->_starsToUnlockText = stars;

    RectTransform* bar = kit::Centre(tile, "Bar", {0.0f, -86.0f}, {180.0f, 24.0f});
    kit::Panel(bar, palette::kWoodDark);
    RectTransform* fillRect = kit::Fill(&bar->GetEntity(), "Fill");
    // An inset of 4 on each side leaves the dark bar visible as a frame around the gold.
    fillRect->Stretch({4.0f, 4.0f}, {4.0f, 4.0f});
    auto* fill = fillRect->GetEntity().AddComponent<Image>();
    fill->SetSprite(engine::ui::UiSpriteSet::kWhite);
    fill->SetColor(palette::kGold);
    // Progress is shown by the fill amount, from 0 to 1, while the rectangle keeps its size;
    // changing the width instead would undo the stretch to the bar.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    ui->_barFill = fill;

    Image* check =
        kit::Icon(tile, "Claimed", "check", {0.5f, 0.5f}, {58.0f, 52.0f}, {86.0f, 86.0f});
    check->GetEntity().SetActive(false);
    ui->_rewardClaimedIcon = &check->GetEntity();

    auto* jump = tile->AddComponent<JumpEffectUI>();
    // The jump works in absolute positions, so it has to start from the tile's own centre. A
    // shared constant would throw tiles from different rows onto one line.
    jump->_startPosY = centre.y;
    jump->_endPosY = centre.y + 16.0f;
    jump->DurationUp = 0.25f;
    jump->DurationDown = 0.25f;
    jump->Delay = 0.6f;
    // Makes the tiles jump as a wave: tile 5 starts 0.4 after tile 0.
    jump->StartDelay = 0.08f * static_cast<float>(index);
    jump->KeepGoing = true;
    // Added switched off, so a tile rests until something enables the effect through
    // StarRewardUI's pointer.
    jump->SetEnabled(false);
    ui->_jumpEffectUI = jump;
    // Tiles are appended in the order of the caller's loop, so a tile's place in this list equals
    // its index; building them in another order would break that match.
    manager->_starRewardButtonsUI.emplace_back(ui);
}

// One offer of the reward popup: the reward's icon and a line under it.
Image* Offer(engine::Entity* root, const std::string& name, float x, Text** line) {
    // Both offers share one parent, so the prefix keeps their children apart: "PlainIcon" and
    // "DoubledIcon". The glow is created first so that it lies behind the icon.
    RectTransform* glow = kit::Centre(root, name + "Glow", {x, 70.0f}, {220.0f, 220.0f});
    auto* glowImage = glow->GetEntity().AddComponent<Image>();
    glowImage->SetSprite(engine::ui::UiSpriteSet::kCircle);
    glowImage->SetColor(palette::kGold.WithAlpha(0.3f));
    glowImage->SetRaycastTarget(false);
    Image* icon = kit::Icon(root, name + "Icon", "", {0.5f, 0.5f}, {x, 70.0f}, {160.0f, 160.0f});
    RectTransform* amount = kit::Centre(root, name + "Amount", {x, -70.0f}, {340.0f, 64.0f});
    *line = kit::Label(&amount->GetEntity(), "Text", "", 50.0f, palette::kWood);
    (*line)->SetResizeTextForBestFit(true);
    (*line)->SetResizeTextMinSize(20.0f);
    return icon;
}

// Builds the popup with the plain offer centred at x = -220 and the doubled one at 220, each above
// its own button. The ad-watched popup is not set here: the caller attaches it to the returned
// component.
PopupStarRewardAd* BuildPopup(MenuBuild& build, engine::Entity* layer) {
    const Vec2 size{940.0f, 600.0f};
    kit::PopupFrame frame = kit::Popup(layer, "StarReward", {0.0f, -20.0f}, size, palette::kGold,
                                       "ArmyMenu", "starRewardTitle");
    engine::Entity* root = frame.root;
    auto* popup = root->AddComponent<PopupStarRewardAd>();
    Text* plain = nullptr;
    Text* doubled = nullptr;
    popup->_imageRewardIcon = Offer(root, "Plain", -220.0f, &plain);
    popup->_textRewardAmount = plain;
    popup->_imageRewardIconAd = Offer(root, "Doubled", 220.0f, &doubled);
    popup->_textRewardAmountAd = doubled;
    kit::LabelButton(root, "Claim", {0.5f, 0.5f}, {-220.0f, -190.0f}, {360.0f, 110.0f},
                     palette::kGreen, "ArmyMenu", "claim", [popup] { popup->ClaimClicked(); });
    // Carries the same "claim" text as the plain button; the ad icon and the pulse set the two
    // apart.
    engine::ui::Button* ad =
        kit::LabelButton(root, "WatchAd", {0.5f, 0.5f}, {220.0f, -190.0f}, {360.0f, 110.0f},
                         palette::kBlue, "ArmyMenu", "claim", [popup] { popup->WatchAdClicked(); });
    kit::Icon(&ad->GetEntity(), "AdIcon", "watchAd", {0.0f, 0.5f}, {56.0f, 0.0f}, {70.0f, 70.0f});
    if (engine::Entity* label = ad->GetEntity().FindChild("Label")) {
        // The ad icon ends at 56 + 35 = 91, so the label starts at 100 to stay clear of it. This
        // replaces the label's own margins, so it has to come after the button is made.
        label->GetComponent<RectTransform>()->Stretch({100.0f, 6.0f}, {16.0f, 6.0f});
    }
    Pulse(ad->GetEntity(), 1.05f, 0.6f, true);
    // A tiny "x2" tag tells the ad doubles the reward.
    RectTransform* tag = kit::Centre(root, "Double", {340.0f, 180.0f}, {110.0f, 70.0f});
    kit::Panel(tag, palette::kRed);
    kit::Label(&tag->GetEntity(), "Text", "x2", 44.0f, palette::kCream);
    GameManagerUI* hub = &build.hub;
    kit::IconButton(root, "Close", {0.5f, 0.5f}, {size.x * 0.5f - 44.0f, size.y * 0.5f - 64.0f},
                    84.0f, palette::kRed, "close", [hub] { hub->DisablePopup(); });
    // Copied from the build, so the toasts must have been built by now.
    popup->_toast = build.toast;
    return popup;
}

// The top bar's chest that opens the overlay, lit while a milestone waits.
void BuildOpenButton(MenuBuild& build, engine::Entity* overlay) {
    // Found by name, which is why the top bar has to be built earlier. Without it the error is
    // logged and the overlay stays in place, but has no button to open it.
    engine::Entity* bar = build.world.FindEntity("Menu", true);
    if (bar == nullptr) {
        engine::Log().error("Main menu: no top bar for the star rewards button");
        return;
    }
    // Opening just activates the overlay's canvas and does not go through the hub's popup slot, so
    // the reward popup can still use that slot while the overlay is up.
    engine::ui::Button* open =
        kit::IconButton(bar, "StarRewards", {1.0f, 1.0f}, {-1080.0f, -62.0f}, 96.0f, palette::kGold,
                        "chest", [overlay] { overlay->SetActive(true); });
    engine::Entity* badge =
        &kit::Rect(&open->GetEntity(), "Badge", {1.0f, 1.0f}, {-4.0f, -4.0f}, {40.0f, 40.0f})
             ->GetEntity();
    auto* dot = badge->AddComponent<Image>();
    dot->SetSprite(engine::ui::UiSpriteSet::kCircle);
    dot->SetColor(palette::kRed);
    dot->SetRaycastTarget(false);
    kit::Label(badge, "Mark", "!", 30.0f);
    Pulse(*badge, 1.2f, 0.4f, true);
    badge->SetActive(false);
    // The hub keeps this badge apart from the one on the star counter, so both have to be updated
    // when the state of the rewards changes.
    build.hub._starRewardNotification02 = badge;
}

}  // namespace

// Builds the overlay hidden, then its manager and tiles, then the reward popup, and last the
// button that opens it. A missing GameManager, popup layer or top bar each leaves out its own part
// while the rest is still built.
void BuildStarRewards(MenuBuild& build) {
    GameManager* game = GameManager::Instance;
    engine::Entity* overlay = kit::Canvas(build.world, "StarRewards", kOverlayOrder);
    overlay->SetActive(false);
    build.hub._starRewardOverlay = overlay;

    // A veil over the screen under it takes the taps that miss the board.
    RectTransform* veil = kit::Fill(overlay, "Veil");
    auto* veilImage = veil->GetEntity().AddComponent<Image>();
    veilImage->SetSprite(engine::ui::UiSpriteSet::kWhite);
    // Its raycast target is not switched off, unlike that of the decorative images in this menu.
    // Being created before the board, the veil lies under it and does not cover the tiles.
    veilImage->SetColor({0.02f, 0.03f, 0.06f, 0.6f});

    // Created before the board, as the ribbon's shadow is before the ribbon, so that each shadow
    // lies behind its shape.
    kit::DropShadow(overlay, kBoardCentre, kBoardSize);
    RectTransform* board = kit::Centre(overlay, "Board", kBoardCentre, kBoardSize);
    RectTransform* face = kit::Board(board, palette::kParchmentEdge, palette::kParchment, 12.0f);
    const Vec2 ribbonSize{640.0f, 110.0f};
    // The ribbon is centred on the board's top edge, at y = -60 + 430 = 370, so half of it stands
    // above the board.
    const Vec2 ribbonCentre{kBoardCentre.x, kBoardCentre.y + kBoardSize.y * 0.5f};
    kit::DropShadow(overlay, ribbonCentre, ribbonSize);
    RectTransform* ribbon = kit::Centre(overlay, "Ribbon", ribbonCentre, ribbonSize);
    kit::Panel(ribbon, palette::kBlue);
    Text* title = kit::LocalizedLabel(&ribbon->GetEntity(), "Title", "ArmyMenu", "starRewardsTitle",
                                      60.0f, palette::kCream);
    title->GetRectTransform()->Stretch({24.0f, 6.0f}, {24.0f, 6.0f});
    title->SetResizeTextForBestFit(true);
    title->SetResizeTextMinSize(28.0f);
    RectTransform* hint =
        kit::Rect(&face->GetEntity(), "Hint", {0.5f, 1.0f}, {0.0f, -76.0f}, {1200.0f, 44.0f});
    Text* hintText = kit::LocalizedLabel(&hint->GetEntity(), "Text", "ArmyMenu", "starRewardsHint",
                                         30.0f, palette::kInk, false);
    hintText->SetResizeTextForBestFit(true);
    hintText->SetResizeTextMinSize(16.0f);

    auto* manager = overlay->AddComponent<StarRewardManager>();
    // Without a sprite set the manager's icons stay unset, and ProductIcon returns null for the
    // same reason.
    if (build.sprites != nullptr) {
        manager->_regularCurrencyIcon = build.sprites->Find("regularCurrency");
        manager->_specialCurrencyIcon = build.sprites->Find("specialCurrency");
    }
    if (game != nullptr) {
        // Products are picked by their position in the catalogue and not by name. Reordering
        // PlaceableItems or SpecialAttacks would put the wrong picture on a reward without any
        // error, so the indices here must change along with the lists.
        manager->_mountedCrossbowIcon = ProductIcon(build, game->PlaceableItems, 0);
        manager->_bombIcon = ProductIcon(build, game->PlaceableItems, 1);
        manager->_barricadeIcon = ProductIcon(build, game->PlaceableItems, 2);
        manager->_chargeIcon = ProductIcon(build, game->SpecialAttacks, 0);
        manager->_cannonIcon = ProductIcon(build, game->SpecialAttacks, 1);
        manager->_freezeStrikeIcon = ProductIcon(build, game->SpecialAttacks, 2);
    }
    // Lies 40 below the board's centre and is 180 shorter than the board, which leaves room for
    // the ribbon and the hint above the first row.
    RectTransform* grid = kit::Centre(overlay, "Reward", {kBoardCentre.x, kBoardCentre.y - 40.0f},
                                      {kBoardSize.x - 100.0f, kBoardSize.y - 180.0f});
    // Without a GameManager the count is 0, so the board opens with no tiles.
    const int count = game != nullptr ? static_cast<int>(game->StarRewards.size()) : 0;
    for (int i = 0; i < count; ++i) {
        BuildTile(&grid->GetEntity(), i, count, manager);
    }

    // Closing is the back key's work: the overlay goes, the screen under it stays.
    GameManagerUI* hub = &build.hub;
    // Sits 50 in from the board's right and top edges, at (700, 320), and is a child of the
    // overlay, not of the board.
    kit::IconButton(overlay, "Close", {0.5f, 0.5f},
                    {kBoardCentre.x + kBoardSize.x * 0.5f - 50.0f,
                     kBoardCentre.y + kBoardSize.y * 0.5f - 50.0f},
                    88.0f, palette::kRed, "close", [hub] { hub->BackButtonClicked(); });

    if (engine::Entity* layer = build.world.FindEntity("Popup", true)) {
        PopupStarRewardAd* popup = BuildPopup(build, layer);
        // Attached before the manager gets the popup, so a claim by ad already has the popup that
        // shows its result.
        popup->_popupWatchedAdUI = MenuAdWatchedPopup(build, layer);
        manager->_popupStarRewardAd = popup;
    } else {
        // The manager is then left without a reward popup, while the tiles and the overlay's open
        // button are still there.
        engine::Log().error("Main menu: no popup layer for the star reward popup");
    }
    BuildOpenButton(build, overlay);
}

}  // namespace game::main_menu
