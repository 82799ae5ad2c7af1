// The arena's parts of the main menu: its card in the start menu's row, the
// arena screen with the chapter's ladder of level dots and its chest, and
// the level popup where the player builds a deck of up to five units.
#include "core/arena_data.h"
#include "core/faction_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "menus/arena_deck_button_ui.h"
#include "menus/arena_level_dot_ui.h"
#include "menus/arena_level_popup_ui.h"
#include "menus/arena_menu_ui.h"
#include "menus/arena_select_card_ui.h"
#include "menus/arena_select_ui.h"
#include "menus/game_manager_ui.h"
#include "platform/app/run_report.h"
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

// The chapter's ladder: ten dots left to right, the chest after the last.
constexpr float kDotStep = 140.0f;
// Dot k is centred at -760 + 140 * k, so the ten dots run from -760 to 500.
constexpr float kFirstDotX = -760.0f;
constexpr float kLadderY = 10.0f;
// The width stays below kDotStep, which leaves a gap of 16 between neighbouring dots.
constexpr Vec2 kDotSize{124.0f, 138.0f};

// The level popup's unit cards and deck slots.
constexpr Vec2 kPopupCentre{0.0f, -30.0f};
// The popup's columns are placed by fixed distances from its left and top edges, so a change of
// size means checking those distances too.
constexpr Vec2 kPopupSize{1640.0f, 800.0f};
constexpr Vec2 kUnitCardSize{128.0f, 150.0f};
// Centre to centre: with cards 128 wide this leaves 14 between them.
constexpr float kCardStep = 142.0f;

// Null both before the game manager exists and when it holds no arena, so callers must test the
// result or pass it on as possibly null.
ArenaData* TheArena() {
    return GameManager::Instance != nullptr ? GameManager::Instance->Arena : nullptr;
}

// Null when the build has no sprite set; otherwise whatever the set finds for the name.
const engine::ui::UiSprite* Find(const MenuBuild& build, const std::string& name) {
    return build.sprites != nullptr ? build.sprites->Find(name) : nullptr;
}

// An image of a sprite that takes no taps.
Image* Picture(engine::Entity* parent, const std::string& name, const std::string& sprite,
               Vec2 centre, Vec2 size) {
    Image* image = kit::Icon(parent, name, sprite, {0.5f, 0.5f}, centre, size);
    image->SetRaycastTarget(false);
    return image;
}

// The entry is a key in the "Arena" text table. The outer rectangle holds place and size, and the
// text is a child that shrinks to fit, down to size 16.
Text* Caption(engine::Entity* parent, const std::string& name, Vec2 centre, Vec2 size,
              const std::string& entry, float fontSize, engine::Color color) {
    RectTransform* rect = kit::Centre(parent, name, centre, size);
    Text* text = kit::LocalizedLabel(&rect->GetEntity(), "Text", "Arena", entry, fontSize, color);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(16.0f);
    return text;
}

// A card-shaped button whose face is the sprite itself, so tinting it white
// shows the art as drawn.
engine::ui::Button* CardButton(MenuBuild& build, engine::Entity* parent, const std::string& name,
                               Vec2 centre, Vec2 size, const std::string& sprite) {
    RectTransform* rect = kit::Centre(parent, name, centre, size);
    Image* face = Art(build, rect, sprite, palette::kParchment);
    // The face has to take taps, since it is the graphic the button is built on. No action is
    // bound here; the caller does that once its own component exists.
    face->SetRaycastTarget(true);
    auto* button = rect->GetEntity().AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(face);
    return button;
}

// The level line under a card's or a slot's unit.
Text* LevelLine(engine::Entity* parent, float y, float width) {
    // Anchored to the middle of the parent's bottom edge, so y counts upwards from there. The text
    // starts empty.
    RectTransform* rect = kit::Rect(parent, "Level", {0.5f, 0.0f}, {0.0f, y}, {width, 36.0f});
    Text* text = kit::Label(&rect->GetEntity(), "Text", "", 28.0f, palette::kCream);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(14.0f);
    return text;
}

// Builds the row of dots and the two things that can stand at its end, and stores in the menu what
// it needs to update them. The dots are appended to the menu's list, so this runs once for a menu.
void BuildLadder(MenuBuild& build, engine::Entity* main, ArenaMenuUI* menu) {
    // Centred at -60 and 1540 wide, the road runs from -830 to 710: it starts 70 before the first
    // dot's centre and ends just past the chest's centre at 690.
    RectTransform* road =
        kit::Centre(main, "Road", {kFirstDotX + kDotStep * 4.5f + 70.0f, kLadderY - 6.0f},
                    {kDotStep * 10.0f + 140.0f, 22.0f});
    kit::Panel(road, palette::kWoodDark.WithAlpha(0.85f));
    RectTransform* dots = kit::Fill(main, "Level");
    for (int k = 0; k < 10; ++k) {
        RectTransform* rect =
            kit::Centre(&dots->GetEntity(), std::to_string(k),
                        {kFirstDotX + kDotStep * static_cast<float>(k), kLadderY}, kDotSize);
        // Each dot starts out with the locked shield and an empty number.
        Image* shield = Picture(&rect->GetEntity(), "Shield", "arena/dot_locked", {}, kDotSize);
        shield->SetPreserveAspect(true);
        RectTransform* number =
            kit::Centre(&rect->GetEntity(), "Number", {0.0f, 6.0f}, {90.0f, 60.0f});
        kit::Label(&number->GetEntity(), "Text", "", 44.0f, palette::kCream);
        // Dots are added from left to right, so an index in this list is also the dot's place on
        // the ladder and its entity name.
        menu->_arenaLevelDots.emplace_back(rect->GetEntity().AddComponent<ArenaLevelDotUI>());
    }
    // The three shield pictures are looked up once and kept by the menu. One that cannot be found
    // is stored as null.
    menu->_completed = Find(build, "arena/dot_completed");
    menu->_reached = Find(build, "arena/dot_reached");
    menu->_notCompleted = Find(build, "arena/dot_locked");

    // The chest at the end of the row with what the chapter's last level pays.
    const Vec2 chestAt{kFirstDotX + kDotStep * 9.0f + 190.0f, kLadderY + 20.0f};
    // The centre works out at (690, 30). The last dot ends at 562 and this row begins at 575, so
    // the two do not overlap.
    RectTransform* reward = kit::Centre(main, "FinalReward", chestAt, {230.0f, 260.0f});
    RectTransform* glowRect =
        kit::Centre(&reward->GetEntity(), "Glow", {0.0f, 10.0f}, {250.0f, 250.0f});
    auto* glow = glowRect->GetEntity().AddComponent<Image>();
    glow->SetSprite(engine::ui::UiSpriteSet::kCircle);
    glow->SetColor(palette::kGold.WithAlpha(0.3f));
    // The glow is only decoration and lies over a wide area, so it must not catch taps.
    glow->SetRaycastTarget(false);
    Pulse(glowRect->GetEntity(), 1.12f, 0.9f, true);
    Picture(&reward->GetEntity(), "Chest", "arena/chest", {0.0f, 20.0f}, {200.0f, 170.0f});
    RectTransform* amountPlate = kit::Rect(&reward->GetEntity(), "AmountPlate", {0.5f, 0.0f},
                                           {0.0f, 10.0f}, {230.0f, 60.0f});
    kit::Panel(amountPlate, palette::kWoodDark.WithAlpha(0.85f));
    // The amount sits right in the row, so hiding its parent hides the whole row.
    Text* coins = kit::Label(&reward->GetEntity(), "Amount", "", 40.0f, palette::kGold);
    // A label made straight under the row has no rectangle of its own around it, so its anchors,
    // pivot and size are set by hand. They put it at the same spot as AmountPlate, 20 narrower
    // than the plate.
    RectTransform* coinsRect = coins->GetRectTransform();
    coinsRect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    coinsRect->SetPivot({0.5f, 0.5f});
    coinsRect->SetSizeDelta({210.0f, 56.0f});
    coinsRect->SetAnchoredPosition({0.0f, 10.0f});
    coins->SetResizeTextForBestFit(true);
    coins->SetResizeTextMinSize(18.0f);
    menu->_textFinalChapterLevelRegularCurrencyReward = coins;
    RectTransform* plate =
        kit::Centre(&reward->GetEntity(), "Plate", {0.0f, 150.0f}, {280.0f, 52.0f});
    kit::Panel(plate, palette::kWoodDark.WithAlpha(0.85f));
    Caption(&plate->GetEntity(), "Caption", {}, {260.0f, 44.0f}, "chapterReward", 30.0f,
            palette::kCream);

    // In its place once every level of every chapter is won.
    RectTransform* done = kit::Centre(main, "LadderComplete", chestAt, {300.0f, 260.0f});
    Picture(&done->GetEntity(), "Helmet", "helmet", {0.0f, 40.0f}, {180.0f, 180.0f});
    Caption(&done->GetEntity(), "Caption", {0.0f, -90.0f}, {300.0f, 60.0f}, "ladderComplete", 38.0f,
            palette::kGold);
    Pulse(done->GetEntity(), 1.06f, 0.8f, true);
    // Starts hidden because it shares the chest's position; the menu gets the entity so that it
    // can be switched on.
    done->GetEntity().SetActive(false);
    menu->_ladderComplete = &done->GetEntity();
}

// Builds the full arena screen and returns its canvas still active; BuildArenaMenu hides it
// afterwards. The component's fields are filled in along the way, and texts that depend on
// progress are left empty.
engine::Entity* BuildArenaScreen(MenuBuild& build) {
    GameManagerUI& hub = build.hub;
    engine::Entity* main = kit::Canvas(build.world, "Arena", kScreenOrder);
    auto* menu = main->AddComponent<ArenaMenuUI>();
    // Can be null, as TheArena says.
    menu->_arenaData = TheArena();

    // The chapter's arena covers any screen.
    RectTransform* back = kit::Centre(main, "Background", {}, {2400.0f, 1440.0f});
    // Chapter one's picture is the starting one; the menu keeps the image, not the sprite name.
    Image* background = Art(build, back, "arena/chapter_1", palette::kWoodDark);
    menu->_arenaBackground = background;

    RectTransform* title =
        kit::Rect(main, "Title", {0.5f, 1.0f}, {0.0f, -190.0f}, {760.0f, 206.0f});
    Art(build, title, "menus/title_banner", palette::kRed);
    RectTransform* chapterRect = kit::Fill(&title->GetEntity(), "Chapter");
    // The margins keep the text inside the banner art: of 760 by 206 they leave 500 by 86.
    chapterRect->Stretch({130.0f, 60.0f}, {130.0f, 60.0f});
    Text* chapter = kit::Label(&chapterRect->GetEntity(), "Text", "", 64.0f, palette::kGold);
    chapter->SetResizeTextForBestFit(true);
    chapter->SetResizeTextMinSize(24.0f);
    menu->_textChapterReached = chapter;
    RectTransform* nameRect =
        kit::Rect(main, "Name", {0.5f, 1.0f}, {0.0f, -318.0f}, {640.0f, 70.0f});
    kit::Panel(nameRect, palette::kWoodDark.WithAlpha(0.8f));
    Text* name = kit::Label(&nameRect->GetEntity(), "Text", "", 44.0f, palette::kCream);
    name->SetResizeTextForBestFit(true);
    name->SetResizeTextMinSize(20.0f);
    menu->_arenaName = name;

    BuildLadder(build, main, menu);

    RectTransform* levelRect = kit::Centre(main, "LevelReached", {0.0f, -170.0f}, {520.0f, 80.0f});
    kit::Panel(levelRect, palette::kWoodDark.WithAlpha(0.8f));
    menu->_textLevelReached =
        kit::Label(&levelRect->GetEntity(), "Text", "", 50.0f, palette::kGold);

    // This button opens the level popup and does not start a battle. Its action holds on to the
    // hub and the canvas, so both must live at least as long as the button.
    engine::ui::Button* play = kit::LabelButton(
        main, "Play", {0.5f, 0.5f}, {0.0f, -310.0f}, {440.0f, 130.0f}, palette::kGreen,
        "GeneralPopups", "levelPopupPlay", [&hub, main] {
            // The popup is built by a separate function, so it is looked up by path at the moment
            // of the tap. If it is not there, the tap does nothing.
            if (engine::Entity* p = main->GetWorld().FindEntity("Popup/ArenaLevel", true)) {
                hub.EnablePopup(p);
            }
        });
    Pulse(play->GetEntity(), 1.05f, 0.7f, true);
    menu->_playButton = play;

    kit::IconButton(main, "Back", {0.0f, 1.0f}, {80.0f, -72.0f}, 104.0f, palette::kSlate, "back",
                    [&hub] { hub.BackButtonClicked(); });
    return main;
}

// A unit card of the popup's grid.
ArenaSelectCardUI* BuildCard(MenuBuild& build, engine::Entity* grid, int index, Vec2 centre,
                             ArenaLevelPopupUI* popup) {
    // The number in the name is the card's index in the popup's list. The "Locked" part is fixed
    // and says nothing about the card's present state.
    engine::ui::Button* button = CardButton(build, grid, "Locked" + std::to_string(index), centre,
                                            kUnitCardSize, "arena/unit_card");
    engine::Entity* e = &button->GetEntity();
    auto* card = e->AddComponent<ArenaSelectCardUI>();
    card->_button = button;
    // No unit is chosen here. The picture takes no taps, so a tap on it still lands on the card's
    // face.
    card->_imageUnit = Picture(e, "Unit", "", {0.0f, 16.0f}, {104.0f, 104.0f});
    card->_textCurrentLevel = LevelLine(e, 24.0f, kUnitCardSize.x - 16.0f);
    // Card and popup point at each other: the popup lists the card, and the card keeps the popup
    // it belongs to.
    card->_arenaLevelPopupUI = popup;
    // The action holds a plain pointer to the card. Both sit on the same entity, so the pointer is
    // good for as long as the entity is.
    ButtonAction::Bind(*e, [card] { card->SelectUnitClicked(); });
    return card;
}

// Laid out like a unit card, with a delete icon added. The whole slot is the button that takes the
// unit out again.
ArenaDeckButtonUI* BuildDeckSlot(MenuBuild& build, engine::Entity* deck, int index, Vec2 centre,
                                 ArenaLevelPopupUI* popup) {
    engine::ui::Button* button =
        CardButton(build, deck, std::to_string(index), centre, kUnitCardSize, "arena/deck_slot");
    engine::Entity* e = &button->GetEntity();
    auto* slot = e->AddComponent<ArenaDeckButtonUI>();
    slot->_button = button;
    slot->_imageUnit = Picture(e, "Unit", "", {0.0f, 16.0f}, {104.0f, 104.0f});
    slot->_imageDeleteIcon =
        kit::Icon(e, "Delete", "close", {1.0f, 1.0f}, {-12.0f, -12.0f}, {44.0f, 44.0f});
    slot->_imageDeleteIcon->SetColor(palette::kRed);
    // The icon is a sign and not a button of its own: with taps switched off, one on the cross
    // goes to the slot beneath it.
    slot->_imageDeleteIcon->SetRaycastTarget(false);
    slot->_textCurrentLevel = LevelLine(e, 24.0f, kUnitCardSize.x - 16.0f);
    slot->_arenaLevelPopupUI = popup;
    ButtonAction::Bind(*e, [slot] { slot->DeselectUnitClicked(); });
    return slot;
}

}  // namespace

void BuildArenaCard(MenuBuild& build, engine::Entity* row, Vec2 centre) {
    engine::ui::Button* button = CardFrame(build, row, "Arena", centre, "menus/arena_card");
    engine::Entity* card = &button->GetEntity();
    auto* ui = card->AddComponent<ArenaSelectUI>();
    ui->_arenaData = TheArena();
    // The cast is unchecked: it relies on CardFrame giving the button an Image as its target
    // graphic. If that ever becomes another kind of graphic, this line must change with it.
    ui->_poster = static_cast<Image*>(button->TargetGraphic());

    RectTransform* chain = kit::Fill(card, "Chainlock");
    Art(build, chain, "menus/chainlock", palette::kSlate.WithAlpha(0.6f));
    // The chain covers the whole card and starts hidden; the card's component gets the entity so
    // that it can show it.
    chain->GetEntity().SetActive(false);
    ui->_chainlock = &chain->GetEntity();

    Text* title = CardTitle(card, 122.0f);
    title->GetEntity().AddComponent<LocalizedText>()->String =
        engine::LocalizedString("General", "arena");
    // CardPlank gives back two things: the text as its result and the plank's image through this
    // pointer.
    Image* plank = nullptr;
    ui->_textLevelReached = CardPlank(build, card, &plank);
    ui->_plank = plank;

    // Only the hub's address is captured. The build object is passed in by reference and need not
    // exist any more when the card is tapped.
    GameManagerUI* hub = &build.hub;
    ButtonAction::Bind(*card, [hub] { hub->ArenaClicked(); });
}

// Hands both arena canvases to the hub and leaves them switched off, so nothing of the arena shows
// until they are activated. The overlay gets no children here.
void BuildArenaMenu(MenuBuild& build) {
    engine::Entity* main = BuildArenaScreen(build);
    build.hub._arenaMenuMain = main;
    build.hub._arenaMenuOverlay = kit::Canvas(build.world, "ArenaOverlay", kOverlayOrder);
    build.hub._arenaMenuMain->SetActive(false);
    build.hub._arenaMenuOverlay->SetActive(false);
}

// Builds the popup once, from the factions the game manager holds at this moment. The manager must
// therefore have its content already; factions added later would get no cards.
void BuildArenaLevelPopup(MenuBuild& build, engine::Entity* layer) {
    // The arena screen's Play button finds this popup by the path Popup/ArenaLevel, so the name
    // here and the layer's name have to match that path.
    kit::PopupFrame frame = kit::Popup(layer, "ArenaLevel", kPopupCentre, kPopupSize, palette::kRed,
                                       "General", "arena");
    engine::Entity* root = frame.root;
    // The ribbon names the level instead of a fixed title.
    if (auto* fixed = frame.title->GetEntity().GetComponent<LocalizedText>()) {
        // The title's localized text is switched off so that it does not write the fixed word over
        // the level name the popup sets.
        fixed->SetEnabled(false);
    }
    auto* popup = root->AddComponent<ArenaLevelPopupUI>();
    popup->_textLevelName = frame.title;
    popup->_toast = build.toast;

    // With the present constants left is -820 and top is 370. The positions below are mostly
    // offsets from these two, with y falling towards the bottom.
    const float left = kPopupCentre.x - kPopupSize.x * 0.5f;
    const float top = kPopupCentre.y + kPopupSize.y * 0.5f;

    // The cards: a row a faction, its shield first, five places after it.
    Caption(root, "UnitsCaption", {left + 420.0f, top - 100.0f}, {700.0f, 50.0f}, "yourUnits",
            36.0f, palette::kInk);
    RectTransform* grid = kit::Fill(root, "Card");
    const GameManager* game = GameManager::Instance;
    // Without a game manager the count is zero: the grid stays empty, while the deck, rewards and
    // buttons are still built.
    const std::size_t factions = game != nullptr ? game->Factions.size() : 0;
    // Each faction owns a block of fixed length in the list, whether or not it has that many
    // units. With five places a faction, unit 3 of faction 2 is at 5 * 2 + 3 = 13. Places without
    // a unit keep their default value, so readers of the list must allow for gaps.
    popup->_arenaSelectCards.resize(factions * ArenaLevelPopupUI::kCardsPerFaction);
    float rowY = top - 200.0f;
    for (std::size_t i = 0; i < factions; ++i) {
        const FactionData* faction = game->Factions[i];
        // An empty faction takes up no row on screen, since rowY is not moved, but its block in
        // the list remains, so the indices of later factions do not shift.
        if (faction->Units().empty()) {
            continue;
        }
        Picture(&grid->GetEntity(), "Shield" + std::to_string(i), faction->UI().Icon(),
                {left + 90.0f, rowY}, {100.0f, 100.0f})
            ->SetPreserveAspect(true);
        // Units past the faction's last place get no card; without this limit they would write
        // into the next faction's block.
        for (std::size_t j = 0;
             j < faction->Units().size() && j < ArenaLevelPopupUI::kCardsPerFaction; ++j) {
            const int index = static_cast<int>(ArenaLevelPopupUI::kCardsPerFaction * i + j);
            popup->_arenaSelectCards[static_cast<std::size_t>(index)] =
                BuildCard(build, &grid->GetEntity(), index,
                          {left + 220.0f + kCardStep * static_cast<float>(j), rowY}, popup);
        }
        // One card height plus a gap of 12, so rows lie 162 apart: 170, 8, -154 and so on.
        rowY -= kUnitCardSize.y + 12.0f;
    }
    // The fifth card of a row ends 852 from the left edge and the divider begins at 896, which
    // keeps the cards clear of it.
    RectTransform* divider =
        kit::Centre(root, "Divider", {left + 900.0f, kPopupCentre.y - 20.0f}, {8.0f, 640.0f});
    kit::Panel(divider, palette::kParchmentEdge.WithAlpha(0.6f));

    // The deck: five slots, the hint while it is empty, then the rewards.
    const float deckLeft = left + 940.0f;
    // The middle of the five slots: half a card, 64, plus two steps of 136 makes 336. A change to
    // the slot step or the card width has to be carried over here, or the captions and buttons
    // drift off centre.
    const float deckMiddle = deckLeft + 336.0f;
    Caption(root, "DeckCaption", {deckMiddle, top - 100.0f}, {540.0f, 50.0f}, "yourDeck", 36.0f,
            palette::kInk);
    RectTransform* deck = kit::Fill(root, "Deck");
    // Slots are appended in order, so index, entity name and place from the left agree. Their
    // centres run from 184 to 728.
    for (int k = 0; k < ArenaLevelPopupUI::kDeckSize; ++k) {
        popup->_arenaDeckButtons.emplace_back(BuildDeckSlot(
            build, &deck->GetEntity(), k,
            {deckLeft + 0.5f * kUnitCardSize.x + 136.0f * static_cast<float>(k), top - 200.0f},
            popup));
    }
    RectTransform* hint =
        kit::Centre(root, "EmptyDeck", {deckMiddle, top - 306.0f}, {540.0f, 44.0f});
    Text* hintText = kit::LocalizedLabel(&hint->GetEntity(), "Text", "Arena", "deckEmptyHint",
                                         28.0f, palette::kRed, true);
    hintText->SetResizeTextForBestFit(true);
    hintText->SetResizeTextMinSize(14.0f);
    // The popup gets the hint's whole entity, so text and rectangle can be shown or hidden
    // together.
    popup->_emptyDeckHint = &hint->GetEntity();

    RectTransform* board =
        kit::Centre(root, "Rewards", {deckMiddle, top - 420.0f}, {520.0f, 150.0f});
    // Board returns the inner face, and the caption and reward rows hang from that and not from
    // the outer frame.
    RectTransform* face = kit::Board(board, palette::kWoodDark, palette::kWood, 6.0f);
    RectTransform* caption =
        kit::Rect(&face->GetEntity(), "Caption", {0.5f, 1.0f}, {0.0f, -26.0f}, {480.0f, 44.0f});
    kit::LocalizedLabel(&caption->GetEntity(), "Text", "GeneralPopups", "levelPopupRewards", 30.0f,
                        palette::kGold);
    struct Reward {
        const char* name;
        const char* icon;
        float x;
    };
    for (const Reward& r : {Reward{"Coins", "regularCurrency", -110.0f},
                            Reward{"Crystals", "specialCurrency", 130.0f}}) {
        RectTransform* row =
            kit::Rect(&face->GetEntity(), r.name, {0.5f, 0.0f}, {r.x, 48.0f}, {220.0f, 70.0f});
        kit::Icon(&row->GetEntity(), "Icon", r.icon, {0.0f, 0.5f}, {34.0f, 0.0f}, {64.0f, 64.0f});
        Text* amount = kit::Label(&row->GetEntity(), "Amount", "0", 46.0f, palette::kGold);
        // The icon ends 66 from the row's left edge, so the amount starts at 76 and uses the rest
        // of the row.
        amount->GetRectTransform()->Stretch({76.0f, 0.0f}, {0.0f, 0.0f});
        amount->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
        // The std::string makes this compare the letters; two plain char pointers would be
        // compared by address.
        if (std::string(r.name) == "Coins") {
            popup->_textRegularCurrencyAmountReward = amount;
        } else {
            popup->_textSpecialCurrencyAmountReward = amount;
            // The crystals row starts hidden. The popup is given only the amount text, but that
            // text hangs directly under the row, so the row can be reached as its parent.
            row->GetEntity().SetActive(false);
        }
    }

    // Play and WatchAd share this height. Their centres lie 160 to either side of the deck's
    // middle, and at 290 wide they leave 30 between them.
    const float buttonsY = top - 590.0f;
    engine::ui::Button* play = kit::LabelButton(
        root, "Play", {0.5f, 0.5f}, {deckMiddle - 160.0f, buttonsY}, {290.0f, 110.0f},
        palette::kGreen, "GeneralPopups", "levelPopupPlay", [popup] { popup->PlayClicked(); });
    popup->_playButton = play;
    engine::ui::Button* ad = kit::LabelButton(
        root, "WatchAd", {0.5f, 0.5f}, {deckMiddle + 160.0f, buttonsY}, {290.0f, 110.0f},
        palette::kBlue, "GeneralPopups", "levelPopupBoost", [popup] { popup->WatchAdClicked(); });
    kit::Icon(&ad->GetEntity(), "AdIcon", "watchAd", {0.0f, 0.5f}, {48.0f, 0.0f}, {60.0f, 60.0f});
    // The icon covers 18 to 78 from the button's left edge, so the label is moved to start at 86.
    // The label is found by its name, and without one this step is skipped.
    if (engine::Entity* label = ad->GetEntity().FindChild("Label")) {
        label->GetComponent<RectTransform>()->Stretch({86.0f, 6.0f}, {16.0f, 6.0f});
    }
    // The popup keeps both buttons as well as receiving their taps, so it can change them later.
    popup->_watchAdButton = ad;
    RectTransform* boost =
        kit::Centre(root, "BoostHint", {deckMiddle, buttonsY - 86.0f}, {620.0f, 56.0f});
    Text* boostText = kit::LocalizedLabel(&boost->GetEntity(), "Text", "GeneralPopups",
                                          "levelPopupBoostHint", 28.0f, palette::kInk, false);
    boostText->SetResizeTextForBestFit(true);
    boostText->SetResizeTextMinSize(12.0f);

    // As on the menu card, the action copies the hub's address and does not depend on the build
    // object. DisablePopup takes no argument, so the hub itself decides what to close.
    GameManagerUI* hub = &build.hub;
    kit::IconButton(root, "Close", {0.5f, 0.5f},
                    {kPopupCentre.x + kPopupSize.x * 0.5f - 44.0f, top - 44.0f}, 84.0f,
                    palette::kRed, "close", [hub] { hub->DisablePopup(); });
}

// Registers functions and not values: each one asks for the arena again when it runs, so no arena
// pointer is kept from the time of registration.
void RegisterArenaReport(engine::RunReport& report) {
    using Json = engine::RunReport::Json;
    report.Set("arenaLevelReached", [] {
        const ArenaData* arena = TheArena();
        // Null in the report means there was no arena at all, which keeps that case apart from a
        // level of zero.
        return arena != nullptr ? Json(arena->LevelReached) : Json(nullptr);
    });
    // The deck the player last built, slot by slot, empty slots left out.
    report.Set("arenaDeck", [] {
        // The result is an array in every case, and an empty one if there is no arena. Since empty
        // slots are skipped, a unit's place in the array can differ from its slot: units in slots
        // 0 and 2 are reported as entries 0 and 1.
        Json names = Json::array();
        if (const ArenaData* arena = TheArena()) {
            for (const UnitData* unit : arena->Deck) {
                if (unit != nullptr) {
                    names.push_back(unit->Name());
                }
            }
        }
        return names;
    });
}

}  // namespace game::main_menu
