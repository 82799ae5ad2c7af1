/*
 * Assembles the shop's entity tree and wires it to one InAppPurchasePopupUI: the builders create
 * widgets, store those the shop must drive in its fields, and bind taps to methods of the shop or
 * of a tile's own component. Product data comes from the game manager and its content catalogue
 * and is read at build time; without a catalogue the sections that need it keep their headers but
 * get no tiles. BuildShopPopup starts with an inactive root and adds children from back to front,
 * so the order of its calls decides what covers what.
 */
#include "scenes/shop/shop_popup.h"

#include "core/content_catalogue.h"
#include "core/game_manager.h"
#include "core/level_product_data.h"
#include "monetisation/in_app_purchase_popup_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "monetisation/popup_dont_close_android_button.h"
#include "monetisation/purchases_listener.h"
#include "monetisation/shop_tiles.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/toast_ui.h"
#include "scenes/button_action.h"
#include "scenes/ui_kit.h"

#include <string>

namespace game {
namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

// Reference pixels. The panel fills most of a 16:9 screen; the deals column
// sits on its left, the sections scroll on its right.
constexpr Vec2 kPanelCentre{0.0f, -30.0f};
constexpr Vec2 kPanelSize{1800.0f, 940.0f};
constexpr Vec2 kDealsCentre{-612.0f, -56.0f};
constexpr Vec2 kDealsSize{500.0f, 820.0f};
// Together with kViewSize this spans x from -323 to 847, which leaves 39 units between the deals
// column's right edge at -362 and the scrolled view.
constexpr Vec2 kViewCentre{262.0f, -110.0f};
constexpr Vec2 kViewSize{1170.0f, 700.0f};
constexpr float kSectionHeight = 400.0f;
constexpr Vec2 kTileSize{260.0f, 320.0f};
// Tiles are 260 wide, so this leaves 26 between neighbours. Four tiles take 1118 of the view's
// 1170; five would take 1404 and be cut off by the mask.
constexpr float kTileStep = 286.0f;

// The text goes into a child of a rectangle of fixed size, where best fit can shrink it down to 16
// to make it fit. The Text is returned so that callers can realign it or keep it for later
// updates.
Text* Caption(engine::Entity* parent, const std::string& name, Vec2 anchor, Vec2 centre, Vec2 size,
              const std::string& text, float fontSize, engine::Color color, bool bold = true) {
    RectTransform* rect = kit::Rect(parent, name, anchor, centre, size);
    Text* label = kit::Label(&rect->GetEntity(), "Text", text, fontSize, color, bold);
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(16.0f);
    return label;
}

Text* LocalizedCaption(engine::Entity* parent, const std::string& name, Vec2 anchor, Vec2 centre,
                       Vec2 size, const std::string& entry, float fontSize, engine::Color color) {
    RectTransform* rect = kit::Rect(parent, name, anchor, centre, size);
    Text* label = kit::LocalizedLabel(&rect->GetEntity(), "Text", "Shop", entry, fontSize, color);
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(16.0f);
    return label;
}

// A product tile: the whole tile is the button; the icon on a soft well,
// the quantity, what the player owns, and the price on a green plate.
struct TileParts {
    engine::Entity* entity = nullptr;
    Image* icon = nullptr;
    Text* quantity = nullptr;
    // Null unless the tile was built with withOwned.
    Text* owned = nullptr;
    Text* price = nullptr;
};

// Builds only the look of a tile and returns its pieces; the caller adds the product component,
// fills in its fields and binds the tap. The picture is placed from the tile's top edge, the owned
// count and price from its bottom edge.
TileParts Tile(engine::Entity* parent, const std::string& name, Vec2 centre, bool withOwned) {
    TileParts parts;
    RectTransform* rect = kit::Rect(parent, name, {0.5f, 1.0f}, centre, kTileSize);
    // The handler is left empty because the component that reacts to the tap does not exist yet;
    // callers bind it afterwards through ButtonAction::Bind.
    kit::Button(rect, palette::kParchment, {});
    parts.entity = &rect->GetEntity();
    engine::Entity* e = parts.entity;
    RectTransform* well = kit::Rect(e, "Well", {0.5f, 1.0f}, {0.0f, -90.0f}, {200.0f, 150.0f});
    kit::Panel(well, palette::kParchmentEdge.WithAlpha(0.35f));
    parts.icon = kit::Icon(e, "Icon", "", {0.5f, 1.0f}, {0.0f, -90.0f}, {136.0f, 136.0f});
    // The quantity on a dark tag at the icon's foot.
    RectTransform* tag = kit::Rect(e, "Quantity", {0.5f, 1.0f}, {62.0f, -150.0f}, {110.0f, 50.0f});
    kit::Panel(tag, palette::kWoodDark.WithAlpha(0.9f));
    parts.quantity = kit::Label(&tag->GetEntity(), "Text", "", 34.0f, palette::kCream);
    parts.quantity->SetResizeTextForBestFit(true);
    parts.quantity->SetResizeTextMinSize(16.0f);
    if (withOwned) {
        // Spans 88 to 128 above the tile's foot, just over the price plate, which ends at 86.
        parts.owned = Caption(e, "Owned", {0.5f, 0.0f}, {0.0f, 108.0f}, {230.0f, 40.0f}, "", 28.0f,
                              palette::kWood, false);
    }
    RectTransform* plate = kit::Rect(e, "Price", {0.5f, 0.0f}, {0.0f, 50.0f}, {224.0f, 72.0f});
    kit::Panel(plate, palette::kGreen);
    RectTransform* plateText = kit::Fill(&plate->GetEntity(), "Label");
    plateText->Stretch({10.0f, 4.0f}, {10.0f, 4.0f});
    parts.price = kit::Label(&plateText->GetEntity(), "Text", "", 38.0f, palette::kCream);
    parts.price->SetResizeTextForBestFit(true);
    parts.price->SetResizeTextMinSize(18.0f);
    return parts;
}

// Works for a tile type that has these four fields; the owned text may be null.
template <typename T>
void Texts(T* tile, const TileParts& parts) {
    tile->_icon = parts.icon;
    tile->_textQuantity = parts.quantity;
    tile->_textQuantityOwned = parts.owned;
    tile->_textPrice = parts.price;
}

// One section of the scrolled column: a header and a row of tiles.
engine::Entity* Section(engine::Entity* content, const std::string& name, int index,
                        const std::string& titleEntry) {
    // The half puts the centre in the middle of the section's slot: index 0 lies at -200 and index
    // 2 at -1000, each 400 tall, so sections follow one another without gaps.
    RectTransform* rect = kit::Rect(content, name, {0.5f, 1.0f},
                                    {0.0f, -kSectionHeight * (static_cast<float>(index) + 0.5f)},
                                    {kViewSize.x, kSectionHeight});
    LocalizedCaption(&rect->GetEntity(), "Header", {0.0f, 1.0f}, {200.0f, -30.0f}, {380.0f, 50.0f},
                     titleEntry, 38.0f, palette::kWood)
        ->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    return &rect->GetEntity();
}

// Centres a row of count tiles on x = 0. Three tiles land at -286, 0 and 286; four at -429, -143,
// 143 and 429; a single tile at 0.
float TileX(int i, int count) {
    return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * kTileStep;
}

// Comes to -220: the tile's top edge lies 60 below the section's top, under the header, and its
// foot at 380 leaves 20 of the section's 400.
constexpr float kTileY = -60.0f - kTileSize.y * 0.5f;

// Builds the view, its scrolled content and the four sections in the order crystals, items,
// attacks, coins. That order is repeated in the section indices, the content offsets and the tabs,
// so a change to it has to be made in all of them.
void BuildSections(InAppPurchasePopupUI* shop, engine::Entity* body, const GameManager& game) {
    RectTransform* view = kit::Centre(body, "Scroll", kViewCentre, kViewSize);
    kit::Panel(view, palette::kParchmentEdge.WithAlpha(0.25f));
    view->GetEntity().AddComponent<engine::ui::RectMask2D>();
    auto* scroll = view->GetEntity().AddComponent<engine::ui::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ui::ScrollRect::MovementType::Clamped);
    engine::Entity* contentEntity = body->GetWorld().CreateEntity("Content", &view->GetEntity());
    auto* content = contentEntity->AddComponent<RectTransform>();
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, kSectionHeight * 4.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    scroll->SetContent(content);
    scroll->SetViewport(view);
    shop->_containerContent = content;
    // Each section to the top, as far as the column scrolls.
    const float lowest = kSectionHeight * 4.0f - kViewSize.y;
    shop->CrystalsContentOffsetY = 0.0f;
    shop->PlaceableItemsContentOffsetY = std::min(kSectionHeight, lowest);
    shop->SpecialAttacksContentOffsetY = std::min(kSectionHeight * 2.0f, lowest);
    // The content can move at most 1600 - 700 = 900. Items at 400 and attacks at 800 reach the
    // top, but coins would need 1200 and are held to 900, which leaves their section starting 300
    // below the view's top.
    shop->CoinsContentOffsetY = std::min(kSectionHeight * 3.0f, lowest);

    const ContentCatalogue* catalogue = game.Content();
    engine::Entity* crystals = Section(contentEntity, "Crystals", 0, "sectionCrystals");
    // Purchases made on another device, or lost with a save, come back through the history.
    kit::LabelButton(crystals, "Restore", {1.0f, 1.0f}, {-170.0f, -30.0f}, {300.0f, 52.0f},
                     palette::kSlate, "Shop", "restorePurchases", [] {
                         // Looked up when tapped, not when built, so a missing listener just makes
                         // the tap do nothing.
                         if (PurchasesListener* listener = PurchasesListener::Instance) {
                             listener->RestoreClicked();
                         }
                     });
    if (catalogue != nullptr) {
        const int count = static_cast<int>(catalogue->CrystalProducts.size());
        for (int i = 0; i < count; ++i) {
            TileParts parts = Tile(crystals, std::to_string(i), {TileX(i, count), kTileY}, false);
            auto* tile = parts.entity->AddComponent<CrystalProductUI>();
            tile->_data = catalogue->CrystalProducts[static_cast<std::size_t>(i)];
            tile->_spriteIcon = parts.icon;
            tile->_textQuantity = parts.quantity;
            tile->_textPrice = parts.price;
            // Setup runs once the data, icon and text fields are in place. The tiles are then
            // listed in catalogue order, and the index given to ButtonClicked is the same position
            // in CrystalProducts.
            tile->Setup("");
            shop->_crystalProductsUI.emplace_back(tile);
            ButtonAction::Bind(*parts.entity, [tile, i] { tile->ButtonClicked(i); });
        }
    }
    // Serves both product lists, whatever their container type. The helper captures by reference
    // and is used only within this function, while the tap handlers it binds outlive it and so
    // capture the tile pointer by value.
    auto products = [&](const char* name, int index, const char* title, const auto& list) {
        engine::Entity* section = Section(contentEntity, name, index, title);
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            TileParts parts = Tile(section, std::to_string(i), {TileX(i, count), kTileY}, true);
            auto* tile = parts.entity->AddComponent<LevelProductUI>();
            tile->_data = list[static_cast<std::size_t>(i)];
            Texts(tile, parts);
            ButtonAction::Bind(*parts.entity, [tile] { tile->ButtonClicked(); });
        }
    };
    products("Items", 1, "sectionItems", game.PlaceableItems);
    products("Attacks", 2, "sectionAttacks", game.SpecialAttacks);
    engine::Entity* coins = Section(contentEntity, "Coins", 3, "sectionCoins");
    if (catalogue != nullptr) {
        const int count = static_cast<int>(catalogue->CoinPacks.size());
        for (int i = 0; i < count; ++i) {
            TileParts parts = Tile(coins, std::to_string(i), {TileX(i, count), kTileY}, false);
            parts.icon->SetSprite("regularCurrency");
            auto* tile = parts.entity->AddComponent<CoinProductUI>();
            tile->_price = catalogue->CoinPacks[static_cast<std::size_t>(i)].Price;
            tile->_quantity = catalogue->CoinPacks[static_cast<std::size_t>(i)].Quantity;
            tile->_textQuantity = parts.quantity;
            tile->_textPrice = parts.price;
            ButtonAction::Bind(*parts.entity, [tile] { tile->ButtonClicked(); });
        }
    }

    // Tabs over the column bring a section to the top.
    const char* tabs[] = {"sectionCrystals", "sectionItems", "sectionAttacks", "sectionCoins"};
    // The offsets -1.5 to 1.5 centre the four tabs over the view at x = -176, 116, 408 and 700,
    // with 16 between them. The index passed to FocusOnContent follows the section order.
    for (int i = 0; i < 4; ++i) {
        kit::LabelButton(body, "Tab" + std::to_string(i), {0.5f, 0.5f},
                         {kViewCentre.x + (static_cast<float>(i) - 1.5f) * 292.0f, 330.0f},
                         {276.0f, 84.0f}, palette::kWood, "Shop", tabs[i],
                         [shop, i] { shop->FocusOnContent(i); });
    }
}

// A deal: icon left, quantity and owned count beside it, price on the right.
void DealTile(InAppPurchasePopupUI*, engine::Entity* day, int slot, const DailyDealData& deal) {
    // Slots step down by 160 with tiles 146 high, leaving 14 between them: centres at -70, -230
    // and -390. A fourth would be centred at -550, below the 520 high day container.
    RectTransform* rect =
        kit::Rect(day, std::to_string(slot), {0.5f, 1.0f},
                  {0.0f, -70.0f - 160.0f * static_cast<float>(slot)}, {450.0f, 146.0f});
    kit::Button(rect, palette::kParchment, {});
    engine::Entity* e = &rect->GetEntity();
    RectTransform* well = kit::Rect(e, "Well", {0.0f, 0.5f}, {76.0f, 0.0f}, {120.0f, 120.0f});
    kit::Panel(well, palette::kParchmentEdge.WithAlpha(0.35f));
    auto* tile = e->AddComponent<DailyDealLevelProductUI>();
    tile->_data = deal.Product;
    tile->_currencyType = deal.CurrencyType;
    tile->_price = deal.Price;
    tile->_quantity = deal.Quantity;
    tile->_purchasedIndex = deal.PurchasedIndex;
    tile->_icon = kit::Icon(e, "Icon", "", {0.0f, 0.5f}, {76.0f, 0.0f}, {104.0f, 104.0f});
    tile->_textQuantity = Caption(e, "Quantity", {0.0f, 0.5f}, {196.0f, 22.0f}, {110.0f, 50.0f}, "",
                                  40.0f, palette::kWood);
    tile->_textQuantityOwned = Caption(e, "Owned", {0.0f, 0.5f}, {196.0f, -30.0f}, {120.0f, 36.0f},
                                       "", 28.0f, palette::kWood, false);
    RectTransform* plate = kit::Rect(e, "Price", {1.0f, 0.5f}, {-86.0f, 0.0f}, {152.0f, 96.0f});
    kit::Panel(plate, palette::kOrange);
    RectTransform* plateText = kit::Fill(&plate->GetEntity(), "Label");
    plateText->Stretch({8.0f, 4.0f}, {8.0f, 4.0f});
    tile->_textPrice = kit::Label(&plateText->GetEntity(), "Text", "", 36.0f, palette::kCream);
    tile->_textPrice.Get()->SetResizeTextForBestFit(true);
    tile->_textPrice.Get()->SetResizeTextMinSize(16.0f);
    // The tap passes the deal's PurchasedIndex, not its place in the column; the captured name
    // slot hides the parameter of that name.
    ButtonAction::Bind(*e, [tile, slot = deal.PurchasedIndex] { tile->ButtonClicked(slot); });
}

// The board is added first and the rest are its siblings in body, so they are placed relative to
// kDealsCentre and not to the board.
void BuildDeals(InAppPurchasePopupUI* shop, engine::Entity* body, const GameManager& game) {
    RectTransform* column = kit::Centre(body, "DealsBoard", kDealsCentre, kDealsSize);
    kit::Board(column, palette::kWoodDark, palette::kWood, 8.0f);
    LocalizedCaption(body, "DealsTitle", {0.5f, 0.5f}, {kDealsCentre.x, 316.0f}, {440.0f, 60.0f},
                     "dailyDeals", 44.0f, palette::kGold);
    // "New deals in 13h 05m".
    LocalizedCaption(body, "NewDealsIn", {0.5f, 0.5f}, {kDealsCentre.x - 95.0f, 262.0f},
                     {250.0f, 44.0f}, "newDealsIn", 30.0f, palette::kCream)
        ->SetAlignment(engine::ui::TextAnchor::MiddleRight);
    auto* countdown = body->AddComponent<DailyCountdownUI>();
    countdown->_countdownText =
        Caption(body, "Countdown", {0.5f, 0.5f}, {kDealsCentre.x + 125.0f, 262.0f}, {170.0f, 48.0f},
                "", 34.0f, palette::kGold);
    // The label before it is aligned right and ends 30 right of the column's centre; this one
    // starts at 40 and is aligned left, so the two read as one line.
    countdown->_countdownText.Get()->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    shop->_dailyCountdownUI = countdown;

    const ContentCatalogue* catalogue = game.Content();
    if (catalogue != nullptr) {
        for (const DailyDealSet& set : catalogue->DailyDeals) {
            // The days share one name: the day shown is the one a path finds.
            RectTransform* day =
                kit::Rect(body, "Deal", {0.5f, 0.5f}, {kDealsCentre.x, -34.0f}, {460.0f, 520.0f});
            for (std::size_t i = 0; i < set.Deals.size(); ++i) {
                DealTile(shop, &day->GetEntity(), static_cast<int>(i), set.Deals[i]);
            }
            // All days occupy the same rectangle, so they must not be shown together. Each starts
            // hidden and is listed in catalogue order for the shop to pick from.
            day->GetEntity().SetActive(false);
            shop->_dailyDeals.emplace_back(&day->GetEntity());
        }
    }

    // Shifted 30 to the right to balance the ad icon, which hangs over the button's left edge:
    // together they reach from -238 to 220 around the column's centre, within its half width of
    // 250.
    engine::ui::Button* free = kit::LabelButton(
        body, "FreeCoins", {0.5f, 0.5f}, {kDealsCentre.x + 30.0f, -382.0f}, {380.0f, 100.0f},
        palette::kGreen, "Shop", "freeCoins", [shop] { shop->WatchAdFreeCoinsClicked(); });
    kit::Icon(&free->GetEntity(), "AdIcon", "watchAd", {0.0f, 0.5f}, {-36.0f, 0.0f},
              {84.0f, 84.0f});
    shop->_freeCoinsAd = &free->GetEntity();
}

// A message cover 40 smaller than the shop panel each way, so 20 of the board shows around it. It
// starts hidden; the caller adds further content and keeps the entity in the shop's field.
engine::Entity* Panel(engine::Entity* root, const std::string& name, const std::string& entry,
                      engine::Color tint) {
    RectTransform* rect = kit::Centre(root, name, kPanelCentre, kPanelSize - Vec2{40.0f, 40.0f});
    kit::Panel(rect, tint);
    LocalizedCaption(&rect->GetEntity(), "Message", {0.5f, 0.5f}, {0.0f, 60.0f}, {1200.0f, 90.0f},
                     entry, 52.0f, palette::kCream);
    rect->GetEntity().SetActive(false);
    return &rect->GetEntity();
}

void BuildPanels(InAppPurchasePopupUI* shop, engine::Entity* root) {
    engine::Entity* loading =
        Panel(root, "Loading", "loading", palette::kWoodDark.WithAlpha(0.92f));
    kit::Icon(loading, "Spinner", "globe", {0.5f, 0.5f}, {0.0f, -80.0f}, {120.0f, 120.0f});
    shop->_panelLoading = loading;

    engine::Entity* offline =
        Panel(root, "NetworkError", "offline", palette::kWoodDark.WithAlpha(0.95f));
    LocalizedCaption(offline, "Body", {0.5f, 0.5f}, {0.0f, -30.0f}, {1100.0f, 60.0f},
                     "offlineMessage", 34.0f, palette::kCream);
    kit::LabelButton(offline, "Retry", {0.5f, 0.5f}, {0.0f, -170.0f}, {400.0f, 104.0f},
                     palette::kGreen, "Shop", "retry",
                     [shop] { shop->NetworkErrorTryAgainClicked(); });
    shop->_panelNetworkError = offline;
}

void BuildBusy(InAppPurchasePopupUI* shop, engine::Entity* root) {
    // Blocks every tap, and the back key, while the store handles a purchase.
    RectTransform* busy = kit::Fill(root, "HandlingPurchase");
    busy->Stretch({-400.0f, -400.0f}, {-400.0f, -400.0f});
    auto* shade = busy->GetEntity().AddComponent<Image>();
    shade->SetSprite(engine::ui::UiSpriteSet::kWhite);
    shade->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    busy->GetEntity().AddComponent<PopupDontCloseAndroidButton>();
    LocalizedCaption(&busy->GetEntity(), "Message", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 80.0f},
                     "handlingPurchase", 46.0f, palette::kCream);
    busy->GetEntity().SetActive(false);
    shop->_panelHandlingPurchase = &busy->GetEntity();
}

void BuildPurchaseError(InAppPurchasePopupUI* shop, engine::Entity* root) {
    kit::PopupFrame frame = kit::Popup(root, "PurchaseError", {0.0f, -20.0f}, {760.0f, 480.0f},
                                       palette::kRed, "General", "error");
    shop->_textTitlePopupPurchaseError = frame.title;
    // The shop keeps this title to write its own text. Left enabled, the localised component could
    // put its fixed entry back over it.
    if (auto* fixed = frame.title->GetEntity().GetComponent<LocalizedText>()) {
        fixed->SetEnabled(false);
    }
    RectTransform* body = kit::Centre(frame.root, "Message", {0.0f, 20.0f}, {640.0f, 200.0f});
    Text* message = kit::Label(&body->GetEntity(), "Text", "", 36.0f, palette::kInk, false);
    message->SetResizeTextForBestFit(true);
    message->SetResizeTextMinSize(20.0f);
    shop->_textErrorMessagePopupPurchaseError = message;
    kit::LabelButton(frame.root, "Close", {0.5f, 0.5f}, {0.0f, -160.0f}, {340.0f, 100.0f},
                     palette::kGreen, "GeneralPopups", "ok",
                     [shop] { shop->PopupPurchaseErrorCloseClicked(); });
    shop->_popupPurchaseError = frame.root;
}

}  // namespace

InAppPurchasePopupUI* BuildShopPopup(engine::World& world, std::function<void()> close) {
    engine::Entity* root = kit::Canvas(world, "Shop", kShopOrder);
    // Turned off before anything is added, so no component below it becomes active while the
    // shop's fields are still being filled.
    root->SetActive(false);
    auto* shop = root->AddComponent<InAppPurchasePopupUI>();

    kit::DropShadow(root, kPanelCentre, kPanelSize);
    RectTransform* frame = kit::Centre(root, "Frame", kPanelCentre, kPanelSize);
    kit::Board(frame, palette::kParchmentEdge, palette::kParchment, 10.0f);
    const Vec2 ribbonSize{620.0f, 110.0f};
    const Vec2 ribbonCentre{kPanelCentre.x, kPanelCentre.y + kPanelSize.y * 0.5f};
    kit::DropShadow(root, ribbonCentre, ribbonSize);
    RectTransform* ribbon = kit::Centre(root, "Ribbon", ribbonCentre, ribbonSize);
    kit::Panel(ribbon, palette::kWoodDark);
    RectTransform* ribbonFace = kit::Fill(&ribbon->GetEntity(), "Face");
    ribbonFace->Stretch({0.0f, 8.0f}, {0.0f, 0.0f});
    kit::Panel(ribbonFace, palette::kOrange);
    kit::Icon(&ribbon->GetEntity(), "Icon", "store", {0.0f, 0.5f}, {70.0f, 4.0f}, {84.0f, 84.0f});
    Text* title = kit::LocalizedLabel(&ribbon->GetEntity(), "Title", "Shop", "shopTitle", 60.0f);
    // The left inset of 120 clears the store icon, which ends at 112.
    title->GetRectTransform()->Stretch({120.0f, 8.0f}, {40.0f, 0.0f});
    title->SetResizeTextForBestFit(true);
    title->SetResizeTextMinSize(30.0f);

    RectTransform* bodyRect = kit::Fill(root, "Body");
    engine::Entity* body = &bodyRect->GetEntity();
    shop->_shopContent = body;
    // Without a game manager the body stays empty and the fields set by these two builders keep
    // their defaults; the panels, error popup and toast are still built.
    if (const GameManager* game = GameManager::Instance) {
        BuildDeals(shop, body, *game);
        BuildSections(shop, body, *game);
    }
    body->SetActive(false);

    // Added after the body to cover it, but before the close button, which so stays reachable over
    // the loading and offline panels.
    BuildPanels(shop, root);
    kit::IconButton(root, "Close", {0.5f, 0.5f},
                    {kPanelCentre.x + kPanelSize.x * 0.5f - 48.0f,
                     kPanelCentre.y + kPanelSize.y * 0.5f - 48.0f},
                    88.0f, palette::kRed, "close", std::move(close));
    // Added after the close button, so that it too is covered while a purchase is being handled.
    BuildBusy(shop, root);
    BuildPurchaseError(shop, root);
    shop->_popupWatchedAdUI =
        kit::AdWatchedPopup(root, [shop] { shop->PopupAdWatchedClaimClicked(); });
    engine::Entity* toast = kit::Toast(root, "Toast", {0.5f, 0.0f}, {0.0f, 170.0f});
    shop->_toast = toast->GetComponent<ToastUI>();
    return shop;
}

}  // namespace game
