/*
 * Builds the tutorial scene in code: a battlefield of three lanes, units placed in advance, the
 * HUD, lanes that can be tapped, the step panels and the finish window. A local Scene struct
 * carries what one builder makes and a later one needs: BuildBattlefield sets the lane centres and
 * the view's edge, BuildHud the buttons and BuildLanes the lane entities, and BuildPanels points
 * its steps at them. That fixes the order of the calls. The NewTutorialManager is made first,
 * because the builders fill its fields and send taps and clicks to it.
 */
#include "scenes/tutorial/tutorial_scene.h"

#include "battle/battle_content.h"
#include "battle/lane_layout.h"
#include "battle/trigger_overlap_layer.h"
#include "battle/unit_base_manager.h"
#include "battle_ui/cooldown_effect_ui.h"
#include "core/content_catalogue.h"
#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/unit_data.h"
#include "platform/app/run_report.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"
#include "platform/ui/blur_backdrop.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/ui_effects.h"
#include "scenes/battle/battlefield_map.h"
#include "scenes/button_action.h"
#include "scenes/ui_kit.h"
#include "tutorial/new_tutorial_manager.h"
#include "tutorial/tutorial_enemy_spawner.h"
#include "tutorial/tutorial_hud_ui.h"
#include "tutorial/tutorial_pointer_ui.h"
#include "tutorial/tutorial_step_panel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::UiSpriteSet;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

constexpr const char* kTable = "Tutorial";
constexpr const char* kMapArt = "human_mountains";
constexpr int kLanes = 3;
// Everything the player does happens in the middle lane; the barricade
// stops the orcs of the lowest one.
constexpr int kFightLane = 1;
constexpr int kBarricadeLane = 2;
// Where the barricade stands along its lane, as a part of the half view
// width from the middle (negative: the player's half).
constexpr float kBarricadeAlong = -0.35f;
// The tutorial's buttons recover fast, so each is ready by the next panel.
constexpr float kTutorialCooldown = 1.5f;

// Reference-pixel layout of the HUD (1920 × 1080, y down from the top-left).
constexpr float kBandHeight = 250.0f;
constexpr float kUnitButtonSize = 150.0f;
// The centre of the first button, not its left edge. The centres lie at 330 and 495, and buttons
// 150 wide leave 15 between them.
constexpr float kUnitButtonsLeft = 330.0f;
constexpr float kUnitButtonStep = 165.0f;
constexpr float kItemButtonSize = 128.0f;
// Measured from the top-right corner, unlike the score's centre: the button is placed with
// TopRight, so 110 is its distance from the right edge.
constexpr Vec2 kItemButtonCentre{110.0f, 100.0f};
constexpr Vec2 kScoreCentre{1265.0f, 110.0f};

// An explanation card, centred on the screen's middle (y up).
constexpr Vec2 kCardSize{820.0f, 250.0f};
constexpr float kHandSize = 120.0f;

// Shared state of the builders. It lives on the stack of BuildTutorialScene, so a tap or click
// handler must not keep a reference to it; the handlers copy the pointers they need.
struct Scene {
    engine::World& world;
    UiSpriteSet* sprites = nullptr;
    NewTutorialManager* tutorial = nullptr;
    std::vector<float> laneY;
    // Half the view's width in world units, as the camera looks at x = 0. BuildBattlefield
    // replaces the default once the camera exists.
    float rightEdge = 8.9f;
    std::array<engine::Entity*, kLanes> lanes{};
    std::array<engine::Entity*, 2> unitButtons{};
    engine::Entity* itemButton = nullptr;
};

// Turns the far corner of the screen in pixels into a world point and takes its x. Without a main
// camera it falls back to 8.9, about half the width of a 16:9 view that is 10 units high (5 * 16 /
// 9 = 8.89).
float ScreenRightEdge(engine::World& world) {
    engine::Camera* camera = engine::Camera::Main(world);
    if (camera == nullptr) {
        return 8.9f;
    }
    const engine::PixelSize size = camera->ScreenSize();
    return camera
        ->ScreenToWorldPoint({static_cast<float>(size.width), static_cast<float>(size.height), 0})
        .x;
}

// The world's own service comes first, then the content held by the GameManager. The result can be
// null, so callers have to check it.
const ContentCatalogue* Catalogue(engine::World& world) {
    if (const auto* c = world.GetService<ContentCatalogue>()) {
        return c;
    }
    return GameManager::Instance != nullptr ? GameManager::Instance->Content() : nullptr;
}

// A unit or item from its template, placed and waiting (inactive) for its step.
engine::Entity* PrePlace(Scene& s, const std::string& templateName, const char* name,
                         engine::Vec3 at) {
    // A missing template is logged and gives null. The scene is still built without that piece, so
    // callers must check the result.
    const engine::Template* tmpl = FindBattleTemplate(s.world, templateName);
    if (tmpl == nullptr) {
        engine::Log().error("Tutorial: no template \"{}\"", templateName);
        return nullptr;
    }
    engine::Entity* e = engine::Instantiate(s.world, *tmpl, at);
    if (e == nullptr) {
        return nullptr;
    }
    e->SetName(name);
    // Its set-up runs when the step releases it.
    e->SetActive(false);
    return e;
}

void BuildRoads(Scene& s) {
    // The roads are decoration: without a sprite library, or when the art does not load, the
    // function returns early and the lanes still work, as they depend on laneY and not on the
    // strips.
    auto* sprites = s.world.GetService<engine::SpriteLibrary>();
    if (sprites == nullptr) {
        return;
    }
    constexpr int kRoadArtHeight = 96;
    engine::SpriteOptions options;
    options.pixelHeight = kRoadArtHeight;
    // Makes the art one lane high in the world: 96 pixels at 96 / kLaneHeight pixels per unit come
    // to kLaneHeight units.
    options.pixelsPerUnit = kRoadArtHeight / LaneLayout::kLaneHeight;
    auto loaded = sprites->LoadSprite("battlefield/lane", "battlefield/lane.svg", options);
    if (!loaded.Ok()) {
        engine::Log().error("Tutorial: {}", loaded.Error());
        return;
    }
    const engine::Sprite* road = loaded.Value();
    engine::Entity* roads = s.world.CreateEntity("Roads");
    // Widens the strip to the whole view plus 2 units beyond each side. With a right edge of 8.9
    // the strip is 2 * 8.9 + 4 = 21.8 units long, and dividing by the art's own width gives the
    // scale.
    const float stretch = (2.0f * s.rightEdge + 4.0f) / road->WorldSize().x;
    for (std::size_t i = 0; i < s.laneY.size(); ++i) {
        engine::Entity* strip = s.world.CreateEntity("Road" + std::to_string(i), roads);
        strip->GetTransform().SetPosition({0.0f, s.laneY[i], 0.5f});
        strip->GetTransform().SetLocalScale({stretch, 1.0f, 1.0f});
        auto* renderer = strip->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(road);
        // The earth road of the human mountains.
        renderer->SetColor(engine::Color::Hex(0xC9A26B));
        // Just above the map's -100, so the roads lie on the ground art.
        renderer->SetSortingOrder(-90);
    }
}

void BuildBattlefield(Scene& s) {
    engine::Entity* camera = s.world.CreateEntity("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    camera->AddComponent<engine::Camera>();
    // Needs the camera made just above. The roads, the starting places of the units and the width
    // of the lane layer follow from this value.
    s.rightEdge = ScreenRightEdge(s.world);
    // Must give a centre for each of the kLanes lanes, since the lane indices below and in
    // BuildLanes are used without a range check.
    s.laneY = LaneLayout::LaneCentres(kLanes, BattlefieldMap::kViewHeight);

    engine::Entity* map = s.world.CreateEntity("Battlefield");
    map->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    map->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(-100);
    map->AddComponent<BattlefieldMap>()->Art = kMapArt;
    BuildRoads(s);

    // Only player units finish the tutorial; the manager places it on start.
    engine::Entity* border = s.world.CreateEntity("EnemyBorder");
    border->SetLayer(s.world.NameToLayer("Border"));
    auto* box = border->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1.0f, 15.0f});
    // A trigger reports the overlap without holding the units back at the line.
    box->SetIsTrigger(true);
    border->AddComponent<TriggerOverlapLayer>()->SetTargetLayerMask(s.world.GetMask({"Player"}));

    NewTutorialManager* t = s.tutorial;
    t->_enemyBorder = box;
    const float fightY = s.laneY[kFightLane];
    // The three start at the left edge of the view, on the centre line of the fight lane. Each
    // goes into the manager field of the step that needs it, and a missing template leaves that
    // field empty.
    t->_peasantStep04 = PrePlace(s, "human_swordsman", "PeasantStep04", {-s.rightEdge, fightY, 0});
    t->_peasantStep06 = PrePlace(s, "human_swordsman", "PeasantStep06", {-s.rightEdge, fightY, 0});
    t->_archerStep08 = PrePlace(s, "human_archer", "ArcherStep08", {-s.rightEdge, fightY, 0});
    for (const auto& unit : {t->_peasantStep04, t->_peasantStep06, t->_archerStep08}) {
        // PrePlace may have given null, so the lane is set on those that exist. The templates must
        // carry a UnitBaseManager, as the lookup is used unchecked.
        if (engine::Entity* e = unit.Get()) {
            e->GetComponent<UnitBaseManager>()->LaneIndex = kFightLane;
        }
    }
    // The barricade waits under its step's holder until it is placed.
    engine::Entity* props = s.world.CreateEntity("TutorialProps");
    // With a right edge of 8.9 the barricade stands at 8.9 * -0.35, about -3.1, which is on the
    // player's half of the lowest lane.
    if (engine::Entity* barricade =
            PrePlace(s, "barricade", "BarricadeStep10",
                     {s.rightEdge * kBarricadeAlong, s.laneY[kBarricadeLane], 0.0f})) {
        barricade->SetParent(props, true);
        t->_barricadePlacableItemStep10 = barricade;
    }

    // One orc meets the swordsmen; two more come down the lowest lane while
    // the archer walks, for the barricade to stop.
    auto* spawner = s.world.CreateEntity("EnemySpawner")->AddComponent<TutorialEnemySpawner>();
    // An entry gives its lane twice, as an index and as a y, and the two must agree. The last
    // numbers keep the two orcs of the lowest lane 1.5 apart.
    spawner->Waves = {
        {"orc_grunt", kFightLane, fightY, 0.0f},
        {"orc_grunt", kBarricadeLane, s.laneY[kBarricadeLane], 7.5f},
        {"orc_grunt", kBarricadeLane, s.laneY[kBarricadeLane], 9.0f},
    };
}

// The dark overlay that sweeps away as a button recovers.
CooldownEffectUI* Cooldown(engine::Entity& button) {
    RectTransform* rt = kit::Fill(&button, "Cooldown");
    // The inset keeps the button's rim uncovered while the overlay is drawn.
    rt->Stretch({14.0f, 14.0f}, {14.0f, 14.0f});
    auto* image = rt->GetEntity().AddComponent<Image>();
    image->SetSprite(UiSpriteSet::kPanelSmall);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    image->SetFillClockwise(false);
    // An amount of 0 covers nothing, so the button looks ready from the start.
    image->SetFillAmount(0.0f);
    image->SetColor({0.0f, 0.0f, 0.0f, 0.3921569f});
    // The overlay lies over the button and would otherwise take its taps, even with nothing drawn.
    image->SetRaycastTarget(false);
    // The component sits on the button while the image it drives is the child, so the slot can be
    // reached as one entity.
    auto* cooldown = button.AddComponent<CooldownEffectUI>();
    cooldown->_imageCooldownEffect = image;
    cooldown->_cooldownTime = kTutorialCooldown;
    return cooldown;
}

// A HUD slot that counts as the next button on the panels pointing at it.
Image* Slot(Scene& s, RectTransform* rt, const char* sprite) {
    // The tap handler passes the slot's own entity to StepTargetTapped. BuildHud stores that same
    // entity in the Scene, and BuildPanels registers it as a step's target, so the manager can
    // tell whether the tapped slot is the one its panel asks for.
    engine::Entity& e = rt->GetEntity();
    auto* background = e.AddComponent<Image>();
    background->SetSprite(s.sprites->Find(sprite));
    background->SetType(Image::Type::Sliced);
    auto* button = e.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(background);
    // Copied out of s, which is gone by the time a tap runs the handler.
    NewTutorialManager* tutorial = s.tutorial;
    engine::Entity* self = &e;
    ButtonAction::Bind(e, [tutorial, self] { tutorial->StepTargetTapped(*self); });
    return background;
}

void BuildScore(engine::Entity* canvas, UiSpriteSet& sprites, TutorialHudUI& hud) {
    // Holds a goal line over two rows. Just the player's count and fill are handed to the HUD
    // component; the enemy row stays as it is drawn here, at 0.
    RectTransform* block = kit::TopLeft(canvas, "Score", kScoreCentre, {430.0f, 200.0f});
    engine::Entity* root = &block->GetEntity();
    RectTransform* goalRect =
        kit::Rect(root, "ScoreToWin", {0.5f, 1.0f}, {0.0f, -26.0f}, {430.0f, 44.0f});
    Text* goal = kit::Label(&goalRect->GetEntity(), "Text", "", 28.0f);
    goal->GetEntity().AddComponent<LocalizedText>()->String =
        engine::LocalizedString("Level", "scoreToWin", {{"amount", 1}});
    struct Side {
        const char* name;
        const char* labelEntry;
        engine::Color color;
        float y;
    };
    // The y values are row centres below the block's top edge. They are 64 apart, which leaves 10
    // between rows 54 high.
    for (const Side& side : {Side{"Player", "you", palette::kBlue, -82.0f},
                             Side{"Enemy", "enemy", palette::kRed, -146.0f}}) {
        RectTransform* row =
            kit::Rect(root, side.name, {0.5f, 1.0f}, {0.0f, side.y}, {430.0f, 54.0f});
        engine::Entity* r = &row->GetEntity();
        RectTransform* nameRect =
            kit::Rect(r, "Name", {0.0f, 0.5f}, {60.0f, 0.0f}, {130.0f, 54.0f});
        Text* name =
            kit::LocalizedLabel(&nameRect->GetEntity(), "Text", "Level", side.labelEntry, 28.0f);
        name->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
        name->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
        RectTransform* back = kit::Rect(r, "Bar", {0.0f, 0.5f}, {262.0f, 0.0f}, {250.0f, 44.0f});
        const engine::ui::UiSprite* bar = sprites.Find("hud/scorebar_back");
        // The score bar's own art is optional; without it the general panel sprite takes its
        // place.
        kit::Panel(back, engine::Color::White(),
                   bar != nullptr ? bar : sprites.Find(UiSpriteSet::kPanel));
        RectTransform* countRect =
            kit::Rect(r, "Count", {1.0f, 0.5f}, {-34.0f, 0.0f}, {64.0f, 54.0f});
        Text* count = kit::Label(&countRect->GetEntity(), "Text", "0", 40.0f, side.color);
        // The player's row is told apart by its colour, so the two sides must keep different
        // colours.
        if (side.color == palette::kBlue) {
            hud._playerCrossedText = count;
            RectTransform* fillRect = kit::Fill(&back->GetEntity(), "Fill");
            fillRect->Stretch({9.0f, 9.0f}, {9.0f, 9.0f});
            Image* fill = kit::Panel(fillRect, side.color);
            // The count starts at 0, so the fill starts hidden; the HUD component gets the entity
            // to switch on.
            fill->GetEntity().SetActive(false);
            hud._playerScoreFill = &fill->GetEntity();
        }
    }
}

void BuildHud(Scene& s) {
    engine::Entity* canvas = kit::Canvas(s.world, "HUD", 10);
    RectTransform* band =
        kit::Rect(canvas, "Band", {0.5f, 1.0f}, {0.0f, -kBandHeight * 0.5f}, {0.0f, kBandHeight});
    // Replaces the single anchor point with the whole top edge, so a width delta of 0 means as
    // wide as the screen. The centre at -125 puts the top of the band, 250 high, on the screen's
    // edge.
    band->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    band->SetSizeDelta({0.0f, kBandHeight});
    kit::Panel(band, {0.06f, 0.04f, 0.02f, 0.42f}, s.sprites->Find(UiSpriteSet::kWhite));

    auto* hud = canvas->AddComponent<TutorialHudUI>();
    hud->_tutorial = s.tutorial;
    hud->_buttonDefault = s.sprites->Find("hud/unit_button");
    hud->_buttonSelected = s.sprites->Find("hud/unit_button_selected");

    // The swordsman and the archer, as the humans' first battle offers them.
    const ContentCatalogue* catalogue = Catalogue(s.world);
    // The order counts: index 0 and 1 become the entries of s.unitButtons and hud->_unitButtons,
    // and BuildPanels takes 0 for the swordsman's steps and 1 for the archer's.
    const std::array<const char*, 2> units = {"HumanSwordsman", "HumanArcher"};
    RectTransform* row = kit::Fill(canvas, "UnitButton");
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Vec2 centre{kUnitButtonsLeft + kUnitButtonStep * static_cast<float>(i), 100.0f};
        // The layout counts y downwards, while a position anchored at the top-left goes upwards,
        // hence the minus. The shadow is made before the button so that it lies under it.
        kit::DropShadow(&row->GetEntity(), {centre.x, -centre.y}, {kUnitButtonSize - 30, 120},
                        {0.0f, 1.0f});
        RectTransform* rt = kit::TopLeft(&row->GetEntity(), std::to_string(i), centre,
                                         {kUnitButtonSize, kUnitButtonSize});
        Image* background = Slot(s, rt, "hud/unit_button");
        // Without a catalogue, or without this unit in it, the slot is still built and can be
        // tapped; it just has no icon name to show.
        const UnitData* unit = catalogue != nullptr ? catalogue->FindUnit(units[i]) : nullptr;
        kit::Icon(&rt->GetEntity(), "Icon", unit != nullptr ? unit->UI().Icon() : "", {0.5f, 0.5f},
                  {0.0f, 4.0f}, {112.0f, 112.0f});
        CooldownEffectUI* cooldown = Cooldown(rt->GetEntity());
        auto* pulse = rt->GetEntity().AddComponent<PulseEffectUI>();
        pulse->NewSize = 1.12f;
        pulse->Duration = 0.2f;
        // Background, overlay and pulse go in together, so the HUD component finds the three parts
        // of a slot under one index.
        hud->_unitButtons.push_back({background, cooldown, pulse});
        s.unitButtons[i] = &rt->GetEntity();
    }

    // The barricade, the one item this battle carries.
    RectTransform* items = kit::Fill(canvas, "ItemButton");
    RectTransform* item = kit::TopRight(&items->GetEntity(), "0", kItemButtonCentre,
                                        {kItemButtonSize, kItemButtonSize});
    Slot(s, item, "hud/item_button");
    const GameManager* game = GameManager::Instance;
    const auto barricade = static_cast<std::size_t>(PlaceableItemData::PlaceableItem::Barricade);
    // The enum's value is used as an index into the item list, so the list must keep the enum's
    // order. The size check covers a game state whose list is empty or too short.
    const std::string icon = game != nullptr && barricade < game->PlaceableItems.size()
                                 ? game->PlaceableItems[barricade]->Icon()
                                 : "";
    // The lit slot of a chosen item, under the icon.
    RectTransform* selected = kit::Fill(&item->GetEntity(), "Selected");
    kit::Panel(selected, engine::Color::White(), s.sprites->Find("hud/item_button_selected"))
        ->SetType(Image::Type::Sliced);
    // Hidden at first; the manager gets the entity on the next line so that it can show the item
    // as chosen.
    selected->GetEntity().SetActive(false);
    s.tutorial->_step09PlaceableItemBarricadeSelected = &selected->GetEntity();
    kit::Icon(&item->GetEntity(), "Icon", icon, {0.5f, 0.5f}, {0.0f, 4.0f}, {92.0f, 92.0f});
    RectTransform* amountBack =
        kit::Rect(&item->GetEntity(), "AmountBack", {1.0f, 0.0f}, {-16.0f, 14.0f}, {56.0f, 40.0f});
    kit::Panel(amountBack, {0.1f, 0.07f, 0.04f, 0.85f});
    hud->_itemAmountText = kit::Label(&amountBack->GetEntity(), "Amount", "1", 28.0f);
    // The item step's panel points at this entity, so it has to be set before BuildPanels runs.
    s.itemButton = &item->GetEntity();

    BuildScore(canvas, *s.sprites, *hud);
}

void BuildLanes(Scene& s) {
    // A world-space layer over the battlefield: a lane lights up while a
    // panel asks for a tap on it.
    engine::Entity* root = s.world.CreateEntity("Lanes");
    auto* rootRect = root->AddComponent<RectTransform>();
    // On a world-space canvas sizes are world units, so the view's size is used as it is, and the
    // values of laneY serve as positions without conversion.
    rootRect->SetSizeDelta({2.0f * s.rightEdge, BattlefieldMap::kViewHeight});
    root->AddComponent<engine::ui::Canvas>()->SetRenderMode(
        engine::ui::Canvas::RenderMode::WorldSpace);
    RectTransform* stack = kit::Fill(root, "Lane");
    const engine::ui::UiSprite* white = s.sprites->Find(UiSpriteSet::kWhite);
    NewTutorialManager* tutorial = s.tutorial;
    for (int i = 0; i < kLanes; ++i) {
        const auto lane = static_cast<std::size_t>(i);
        // The button covers the visible width at one lane's height, around the same y as the road
        // strip, so a tap on the road is a tap on the lane.
        RectTransform* rt =
            kit::Rect(&stack->GetEntity(), std::to_string(i), {0.5f, 0.5f}, {0.0f, s.laneY[lane]},
                      {2.0f * s.rightEdge, LaneLayout::kLaneHeight});
        engine::Entity* e = &rt->GetEntity();
        auto* image = e->AddComponent<Image>();
        image->SetSprite(white);
        image->SetColor({1.0f, 0.95f, 0.7f, 0.3f});
        auto* button = e->AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(image);
        // Both pointers are captured by value, because e and s do not outlive the build.
        ButtonAction::Bind(*e, [tutorial, e] { tutorial->StepTargetTapped(*e); });

        // The hand over the lane's middle, tapping down on it.
        RectTransform* hand = kit::Rect(e, "Hand", {0.5f, 0.5f}, {0.6f, 0.55f}, {1.1f, 1.1f});
        auto* handImage = hand->GetEntity().AddComponent<Image>();
        handImage->SetSprite(s.sprites->Find("pointerHand"));
        handImage->SetPreserveAspect(true);
        // The hand lies over the lane's own button, so it must let the tap through.
        handImage->SetRaycastTarget(false);
        auto* pointer = hand->GetEntity().AddComponent<TutorialPointerUI>();
        pointer->Direction = {0.0f, -1.0f};
        // A world-unit value to suit this canvas; the hands on the screen canvas keep the
        // component's default.
        pointer->Amplitude = 0.25f;
        // Hidden here. BuildStep lists the lane as a companion of the panel that asks for it.
        e->SetActive(false);
        s.lanes[lane] = e;
    }
}

// What one step panel says and points at.
struct StepDesign {
    // Key of the body text in the tutorial's table, and the card's centre below it, measured from
    // the middle of the screen.
    const char* entry;
    Vec2 card;
    // The HUD element or lane the hand points at and a tap on counts as next.
    engine::Entity* target = nullptr;
    // A screen hand: its centre from the top-left (y down) and direction.
    std::optional<Vec2> hand;
    // Counts y upwards, unlike the hand's position: {0, 1} points up, as the art does, and {1, 0}
    // points right.
    Vec2 handDirection{0.0f, 1.0f};
    // A lane lit with its own hand.
    engine::Entity* lane = nullptr;
    // Anchor of the hand (top-left unless said).
    Vec2 handAnchor{0.0f, 1.0f};
};

// Turns one design into a panel: the framed card with its text, the place for the shared Next
// button and, where the design asks for them, a screen hand and a lit lane. It does not use
// d.target; BuildPanels passes that to the manager.
engine::Entity* BuildStep(Scene& s, engine::Entity* canvas, int index, const StepDesign& d) {
    kit::PopupFrame frame = kit::Popup(canvas, "Step" + std::to_string(index), d.card, kCardSize,
                                       palette::kBlue, kTable, "title");
    frame.title->SetFontSize(44.0f);
    // Positions under frame.root count from the screen's middle and not from the card's, so the
    // card's centre is added. The shift of -110 and the width of 820 - 280 = 540 leave the right
    // part of the card to the Next button.
    RectTransform* body = kit::Centre(frame.root, "Body", {d.card.x - 110.0f, d.card.y - 10.0f},
                                      {kCardSize.x - 280.0f, kCardSize.y - 60.0f});
    Text* text =
        kit::LocalizedLabel(&body->GetEntity(), "Text", kTable, d.entry, 34.0f, palette::kInk);
    text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    // Lets longer translations shrink towards 20 instead of running out of the card.
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(20.0f);

    auto* panel = frame.root->AddComponent<TutorialStepPanel>();
    // 140 in from the card's right edge and 20 below its centre. For the first card at {0, -300}
    // that gives {0 + 410 - 140, -320}, or {270, -320}.
    panel->NextPosition = {d.card.x + kCardSize.x * 0.5f - 140.0f, d.card.y - 20.0f};
    if (d.hand) {
        // The design counts x inwards from the anchored side and y downwards, while anchored
        // positions go right and up. So y changes sign, and x does too for an anchor on the right:
        // the item hand's {110, 230} becomes {-110, -230}.
        RectTransform* hand =
            kit::Rect(frame.root, "Hand", d.handAnchor,
                      {d.hand->x * (d.handAnchor.x > 0.5f ? -1.0f : 1.0f), -d.hand->y},
                      {kHandSize, kHandSize});
        auto* image = hand->GetEntity().AddComponent<Image>();
        image->SetSprite(s.sprites->Find("pointerHand"));
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        // The art points up; other directions turn it.
        if (d.handDirection.x > 0.5f) {
            // A negative turn about z is clockwise, which takes the upward hand to the right.
            hand->GetEntity().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
        } else if (d.handDirection.y < -0.5f) {
            hand->GetEntity().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
        }
        auto* pointer = hand->GetEntity().AddComponent<TutorialPointerUI>();
        pointer->Direction = d.handDirection;
    }
    if (d.lane != nullptr) {
        // The lane is on the world-space canvas and cannot be a child of the panel, so it is tied
        // to the panel through this list.
        panel->Companions.emplace_back(d.lane);
    }
    return frame.root;
}

void BuildFinished(Scene& s, engine::Entity* canvas) {
    NewTutorialManager* tutorial = s.tutorial;
    // Made before the popup so that it lies behind the window. It is a sibling and not a child, so
    // it is switched off here and tied to the window as a companion below.
    RectTransform* blur = kit::Fill(canvas, "Blur");
    blur->GetEntity().AddComponent<engine::ui::BlurBackdrop>();
    blur->GetEntity().SetActive(false);
    kit::PopupFrame frame = kit::Popup(canvas, "Finished", {0.0f, -40.0f}, {900.0f, 660.0f},
                                       palette::kGreen, kTable, "finishedTitle");
    engine::Entity* root = frame.root;
    root->AddComponent<TutorialStepPanel>()->Companions.emplace_back(&blur->GetEntity());
    struct StarPlace {
        Vec2 centre;
        float size;
    };
    // The side stars mirror each other. Centres 175 apart leave 8 between neighbours, since the
    // half widths take 92 + 75 = 167.
    const std::array<StarPlace, 3> stars = {StarPlace{{-175.0f, 135.0f}, 150.0f},
                                            StarPlace{{0.0f, 160.0f}, 184.0f},
                                            StarPlace{{175.0f, 135.0f}, 150.0f}};
    for (std::size_t i = 0; i < stars.size(); ++i) {
        RectTransform* rt = kit::Centre(root, "Star" + std::to_string(i), stars[i].centre,
                                        {stars[i].size, stars[i].size});
        auto* image = rt->GetEntity().AddComponent<Image>();
        image->SetSprite("starUnfilled");
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        auto* pulse = rt->GetEntity().AddComponent<PulseEffectUI>();
        pulse->NewSize = 1.3f;
        pulse->Duration = 0.2f;
        // Stored from left to right. The stars begin unfilled, and the manager also gets the
        // filled sprite below, so it has what it needs to light them; _stars must have room for
        // three.
        tutorial->_stars[i] = image;
    }
    tutorial->_starFilled = s.sprites->Find("starFilled");
    RectTransform* body = kit::Centre(root, "Body", {0.0f, -65.0f}, {760.0f, 150.0f});
    Text* text = kit::LocalizedLabel(&body->GetEntity(), "Text", kTable, "finishedBody", 36.0f,
                                     palette::kInk, false);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(20.0f);
    // Passes false for a tutorial played to its end, where the Skip button passes true.
    kit::LabelButton(root, "Continue", {0.5f, 0.5f}, {0.0f, -235.0f}, {420.0f, 100.0f},
                     palette::kGreen, "Level", "continue",
                     [tutorial] { tutorial->TutorialFinishedClicked(false); });
    tutorial->_tutorialFinished = root;
}

void BuildPanels(Scene& s) {
    // Order 20 puts the panels over the HUD, whose canvas has order 10.
    engine::Entity* canvas = kit::Canvas(s.world, "Tutorial", 20);
    NewTutorialManager* tutorial = s.tutorial;

    // The hand's centre is 250 - 10 = 240 below the screen's top. At 120 high it begins at 180,
    // just under the unit buttons, which end at 100 + 75 = 175.
    const Vec2 unitHand0{kUnitButtonsLeft, kBandHeight - 10.0f};
    const Vec2 unitHand1{kUnitButtonsLeft + kUnitButtonStep, kBandHeight - 10.0f};
    // The cards keep clear of the middle lane, where the fight is.
    const std::array<StepDesign, 9> steps = {
        StepDesign{.entry = "stepWelcome",
                   .card = {0.0f, -300.0f},
                   .hand = Vec2{150.0f, 540.0f},
                   .handDirection = {1.0f, 0.0f},
                   .handAnchor = {1.0f, 1.0f}},
        StepDesign{.entry = "stepUnitButton",
                   .card = {-300.0f, -300.0f},
                   .target = s.unitButtons[0],
                   .hand = unitHand0},
        StepDesign{.entry = "stepLane", .card = {0.0f, -330.0f}, .lane = s.lanes[kFightLane]},
        StepDesign{.entry = "stepScore",
                   .card = {150.0f, -300.0f},
                   .hand = Vec2{kScoreCentre.x, kBandHeight - 10.0f}},
        StepDesign{.entry = "stepCooldown",
                   .card = {-300.0f, -300.0f},
                   .target = s.unitButtons[0],
                   .hand = unitHand0},
        StepDesign{.entry = "stepTogether", .card = {0.0f, -330.0f}},
        StepDesign{.entry = "stepArcher",
                   .card = {-250.0f, -300.0f},
                   .target = s.unitButtons[1],
                   .hand = unitHand1},
        StepDesign{.entry = "stepItem",
                   .card = {380.0f, 170.0f},
                   .target = s.itemButton,
                   .hand = Vec2{kItemButtonCentre.x, kBandHeight - 20.0f},
                   .handAnchor = {1.0f, 1.0f}},
        StepDesign{.entry = "stepItemLane",
                   .card = {0.0f, 170.0f},
                   .target = s.lanes[kBarricadeLane],
                   .lane = s.lanes[kBarricadeLane]},
    };
    // The lane panels count a tap on their lane.
    std::vector<engine::Ref<engine::Entity>> targets;
    // Each turn adds one panel and one target, even when the target is null, so that one index
    // names both the panel and what it points at.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        StepDesign d = steps[i];
        // Covers a step such as "stepLane" that names a lane and no target. The item's lane step
        // names the same lane as both, and a step with neither keeps a null target and has no tap
        // to count.
        if (d.lane != nullptr && d.target == nullptr) {
            d.target = d.lane;
        }
        tutorial->_steps.emplace_back(BuildStep(s, canvas, static_cast<int>(i), d));
        targets.emplace_back(d.target);
    }
    tutorial->_stepTargets = std::move(targets);

    // One next button above every panel, placed on whichever shows.
    engine::ui::Button* next =
        kit::LabelButton(canvas, "Next", {0.5f, 0.5f}, {}, {230.0f, 84.0f}, palette::kGreen, kTable,
                         "next", [tutorial] { tutorial->NextStepClicked(); });
    next->GetEntity().SetActive(false);
    for (const engine::Ref<engine::Entity>& step : tutorial->_steps) {
        // The steps are the frame roots that BuildStep has just given a TutorialStepPanel, so the
        // lookups go unchecked. With the button here and NextPosition from BuildStep, a panel can
        // place the shared button itself.
        step.Get()->GetComponent<TutorialStepPanel>()->NextButton =
            next->GetEntity().GetComponent<RectTransform>();
    }

    engine::ui::Button* skip = kit::LabelButton(
        canvas, "Skip", {1.0f, 0.0f}, {-190.0f, 70.0f}, {320.0f, 88.0f}, palette::kSlate, kTable,
        "skip", [tutorial] { tutorial->TutorialFinishedClicked(true); });
    // Starts hidden; the manager holds the entity and can bring it up.
    skip->GetEntity().SetActive(false);
    tutorial->_buttonSkipTutorial = &skip->GetEntity();

    // Comes last on this canvas, so the finish window lies over the step panels and the Next and
    // Skip buttons.
    BuildFinished(s, canvas);
}

}  // namespace

void BuildTutorialScene(engine::World& world) {
    // The sprite set can be null here; the battlefield is built without it.
    Scene s{world, world.GetService<UiSpriteSet>()};
    engine::Entity* manager = world.CreateEntity("TutorialManager");
    // The builders below fill the manager's fields, so they are not complete until this function
    // returns, and nothing may start the steps before then.
    s.tutorial = manager->AddComponent<NewTutorialManager>();
    BuildBattlefield(s);
    // The HUD, lane and panel builders use the sprite set without a check, so without one the
    // scene ends with the battlefield and the manager.
    if (s.sprites == nullptr) {
        return;
    }
    BuildHud(s);
    BuildLanes(s);
    BuildPanels(s);
}

void RegisterTutorialReport(engine::World& world, engine::RunReport& report) {
    // Registers a function and not a value, so the step is looked up when the report calls it. It
    // gives null when the world has no tutorial manager. The function keeps a pointer to the
    // world, which must still exist at that time.
    report.Set("tutorialStep", [w = &world]() -> engine::RunReport::Json {
        const auto* tutorial = w->FindFirst<NewTutorialManager>(true);
        if (tutorial == nullptr) {
            return nullptr;
        }
        return tutorial->CurrentStepIndex();
    });
}
