/*
 * Builds the whole battle interface in code: the lane panel in the world, the button band at the
 * top of the screen, and the popups with their blur. Each builder creates entities through the UI
 * kit, adds the components that run them and stores references in the one LevelManagerUI, which
 * later receives the presses and shows or hides the parts. The button sprites must be set before
 * the builders run, since the buttons copy them, and the drawer must exist before the band fitting
 * is wired. The button actions keep pointers to components, not to the local Hud, because they run
 * long after building has ended.
 */
#include "scenes/battle/battle_hud.h"

#include "battle/lane_layout.h"
#include "battle/level_manager.h"
#include "battle_ui/battle_speed_ui.h"
#include "battle_ui/button_unit_ui.h"
#include "battle_ui/cooldown_effect_ui.h"
#include "battle_ui/hud_band_fit.h"
#include "battle_ui/lane_area.h"
#include "battle_ui/level_manager_ui.h"
#include "battle_ui/level_placeable_item_ui.h"
#include "battle_ui/level_score_ui.h"
#include "battle_ui/level_special_attack_button_ui.h"
#include "core/game_manager.h"
#include "menus/level_defeat_ui.h"
#include "menus/level_pause_ui.h"
#include "menus/level_screen_parts.h"
#include "menus/level_victory_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "monetisation/popup_you_have_run_out_ui.h"
#include "monetisation/timer_ui.h"
#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/blur_backdrop.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"
#include "scenes/button_action.h"
#include "scenes/creative/creative_victory_panel.h"
#include "scenes/shop/shop_popup.h"
#include "scenes/ui_kit.h"

#include <array>
#include <string>

namespace {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::UiSpriteSet;
namespace kit = game::ui_kit;
namespace palette = game::ui_kit::palette;

// These counts fix how many slots are built, not how many are used: a slot without matching game
// data is still created and keeps its index. The index bound into each button's action equals its
// position in the LevelManagerUI list.
constexpr int kUnitButtons = 5;
constexpr int kItemButtons = 3;
constexpr int kSpecialButtons = 3;
constexpr int kMaxLanes = 5;
// Used both for the timer's duration and for the number shown in the boost popup's text, so the
// two cannot disagree.
constexpr int kLevelStartBoostSeconds = 15;

// Reference-pixel layout of the top band (y down). Two rows: the buttons
// (pause, a free slot beside it for one more small button, the drawer
// toggle, five units, the score, three items) and under them the drawer,
// the boost timer, the item hint and the balances. Left groups hang from
// the left edge, right groups from the right, so a wider screen only
// widens the gaps; at 1920 wide (16:9, and 4:3 scaled to width) every
// piece still has its own place. The band ends above the top lane of a
// five-lane level, which lies 270 pixels down.
constexpr float kBandHeight = 256.0f;
constexpr float kMargin = 16.0f;
constexpr float kRowTop = 80.0f;      // centre of the button row
constexpr float kRowBottom = 202.0f;  // centre of the row under it
constexpr float kSmallButtonSize = 112.0f;
constexpr float kSmallButtonStep = 124.0f;
// The free slot right of the pause button (one more small button fits).
constexpr float kPauseCentre = kMargin + kSmallButtonSize * 0.5f;
// Two steps right of the pause button: 72 + 2 * 124 = 320. The step between them, at 196, is where
// the speed button goes.
constexpr float kDrawerToggleCentre = kPauseCentre + 2.0f * kSmallButtonStep;
constexpr float kUnitButtonSize = 130.0f;
constexpr float kUnitButtonStep = 142.0f;
// Centre of the first unit button: 320 + 56 + 16 + 65 = 457. The fifth lies at 457 + 4 * 142 =
// 1025 and ends at 1090, which is the limit for anything hung from the right on a 1920 wide
// screen.
constexpr float kUnitButtonsLeft =
    kDrawerToggleCentre + kSmallButtonSize * 0.5f + kMargin + kUnitButtonSize * 0.5f;
constexpr float kItemButtonSize = 112.0f;
constexpr float kItemButtonStep = 124.0f;
constexpr Vec2 kScoreSize{420.0f, 140.0f};
// From the right edge: past the items and a margin.
constexpr float kScoreRight =
    kMargin + 2.0f * kItemButtonStep + kItemButtonSize + 24.0f + kScoreSize.x * 0.5f;
constexpr float kSpecialButtonSize = 96.0f;
// Three buttons of 96 with two gaps of 14, a margin before them and 24 after: 16 + 288 + 28 + 24 =
// 356 wide. Centred 202 down and 108 high, the drawer reaches from 148 to 256, exactly the band's
// lower edge.
constexpr Vec2 kDrawerSize{kMargin + 3.0f * kSpecialButtonSize + 2.0f * 14.0f + 24.0f, 108.0f};
constexpr Vec2 kPurseSize{190.0f, 56.0f};
// With its centre 106 right of the middle, the hint spans 656 to 1476 at 1920 wide. That leaves 24
// pixels to the boost timer, which ends at 632, and 24 to the coins, which begin at 1500.
constexpr Vec2 kHintSize{820.0f, 84.0f};
constexpr Vec2 kBoostTimerSize{240.0f, 56.0f};

// Looks a sprite up by name and falls back to the plain panel, so a missing picture still leaves a
// visible button. Null comes back when there is no sprite set, and also if the set lacks the panel
// itself.
const engine::ui::UiSprite* SpriteOr(UiSpriteSet* sprites, const char* name) {
    if (sprites == nullptr) {
        return nullptr;
    }
    if (const engine::ui::UiSprite* s = sprites->Find(name)) {
        return s;
    }
    return sprites->Find(UiSpriteSet::kPanel);
}

// The dark overlay that sweeps away as a button's cooldown runs out.
Image* CooldownOverlay(engine::Entity* button, float inset) {
    RectTransform* rt = kit::Fill(button, "Cooldown");
    // The inset keeps the dark sweep inside the button's frame; callers pass 14 for unit buttons
    // and 12 for the smaller special attacks.
    rt->Stretch({inset, inset}, {inset, inset});
    auto* image = rt->GetEntity().AddComponent<Image>();
    image->SetSprite(UiSpriteSet::kPanelSmall);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    image->SetFillClockwise(false);
    // An empty fill means no cooldown is running. CooldownEffectUI gets this image from the caller
    // and drives the amount.
    image->SetFillAmount(0.0f);
    image->SetColor({0.0f, 0.0f, 0.0f, 0.3921569f});
    // The overlay covers the button's face, so it must let pointer events through or the button
    // under it could not be pressed.
    image->SetRaycastTarget(false);
    return image;
}

// Adds an effect that stays idle: KeepGoing and PulseOnceOnEnable keep their false defaults, so
// nothing moves until someone calls one of its pulse methods. The rest size stays 1, and a caller
// that wants a loop sets the flags on the returned component.
PulseEffectUI* Pulse(engine::Entity& e, float size, float duration) {
    auto* pulse = e.AddComponent<PulseEffectUI>();
    pulse->NewSize = size;
    pulse->Duration = duration;
    return pulse;
}

// A small dark pill with a number, for counts on buttons.
Text* Badge(engine::Entity* parent, const std::string& name, Vec2 anchor, Vec2 centre, Vec2 size,
            float fontSize) {
    // The pill is the parent and the number its child, so pulsing the returned text's entity
    // scales the number alone and leaves the pill still.
    RectTransform* rt = kit::Rect(parent, name + "Back", anchor, centre, size);
    kit::Panel(rt, {0.1f, 0.07f, 0.04f, 0.85f});
    Text* text = kit::Label(&rt->GetEntity(), name, "", fontSize);
    kit::DisplayType(text);
    return text;
}

// What the builders share while the HUD is put together. It lives on the stack of BuildBattleHud,
// so an action that runs later must capture the ui pointer or the world, never this struct. The
// builders use sprites without a check because BuildBattleHud returns early when it is null.
struct Hud {
    engine::World& world;
    LevelManagerUI& ui;
    UiSpriteSet* sprites = nullptr;
};

void BuildTopBand(Hud& hud, engine::Entity* canvas) {
    RectTransform* band =
        kit::Rect(canvas, "Band", {0.5f, 1.0f}, {0.0f, -kBandHeight * 0.5f}, {0.0f, kBandHeight});
    // Anchored to both top corners, the band follows the canvas width. The width in the size delta
    // is then a difference from the parent's, so 0 means full width, while the height stays an
    // absolute 256.
    band->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    band->SetSizeDelta({0.0f, kBandHeight});
    kit::Panel(band, {0.06f, 0.04f, 0.02f, 0.42f}, hud.sprites->Find(UiSpriteSet::kWhite));
    // Four pixels high with its centre 2 above the band's bottom, so the gold line lies just
    // inside the lower edge.
    RectTransform* rim = kit::Rect(&band->GetEntity(), "Rim", {0.5f, 0.0f}, {0.0f, 2.0f}, {});
    rim->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rim->SetSizeDelta({0.0f, 4.0f});
    kit::Panel(rim, palette::kGold.WithAlpha(0.7f), hud.sprites->Find(UiSpriteSet::kWhite));
}

void BuildUnitButtons(Hud& hud, engine::Entity* canvas) {
    RectTransform* row = kit::Fill(canvas, "UnitButton");
    for (int i = 0; i < kUnitButtons; ++i) {
        const Vec2 centre{kUnitButtonsLeft + kUnitButtonStep * static_cast<float>(i), kRowTop};
        // The shadow is anchored to the top left corner with y pointing up, whereas TopLeft takes
        // its distance downwards; hence the changed sign for the same centre. It is created before
        // the button so that it lies behind it.
        kit::DropShadow(&row->GetEntity(), {centre.x, -centre.y}, {kUnitButtonSize - 30, 104},
                        {0.0f, 1.0f});
        RectTransform* rt = kit::TopLeft(&row->GetEntity(), std::to_string(i), centre,
                                         {kUnitButtonSize, kUnitButtonSize});
        engine::Entity& e = rt->GetEntity();
        auto* background = e.AddComponent<Image>();
        background->SetSprite(hud.ui._buttonUnitDefault);
        background->SetType(Image::Type::Sliced);
        // Image and Button come before the components that work on them, and the button needs its
        // graphic to show the press and disabled tints.
        auto* button = e.AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(background);
        // Usable once the battle has set it up and its cooldown has run.
        button->SetInteractable(false);
        auto* icon = kit::Icon(&e, "Icon", "", {0.5f, 0.5f}, {0.0f, 12.0f}, {90.0f, 90.0f});
        auto* cooldown = e.AddComponent<CooldownEffectUI>();
        cooldown->_imageCooldownEffect = CooldownOverlay(&e, 14.0f);
        // The level text is the button's first text.
        Text* level = Badge(&e, "Level", {0.5f, 0.0f}, {0.0f, 20.0f}, {108.0f, 38.0f}, 28.0f);
        (void)level;
        // Sits in the upper right corner and stays hidden until the level-start boost applies. It
        // has to come after the level badge, which must remain the first text under this button.
        engine::Entity* boost =
            &kit::Rect(&e, "Boost", {1.0f, 1.0f}, {-14.0f, -14.0f}, {46.0f, 46.0f})->GetEntity();
        kit::Icon(boost, "Icon", "boost", {0.5f, 0.5f}, {}, {46.0f, 46.0f});
        boost->SetActive(false);

        auto* unitButton = e.AddComponent<ButtonUnitUI>();
        unitButton->_unitImage = icon;
        // The pulse belongs to the whole button, so background, icon and badge swell together by
        // 12 percent when the cooldown has finished.
        unitButton->_pulseEffectCountdownFinished = Pulse(e, 1.12f, 0.2f);
        unitButton->_levelStartBoostIcon = boost;
        hud.ui._buttonsUnitUI.emplace_back(unitButton);
        // The action holds the component pointer and a copy of the index. Capturing hud by
        // reference would leave it pointing at a stack frame that is gone by the first press.
        LevelManagerUI* ui = &hud.ui;
        ButtonAction::Bind(e, [ui, i] { ui->ButtonUnitClicked(i); });
    }

    // The running level-start boost, under the unit buttons.
    RectTransform* timer = kit::TopLeft(
        canvas, "BoostTimer",
        {kUnitButtonsLeft - kUnitButtonSize * 0.5f + kBoostTimerSize.x * 0.5f, kRowBottom},
        kBoostTimerSize);
    kit::Panel(timer, palette::kGreenDark.WithAlpha(0.9f));
    kit::Icon(&timer->GetEntity(), "Icon", "boost", {0.0f, 0.5f}, {30.0f, 0.0f}, {40.0f, 40.0f});
    RectTransform* boostLabel = kit::Fill(&timer->GetEntity(), "Caption");
    // The left inset of 58 clears the icon, which ends at 50. The right inset of 70 ends the
    // caption where the seconds begin, since their box is 64 wide and centred 38 from the edge.
    boostLabel->Stretch({58.0f, 0.0f}, {70.0f, 0.0f});
    Text* caption =
        kit::LocalizedLabel(&boostLabel->GetEntity(), "Text", "Level", "boostActive", 28.0f);
    caption->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    RectTransform* secondsRect =
        kit::Rect(&timer->GetEntity(), "Seconds", {1.0f, 0.5f}, {-38.0f, 0.0f}, {64.0f, 52.0f});
    Text* seconds = kit::Label(&secondsRect->GetEntity(), "Text", "", 30.0f, palette::kGold);
    auto* timerUi = timer->GetEntity().AddComponent<TimerUI>();
    timerUi->_duration = kLevelStartBoostSeconds;
    timerUi->_textTime = seconds;
    // Hidden only after it is fully wired, so that activating the entity is enough to show a timer
    // that already knows its duration and its text.
    timer->GetEntity().SetActive(false);
    hud.ui._levelStartBoostTimer = &timer->GetEntity();
}

void BuildItemButtons(Hud& hud, engine::Entity* canvas) {
    RectTransform* row = kit::Fill(canvas, "ItemButton");
    GameManager* game = GameManager::Instance;
    for (int k = 0; k < kItemButtons; ++k) {
        // Counted from the right edge, so the index is reversed to keep the first item on the
        // left: item 0 lies 320 from the edge, item 1 at 196 and item 2 at 72.
        const Vec2 centre{kMargin + kItemButtonSize * 0.5f +
                              kItemButtonStep * static_cast<float>(kItemButtons - 1 - k),
                          kRowTop};
        RectTransform* rt = kit::TopRight(&row->GetEntity(), std::to_string(k), centre,
                                          {kItemButtonSize, kItemButtonSize});
        engine::Entity& e = rt->GetEntity();
        auto* background = e.AddComponent<Image>();
        background->SetSprite(hud.ui._buttonPlaceableItemDefault);
        background->SetType(Image::Type::Sliced);
        auto* button = e.AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(background);
        auto* icon = kit::Icon(&e, "Icon", "", {0.5f, 0.5f}, {0.0f, 4.0f}, {82.0f, 82.0f});
        Text* amount = Badge(&e, "Amount", {1.0f, 0.0f}, {-16.0f, 14.0f}, {56.0f, 40.0f}, 28.0f);
        // Only the number swells when the amount changes, not the pill or the button, so the large
        // factor of 1.35 does not push against the neighbours.
        Pulse(amount->GetEntity(), 1.35f, 0.2f);
        auto* itemButton = e.AddComponent<LevelPlaceableItemUI>();
        // Without a game manager, or with fewer than three items, the slot is still built but
        // carries no data. The position in the list below therefore always matches k.
        if (game != nullptr && k < static_cast<int>(game->PlaceableItems.size())) {
            itemButton->_placeableItemData = game->PlaceableItems[static_cast<std::size_t>(k)];
        }
        itemButton->_icon = icon;
        hud.ui._buttonsPlaceableItemUI.emplace_back(itemButton);
        LevelManagerUI* ui = &hud.ui;
        ButtonAction::Bind(e, [ui, k] { ui->ButtonPlaceableItemClicked(k); });
    }
}

void BuildWallet(Hud& hud, engine::Entity* canvas) {
    // One row of a small table; the last field points at the LevelManagerUI reference that the
    // loop fills, so both purses share the same building code.
    struct Purse {
        const char* name;
        const char* icon;
        float right;
        engine::Ref<Text>* text;
    };
    // Positions are centres measured from the right edge: the crystals at 16 + 95 = 111, the coins
    // at 16 + 285 + 24 = 325. The two boxes of 190 are thus 24 apart.
    const std::array<Purse, 2> purses = {
        Purse{"Coins", "regularCurrency", kMargin + kPurseSize.x * 1.5f + 24.0f,
              &hud.ui._regularCurrencyAmountText},
        Purse{"Crystals", "specialCurrency", kMargin + kPurseSize.x * 0.5f,
              &hud.ui._specialCurrencyAmountText},
    };
    for (const Purse& purse : purses) {
        RectTransform* rt =
            kit::TopRight(canvas, purse.name, {purse.right, kRowBottom}, kPurseSize);
        kit::Panel(rt, {0.1f, 0.07f, 0.04f, 0.8f});
        kit::Icon(&rt->GetEntity(), "Icon", purse.icon, {0.0f, 0.5f}, {30.0f, 0.0f},
                  {60.0f, 60.0f});
        RectTransform* amountRect = kit::Fill(&rt->GetEntity(), "Amount");
        // The icon takes the first 60 pixels, so the number starts right after it and grows
        // leftwards from its right alignment.
        amountRect->Stretch({60.0f, 0.0f}, {16.0f, 0.0f});
        Text* amount = kit::Label(&amountRect->GetEntity(), "Text", "0", 34.0f);
        kit::DisplayType(amount);
        amount->SetAlignment(engine::ui::TextAnchor::MiddleRight);
        *purse.text = amount;
    }
}

void BuildScore(Hud& hud, engine::Entity* canvas) {
    // The goal on top, then one row a side: name, bar, count. The names keep
    // to their column, clear of the unit buttons on the left.
    RectTransform* block = kit::TopRight(canvas, "Score", {kScoreRight, kRowTop}, kScoreSize);
    engine::Entity* root = &block->GetEntity();
    auto* score = root->AddComponent<LevelScoreUI>();
    RectTransform* goalRect =
        kit::Rect(root, "ScoreToWin", {0.5f, 1.0f}, {0.0f, -20.0f}, {kScoreSize.x, 40.0f});
    score->_scoreToWinText = kit::Label(&goalRect->GetEntity(), "Text", "", 30.0f);
    score->_scoreToWinText->SetResizeTextForBestFit(true);
    score->_scoreToWinText->SetResizeTextMinSize(28.0f);

    struct Side {
        const char* name;
        const char* labelEntry;
        engine::Color color;
        float y;
    };
    for (const Side& side : {Side{"Player", "you", palette::kBlue, -70.0f},
                             Side{"Enemy", "enemy", palette::kRed, -116.0f}}) {
        RectTransform* row =
            kit::Rect(root, side.name, {0.5f, 1.0f}, {0.0f, side.y}, {kScoreSize.x, 46.0f});
        engine::Entity* r = &row->GetEntity();
        RectTransform* nameRect =
            kit::Rect(r, "Name", {0.0f, 0.5f}, {70.0f, 0.0f}, {136.0f, 46.0f});
        Text* name =
            kit::LocalizedLabel(&nameRect->GetEntity(), "Text", "Level", side.labelEntry, 28.0f);
        name->SetHorizontalOverflow(engine::ui::Text::HorizontalWrapMode::Overflow);
        name->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
        name->SetResizeTextForBestFit(true);
        name->SetResizeTextMinSize(28.0f);
        RectTransform* back = kit::Rect(r, "Bar", {0.0f, 0.5f}, {243.0f, 0.0f}, {194.0f, 40.0f});
        kit::Panel(back, engine::Color::White(), SpriteOr(hud.sprites, "hud/scorebar_back"));
        RectTransform* fillRect = kit::Fill(&back->GetEntity(), "Fill");
        // Eight pixels on each side leave the frame of the bar visible around the fill. The fill
        // grows from the left by its amount alone, and the rectangle never changes.
        fillRect->Stretch({8.0f, 8.0f}, {8.0f, 8.0f});
        auto* fill = fillRect->GetEntity().AddComponent<Image>();
        fill->SetSprite(UiSpriteSet::kPanelSmall);
        fill->SetType(Image::Type::Filled);
        fill->SetFillMethod(Image::FillMethod::Horizontal);
        fill->SetFillOrigin(static_cast<int>(Image::Origin::Left));
        fill->SetFillAmount(0.0f);
        fill->SetColor(side.color);
        fill->SetRaycastTarget(false);
        RectTransform* countRect =
            kit::Rect(r, "Count", {1.0f, 0.5f}, {-32.0f, 0.0f}, {64.0f, 46.0f});
        Text* count = kit::Label(&countRect->GetEntity(), "Text", "0", 40.0f);
        PulseEffectUI* pulse = Pulse(countRect->GetEntity(), 1.4f, 0.2f);
        // The row's colour also tells the two sides apart. If the player's colour in the table
        // changes, this test must change with it, or both rows end up in the enemy's fields.
        if (side.color == palette::kBlue) {
            score->_playerScorebarForegroundImage = fill;
            score->_playerUnitsCrossedText = count;
            score->_playerTextPulseEffectUI = pulse;
        } else {
            score->_enemyScorebarForegroundImage = fill;
            score->_enemyUnitsCrossedText = count;
            score->_enemyTextPulseEffectUI = pulse;
        }
    }
}

void BuildSpecialDrawer(Hud& hud, engine::Entity* canvas) {
    LevelManagerUI* ui = &hud.ui;
    // The toggle, in the row of the pause button.
    engine::ui::Button* toggle = kit::IconButton(
        canvas, "SpecialDrawer", {0.0f, 1.0f}, {kDrawerToggleCentre, -kRowTop}, kSmallButtonSize,
        palette::kOrange, "lightning", [ui] { ui->ButtonSpecialAttackClicked(); });
    // Relies on the kit naming the picture inside an icon button "Icon". The lookup is not
    // checked, so renaming that child would break the build of the HUD.
    hud.ui._specialAttackIconRT =
        toggle->GetEntity().FindChild("Icon")->GetComponent<RectTransform>();

    // The drawer slides in from the left edge into the band's lower row,
    // under the toggle: open, it covers no lane and no lane's spawn.
    RectTransform* drawer =
        kit::Rect(canvas, "SpecialButton", {0.0f, 1.0f}, {0.0f, -kRowBottom}, kDrawerSize);
    // With the pivot on its left edge, the drawer's x is the position of that edge: 0 is fully
    // open against the screen's side, and minus its width of 356 is fully outside. Sliding it
    // changes only x.
    drawer->SetPivot({0.0f, 0.5f});
    engine::Entity* d = &drawer->GetEntity();
    RectTransform* edge = kit::Fill(d, "Edge");
    kit::Panel(edge, palette::kWoodDark);
    // The face is laid over the edge with a border of 8 above, below and on the right. There is
    // none on the left, where the drawer meets the side of the screen.
    RectTransform* face = kit::Fill(d, "Face");
    face->Stretch({0.0f, 8.0f}, {8.0f, 8.0f});
    kit::Panel(face, palette::kWood);
    GameManager* game = GameManager::Instance;
    for (int k = 0; k < kSpecialButtons; ++k) {
        // Centres at 64, 174 and 284, so the last button ends at 332 and leaves the 24 pixels that
        // the drawer's width allows for.
        RectTransform* rt = kit::Rect(d, std::to_string(k), {0.0f, 0.5f},
                                      {kMargin + kSpecialButtonSize * 0.5f +
                                           (kSpecialButtonSize + 14.0f) * static_cast<float>(k),
                                       0.0f},
                                      {kSpecialButtonSize, kSpecialButtonSize});
        engine::Entity& e = rt->GetEntity();
        auto* background = e.AddComponent<Image>();
        background->SetSprite(SpriteOr(hud.sprites, "hud/item_button"));
        background->SetType(Image::Type::Sliced);
        auto* button = e.AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(background);
        auto* icon = kit::Icon(&e, "Icon", "", {0.5f, 0.5f}, {0.0f, 4.0f}, {70.0f, 70.0f});
        auto* cooldown = e.AddComponent<CooldownEffectUI>();
        cooldown->_imageCooldownEffect = CooldownOverlay(&e, 12.0f);
        // Seconds before the same attack can be used again. The unit buttons get no such value in
        // their builder.
        cooldown->_cooldownTime = 5.0f;
        Text* amount = Badge(&e, "Amount", {1.0f, 0.0f}, {-14.0f, 14.0f}, {52.0f, 38.0f}, 28.0f);
        (void)amount;
        Pulse(e, 1.15f, 0.2f);
        auto* attack = e.AddComponent<LevelSpecialAttackButtonUI>();
        // As with the items, a slot without data is still created, so that index k in the action
        // and in the list mean the same attack.
        if (game != nullptr && k < static_cast<int>(game->SpecialAttacks.size())) {
            attack->_specialAttackData = game->SpecialAttacks[static_cast<std::size_t>(k)];
        }
        attack->_icon = icon;
        hud.ui._levelSpecialAttackButtonsUI.emplace_back(attack);
        // The overload with an index picks an attack; the one without, bound to the toggle above,
        // acts on the drawer as a whole.
        ButtonAction::Bind(e, [ui, k] { ui->ButtonSpecialAttackClicked(k); });
    }
    hud.ui._specialAttackContentRT = drawer;
}

// Pause and resume go into the battle's record like the other commands.
void NoteCommand(BattleCommand::Kind kind) {
    if (LevelManager* level = LevelManager::Instance) {
        level->NoteCommand(kind);
    }
}

// 1x or 2x, in the button row's free slot right of the pause button.
void BuildSpeedButton(engine::Entity* canvas) {
    RectTransform* rect =
        kit::Rect(canvas, "Speed", {0.0f, 1.0f}, {kPauseCentre + kSmallButtonStep, -kRowTop},
                  {kSmallButtonSize, kSmallButtonSize});
    // Added before the button because the press action captures it, and the label is handed over
    // last because the kit creates it on the finished button.
    auto* speed = rect->GetEntity().AddComponent<BattleSpeedUI>();
    kit::Button(rect, palette::kBlue, [speed] { speed->ToggleSpeed(); });
    speed->_label = kit::Label(&rect->GetEntity(), "Label", "1\u00d7", 46.0f);
}

void BuildHud(Hud& hud) {
    // Sorting order 10 puts the HUD above the lanes at 0 and below the popups at 30.
    engine::Entity* canvas = kit::Canvas(hud.world, "HUD", 10);
    LevelManagerUI* ui = &hud.ui;
    BuildTopBand(hud, canvas);
    kit::IconButton(canvas, "Pause", {0.0f, 1.0f}, {kPauseCentre, -kRowTop}, kSmallButtonSize,
                    palette::kBlue, "pause", [ui] {
                        // A press is ignored while any popup is open. Without this test a second
                        // press would note another pause in the record and open the menu over the
                        // current popup. The menu itself is read at press time, since BuildPopups
                        // fills it only after this button has been built.
                        if (ui->CurrentPopup() == nullptr) {
                            NoteCommand(BattleCommand::Kind::Pause);
                            ui->EnablePopup(ui->_pauseMenu.Get());
                        }
                    });
    BuildSpecialDrawer(hud, canvas);
    BuildSpeedButton(canvas);
    BuildUnitButtons(hud, canvas);
    BuildScore(hud, canvas);
    BuildItemButtons(hud, canvas);
    BuildWallet(hud, canvas);

    // Shown while an item waits for its lane.
    RectTransform* hint = kit::Rect(canvas, "Hint", {0.5f, 1.0f}, {106.0f, -kRowBottom}, kHintSize);
    kit::Panel(hint, {0.1f, 0.07f, 0.04f, 0.8f});
    Text* hintText = kit::LocalizedLabel(&hint->GetEntity(), "Text", "Level",
                                         "clickLanePlaceableItemHint", 34.0f, palette::kGold);
    // In the band, not over a lane; a long language takes two lines.
    hintText->GetRectTransform()->Stretch({16.0f, 4.0f}, {16.0f, 4.0f});
    hintText->SetLineSpacing(0.9f);
    hintText->SetResizeTextForBestFit(true);
    hintText->SetResizeTextMinSize(28.0f);
    hud.ui._clickLanePlaceableItemHintText = &hint->GetEntity();
    // Gets the hint and the drawer so that it can fit them to the band. The drawer reference is
    // filled by BuildSpecialDrawer, which therefore has to run earlier in this function.
    auto* fit = canvas->AddComponent<HudBandFit>();
    fit->_bandHeight = kBandHeight;
    fit->_hint = hint;
    fit->_drawer = hud.ui._specialAttackContentRT.Get();

    // The error toast for a failed ad, on a canvas of its own above every popup.
    engine::Entity* toastLayer = kit::Canvas(hud.world, "Toast", kit::kToastOrder);
    engine::Entity* toast = kit::Toast(toastLayer, "Toast", {0.5f, 0.0f}, {0.0f, 200.0f});
    // Without a localization service the toast keeps the message it was created with.
    if (auto* localization = hud.world.GetService<engine::Localization>()) {
        toast->GetComponent<ToastUI>()->SetErrorMessage(
            localization->GetString("GeneralPopups", "toastNetworkError"));
    }
    hud.ui._toastError = toast;
}

void BuildLanes(Hud& hud) {
    // A world-space panel over the battlefield; the HUD sizes it to the
    // camera's view and its layout group stacks the lanes.
    engine::Entity* root = hud.world.CreateEntity("Lanes");
    auto* rootRect = root->AddComponent<RectTransform>();
    // From here on sizes are world units, not pixels: the panel starts as 20 by 10 and is resized
    // later to match the camera.
    rootRect->SetSizeDelta({20.0f, 10.0f});
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->SetRenderMode(engine::ui::Canvas::RenderMode::WorldSpace);
    canvas->SetSortingOrder(0);
    RectTransform* stack = kit::Fill(root, "Lane");
    auto* layout = stack->GetEntity().AddComponent<engine::ui::VerticalLayoutGroup>();
    // The group only places the lanes one under another. If it controlled or expanded their size,
    // the rows would no longer have the height from LaneLayout and would drift away from the lanes
    // the units walk on.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetSpacing(0.0f);
    hud.ui._lanesLayoutGroup = layout;
    LevelManagerUI* ui = &hud.ui;
    const engine::ui::UiSprite* white = hud.sprites->Find(UiSpriteSet::kWhite);
    // Builds the largest number of lanes a level can have; the position in the list is the lane
    // index that the press reports.
    for (int i = 0; i < kMaxLanes; ++i) {
        engine::Entity* lane = hud.world.CreateEntity(std::to_string(i), &stack->GetEntity());
        auto* rt = lane->AddComponent<RectTransform>();
        rt->SetSizeDelta({20.0f, LaneLayout::kLaneHeight});
        auto* image = lane->AddComponent<Image>();
        image->SetSprite(white);
        auto* button = lane->AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(image);
        // The lane's own tint carries the colour; the press only darkens it.
        engine::ui::ColorBlock colors;
        colors.highlightedColor = engine::Color{1.25f, 1.25f, 1.25f, 1.0f};
        button->SetColors(colors);

        // A thin shade along the lane's lower edge keeps neighbours apart.
        engine::Entity* edge = hud.world.CreateEntity("Edge", lane);
        auto* edgeRect = edge->AddComponent<RectTransform>();
        edgeRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        // With its pivot at the bottom, the shade of 0.05 grows upwards and stays within its own
        // lane.
        edgeRect->SetPivot({0.5f, 0.0f});
        edgeRect->SetSizeDelta({0.0f, 0.05f});
        auto* edgeImage = edge->AddComponent<Image>();
        edgeImage->SetSprite(white);
        edgeImage->SetColor({0.0f, 0.0f, 0.0f, 0.3f});
        edgeImage->SetRaycastTarget(false);

        // A light band that sweeps along the lane while a unit is chosen.
        engine::Entity* shine = hud.world.CreateEntity("Shine", lane);
        auto* shineRect = shine->AddComponent<RectTransform>();
        // Anchored to the lane's left edge and stretched over its full height. With the pivot on
        // the right side, position 0 puts the whole stripe, 1.6 wide, just outside the lane, so
        // each sweep begins unseen.
        shineRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        shineRect->SetPivot({1.0f, 0.5f});
        shineRect->SetSizeDelta({1.6f, 0.0f});
        auto* shineImage = shine->AddComponent<Image>();
        shineImage->SetSprite(hud.sprites->Find(UiSpriteSet::kShadow));
        shineImage->SetType(Image::Type::Sliced);
        // The stripe is only 1.6 units wide, so the borders of the sliced sprite have to be scaled
        // down by a large factor to fit into it.
        shineImage->SetPixelsPerUnitMultiplier(60.0f);
        shineImage->SetColor({1.0f, 1.0f, 0.85f, 0.45f});
        // Like the edge above, the stripe must not catch presses that are meant for the lane's
        // button.
        shineImage->SetRaycastTarget(false);
        auto* sweep = shine->AddComponent<ShineEffectUI>();
        sweep->_startPosX = 0.0f;
        sweep->Duration = 0.9f;
        sweep->Delay = 0.25f;
        sweep->KeepGoing = true;

        auto* area = lane->AddComponent<LaneArea>();
        area->PlaceUnitEffect = sweep;
        hud.ui._lanes.emplace_back(area);
        ButtonAction::Bind(*lane, [ui, i] { ui->ButtonLaneClicked(i); });
    }
    // Shown only while a unit or an item is chosen.
    root->SetActive(false);
    hud.ui.LanesCanvas = root;
}

// Texts shared by the end screens: level name and difficulty under the title.
struct LevelTitle {
    Text* level = nullptr;
    Text* icons = nullptr;
    Text* difficulty = nullptr;
};

LevelTitle TitleBlock(engine::Entity* root, float y) {
    LevelTitle t;
    RectTransform* name = kit::Centre(root, "LevelName", {0.0f, y}, {760.0f, 60.0f});
    t.level = kit::Label(&name->GetEntity(), "Text", "", 46.0f, palette::kInk);
    RectTransform* icons =
        kit::Centre(root, "DifficultyIcons", {-95.0f, y - 58.0f}, {200.0f, 50.0f});
    t.icons = kit::Label(&icons->GetEntity(), "Text", "", 40.0f, palette::kInk);
    t.icons->SetAlignment(engine::ui::TextAnchor::MiddleRight);
    RectTransform* difficulty =
        kit::Centre(root, "Difficulty", {125.0f, y - 58.0f}, {220.0f, 50.0f});
    t.difficulty = kit::Label(&difficulty->GetEntity(), "Text", "", 34.0f, palette::kWood);
    t.difficulty->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    return t;
}

// The level name and difficulty texts of an end screen, wired into it.
template <typename Screen>
void AddTitleBlock(engine::Entity* root, float y, Screen& screen) {
    const LevelTitle t = TitleBlock(root, y);
    screen._textLevel = t.level;
    screen._textDifficultyIcons = t.icons;
    screen._textDifficulty = t.difficulty;
}

// Leaves the sprite empty for the screen to choose. The callers place the centre so that a banner
// of 250 stays 35 pixels clear of the panel: 640 - 125 = 515 beside a half width of 480 for
// victory, 610 - 125 = 485 beside 450 for defeat.
Image* Banner(engine::Entity* root, const char* name, float x) {
    RectTransform* rt = kit::Centre(root, name, {x, 60.0f}, {250.0f, 375.0f});
    auto* image = rt->GetEntity().AddComponent<Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// Starts hidden; each screen keeps the returned entity and decides whether to show it. Callers
// choose y so that the button hangs 25 pixels under the panel: for victory its top lies at -480 +
// 45 = -435, and the panel ends at -410.
engine::Entity* BackToEditor(engine::Entity* root, LevelManagerUI* ui, float y) {
    engine::ui::Button* b = kit::LabelButton(
        root, "BackToEditor", {0.5f, 0.5f}, {0.0f, y}, {420.0f, 90.0f}, palette::kSlate, "Level",
        "backToCreative", [ui] { ui->CreativeGoBackButtonClicked(); });
    b->GetEntity().SetActive(false);
    return &b->GetEntity();
}

engine::Entity* BuildVictory(Hud& hud, engine::Entity* layer) {
    LevelManagerUI* ui = &hud.ui;
    kit::PopupFrame frame = kit::Popup(layer, "Victory", {0.0f, -20.0f}, {960.0f, 820.0f},
                                       palette::kGreen, "Level", "victory");
    engine::Entity* root = frame.root;
    // The banners hang beside the panel.
    auto* victory = root->AddComponent<LevelVictoryUI>();
    Image* player = Banner(root, "PlayerBanner", -640.0f);
    Image* enemy = Banner(root, "EnemyBanner", 640.0f);
    victory->_playerBanner = player;
    victory->_enemyBanner = enemy;

    struct StarPlace {
        Vec2 centre;
        float size;
    };
    // Left to right, which is also the index order in the screen's array. The middle star is
    // larger and higher; it begins at -92 where its left neighbour ends at -100, so the stars
    // nearly touch.
    const std::array<StarPlace, 3> stars = {StarPlace{{-175.0f, 235.0f}, 150.0f},
                                            StarPlace{{0.0f, 262.0f}, 184.0f},
                                            StarPlace{{175.0f, 235.0f}, 150.0f}};
    for (std::size_t i = 0; i < stars.size(); ++i) {
        RectTransform* rt = kit::Centre(root, "Star" + std::to_string(i), stars[i].centre,
                                        {stars[i].size, stars[i].size});
        auto* image = rt->GetEntity().AddComponent<Image>();
        // All three begin empty. The screen gets the filled sprite separately and swaps it in for
        // each star that was earned, and the pulse on the same entity can mark that moment.
        image->SetSprite("starUnfilled");
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        Pulse(rt->GetEntity(), 1.3f, 0.2f);
        victory->_stars[i] = image;
    }
    victory->_starFilled = hud.sprites->Find("starFilled");
    Image* helmet =
        kit::Icon(root, "Helmet", "helmet", {0.5f, 0.5f}, {0.0f, 245.0f}, {200.0f, 200.0f});
    // The helmet covers the place of the middle star, so it stays hidden until the screen asks for
    // it.
    helmet->GetEntity().SetActive(false);
    victory->_helmet = helmet;

    AddTitleBlock(root, 110.0f, *victory);

    // The reward board: coins, and crystals on a first win that pays them.
    RectTransform* sign = kit::Centre(root, "RewardSign", {0.0f, -88.0f}, {560.0f, 150.0f});
    RectTransform* signFace = kit::Board(sign, palette::kWoodDark, palette::kWood, 8.0f);
    // The rows sit side by side, centred: a hidden crystal row leaves the
    // coins in the middle.
    auto* rows = signFace->GetEntity().AddComponent<engine::ui::HorizontalLayoutGroup>();
    rows->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    rows->SetSpacing(30.0f);
    rows->SetChildControlWidth(false);
    rows->SetChildControlHeight(false);
    rows->SetChildForceExpandWidth(false);
    rows->SetChildForceExpandHeight(false);
    struct RewardRow {
        const char* name;
        const char* icon;
        float x;
    };
    // The layout group above sets the final places, so the x values here serve only as a start.
    // Both rows with their gap take 220 + 30 + 220 = 470 of the sign's 560.
    for (const RewardRow& r : {RewardRow{"Coins", "regularCurrency", -130.0f},
                               RewardRow{"Crystals", "specialCurrency", 130.0f}}) {
        RectTransform* row =
            kit::Centre(&signFace->GetEntity(), r.name, {r.x, 0.0f}, {220.0f, 96.0f});
        kit::Icon(&row->GetEntity(), "Icon", r.icon, {0.0f, 0.5f}, {44.0f, 0.0f}, {84.0f, 84.0f});
        RectTransform* amountRect = kit::Fill(&row->GetEntity(), "Amount");
        amountRect->Stretch({92.0f, 0.0f}, {0.0f, 0.0f});
        Text* amount = kit::Label(&amountRect->GetEntity(), "Text", "0", 54.0f, palette::kGold);
        amount->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
        // Placed on the row, so icon and amount swell together.
        PulseEffectUI* pulse = Pulse(row->GetEntity(), 1.25f, 0.2f);
        // Compared as a string, because comparing two character pointers would test addresses and
        // not the text.
        if (std::string(r.name) == "Coins") {
            victory->_textRegularCurrencyReward = amount;
            victory->_regularCurrencyPulseEffect = pulse;
        } else {
            victory->_textSpecialCurrencyReward = amount;
            victory->_specialCurrencyPulseEffect = pulse;
        }
    }
    victory->_rewardSign = &sign->GetEntity();

    // The offer: watch an ad, double the coins.
    engine::ui::Button* ad = kit::LabelButton(
        root, "WatchAd", {0.5f, 0.5f}, {0.0f, -228.0f}, {640.0f, 104.0f}, palette::kBlue, "Level",
        "doubleReward", [ui] { ui->ShowRewardedAdLevelWonClicked(); });
    engine::Entity* adEntity = &ad->GetEntity();
    Text* offer = adEntity->FindChild("Label")->GetComponent<Text>();
    // The right inset of 250 keeps the offer's text off the green amount box, which is 230 wide
    // and reaches to 240 from the edge.
    offer->GetEntity().GetComponent<RectTransform>()->Stretch({30.0f, 0.0f}, {250.0f, 0.0f});
    offer->SetFontSize(32.0f);
    offer->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    RectTransform* adAmountRect =
        kit::Rect(adEntity, "Amount", {1.0f, 0.5f}, {-125.0f, 0.0f}, {230.0f, 80.0f});
    kit::Panel(adAmountRect, palette::kGreenDark);
    kit::Icon(&adAmountRect->GetEntity(), "Icon", "watchAd", {0.0f, 0.5f}, {36.0f, 0.0f},
              {56.0f, 56.0f});
    RectTransform* adAmountText = kit::Fill(&adAmountRect->GetEntity(), "Value");
    adAmountText->Stretch({66.0f, 0.0f}, {8.0f, 0.0f});
    victory->_textRewardedAdAmount =
        kit::Label(&adAmountText->GetEntity(), "Text", "", 38.0f, palette::kCream);
    auto* adPulse = Pulse(*adEntity, 1.06f, 0.6f);
    adPulse->KeepGoing = true;
    adPulse->Delay = 0.4f;
    // The loop is prepared but switched off; the victory screen can enable it once the offer is on
    // show. The same holds for the shine below.
    adPulse->SetEnabled(false);
    // The shine stays within the offer.
    RectTransform* clip = kit::Fill(adEntity, "ShineClip");
    // Cuts off the stripe outside the button. It is a separate child, so that the mask affects
    // only the shine and not the label or the amount.
    clip->GetEntity().AddComponent<engine::ui::RectMask2D>();
    RectTransform* shineRect =
        kit::Rect(&clip->GetEntity(), "Shine", {0.0f, 0.5f}, {0.0f, 0.0f}, {90.0f, 96.0f});
    shineRect->SetPivot({1.0f, 0.5f});
    auto* shineImage = shineRect->GetEntity().AddComponent<Image>();
    shineImage->SetSprite(UiSpriteSet::kShadow);
    shineImage->SetType(Image::Type::Sliced);
    shineImage->SetColor({1.0f, 1.0f, 1.0f, 0.35f});
    shineImage->SetRaycastTarget(false);
    auto* shine = shineRect->GetEntity().AddComponent<ShineEffectUI>();
    shine->_startPosX = 0.0f;
    // The button's 640 plus the stripe's 90. The pivot is on the stripe's right side, so at 730
    // its left side is at 640 and it has just left the button; at 0 it has not yet entered.
    shine->_endPosX = 730.0f;
    shine->Duration = 0.7f;
    shine->Delay = 1.2f;
    shine->KeepGoing = true;
    shine->SetEnabled(false);
    victory->_rewardedAd = adEntity;

    engine::ui::Button* next = kit::LabelButton(
        root, "Continue", {0.5f, 0.5f}, {0.0f, -350.0f}, {420.0f, 96.0f}, palette::kGreen, "Level",
        "continue", [victory] { victory->ContinueClicked(); });
    auto* nextImage = next->GetEntity().GetComponent<Image>();
    // Only the alpha goes to 0, for the image and the label alike. The colours stay stored in
    // both, so the screen can fade the button in without knowing them.
    nextImage->SetColor(nextImage->GetColor().WithAlpha(0.0f));
    Text* nextText = next->GetEntity().FindChild("Label")->GetComponent<Text>();
    nextText->SetColor(nextText->GetColor().WithAlpha(0.0f));
    victory->_continueImage = nextImage;
    victory->_continueText = nextText;
    victory->_goBackCreativeButton = BackToEditor(root, ui, -480.0f);
    return root;
}

engine::Entity* BuildDefeat(Hud& hud, engine::Entity* layer) {
    LevelManagerUI* ui = &hud.ui;
    kit::PopupFrame frame = kit::Popup(layer, "Defeat", {0.0f, -10.0f}, {900.0f, 660.0f},
                                       palette::kRed, "Level", "defeat");
    engine::Entity* root = frame.root;
    auto* defeat = root->AddComponent<LevelDefeatUI>();
    defeat->_playerBanner = Banner(root, "PlayerBanner", -610.0f);
    defeat->_enemyBanner = Banner(root, "EnemyBanner", 610.0f);

    AddTitleBlock(root, 200.0f, *defeat);

    RectTransform* sign = kit::Centre(root, "DefeatSign", {0.0f, -30.0f}, {640.0f, 170.0f});
    kit::Board(sign, palette::kWoodDark, palette::kSlate, 8.0f);
    kit::Icon(&sign->GetEntity(), "Icon", "skullDifficultyFilled", {0.0f, 0.5f}, {80.0f, 0.0f},
              {100.0f, 100.0f});
    RectTransform* msg = kit::Fill(&sign->GetEntity(), "Message");
    // The left inset of 150 clears the skull, which ends at 130. Long translations shrink from 34
    // to no less than 18.
    msg->Stretch({150.0f, 10.0f}, {30.0f, 10.0f});
    Text* message = kit::LocalizedLabel(&msg->GetEntity(), "Text", "Level", "defeatMessage", 34.0f);
    message->SetResizeTextForBestFit(true);
    message->SetResizeTextMinSize(18.0f);
    defeat->_rewardSign = &sign->GetEntity();

    kit::LabelButton(root, "Restart", {0.5f, 0.5f}, {-170.0f, -230.0f}, {300.0f, 100.0f},
                     palette::kOrange, "Level", "tryAgain", [] {
                         // Looked up when pressed, not when built, so the action follows whichever
                         // level manager exists then and does nothing if there is none.
                         if (LevelManager* level = LevelManager::Instance) {
                             level->RestartLevel();
                         }
                     });
    kit::LabelButton(root, "Home", {0.5f, 0.5f}, {170.0f, -230.0f}, {300.0f, 100.0f},
                     palette::kBlue, "Level", "home",
                     [&world = hud.world] { level_screen::LoadMainMenu(world); });
    defeat->_goBackCreativeButton = BackToEditor(root, ui, -400.0f);
    return root;
}

engine::Entity* BuildPause(Hud& hud, engine::Entity* layer) {
    LevelManagerUI* ui = &hud.ui;
    kit::PopupFrame frame = kit::Popup(layer, "Pause", {0.0f, -20.0f}, {780.0f, 640.0f},
                                       palette::kBlue, "Level", "paused");
    engine::Entity* root = frame.root;
    auto* pause = root->AddComponent<LevelPauseUI>();
    AddTitleBlock(root, 200.0f, *pause);

    engine::ui::Button* sound =
        kit::IconButton(root, "Sound", {0.5f, 0.5f}, {-110.0f, 30.0f}, 120.0f, palette::kWood,
                        "soundOn", [pause] { pause->ToggleSoundClicked(); });
    engine::ui::Button* vibration =
        kit::IconButton(root, "Vibration", {0.5f, 0.5f}, {110.0f, 30.0f}, 120.0f, palette::kWood,
                        "vibrationOn", [pause] { pause->ToggleVibrationClicked(); });
    // The toggles change the picture inside the button, not its background. This depends on the
    // kit's "Icon" child holding an Image.
    auto iconOf = [](engine::ui::Button* b) {
        return b->GetEntity().FindChild("Icon")->GetComponent<Image>();
    };
    pause->_imageToggleSound = iconOf(sound);
    // Both states are handed over as sprites, so a toggle only swaps pictures. The button starts
    // with the "on" picture whatever the saved setting is.
    pause->_soundEnabledIcon = hud.sprites->Find("soundOn");
    pause->_soundDisabledIcon = hud.sprites->Find("soundOff");
    pause->_imageToggleVibration = iconOf(vibration);
    pause->_vibrationEnabledIcon = hud.sprites->Find("vibrationOn");
    pause->_vibrationDisabledIcon = hud.sprites->Find("vibrationOff");

    kit::LabelButton(root, "Resume", {0.5f, 0.5f}, {0.0f, -110.0f}, {440.0f, 100.0f},
                     palette::kGreen, "Level", "resume", [ui] {
                         // Noted here and not in DisablePopup, because the other popups close
                         // through the same call and are not a resume after the player's pause.
                         NoteCommand(BattleCommand::Kind::Resume);
                         ui->DisablePopup(true);
                     });
    // The lower pair covers -220 to -10 and 10 to 220, so together they are as wide as the resume
    // button above.
    kit::LabelButton(root, "Restart", {0.5f, 0.5f}, {-115.0f, -232.0f}, {210.0f, 84.0f},
                     palette::kOrange, "Level", "restart", [pause] { pause->RestartClicked(); });
    kit::LabelButton(root, "Home", {0.5f, 0.5f}, {115.0f, -232.0f}, {210.0f, 84.0f},
                     palette::kSlate, "Level", "home", [pause] { pause->HomeClicked(); });
    pause->_goBackCreativeButton = BackToEditor(root, ui, -390.0f);
    return root;
}

// Returns the component and not the entity, since the caller has to hand it the product that ran
// out before showing it. The icon is therefore created without a sprite.
PopupYouHaveRunOutUI* BuildRunOut(Hud& hud, engine::Entity* layer) {
    LevelManagerUI* ui = &hud.ui;
    kit::PopupFrame frame = kit::Popup(layer, "RunOut", {0.0f, -20.0f}, {660.0f, 560.0f},
                                       palette::kOrange, "GeneralPopups", "youHaveRunOut");
    engine::Entity* root = frame.root;
    RectTransform* well = kit::Centre(root, "Well", {0.0f, 70.0f}, {220.0f, 220.0f});
    kit::Panel(well, palette::kParchmentEdge.WithAlpha(0.45f));
    Image* icon = kit::Icon(root, "Icon", "", {0.5f, 0.5f}, {0.0f, 70.0f}, {180.0f, 180.0f});
    RectTransform* body = kit::Centre(root, "Body", {0.0f, -95.0f}, {560.0f, 60.0f});
    kit::LocalizedLabel(&body->GetEntity(), "Text", "GeneralPopups", "youHaveRunOutBody", 36.0f,
                        palette::kInk, false);
    auto* popup = root->AddComponent<PopupYouHaveRunOutUI>();
    popup->_imageProductIcon = icon;
    kit::LabelButton(root, "Shop", {0.5f, 0.5f}, {0.0f, -205.0f}, {380.0f, 96.0f}, palette::kGreen,
                     "GeneralPopups", "enterShop", [popup, ui] {
                         // The shop takes the popup slot over the stopped battle.
                         ui->DisablePopup(false);
                         // The running popup has to give up the slot first. Passing false keeps
                         // the battle stopped while the shop opens, whereas the close button below
                         // passes true.
                         ui->EnablePopup(ui->_iapMenu.Get());
                         popup->EnterShopClicked();
                     });
    kit::IconButton(root, "Close", {0.5f, 0.5f}, {296.0f, 222.0f}, 84.0f, palette::kRed, "close",
                    [ui] { ui->DisablePopup(true); });
    return popup;
}

engine::Entity* BuildLevelStartBoost(Hud& hud, engine::Entity* layer) {
    LevelManagerUI* ui = &hud.ui;
    kit::PopupFrame frame = kit::Popup(layer, "LevelStartBoost", {0.0f, -20.0f}, {700.0f, 560.0f},
                                       palette::kGreen, "Level", "levelStartBoostTitle");
    engine::Entity* root = frame.root;
    kit::Icon(root, "Icon", "boost", {0.5f, 0.5f}, {0.0f, 90.0f}, {170.0f, 170.0f});
    RectTransform* body = kit::Centre(root, "Body", {0.0f, -60.0f}, {600.0f, 110.0f});
    Text* text = kit::Label(&body->GetEntity(), "Text", "", 36.0f, palette::kInk, false);
    // Uses a plain label with its own LocalizedText because this sentence takes an argument: the
    // constant 15 fills the "seconds" placeholder, and the text is resolved again through the
    // component.
    engine::LocalizedString string("Level", "levelStartBoostBody",
                                   {{"seconds", kLevelStartBoostSeconds}});
    auto* localized = text->GetEntity().AddComponent<LocalizedText>();
    localized->String = string;
    kit::LabelButton(root, "Start", {0.5f, 0.5f}, {0.0f, -200.0f}, {420.0f, 100.0f},
                     palette::kGreen, "Level", "levelStartBoostStart", [ui] {
                         // The countdown runs on game time: time must run again.
                         ui->LevelStartBoostClicked();
                         ui->DisablePopup(true);
                     });
    return root;
}

void BuildPopups(Hud& hud) {
    // All popups built on this layer share one canvas at order 30, above the HUD's 10. The blur is
    // created first so that it lies behind them, and it stays hidden until a popup needs it.
    engine::Entity* layer = kit::Canvas(hud.world, "Popup", 30);
    RectTransform* blur = kit::Fill(layer, "Blur");
    blur->GetEntity().AddComponent<engine::ui::BlurBackdrop>();
    blur->GetEntity().SetActive(false);
    hud.ui._blur = &blur->GetEntity();
    hud.ui._pauseMenu = BuildPause(hud, layer);
    hud.ui._victoryMenu = BuildVictory(hud, layer);
    hud.ui._victoryMenuCreative = game::BuildCreativeVictoryPanel(layer, hud.ui);
    hud.ui._defeatMenu = BuildDefeat(hud, layer);
    // The shop is built from the world and not from this layer; closing it frees the popup slot
    // and lets the battle go on, as with the other popups.
    hud.ui._iapMenu =
        &game::BuildShopPopup(hud.world, [ui = &hud.ui] { ui->DisablePopup(true); })->GetEntity();
    hud.ui._popupYouHaveRunOutUI = BuildRunOut(hud, layer);
    hud.ui._popupWatchedAdUI =
        kit::AdWatchedPopup(layer, [ui = &hud.ui] { ui->PopupAdWatchedClaimClicked(); });
    hud.ui._popupLevelStartBoost = BuildLevelStartBoost(hud, layer);
}

}  // namespace

// Adds the LevelManagerUI to the level's entity and fills it, so the interface component lives as
// long as that entity. The world must outlive the buttons, which keep a reference to it.
LevelManagerUI* BuildBattleHud(engine::World& world, engine::Entity& level) {
    auto* ui = level.AddComponent<LevelManagerUI>();
    Hud hud{world, *ui, world.GetService<UiSpriteSet>()};
    // Without a sprite set the bare component is returned with its references empty, and callers
    // have to expect that.
    if (hud.sprites == nullptr) {
        return ui;
    }
    // Set before the builders run: the unit and item buttons read the default sprites while they
    // are created, and the selected ones are kept for later swaps.
    ui->_buttonUnitDefault = SpriteOr(hud.sprites, "hud/unit_button");
    ui->_buttonUnitSelected = SpriteOr(hud.sprites, "hud/unit_button_selected");
    ui->_buttonPlaceableItemDefault = SpriteOr(hud.sprites, "hud/item_button");
    ui->_buttonPlaceableItemSelected = SpriteOr(hud.sprites, "hud/item_button_selected");
    BuildLanes(hud);
    BuildHud(hud);
    BuildPopups(hud);
    return ui;
}
