// The main menu's screens: the backdrop, the counters and buttons on top,
// the start menu's cards and the faction maps with their level markers.
#include "core/arena_data.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "menus/faction_select_ui.h"
#include "menus/game_manager_ui.h"
#include "menus/map_level_ui.h"
#include "menus/map_menu_ui.h"
#include "menus/pinchable_scroll_view.h"
#include "menus/popup_daily_reward_ui.h"
#include "menus/popup_level_ui.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/deployment_config.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/ui_effects.h"
#include "scenes/button_action.h"
#include "scenes/main_menu/main_menu_content.h"
#include "scenes/main_menu/main_menu_parts.h"
#include "scenes/ui_kit.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace game::main_menu {

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

// Distance between the centres of neighbouring cards in the start menu's row.
constexpr float kCardStep = 292.0f;
constexpr float kCardsY = -70.0f;

// The faction maps: the zoom a map opens at and the range a player can zoom.
constexpr float kMapStartZoom = 0.6f;
// Limits for the pinch view; kMapStartZoom has to stay between them.
constexpr float kMapMinZoom = 0.5f;
constexpr float kMapMaxZoom = 1.2f;
// Size in map units, before zoom: at the opening zoom of 0.6 a marker covers 150 by 180 on the
// canvas.
constexpr Vec2 kMarkerSize{250.0f, 300.0f};

// What the card of faction `index` in the start menu's row needs.
void BuildFactionCard(MenuBuild& build, engine::Entity* row, int index, FactionData* faction,
                      Vec2 centre) {
    // The entity's name is the faction's index in GameManager's list, so reordering that list
    // changes which faction a tap path reaches.
    engine::ui::Button* button =
        CardFrame(build, row, std::to_string(index), centre, "menus/faction_card");
    engine::Entity* card = &button->GetEntity();
    auto* ui = card->AddComponent<FactionSelectUI>();
    ui->_factionData = faction;

    ui->_shieldWeapons = kit::Icon(card, "ShieldWeapons", "menus/shield_weapons", {0.5f, 0.5f},
                                   {0.0f, 70.0f}, {220.0f, 220.0f});
    // The shine sweeps across the shield inside its own clip.
    RectTransform* clip = kit::Centre(card, "ShieldClip", {0.0f, 70.0f}, {170.0f, 170.0f});
    clip->GetEntity().AddComponent<engine::ui::RectMask2D>();
    ui->_shield = kit::Icon(&clip->GetEntity(), "Shield", faction->UI().Icon(), {0.5f, 0.5f}, {},
                            {170.0f, 170.0f});
    RectTransform* shineRect =
        kit::Rect(&clip->GetEntity(), "Shine", {0.0f, 0.5f}, {0.0f, 0.0f}, {60.0f, 200.0f});
    // The pivot is the bar's right edge and the anchor is the clip's left edge, so at x = 0 the
    // bar lies just outside the clip. At the end position of 240 its left edge is at 180, past the
    // 170 wide clip, so both ends of the sweep are out of sight. A wider bar or clip needs a
    // larger end position.
    shineRect->SetPivot({1.0f, 0.5f});
    auto* shineImage = shineRect->GetEntity().AddComponent<Image>();
    shineImage->SetSprite(engine::ui::UiSpriteSet::kShadow);
    shineImage->SetType(Image::Type::Sliced);
    shineImage->SetColor({1.0f, 1.0f, 1.0f, 0.4f});
    shineImage->SetRaycastTarget(false);
    auto* shine = shineRect->GetEntity().AddComponent<ShineEffectUI>();
    shine->_startPosX = 0.0f;
    shine->_endPosX = 240.0f;
    shine->Duration = 0.6f;
    // Staggers the row so the shields do not shine together: card 0 waits 2.2, card 2 waits 2.9.
    shine->Delay = 2.2f + 0.35f * static_cast<float>(index);
    shine->KeepGoing = true;
    ui->_shieldShineEffectUI = shine;

    // The chains go over the shield; the name and the star line stay readable over them.
    RectTransform* chain = kit::Fill(card, "Chainlock");
    Art(build, chain, "menus/chainlock", palette::kSlate.WithAlpha(0.6f));
    // The chain starts hidden; the card's component is handed the entity so that it can switch it
    // on.
    chain->GetEntity().SetActive(false);
    ui->_chainlock = &chain->GetEntity();

    // Title and plank are created after the chain because later siblings draw over earlier ones;
    // moved above it, they would be covered.
    Text* name = CardTitle(card, 122.0f);
    ui->_factionNameLocalizedString = name->GetEntity().AddComponent<LocalizedText>();
    Image* plank = nullptr;
    // CardPlank returns the star text and hands back the plank's image through its last argument;
    // the card's component needs both.
    Text* stars = CardPlank(build, card, &plank);
    ui->_campaignPlank = plank;
    ui->_textStars = stars;
    ui->_textStarsPulseEffectUI = Pulse(stars->GetEntity(), 1.12f, 0.5f, false);

    GameManagerUI* hub = &build.hub;
    // The handler copies two plain pointers and not `build`, which is a local of the scene builder
    // and is gone by the time a card is tapped. The faction data and the hub must live as long as
    // the card.
    ButtonAction::Bind(*card, [hub, faction] { hub->ButtonSelectFactionClicked(faction); });
}

}  // namespace

void BuildBackground(MenuBuild& build) {
    engine::Entity* canvas = kit::Canvas(build.world, "Background", kBackgroundOrder);
    // Wide enough for 20:9 and tall enough for 4:3: it covers every screen.
    RectTransform* rect = kit::Centre(canvas, "Image", {}, {2400.0f, 1440.0f});
    // The size is fixed, not stretched to the canvas, so the screen's shape does not distort the
    // art. 2400 wide at a height of 1080 is 20:9, and 1440 high at a width of 1920 is 4:3.
    Art(build, rect, "menus/background", palette::kGreenDark);
}

// Puts the counters, settings and daily gift on a canvas of their own and stores the changing
// parts in the hub. The entity names are a contract: BuildShop finds "Menu", then "Crystals",
// "Coins" and their "Value" children by name, and skips whatever it does not find without logging
// it.
void BuildTopBar(MenuBuild& build) {
    // This refers to the component itself, so the handlers that capture it as [&hub] stay valid
    // after the function returns, for as long as the hub lives.
    GameManagerUI& hub = build.hub;
    engine::Entity* canvas = kit::Canvas(build.world, "Menu", kTopBarOrder);

    struct Counter {
        const char* name;
        const char* icon;
        float x;
    };
    // The counters are 250 wide and stand 280 apart, which leaves gaps of 30.
    for (const Counter& c :
         {Counter{"Stars", "starFilled", 870.0f}, Counter{"Coins", "regularCurrency", 590.0f},
          Counter{"Crystals", "specialCurrency", 310.0f}}) {
        RectTransform* rect = kit::TopRight(canvas, c.name, {c.x, 62.0f}, {250.0f, 72.0f});
        Image* back = Art(build, rect, "menus/counter", {0.08f, 0.05f, 0.03f, 0.8f});
        back->SetType(Image::Type::Sliced);
        kit::Icon(&rect->GetEntity(), "Icon", c.icon, {0.0f, 0.5f}, {36.0f, 2.0f}, {66.0f, 66.0f});
        RectTransform* valueRect = kit::Fill(&rect->GetEntity(), "Value");
        // The icon is centred at 36 and 66 wide, so it ends at 69 and a left margin of 76 clears
        // it. BuildShop later widens the right margin of the coins and crystals to fit a "+".
        valueRect->Stretch({76.0f, 0.0f}, {22.0f, 0.0f});
        Text* value = kit::Label(&valueRect->GetEntity(), "Text", "0", 38.0f, palette::kCream);
        value->SetAlignment(engine::ui::TextAnchor::MiddleRight);
        value->SetResizeTextForBestFit(true);
        value->SetResizeTextMinSize(20.0f);
        const std::string name = c.name;
        // The name decides which hub field gets the text. The last branch takes every name other
        // than "Stars" and "Coins", so a fourth counter needs a branch of its own or it would
        // replace the crystals' text.
        if (name == "Stars") {
            hub._starText = value;
            // Lit while a star reward waits to be claimed.
            engine::Entity* badge = &kit::Rect(&rect->GetEntity(), "Badge", {1.0f, 1.0f},
                                               {-6.0f, -6.0f}, {40.0f, 40.0f})
                                         ->GetEntity();
            auto* dot = badge->AddComponent<Image>();
            dot->SetSprite(engine::ui::UiSpriteSet::kCircle);
            dot->SetColor(palette::kRed);
            dot->SetRaycastTarget(false);
            kit::Label(badge, "Mark", "!", 30.0f);
            Pulse(*badge, 1.2f, 0.4f, true);
            badge->SetActive(false);
            hub._starRewardNotification01 = badge;
        } else if (name == "Coins") {
            hub._regularCurrencyText = value;
        } else {
            hub._specialCurrencyText = value;
        }
    }

    kit::IconButton(
        canvas, "Settings", {1.0f, 1.0f}, {-80.0f, -72.0f}, 104.0f, palette::kWood, "settings",
        [&hub] {
            // The popup is looked up by path at each tap; if there is none, the tap does nothing.
            if (engine::Entity* popup = hub.GetWorld().FindEntity("Popup/Settings", true)) {
                hub.EnablePopup(popup);
            }
        });
    // Shown by the hub on a new day; the daily reward popup opens from it.
    engine::ui::Button* daily =
        kit::IconButton(canvas, "DailyReward", {0.0f, 1.0f}, {80.0f, -320.0f}, 104.0f,
                        palette::kRed, "gift", [&hub] {
                            // Read at the tap, not now: BuildShop fills this hub field after the
                            // top bar is built.
                            if (PopupDailyRewardUI* popup = hub._popupDailyRewardUI.Get()) {
                                hub.EnablePopup(&popup->GetEntity());
                            }
                        });
    Pulse(daily->GetEntity(), 1.08f, 0.6f, true);
    daily->GetEntity().SetActive(false);
    // Has to be stored before BuildShop runs, since the daily reward popup takes its own copy of
    // this field.
    hub._buttonDailyReward = &daily->GetEntity();
}

// Fills two canvases, the main one with the title and cards and an overlay with the links, and
// gives both to the hub. It works without a GameManager: there are then no faction cards, but the
// arena and creative cards are still built, at x = -122 and 170.
void BuildStartMenu(MenuBuild& build) {
    GameManagerUI& hub = build.hub;
    GameManager* game = GameManager::Instance;
    engine::Entity* main = kit::Canvas(build.world, "StartMenu", kScreenOrder);
    hub._startMenuMain = main;

    RectTransform* title =
        kit::Rect(main, "Title", {0.5f, 1.0f}, {0.0f, -212.0f}, {800.0f, 218.0f});
    Art(build, title, "menus/title_banner", palette::kRed);
    RectTransform* titleText = kit::Fill(&title->GetEntity(), "Text");
    titleText->Stretch({136.0f, 64.0f}, {136.0f, 64.0f});
    Text* name = kit::LocalizedLabel(&titleText->GetEntity(), "Label", "General", "gameTitle",
                                     76.0f, palette::kGold);
    name->SetResizeTextForBestFit(true);
    name->SetResizeTextMinSize(30.0f);
    Pulse(title->GetEntity(), 1.03f, 1.6f, true);

    // kCardsY is the centre of the row, so adding half a card's height gives the top edge; the
    // prompt sits 44 above that and follows if the card size changes.
    RectTransform* prompt =
        kit::Centre(main, "Prompt", {0.0f, kCardsY + kCardSize.y * 0.5f + 44.0f}, {900.0f, 56.0f});
    kit::LocalizedLabel(&prompt->GetEntity(), "Text", "General", "chooseFaction", 40.0f);

    // One card per faction in catalogue order, then the arena and creative cards.
    RectTransform* row = kit::Fill(main, "Faction");
    const int factions = game != nullptr ? static_cast<int>(game->Factions.size()) : 0;
    const int cards = factions + 2;
    // Half the span to the left of the centre, so the row is balanced around x = 0. With three
    // factions there are five cards: left is -584, the factions stand at -584, -292 and 0, and the
    // two mode cards at 316 and 608 with their extra 24.
    const float left = -kCardStep * static_cast<float>(cards - 1) * 0.5f;
    for (int i = 0; i < factions; ++i) {
        BuildFactionCard(build, &row->GetEntity(), i, game->Factions[static_cast<std::size_t>(i)],
                         {left + kCardStep * static_cast<float>(i), kCardsY});
    }
    // A little apart from the campaigns.
    const float modes = left + kCardStep * static_cast<float>(factions) + 24.0f;
    // These two are children of the canvas and not of the row, which keeps the children of
    // "Faction" equal to the faction indices.
    BuildArenaCard(build, main, {modes, kCardsY});
    BuildCreativeCard(build, main, {modes + kCardStep, kCardsY});

    // The overlay: the legal links along the bottom edge.
    engine::Entity* overlay = kit::Canvas(build.world, "StartMenuOverlay", kOverlayOrder);
    hub._startMenuOverlay = overlay;
    struct Link {
        const char* name;
        const char* entry;
        const char* key;
        float x;
    };
    for (const Link& l : {Link{"Privacy", "privacyPolicy", "privacyPolicyUrl", 200.0f},
                          Link{"Terms", "userAgreement", "userAgreementUrl", 500.0f}}) {
        // The button gets an empty handler here because the address is read from the configuration
        // below; Bind then attaches the real one.
        engine::ui::Button* link =
            kit::LabelButton(overlay, l.name, {0.0f, 0.0f}, {l.x, 50.0f}, {280.0f, 60.0f},
                             {0.08f, 0.05f, 0.03f, 0.55f}, "General", l.entry, {});
        const auto* deployment = build.world.GetService<engine::DeploymentConfig>();
        const std::string url = deployment != nullptr ? deployment->String(l.key) : "";
        // The address is copied into the handler, so a configuration value that changes after the
        // scene is built is not picked up.
        ButtonAction::Bind(link->GetEntity(), [&hub, url] { hub.ButtonOpenURL(url); });
    }
}

// Builds every faction's map up front as a hidden panel inside one pinch-zoom view, with a marker
// for each level that has a place on the map. MapMenuUI gets the view and the list of panels. Runs
// before the popups are built, so the markers cannot hold the level popup and ask the menu for it
// when tapped.
void BuildMapMenu(MenuBuild& build) {
    GameManagerUI& hub = build.hub;
    GameManager* game = GameManager::Instance;
    engine::Entity* main = kit::Canvas(build.world, "Map", kScreenOrder);
    main->SetActive(false);
    hub._mapMenuMain = main;
    auto* view = main->AddComponent<PinchableScrollView>();
    view->SetMovementType(engine::ui::ScrollRect::MovementType::Clamped);
    view->_minZoom = kMapMinZoom;
    view->_maxZoom = kMapMaxZoom;
    view->_coverViewport = true;
    // Has to match the scale set on each panel below; otherwise the view's zoom and the scale on
    // screen would disagree from the start.
    view->SetCurrentZoom(kMapStartZoom);
    auto* menu = main->AddComponent<MapMenuUI>();
    menu->_mapScrollView = view;
    // Left in the build for the builders that run after this one.
    build.mapMenu = menu;

    // One panel per faction by ID, all named "Level" so the shown one's
    // markers are "Map/Level/<i>".
    const int factions = game != nullptr ? static_cast<int>(game->Factions.size()) : 0;
    for (int f = 0; f < factions; ++f) {
        const FactionData* faction = game->Factions[static_cast<std::size_t>(f)];
        // The layout is found by the faction's name, not its index, and may be missing; the panel
        // then gets a default size of 2400 by 1440.
        const MapLayout* layout = build.content.MapOf(faction->Name());
        RectTransform* panel =
            kit::Centre(main, "Level", {}, layout != nullptr ? layout->Size : Vec2{2400, 1440});
        panel->GetEntity().SetActive(false);
        // Added before the check for a layout, so a faction without a map still takes its place
        // and the list index stays equal to the faction index.
        menu->_maps.emplace_back(panel);
        // Without a layout the panel is a plain colour with no markers, and it keeps its default
        // scale and position.
        if (layout == nullptr) {
            kit::Panel(panel, palette::kGreenDark);
            continue;
        }
        Image* art = Art(build, panel, layout->Art, palette::kGreenDark);
        // Drags anywhere on the map pan it.
        art->SetRaycastTarget(true);
        panel->GetEntity().GetTransform().SetLocalScale({kMapStartZoom, kMapStartZoom, 1.0f});
        // A new map opens on its first level.
        if (!layout->Levels.empty()) {
            const Vec2 first = layout->Levels.front();
            // Layout points are measured from the map's top left corner with y going down, while
            // the panel is placed by its centre with y going up. On a 2400 by 1440 map a level at
            // (400, 1000) becomes (-800, -280).
            const Vec2 local{first.x - layout->Size.x * 0.5f, layout->Size.y * 0.5f - first.y};
            // Moving the panel by the opposite of the level's offset brings that level to the
            // middle of the view. The offset is multiplied by the zoom because the panel is scaled
            // about its centre: (-800, -280) at 0.6 gives a shift of (480, 168).
            panel->SetAnchoredPosition(local * -kMapStartZoom);
        }
        const std::string city = "menus/city_" + ArtKey(faction->Name());
        const auto& levels = faction->Levels();
        // Stops at the shorter of the two lists: a level without a point on the map gets no
        // marker, and a point without a level is ignored.
        for (std::size_t l = 0; l < levels.size() && l < layout->Levels.size(); ++l) {
            FactionLevelData* level = levels[l];
            const Vec2 at = layout->Levels[l];
            // Anchored to the panel's top left corner, the origin of the layout's points; y is
            // negated because it grows upwards here. The name is the level's index in the
            // faction's list.
            RectTransform* marker = kit::Rect(&panel->GetEntity(), std::to_string(l), {0.0f, 1.0f},
                                              {at.x, -at.y}, kMarkerSize);
            engine::Entity* m = &marker->GetEntity();
            // The whole marker takes the tap.
            auto* hit = m->AddComponent<Image>();
            hit->SetSprite(engine::ui::UiSpriteSet::kWhite);
            // Alpha 0 makes the graphic invisible without removing it: the button still needs it
            // as a target, over the marker's full size and not just where the city is drawn.
            hit->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            auto* button = m->AddComponent<engine::ui::Button>();
            button->SetTargetGraphic(hit);
            kit::Icon(m, "City", city, {0.5f, 0.5f}, {0.0f, 20.0f}, {210.0f, 210.0f});
            RectTransform* sign =
                kit::Rect(m, "Sign", {0.5f, 0.5f}, {0.0f, -106.0f}, {236.0f, 76.0f});
            Image* signImage = Art(build, sign, "menus/city_sign", palette::kCream);
            Text* name = kit::Label(&sign->GetEntity(), "Name", "", 32.0f);
            name->GetRectTransform()->Stretch({14.0f, 6.0f}, {14.0f, 6.0f});
            name->SetResizeTextForBestFit(true);
            name->SetResizeTextMinSize(16.0f);
            RectTransform* starsRect =
                kit::Rect(m, "Stars", {0.5f, 0.5f}, {0.0f, 166.0f}, {260.0f, 150.0f});
            Text* stars = kit::Label(&starsRect->GetEntity(), "Text", "", 66.0f);
            stars->SetLineSpacing(0.85f);
            // The attack icon shares the place above the city with the stars, 6 lower, and starts
            // hidden. It takes no taps, so it does not come between the player and the marker.
            engine::Entity* attack =
                &kit::Rect(m, "Attack", {0.5f, 0.5f}, {0.0f, 160.0f}, {140.0f, 140.0f})
                     ->GetEntity();
            auto* attackImage = attack->AddComponent<Image>();
            attackImage->SetSprite("menus/attack_icon");
            attackImage->SetPreserveAspect(true);
            attackImage->SetRaycastTarget(false);
            Pulse(*attack, 1.18f, 0.45f, true);
            attack->SetActive(false);

            auto* ui = m->AddComponent<MapLevelUI>();
            ui->_levelData = level;
            ui->_textLevelName = name;
            ui->_textStarsCollected = stars;
            ui->_attackIcon = attack;
            ui->_citySign = signImage;
            // Menu and level are copied, so each marker keeps its own level after the loop has
            // moved on.
            ButtonAction::Bind(*m, [&hub, menu, level] {
                // The popup is switched on first and the menu is told of the level second. If no
                // popup was attached the menu still hears of the tap, so the two steps do not
                // depend on each other.
                if (PopupLevelUI* popup = menu->_popupLevelUI.Get()) {
                    hub.EnablePopup(&popup->GetEntity());
                }
                menu->ButtonFactionLevelClicked(level);
            });
        }
    }

    // The back button sits on its own canvas so that it does not move or scale with the map. Both
    // canvases start hidden, and the hub holds each of them.
    engine::Entity* overlay = kit::Canvas(build.world, "MapOverlay", kOverlayOrder);
    overlay->SetActive(false);
    hub._mapMenuOverlay = overlay;
    kit::IconButton(overlay, "Back", {0.0f, 1.0f}, {80.0f, -72.0f}, 104.0f, palette::kSlate, "back",
                    [&hub] { hub.BackButtonClicked(); });
}

}  // namespace game::main_menu
