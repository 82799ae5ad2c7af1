// The army screen, entered from the map's army button: the faction's
// terrain behind, the unit slots down the left, the portrait on its stand,
// the statistics board with the buy or upgrade button, the locked panel,
// and the not-enough-coins toast. The portraits are the battle frames drawn
// again at the portrait's size the first time a faction's army opens.
#include "core/faction_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "menus/game_manager_ui.h"
#include "menus/sprite_animation_unit_upgrade_menu.h"
#include "menus/unit_stats_locked_ui.h"
#include "menus/unit_stats_unlocked_ui.h"
#include "menus/update_army_status_icon_ui.h"
#include "menus/upgrade_menu_ui.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"
#include "scenes/button_action.h"
#include "scenes/main_menu/main_menu_content.h"
#include "scenes/main_menu/main_menu_parts.h"
#include "scenes/ui_kit.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace game::main_menu {

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

// Portrait frames are the battle art drawn this many times its size.
constexpr float kPortraitDensity = 3.0f;
// Portraits go into the same sprite set as the rest of the art, so this prefix keeps them apart
// from any sprite stored under the bare frame name. LoadPortraits registers names with it and the
// portrait's _spritePrefix receives the same constant; the two must agree.
constexpr const char* kPortraitPrefix = "portrait/";
constexpr float kSlotSize = 168.0f;
// The step is the slot size plus a gap: 178 - 168 leaves 10 units between neighbouring slots.
constexpr float kSlotStep = 178.0f;
// Measured from the centre of the screen. With the size below, the board covers x from -30 to 830
// and y from -240 to 380, which leaves the left half to the portrait and the slots.
constexpr Vec2 kBoardCentre{400.0f, 70.0f};
constexpr Vec2 kBoardSize{860.0f, 620.0f};
constexpr Vec2 kPortraitCentre{-330.0f, 10.0f};

const engine::Color kGainColor = engine::Color::Hex(0x2F9A1E);

// The width and height an SVG file declares, or 0 × 0 when it cannot be read.
Vec2 SvgSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string head(400, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than 400 bytes ends the read early, and gcount tells how much really arrived.
    // For a file that did not open it is 0, so the searches run on empty text, find nothing and
    // the function takes its early return.
    head.resize(static_cast<std::size_t>(in.gcount()));
    // Both patterns are static because this runs once for each frame still to be drawn and
    // building a regex is costly.
    static const std::regex width(R"(width="([0-9.]+)\")");
    static const std::regex height(R"(height="([0-9.]+)\")");
    std::smatch w;
    std::smatch h;
    if (!std::regex_search(head, w, width) || !std::regex_search(head, h, height)) {
        return {};
    }
    return {std::stof(w[1].str()), std::stof(h[1].str())};
}

// Draws every attack and idle frame of the faction's units at the portrait's
// size, once a run; later calls find them in the sprite set.
void LoadPortraits(engine::World& world, const std::string& contentDir,
                   const FactionData& faction) {
    auto* sprites = world.GetService<engine::ui::UiSpriteSet>();
    if (sprites == nullptr) {
        return;
    }
    const std::filesystem::path art = std::filesystem::path(contentDir) / "art";
    std::vector<engine::ui::UiSpriteSet::SvgRequest> requests;
    for (const UnitData* unit : faction.Units()) {
        for (const auto* frames :
             {&unit->UI().AttackAnimationSprites(), &unit->UI().IdleAnimationSprites()}) {
            for (const std::string& frame : *frames) {
                const std::string name = kPortraitPrefix + frame;
                // This check makes repeated calls cheap: once a faction's frames are registered,
                // opening its army again neither reads the files nor draws them.
                if (sprites->Find(name) != nullptr) {
                    continue;
                }
                const std::filesystem::path file = art / (frame + ".svg");
                const Vec2 size = SvgSize(file);
                // A frame without a usable size is reported and left out, so one missing file
                // costs one frame and not the whole batch. Since it is never registered, the next
                // call looks for it again.
                if (size.x <= 0.0f || size.y <= 0.0f) {
                    engine::Log().warn("Main menu: no portrait art \"{}\"", file.string());
                    continue;
                }
                // The pixel size is the declared size times the density, cut to whole numbers: a
                // 100 × 120 frame is drawn at 300 × 360.
                requests.push_back({name,
                                    file.string(),
                                    static_cast<int>(size.x * kPortraitDensity),
                                    static_cast<int>(size.y * kPortraitDensity),
                                    {},
                                    1.0f});
            }
        }
    }
    for (const std::string& problem : sprites->LoadSvgs(requests)) {
        engine::Log().warn("Main menu: {}", problem);
    }
}

// Builds a fixed box with an empty text inside and returns the text, not the box. Long values,
// such as those of a wordy language, shrink towards size 16 before they spill sideways.
Text* Line(engine::Entity* parent, const std::string& name, Vec2 centre, Vec2 size, float font,
           engine::Color color, engine::ui::TextAnchor alignment) {
    RectTransform* rect = kit::Centre(parent, name, centre, size);
    Text* text = kit::Label(&rect->GetEntity(), "Text", "", font, color, true, alignment);
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(16.0f);
    return text;
}

// A text that pulses once when asked (the upgrade's feedback).
Text* PulsingLine(engine::Entity* parent, const std::string& name, Vec2 centre, Vec2 size,
                  float font, engine::Color color, engine::ui::TextAnchor alignment) {
    // The signature matches Line exactly, which lets BuildBoard pick one of the two with a
    // conditional expression. Change the parameters of both together.
    Text* text = Line(parent, name, centre, size, font, color, alignment);
    Pulse(text->GetEntity(), 1.25f, 0.15f, false);
    return text;
}

// One statistic: name labels the row's entity and, with "Info" added, its bubble; icon is the
// sprite name; entry is the key in the "ArmyMenu" texts. The same key with "Info" added gives the
// explanation, so "damage" needs "damageInfo" as well.
struct StatRow {
    const char* name;
    const char* icon;
    const char* entry;
};
// The order is a contract. Both panels take values[0] to values[4] as damage, health, range, speed
// and cooldown, the gains and shines cover the first four rows, and a clicked icon reports its
// index here. Reordering the rows means changing all of those places.
constexpr StatRow kStatRows[] = {
    {"Damage", "statDamage", "damage"},       {"Health", "statHealth", "health"},
    {"Range", "statRange", "range"},          {"Speed", "statSpeed", "speed"},
    {"Cooldown", "statCooldown", "cooldown"},
};
constexpr float kRowTop = 120.0f;
constexpr float kRowStep = 90.0f;

// What BuildBoard hands back so that each panel can wire its own component. The three lists run
// parallel: entry i of each belongs to kStatRows[i]. The pointers are borrowed from the entities
// and own nothing.
struct Board {
    engine::Entity* root = nullptr;
    Text* level = nullptr;
    // Per row: the icon, the value and the shine stripe over the row.
    std::vector<engine::Entity*> icons;
    std::vector<Text*> values;
    std::vector<RectTransform*> rows;
};

// The statistics board both panels share: the unit's name, its level line
// and one row a statistic (icon, caption, value).
Board BuildBoard(MenuBuild& build, engine::Entity* parent, const std::string& name, bool pulsing) {
    Board board;
    RectTransform* rect = kit::Centre(parent, name, kBoardCentre, kBoardSize);
    board.root = &rect->GetEntity();
    Art(build, rect, "menus/army_board", palette::kParchment);
    // Line and PulsingLine share one signature, so the choice yields a function that is called at
    // once. The unlocked board passes true, because its numbers change on an upgrade; the locked
    // board gets plain lines.
    board.level =
        (pulsing ? PulsingLine : Line)(board.root, "Level", {-250.0f, 228.0f}, {260.0f, 60.0f},
                                       46.0f, palette::kWood, engine::ui::TextAnchor::MiddleLeft);
    for (std::size_t i = 0; i < std::size(kStatRows); ++i) {
        const StatRow& row = kStatRows[i];
        // Rows go downwards from 120 in steps of 90, giving 120, 30, -60, -150 and -240. The last
        // one reaches down to -278, still inside the board's lower edge at -310.
        const float y = kRowTop - kRowStep * static_cast<float>(i);
        RectTransform* rowRect = kit::Centre(board.root, row.name, {0.0f, y}, {740.0f, 76.0f});
        kit::Panel(rowRect, palette::kWood.WithAlpha(0.12f));
        // The shine sweeps inside its row only.
        rowRect->GetEntity().AddComponent<engine::ui::RectMask2D>();
        board.rows.push_back(rowRect);
        RectTransform* iconRect =
            kit::Rect(&rowRect->GetEntity(), "Icon", {0.0f, 0.5f}, {50.0f, 0.0f}, {70.0f, 70.0f});
        // This image is fully transparent and only gives the icon a 70 × 70 area to click.
        // BuildUnlockedPanel fetches it from the icon entity as its button's target graphic, so it
        // has to stay on that entity and not on the Glyph child.
        auto* hit = iconRect->GetEntity().AddComponent<Image>();
        hit->SetSprite(engine::ui::UiSpriteSet::kWhite);
        hit->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        kit::Icon(&iconRect->GetEntity(), "Glyph", row.icon, {0.5f, 0.5f}, {}, {66.0f, 66.0f});
        board.icons.push_back(&iconRect->GetEntity());
        RectTransform* caption = kit::Rect(&rowRect->GetEntity(), "Caption", {0.0f, 0.5f},
                                           {230.0f, 0.0f}, {260.0f, 60.0f});
        Text* captionText = kit::LocalizedLabel(&caption->GetEntity(), "Text", "ArmyMenu",
                                                row.entry, 34.0f, palette::kInk, false);
        captionText->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
        captionText->SetResizeTextForBestFit(true);
        captionText->SetResizeTextMinSize(16.0f);
        board.values.push_back((pulsing ? PulsingLine : Line)(
            &rowRect->GetEntity(), "Value", {110.0f, 0.0f}, {200.0f, 60.0f}, 40.0f, palette::kInk,
            engine::ui::TextAnchor::MiddleRight));
    }
    return board;
}

// The info bubble of a statistic icon: what the statistic means.
engine::Entity* InfoBubble(engine::Entity* parent, const StatRow& row, float y) {
    RectTransform* rect =
        kit::Centre(parent, std::string(row.name) + "Info",
                    {kBoardCentre.x - 300.0f, kBoardCentre.y + y + 40.0f}, {520.0f, 96.0f});
    rect->SetPivot({0.2f, 0.0f});
    kit::Panel(rect, palette::kInk.WithAlpha(0.92f));
    Text* text =
        kit::LocalizedLabel(&rect->GetEntity(), "Text", "ArmyMenu", std::string(row.entry) + "Info",
                            28.0f, palette::kCream, false);
    text->GetRectTransform()->Stretch({18.0f, 8.0f}, {18.0f, 8.0f});
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(14.0f);
    // Starts at the closed scale named by UnitStatsUnlockedUI and switched off, so that class
    // finds the bubble in the state it regards as closed.
    rect->GetEntity().GetTransform().SetLocalScale(
        {UnitStatsUnlockedUI::kBubbleClosedScale, UnitStatsUnlockedUI::kBubbleClosedScale, 0.0f});
    rect->GetEntity().SetActive(false);
    return &rect->GetEntity();
}

// Builds the board and fills in the panel component's references. The component is not complete on
// return: BuildArmyMenu still adds the buy button with its text, icon and sprites, the level-up
// effect and the unit name, which are created later.
UnitStatsUnlockedUI* BuildUnlockedPanel(MenuBuild& build, engine::Entity* army) {
    Board board = BuildBoard(build, army, "Stats", true);
    auto* panel = board.root->AddComponent<UnitStatsUnlockedUI>();
    panel->_textCurrentLevel = board.level;
    panel->_textCurrentDamage = board.values[0];
    panel->_textCurrentHealth = board.values[1];
    panel->_textCurrentRange = board.values[2];
    panel->_textCurrentSpeed = board.values[3];
    panel->_textCurrentCooldown = board.values[4];

    // The level bar beside the level line.
    RectTransform* bar = kit::Centre(board.root, "LevelBar", {120.0f, 228.0f}, {420.0f, 38.0f});
    kit::Panel(bar, palette::kWoodDark);
    RectTransform* fillRect = kit::Fill(&bar->GetEntity(), "Fill");
    // The 5-unit inset on each side leaves the dark bar showing as a border round the gold fill.
    fillRect->Stretch({5.0f, 5.0f}, {5.0f, 5.0f});
    auto* fill = fillRect->GetEntity().AddComponent<Image>();
    fill->SetSprite(engine::ui::UiSpriteSet::kWhite);
    fill->SetColor(palette::kGold);
    // As a horizontally filled image, the bar can show part of its width through a fill amount,
    // without its rectangle being resized.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    panel->_currentLevelFillImage = fill;

    // The gain of the next level beside each value, and a shine over the row.
    engine::Ref<engine::ui::Text>* gains[] = {&panel->_textUpgradeDamage,
                                              &panel->_textUpgradeHealth, &panel->_textUpgradeRange,
                                              &panel->_textUpgradeSpeed};
    engine::Ref<ShineEffectUI>* shines[] = {
        &panel->_damageShineEffectUI, &panel->_healthShineEffectUI,
        &panel->_attackDistanceShineEffectUI, &panel->_speedShineEffectUI};
    for (std::size_t i = 0; i < std::size(gains); ++i) {
        engine::Entity* row = &board.rows[i]->GetEntity();
        Text* gain = PulsingLine(row, "Gain", {290.0f, 0.0f}, {150.0f, 60.0f}, 38.0f, kGainColor,
                                 engine::ui::TextAnchor::MiddleLeft);
        *gains[i] = gain;
        RectTransform* shineRect =
            kit::Rect(row, "Shine", {0.0f, 0.5f}, {0.0f, 0.0f}, {90.0f, 76.0f});
        // With the pivot on the right edge, the sweep positions below refer to the stripe's right
        // side. At -100 the stripe lies wholly left of the row, and at 840 its left side is at
        // 750, past the 740-wide row. The mask hides it at both ends.
        shineRect->SetPivot({1.0f, 0.5f});
        auto* shineImage = shineRect->GetEntity().AddComponent<Image>();
        shineImage->SetSprite(engine::ui::UiSpriteSet::kShadow);
        shineImage->SetType(Image::Type::Sliced);
        shineImage->SetColor({1.0f, 1.0f, 1.0f, 0.55f});
        shineImage->SetRaycastTarget(false);
        auto* shine = shineRect->GetEntity().AddComponent<ShineEffectUI>();
        shine->_startPosX = -100.0f;
        shine->_endPosX = 840.0f;
        shine->Duration = 0.45f;
        *shines[i] = shine;
    }

    // Each statistic icon opens its bubble.
    for (std::size_t i = 0; i < std::size(kStatRows); ++i) {
        engine::Entity* icon = board.icons[i];
        auto* button = icon->AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(icon->GetComponent<Image>());
        // The handler copies the index and the panel pointer, because it runs long after this loop
        // has ended. The panel has to live as long as the button.
        const int index = static_cast<int>(i);
        ButtonAction::Bind(*icon,
                           [panel, index] { panel->ButtonActivateIconInfoPopupClicked(index); });
        panel->_iconInfoButtons.emplace_back(icon);
        panel->_iconInfoPopups.emplace_back(
            InfoBubble(army, kStatRows[i], kRowTop - kRowStep * static_cast<float>(i)));
    }

    // At the top level the button gives way to a golden frame.
    RectTransform* frame =
        kit::Centre(army, "MaxLevel", {kBoardCentre.x, -330.0f}, {480.0f, 110.0f});
    kit::Panel(frame, palette::kGold);
    kit::LocalizedLabel(&frame->GetEntity(), "Text", "ArmyMenu", "maxLevel", 48.0f,
                        palette::kWoodDark);
    frame->GetEntity().SetActive(false);
    panel->_maxLevelFrame = &frame->GetEntity();
    RectTransform* glow =
        kit::Centre(army, "MaxLevelShine", {kBoardCentre.x, -330.0f}, {620.0f, 190.0f});
    auto* glowImage = glow->GetEntity().AddComponent<Image>();
    glowImage->SetSprite(engine::ui::UiSpriteSet::kCircle);
    glowImage->SetColor(palette::kGold.WithAlpha(0.3f));
    glowImage->SetRaycastTarget(false);
    Pulse(glow->GetEntity(), 1.1f, 0.7f, true);
    glow->GetEntity().SetActive(false);
    panel->_maxLevelShineEffect = &glow->GetEntity();
    return panel;
}

// The same board without pulsing lines, gains, shines or icon buttons, since a locked unit cannot
// be upgraded. BuildArmyMenu later gives it the same name sign as the unlocked panel.
UnitStatsLockedUI* BuildLockedPanel(MenuBuild& build, engine::Entity* army) {
    Board board = BuildBoard(build, army, "LockedStats", false);
    auto* panel = board.root->AddComponent<UnitStatsLockedUI>();
    panel->_textCurrentLevel = board.level;
    panel->_textCurrentDamage = board.values[0];
    panel->_textCurrentHealth = board.values[1];
    panel->_textCurrentRange = board.values[2];
    panel->_textCurrentSpeed = board.values[3];
    panel->_textCurrentCooldown = board.values[4];
    kit::Icon(board.root, "Lock", "lock", {0.5f, 0.5f}, {250.0f, 228.0f}, {64.0f, 64.0f});
    RectTransform* lockedRect =
        kit::Centre(board.root, "Locked", {110.0f, 228.0f}, {200.0f, 50.0f});
    kit::LocalizedLabel(&lockedRect->GetEntity(), "Text", "ArmyMenu", "locked", 34.0f,
                        palette::kRed);
    // Where the buy button would be, the stars that unlock the unit; it
    // shows and hides with the panel.
    RectTransform* unlock =
        kit::Centre(board.root, "UnlockInfo", {0.0f, -330.0f - kBoardCentre.y}, {560.0f, 100.0f});
    kit::Panel(unlock, palette::kWoodDark.WithAlpha(0.85f));
    Text* line = kit::Label(&unlock->GetEntity(), "Text", "", 44.0f, palette::kGold);
    line->GetRectTransform()->Stretch({16.0f, 6.0f}, {16.0f, 6.0f});
    line->SetResizeTextForBestFit(true);
    line->SetResizeTextMinSize(18.0f);
    panel->_textUnlockInfo = line;
    return panel;
}

// A unit slot: its frame, the unit's icon, the level line and the badge.
void BuildSlot(engine::Entity* column, int index, UpgradeMenuUI* menu) {
    // Positions count down from the column's top edge, with half a slot added because they mark
    // the slot's centre: slot 0 sits at -84, slot 1 at -262 and slot 4 at -796.
    RectTransform* rect = kit::Rect(
        column, std::to_string(index), {0.5f, 1.0f},
        {0.0f, -kSlotSize * 0.5f - kSlotStep * static_cast<float>(index)}, {kSlotSize, kSlotSize});
    engine::Entity* slot = &rect->GetEntity();
    auto* frame = slot->AddComponent<Image>();
    frame->SetSprite("menus/army_slot");
    auto* button = slot->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(frame);
    // The index is copied into the handler and tells the menu which slot was clicked, so it has to
    // match the slot's place in the lists filled at the end of this function.
    ButtonAction::Bind(*slot, [menu, index] { menu->ButtonSelectUnitClicked(index); });
    Image* unit = kit::Icon(slot, "Unit", "", {0.5f, 0.5f}, {0.0f, 12.0f}, {124.0f, 124.0f});
    RectTransform* plate = kit::Rect(slot, "Plate", {0.5f, 0.0f}, {0.0f, 22.0f}, {140.0f, 42.0f});
    kit::Panel(plate, palette::kInk.WithAlpha(0.8f));
    Text* level = kit::Label(&plate->GetEntity(), "Text", "", 30.0f, palette::kCream);
    level->SetResizeTextForBestFit(true);
    level->SetResizeTextMinSize(14.0f);
    RectTransform* badge = kit::Rect(slot, "Badge", {1.0f, 1.0f}, {-16.0f, -16.0f}, {58.0f, 58.0f});
    auto* badgeImage = badge->GetEntity().AddComponent<Image>();
    badgeImage->SetPreserveAspect(true);
    // The badge overlaps the slot's corner. Without this it could catch clicks meant for the
    // slot's button.
    badgeImage->SetRaycastTarget(false);
    Pulse(badge->GetEntity(), 1.15f, 0.5f, true);
    badge->GetEntity().SetActive(false);
    // Each call adds one entry to each of the four lists, and the slot number is used as the
    // position in them. The slots must therefore be built in order from 0, with none skipped.
    menu->_imageSelectUnitButtons.emplace_back(frame);
    menu->_imageUnits.emplace_back(unit);
    menu->_textCurrentLevelUnits.emplace_back(level);
    menu->_imageIcons.emplace_back(badgeImage);
}

// The army button on the map, with its badge.
void BuildArmyButton(MenuBuild& build) {
    // The button is placed on an entity that has to exist already, so the map must be built before
    // the army menu. If it is not found, the error is logged and the rest of the army screen
    // remains usable.
    engine::Entity* map = build.world.FindEntity("Map", true);
    if (map == nullptr) {
        engine::Log().error("Main menu: no map for the army button");
        return;
    }
    // The click handler keeps this pointer after the function returns, so the hub must outlive the
    // button.
    GameManagerUI* hub = &build.hub;
    engine::ui::Button* button =
        kit::IconButton(map, "Army", {0.0f, 0.0f}, {110.0f, 130.0f}, 150.0f, palette::kRed, "army",
                        [hub] { hub->ArmyClicked(); });
    engine::Entity* e = &button->GetEntity();
    RectTransform* caption = kit::Rect(e, "Caption", {0.5f, 0.0f}, {0.0f, -24.0f}, {220.0f, 48.0f});
    Text* text = kit::LocalizedLabel(&caption->GetEntity(), "Text", "ArmyMenu", "title", 34.0f);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(16.0f);
    RectTransform* badge = kit::Rect(e, "Badge", {1.0f, 1.0f}, {-8.0f, -8.0f}, {64.0f, 64.0f});
    auto* badgeImage = badge->GetEntity().AddComponent<Image>();
    badgeImage->SetPreserveAspect(true);
    badgeImage->SetRaycastTarget(false);
    Pulse(badge->GetEntity(), 1.2f, 0.45f, true);
    badge->GetEntity().SetActive(false);
    auto* status = e->AddComponent<UpdateArmyStatusIconUI>();
    status->_armyBuyUpgradeUnitAvaliable = badgeImage;
    if (build.sprites != nullptr) {
        status->_buyUnitIcon = build.sprites->Find("buyUnit");
        status->_upgradeUnitIcon = build.sprites->Find("upgradeArrow");
    }
}

}  // namespace

// Builds the whole screen switched off and wires it to the hub. Order matters: later children draw
// over earlier ones, so the terrain and its veil come first, and the references shared between the
// menu, the two panels and the buttons can be set only once each part exists.
void BuildArmyMenu(MenuBuild& build) {
    GameManager* game = GameManager::Instance;
    engine::Entity* army = kit::Canvas(build.world, "Army", kScreenOrder);
    build.hub._upgradeMenuMain = army;
    build.hub._upgradeMenuOverlay = kit::Canvas(build.world, "ArmyOverlay", kOverlayOrder);
    army->SetActive(false);
    build.hub._upgradeMenuOverlay->SetActive(false);
    auto* menu = army->AddComponent<UpgradeMenuUI>();

    // The faction's own land behind its army, darkened to keep the board readable.
    const int factions = game != nullptr ? static_cast<int>(game->Factions.size()) : 0;
    for (int f = 0; f < factions; ++f) {
        const FactionData* faction = game->Factions[static_cast<std::size_t>(f)];
        RectTransform* rect = kit::Centre(army, "Terrain", {}, {2400.0f, 1440.0f});
        const MapLayout* layout = build.content.MapOf(faction->Name());
        Art(build, rect, layout != nullptr ? layout->Art : "", palette::kGreenDark);
        rect->GetEntity().SetActive(false);
        // The list is indexed by faction ID minus one, whatever order the factions come in. If ID
        // 3 comes first, the list grows to three empty entries and the third is set; IDs 1 and 2
        // fill theirs later. An ID below 1 gets no entry.
        while (static_cast<int>(menu->_terrainBackgrounds.size()) < faction->ID()) {
            menu->_terrainBackgrounds.emplace_back();
        }
        if (faction->ID() >= 1) {
            menu->_terrainBackgrounds[static_cast<std::size_t>(faction->ID() - 1)] =
                &rect->GetEntity();
        }
    }
    // Added after the terrains and before everything else, so it darkens the land but not the
    // controls.
    kit::Panel(kit::Fill(army, "Veil"), {0.05f, 0.04f, 0.03f, 0.45f});

    // Title and the way back to the map.
    RectTransform* title = kit::TopLeft(army, "Title", {370.0f, 72.0f}, {400.0f, 96.0f});
    kit::Panel(title, palette::kRed);
    Text* titleText = kit::LocalizedLabel(&title->GetEntity(), "Text", "ArmyMenu", "title", 56.0f,
                                          palette::kGold);
    titleText->GetRectTransform()->Stretch({16.0f, 4.0f}, {16.0f, 4.0f});
    titleText->SetResizeTextForBestFit(true);
    titleText->SetResizeTextMinSize(24.0f);
    GameManagerUI* hub = &build.hub;
    kit::IconButton(army, "Back", {0.0f, 1.0f}, {80.0f, -72.0f}, 104.0f, palette::kSlate, "back",
                    [hub] { hub->BackButtonClicked(); });

    // The slots down the left edge, one per unit of the faction.
    RectTransform* column =
        kit::Rect(army, "Unit", {0.0f, 0.5f}, {150.0f, -60.0f}, {kSlotSize, 5.0f * kSlotStep});
    // Five slots are built once and shared by all factions, so they are created blank apart from
    // their frames. The column's height, five steps, uses the same number; change the two
    // together.
    for (int i = 0; i < 5; ++i) {
        BuildSlot(&column->GetEntity(), i, menu);
    }
    if (build.sprites != nullptr) {
        menu->_spriteUnitUnselected = build.sprites->Find("menus/army_slot");
        menu->_spriteUnitSelected = build.sprites->Find("menus/army_slot_on");
        menu->_spriteUnlockedUnit = build.sprites->Find("buyUnit");
        menu->_spriteUpgradableUnit = build.sprites->Find("upgradeArrow");
    }

    // The portrait on its stand, the name sign under it and the description bubble.
    RectTransform* stand = kit::Centre(army, "Stand", kPortraitCentre, {460.0f, 531.0f});
    Art(build, stand, "menus/army_stand", palette::kSlate.WithAlpha(0.4f));
    RectTransform* portraitRect = kit::Centre(
        army, "Portrait", {kPortraitCentre.x, kPortraitCentre.y + 40.0f}, {360.0f, 420.0f});
    auto* portraitImage = portraitRect->GetEntity().AddComponent<Image>();
    portraitImage->SetRaycastTarget(false);
    // The animation component draws through the image beside it. It gets the prefix under which
    // LoadPortraits stored the frames, and the menu keeps a reference to it.
    auto* portrait = portraitRect->GetEntity().AddComponent<SpriteAnimationUnitUpgradeMenu>();
    portrait->_image = portraitImage;
    portrait->_spritePrefix = kPortraitPrefix;
    menu->_spriteAnimationUnitUpgradeMenu = portrait;

    RectTransform* levelUp =
        kit::Centre(army, "LevelUp", {kPortraitCentre.x, 190.0f}, {420.0f, 80.0f});
    Text* levelUpText = kit::LocalizedLabel(&levelUp->GetEntity(), "Text", "ArmyMenu", "levelUp",
                                            64.0f, palette::kGold);
    // The effect sits on the text, not on the LevelUp box, so the box holds the place at height
    // 190 and the text moves 130 units up inside it.
    auto* levelUpEffect = levelUpText->GetEntity().AddComponent<TextMoveFadeEffectUI>();
    levelUpEffect->StartPosY = 0.0f;
    levelUpEffect->endPosY = 130.0f;
    levelUpEffect->Duration = 1.2f;
    levelUpText->GetEntity().SetActive(false);

    // The unlocked panel comes first so its button and frame draw under the bubbles.
    UnitStatsUnlockedUI* unlocked = BuildUnlockedPanel(build, army);
    unlocked->_textLevelUpMoveFadeEffectUI = levelUpEffect;
    UnitStatsLockedUI* locked = BuildLockedPanel(build, army);
    // Both panels occupy the same spot on the screen, so one of them has to be off. The screen
    // starts with the unlocked one on.
    locked->GetEntity().SetActive(false);
    menu->_unitStatsUnlockedUI = unlocked;
    menu->_unitStatsLockedUI = locked;

    engine::ui::Button* buy =
        kit::Button(kit::Centre(army, "Buy", {kBoardCentre.x, -330.0f}, {500.0f, 120.0f}),
                    palette::kGreen, [menu] { menu->ButtonBuyUpgradeClicked(); });
    Image* buyIcon = kit::Icon(&buy->GetEntity(), "Icon", "upgradeArrow", {0.0f, 0.5f},
                               {60.0f, 4.0f}, {76.0f, 76.0f});
    RectTransform* buyLabel = kit::Fill(&buy->GetEntity(), "Label");
    // The left inset makes room for the icon, which is centred at 60 and 76 wide and so ends at
    // 98, just short of the label's start at 106.
    buyLabel->Stretch({106.0f, 8.0f}, {20.0f, 8.0f});
    Text* buyText = kit::Label(&buyLabel->GetEntity(), "Text", "", 46.0f);
    buyText->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    buyText->SetResizeTextForBestFit(true);
    buyText->SetResizeTextMinSize(20.0f);
    buy->GetEntity().AddComponent<ButtonClickEffectUI>()->NewSize = 0.94f;
    // The menu and the unlocked panel refer to the same button entity, so a change either makes to
    // it shows for both.
    menu->_buttonBuyUpgradeUnit = &buy->GetEntity();
    unlocked->_buyUpgradeButton = &buy->GetEntity();
    unlocked->_textBuyUpgradeButton = buyText;
    unlocked->_buyUpgradeIcon = buyIcon;
    if (build.sprites != nullptr) {
        unlocked->_buySprite = build.sprites->Find("buyUnit");
        unlocked->_upgradeSprite = build.sprites->Find("upgradeArrow");
    }

    engine::ui::Button* sign =
        kit::Button(kit::Centre(army, UpgradeMenuUI::kUnitNameSign,
                                {kPortraitCentre.x, kPortraitCentre.y - 300.0f}, {380.0f, 84.0f}),
                    palette::kWood, [menu] { menu->ButtonUnitInfoClicked(); });
    Text* signText = kit::Label(&sign->GetEntity(), "Name", "", 40.0f, palette::kCream);
    signText->GetRectTransform()->Stretch({16.0f, 6.0f}, {16.0f, 6.0f});
    signText->SetResizeTextForBestFit(true);
    signText->SetResizeTextMinSize(18.0f);
    auto* signName = signText->GetEntity().AddComponent<LocalizedText>();
    RectTransform* bubble = kit::Centre(
        army, "UnitInfo", {kPortraitCentre.x, kPortraitCentre.y - 150.0f}, {400.0f, 130.0f});
    kit::Panel(bubble, palette::kInk.WithAlpha(0.92f));
    Text* description = kit::Label(&bubble->GetEntity(), "Text", "", 28.0f, palette::kCream, false);
    description->GetRectTransform()->Stretch({16.0f, 8.0f}, {16.0f, 8.0f});
    description->SetResizeTextForBestFit(true);
    description->SetResizeTextMinSize(12.0f);
    bubble->GetEntity().SetActive(false);
    menu->_popupUnitInfo = &bubble->GetEntity();
    menu->_popupUnitInfoLocalizeString = description->GetEntity().AddComponent<LocalizedText>();

    // The sign under the portrait names the selected unit on either panel.
    unlocked->_unitNameLocalizeString = signName;
    locked->_unitNameLocalizeString = signName;
    // Only stored here: no portrait is drawn while the menu is being built. The content directory
    // is copied into the callback, but the world is held by pointer and must still exist when the
    // callback runs.
    menu->_prepareFactionArt = [world = &build.world,
                                dir = build.content.ContentDir()](const FactionData& faction) {
        LoadPortraits(*world, dir, faction);
    };

    // The toast goes on an entity built elsewhere. If that is not found, the menu's toast
    // reference simply stays unset and nothing is logged.
    if (engine::Entity* toasts = build.world.FindEntity("Toast", true)) {
        menu->_toastNotEnoughCurrency =
            kit::Toast(toasts, "NotEnoughCoins", {0.5f, 0.0f}, {0.0f, 170.0f})
                ->GetComponent<ToastUI>();
    }

    BuildArmyButton(build);
}

}  // namespace game::main_menu
