/*
 * Builds the creative level editor's scene in code. BuildCreativeScene makes the camera, the drag
 * manager and the editor component first and bundles what the helpers need in a Build. The helpers
 * then create the widgets and store pointers to them in the component that will drive them, while
 * the buttons call back into those components. Separate canvases hold the screen, the popups and
 * the toasts. Two further functions publish the decoration count for the run report and turn a
 * share code into an action that opens the editor on that level.
 */
#include "scenes/creative/creative_scene.h"

#include "core/creative_level_data.h"
#include "core/faction_data.h"
#include "core/game_manager.h"
#include "creative/creative_build_popup_ui.h"
#include "creative/creative_catalogue_item_ui.h"
#include "creative/creative_deck_button_ui.h"
#include "creative/creative_manager_ui.h"
#include "creative/creative_select_card_ui.h"
#include "creative/creative_select_team_popup_ui.h"
#include "creative/creative_setup_popup_ui.h"
#include "creative/creative_share_code.h"
#include "creative/creative_unit_button_ui.h"
#include "creative/drag_manager.h"
#include "platform/app/run_report.h"
#include "platform/localization/localized_string.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/blur_backdrop.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "presentation/localized_text.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"
#include "scenes/battle/battlefield_map.h"
#include "scenes/ui_kit.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace game {
namespace {

namespace kit = ui_kit;
namespace palette = ui_kit::palette;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::UiSpriteSet;

// Art of each LevelMap value, in its order (as the battle's).
constexpr std::array<const char*, LevelData::kLevelMapCount> kMapArt = {
    "human_mountains", "orc_mountains", "dwarf_mountains", "dwarf_mountains_snow", "human_city",
    "orc_camp",        "arena",         "human_castle",    "human_forest",         "dwarf_castle",
};

// A higher order is drawn over a lower one: popups cover the editor's screen, and a toast still
// shows over an open popup.
constexpr int kScreenOrder = 10;
constexpr int kPopupOrder = 30;
constexpr int kToastOrder = 40;
constexpr float kSlotSize = 116.0f;
constexpr float kCatalogueButton = 128.0f;

// Lives only while the scene is being built, so button handlers capture the address of editor or
// drag and not the Build itself. Both of those must exist before it is made. level and game may be
// null; the catalogue or the team cards are then left out.
struct Build {
    engine::World& world;
    CreativeManagerUI& editor;
    DragManager& drag;
    const CreativeLevelData* level = nullptr;
    const GameManager* game = nullptr;
};

// Makes a text that starts empty, for its owner to fill later. Long strings shrink to fit, down to
// half the given size, so a caption of 28 can go to 14.
Text* Caption(engine::Entity* parent, const std::string& name, Vec2 anchor, Vec2 centre, Vec2 size,
              float fontSize, engine::Color color = palette::kCream) {
    RectTransform* rt = kit::Rect(parent, name, anchor, centre, size);
    Text* text = kit::Label(&rt->GetEntity(), "Text", "", fontSize, color);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(fontSize * 0.5f);
    return text;
}

// Keeps the setup popup's captions in step with its field and sliders.
class ScoreFieldWatcher final : public engine::Component {
public:
    // Assigned after AddComponent, so Awake must not read it. Awake needs only the InputField,
    // which has to be on the entity already, and the handler looks the popup up on each change.
    engine::Ref<CreativeSetupPopupUI> popup;

    void Awake() override {
        if (auto* field = GetComponent<engine::ui::InputField>()) {
            _changed = field->OnValueChanged.Subscribe([this](const std::string&) {
                if (CreativeSetupPopupUI* p = popup.Get()) {
                    p->UpdateScoreToWinText();
                }
            });
        }
    }

private:
    engine::Subscription _changed;
};

// Unlike the score watcher, this one needs the popup itself to find the sliders. It therefore
// subscribes in Start, which leaves time for popup to be assigned after the component is added.
// Each handler asks the Ref again, because the popup may be gone by then.
class SetupSliderWatcher final : public engine::Component {
public:
    engine::Ref<CreativeSetupPopupUI> popup;

    void Start() override {
        CreativeSetupPopupUI* p = popup.Get();
        if (p == nullptr) {
            return;
        }
        if (engine::ui::Slider* s = p->_enemyLevelSlider.Get()) {
            _enemy = s->OnValueChanged.Subscribe([this](float) {
                if (CreativeSetupPopupUI* q = popup.Get()) {
                    q->UpdateEnemyLevelText();
                }
            });
        }
        // Either cooldown slider refreshes the captions through the same call, and a slider that
        // was not set is passed over.
        for (engine::ui::Slider* s :
             {p->_playerCooldownSpeedSlider.Get(), p->_enemyCooldownSpeedSlider.Get()}) {
            if (s != nullptr) {
                _cooldowns.push_back(s->OnValueChanged.Subscribe([this](float) {
                    if (CreativeSetupPopupUI* q = popup.Get()) {
                        q->UpdateCooldownTexts();
                    }
                }));
            }
        }
    }

private:
    engine::Subscription _enemy;
    std::vector<engine::Subscription> _cooldowns;
};

// Fills _levelMaps in kMapArt's order, so a position in it is a LevelMap value. Each map is
// switched off before its components are added, so no art is rasterised until that map is shown.
void BuildMaps(Build& b) {
    engine::Entity* parent = b.world.CreateEntity("CreativeBattlefields");
    for (const char* art : kMapArt) {
        engine::Entity* map = b.world.CreateEntity(art, parent);
        map->SetActive(false);
        map->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        map->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(-100);
        map->AddComponent<BattlefieldMap>()->Art = art;
        b.editor._levelMaps.emplace_back(map);
    }
}

// A team slot: a wooden frame, the unit's icon and its level caption.
CreativeUnitButtonUI* UnitSlot(Build& b, engine::Entity* canvas, const std::string& name,
                               Vec2 anchor, Vec2 centre, bool isPlayer) {
    RectTransform* rt = kit::Rect(canvas, name, anchor, centre, {kSlotSize, kSlotSize});
    RectTransform* face =
        kit::Board(rt, palette::kWoodDark, isPlayer ? palette::kBlue : palette::kRed, 6.0f);
    // A tap opens the team popup for the whole side; which slot was tapped is not passed on.
    kit::Button(rt, palette::kWoodDark,
                [editor = &b.editor, isPlayer] { editor->OpenSelectTeamClicked(isPlayer); });
    // An empty slot invites a tap; a unit's icon covers the sign.
    kit::Label(&face->GetEntity(), "Add", "+", 64.0f, palette::kCream.WithAlpha(0.7f));
    // Made after the sign so that it is drawn over it. It has no picture yet; the slot component
    // gets the pointer below and sets it.
    Image* icon = kit::Icon(&face->GetEntity(), "Unit", "", {0.5f, 0.5f}, {0.0f, 8.0f},
                            {kSlotSize - 20.0f, kSlotSize - 20.0f});
    Text* level = Caption(&rt->GetEntity(), "Level", {0.5f, 0.0f}, {0.0f, 16.0f},
                          {kSlotSize - 24.0f, 32.0f}, 28.0f);
    auto* slot = rt->GetEntity().AddComponent<CreativeUnitButtonUI>();
    slot->_unitImage = icon;
    slot->_currentLevelText = level;
    return slot;
}

// Builds both team panels with one loop: side 0 is the player's at the left edge, side 1 the
// enemy's, mirrored at the right. The slots go into the editor's arrays by index, so slot i on
// screen is deck place i.
void BuildTeams(Build& b, engine::Entity* canvas) {
    for (int side = 0; side < 2; ++side) {
        const bool isPlayer = side == 0;
        const Vec2 anchor = isPlayer ? Vec2{0.0f, 0.5f} : Vec2{1.0f, 0.5f};
        const float x = isPlayer ? 92.0f : -92.0f;
        // The height allows for five slots: 5 * 126 + 70 = 700. The last slot's centre is 120 + 4
        // * 126 = 624 below the top and its edge 58 further, at 682. If kDeckSlots changes, this
        // height must change with it.
        RectTransform* panel = kit::Rect(canvas, isPlayer ? "PlayerUnit" : "EnemyUnit", anchor,
                                         {x, 20.0f}, {kSlotSize + 40.0f, 5 * 126.0f + 70.0f});
        kit::Panel(panel, palette::kWoodDark.WithAlpha(0.85f));
        Text* title = Caption(&panel->GetEntity(), "Title", {0.5f, 1.0f}, {0.0f, -30.0f},
                              {kSlotSize + 30.0f, 44.0f}, 28.0f);
        title->GetEntity().AddComponent<LocalizedText>()->String =
            engine::LocalizedString("Creative", isPlayer ? "yourTeam" : "enemyTeam");
        auto& slots = isPlayer ? b.editor.PlayerButtons : b.editor.EnemyButtons;
        for (int i = 0; i < CreativeLevelData::kDeckSlots; ++i) {
            slots[static_cast<std::size_t>(i)] =
                UnitSlot(b, &panel->GetEntity(), std::to_string(i), {0.5f, 1.0f},
                         {0.0f, -120.0f - 126.0f * static_cast<float>(i)}, isPlayer);
        }
    }
}

// Lays out the top row from three anchors, so it spreads with the screen's width: Back hangs on
// the left corner, the map chooser on the middle, and Import and Share on the right corner. From
// that corner Import covers -560 to -320 and Share -300 to -60, which leaves 20 between them.
void BuildTopBar(Build& b, engine::Entity* canvas) {
    kit::IconButton(canvas, "Back", {0.0f, 1.0f}, {82.0f, -72.0f}, 112.0f, palette::kRed, "back",
                    [editor = &b.editor] { editor->BackClicked(); });

    RectTransform* map = kit::Rect(canvas, "Map", {0.5f, 1.0f}, {0.0f, -72.0f}, {660.0f, 112.0f});
    kit::Board(map, palette::kWoodDark, palette::kWood, 6.0f);
    kit::IconButton(&map->GetEntity(), "Prev", {0.0f, 0.5f}, {56.0f, 0.0f}, 92.0f, palette::kGold,
                    "arrowLeft", [editor = &b.editor] { editor->StepMapClicked(-1); });
    kit::IconButton(&map->GetEntity(), "Next", {1.0f, 0.5f}, {-56.0f, 0.0f}, 92.0f, palette::kGold,
                    "arrowRight", [editor = &b.editor] { editor->StepMapClicked(1); });
    // Starts empty and is filled by the editor; a long map name shrinks from 40 down to 20.
    b.editor._mapNameText =
        Caption(&map->GetEntity(), "Name", {0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 80.0f}, 40.0f);

    kit::LabelButton(canvas, "Import", {1.0f, 1.0f}, {-440.0f, -72.0f}, {240.0f, 96.0f},
                     palette::kSlate, "Creative", "import",
                     [editor = &b.editor] { editor->ImportClicked(); });
    kit::LabelButton(canvas, "Share", {1.0f, 1.0f}, {-180.0f, -72.0f}, {240.0f, 96.0f},
                     palette::kBlue, "Creative", "share",
                     [editor = &b.editor] { editor->ShareClicked(); });
}

// Builds the decoration strip with one tab per category. Items of all categories lie in the same
// strip and are numbered within their own category, so they overlap on purpose and only one
// category may be visible at a time. The catalogue component holds each category's entities and
// tab background under the same index, which is also the number a tab sends when tapped.
void BuildCatalogue(Build& b, engine::Entity* canvas) {
    RectTransform* strip =
        kit::Rect(canvas, "Catalogue", {0.5f, 0.0f}, {-90.0f, 100.0f}, {1020.0f, 170.0f});
    kit::Board(strip, palette::kWoodDark, palette::kParchment, 6.0f);
    auto* catalogue = strip->GetEntity().AddComponent<CreativeBuildPopupUI>();
    // Without a level the strip and its component still exist, but hold no tabs and no items.
    if (b.level == nullptr) {
        return;
    }
    // Categories in the order they first appear in the catalogue.
    std::vector<std::string> categories;
    // A plain list with a search keeps the order of first appearance, which a sorted set would
    // lose. Items of categories A, B, A give the tabs A and B.
    for (const auto& item : b.level->CreativeItemDB()) {
        if (std::find(categories.begin(), categories.end(), item.Category) == categories.end()) {
            categories.push_back(item.Category);
        }
    }
    // Sized before the item loop, which writes into it by category index.
    catalogue->_categoryContents.resize(categories.size());
    RectTransform* tabs =
        kit::Rect(canvas, "Category", {0.5f, 0.0f}, {-90.0f, 222.0f}, {1020.0f, 64.0f});
    for (std::size_t c = 0; c < categories.size(); ++c) {
        // Tabs are 220 wide and 230 apart. Four of them end at 350 + 110 = 460, inside the row's
        // half width of 510; a fifth would end at 690, outside it.
        const float x = -340.0f + 230.0f * static_cast<float>(c);
        // The label's entry is "category" plus the category's name, so a new category in the data
        // also needs such an entry in the Creative table.
        engine::ui::Button* tab = kit::LabelButton(
            &tabs->GetEntity(), std::to_string(c), {0.5f, 0.5f}, {x, 0.0f}, {220.0f, 62.0f},
            palette::kWood, "Creative", "category" + categories[c],
            [catalogue, c] { catalogue->SelectCategoryButtonClicked(static_cast<int>(c)); });
        catalogue->_categorySelectButtonBackgrounds.emplace_back(
            tab->GetEntity().GetComponent<Image>());
    }
    std::vector<int> placeInCategory(categories.size(), 0);
    const auto& db = b.level->CreativeItemDB();
    for (std::size_t i = 0; i < db.size(); ++i) {
        // The search cannot fail: the first loop put every item's category in the list, so c is a
        // valid index.
        const auto c = static_cast<std::size_t>(
            std::find(categories.begin(), categories.end(), db[i].Category) - categories.begin());
        // Counts places per category. For items of categories A, B, A the places are 0, 0 and 1,
        // which puts them at x = 84, 84 and 226.
        const int k = placeInCategory[c]++;
        // Seven items fit: the seventh is centred at 84 + 6 * 142 = 936 and ends at 1000 of the
        // strip's 1020.
        RectTransform* rt = kit::Rect(&strip->GetEntity(), std::to_string(i), {0.0f, 0.5f},
                                      {84.0f + 142.0f * static_cast<float>(k), 0.0f},
                                      {kCatalogueButton, kCatalogueButton});
        auto* item = rt->GetEntity().AddComponent<CreativeCatalogueItemUI>();
        // The position in the whole catalogue, not the place within the category, so it can be
        // used directly as an index into CreativeItemDB.
        item->ItemIndex = static_cast<int>(i);
        // The raw pointer is fine to capture because the button and the item component sit on the
        // same entity and go together.
        kit::Button(rt, palette::kCream, [item] { item->Clicked(); });
        kit::Icon(&rt->GetEntity(), "Icon", db[i].Icon, {0.5f, 0.5f}, {0.0f, 0.0f},
                  {kCatalogueButton - 16.0f, kCatalogueButton - 16.0f});
        catalogue->_categoryContents[c].emplace_back(&rt->GetEntity());
    }
}

void BuildActions(Build& b, engine::Entity* canvas) {
    // Shown while a decoration is selected.
    engine::ui::Button* accept =
        kit::IconButton(canvas, "Accept", {0.5f, 0.0f}, {-250.0f, 330.0f}, 112.0f, palette::kGreen,
                        "check", [drag = &b.drag] { drag->AcceptButtonClicked(); });
    engine::ui::Button* remove =
        kit::IconButton(canvas, "Delete", {0.5f, 0.0f}, {-90.0f, 330.0f}, 112.0f, palette::kRed,
                        "close", [drag = &b.drag] { drag->DeleteButtonClicked(); });
    // The drag manager gets both buttons as entities, so it can show and hide them with the
    // selection.
    b.drag._selectedItemUI = {engine::Ref<engine::Entity>(&accept->GetEntity()),
                              engine::Ref<engine::Entity>(&remove->GetEntity())};

    kit::IconButton(canvas, "Setup", {1.0f, 0.0f}, {-370.0f, 100.0f}, 120.0f, palette::kWood,
                    "settings", [editor = &b.editor] { editor->OpenSetupClicked(); });
    engine::ui::Button* play = kit::LabelButton(
        canvas, "Play", {1.0f, 0.0f}, {-160.0f, 100.0f}, {260.0f, 130.0f}, palette::kGreen,
        "General", "play", [editor = &b.editor] { editor->PlayClicked(); });
    auto* pulse = play->GetEntity().AddComponent<PulseEffectUI>();
    pulse->NewSize = 1.06f;
    pulse->Duration = 0.8f;
    pulse->KeepGoing = true;
}

// A slider of whole numbers from min to max with a track, a fill and a knob.
engine::ui::Slider* WholeSlider(engine::Entity* parent, const std::string& name, Vec2 centre,
                                float width, float min, float max, engine::Color fillColor) {
    // The track's own entity carries the Slider component; the fill and the knob are children of
    // it. No value is set here, so that is left to the slider's owner.
    RectTransform* track = kit::Centre(parent, name, centre, {width, 30.0f});
    kit::Panel(track, palette::kWoodDark);
    auto* slider = track->GetEntity().AddComponent<engine::ui::Slider>();
    // The fill and the knob each get a full-size area as parent, and the slider is given only the
    // inner rects. It moves those within areas that stay still.
    RectTransform* fillArea = kit::Fill(&track->GetEntity(), "FillArea");
    RectTransform* fill = kit::Fill(&fillArea->GetEntity(), "Fill");
    kit::Panel(fill, fillColor);
    RectTransform* handleArea = kit::Fill(&track->GetEntity(), "HandleArea");
    // At 64 across on a track 30 high, the knob stands out 17 above and below, which makes it
    // easier to grab.
    RectTransform* handle =
        kit::Rect(&handleArea->GetEntity(), "Handle", {0.0f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    auto* knob = handle->GetEntity().AddComponent<Image>();
    knob->SetSprite(UiSpriteSet::kCircle);
    knob->SetColor(palette::kCream);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetWholeNumbers(true);
    return slider;
}

// Text is aligned left inside a box placed by its centre, so it starts at centre.x - width / 2: a
// label at -330 with width 300 starts at -480. The text is empty at first; the caller either adds
// a LocalizedText or hands it to a component that writes it.
Text* RowLabel(engine::Entity* parent, const std::string& name, Vec2 centre, float width) {
    RectTransform* rt = kit::Centre(parent, name, centre, {width, 50.0f});
    Text* text = kit::Label(&rt->GetEntity(), "Text", "", 34.0f, palette::kInk, true,
                            engine::ui::TextAnchor::MiddleLeft);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(16.0f);
    return text;
}

// Makes an input field from a panel, a hint and the typed text. An empty placeholderEntry leaves
// the hint without a localized string.
engine::ui::InputField* Field(engine::Entity* parent, const std::string& name, Vec2 centre,
                              Vec2 size, float fontSize, const std::string& placeholderEntry) {
    RectTransform* box = kit::Centre(parent, name, centre, size);
    kit::Panel(box, palette::kCream);
    auto* field = box->GetEntity().AddComponent<engine::ui::InputField>();
    RectTransform* area = kit::Fill(&box->GetEntity(), "TextArea");
    // The hint and the typed text share this inset area, so both keep the same distance from the
    // box's edges.
    area->Stretch({18.0f, 6.0f}, {18.0f, 6.0f});
    Text* placeholder = kit::Label(&area->GetEntity(), "Placeholder", "", fontSize,
                                   palette::kInk.WithAlpha(0.45f), false);
    if (!placeholderEntry.empty()) {
        placeholder->GetEntity().AddComponent<LocalizedText>()->String =
            engine::LocalizedString("Creative", placeholderEntry);
    }
    Text* text = kit::Label(&area->GetEntity(), "Text", "", fontSize, palette::kInk, true);
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    return field;
}

// Puts the close button 40 in from the panel's top right corner. Only the panel's centre is read
// from the frame, so size must be the one given to kit::Popup. For a centre of (0, -30) and a size
// of 1100 by 820 the button lands at (510, 340).
void CloseButton(Build& b, const kit::PopupFrame& frame, Vec2 size) {
    const Vec2 c = frame.panel->AnchoredPosition();
    kit::IconButton(frame.root, "Close", {0.5f, 0.5f},
                    {c.x + size.x * 0.5f - 40.0f, c.y + size.y * 0.5f - 40.0f}, 84.0f,
                    palette::kRed, "close", [editor = &b.editor] { editor->DisablePopup(); });
}

// Builds the level settings popup in rows 110 apart, from the score at 250 down to the enemy
// cooldown at -190, with Confirm below. CreativeSetupPopupUI receives every changing text and
// control; the watchers only tell it when to refresh its captions.
void BuildSetupPopup(Build& b, engine::Entity* layer) {
    const Vec2 size{1100.0f, 820.0f};
    kit::PopupFrame frame = kit::Popup(layer, "CreativeSetup", {0.0f, -30.0f}, size,
                                       palette::kOrange, "Creative", "setup");
    engine::Entity* root = frame.root;
    CloseButton(b, frame, size);
    auto* setup = root->AddComponent<CreativeSetupPopupUI>();

    // Score to win: the field with a step either side.
    setup->_scoreToWinText = RowLabel(root, "ScoreText", {-100.0f, 250.0f}, 700.0f);
    engine::ui::InputField* score =
        Field(root, "Score", {300.0f, 250.0f}, {160.0f, 84.0f}, 40.0f, "");
    score->SetContentType(engine::ui::InputField::ContentType::DigitsOnly);
    // With digits only, the field holds at most three of them, so up to 999, but it can also be
    // blank while the player edits it.
    score->SetCharacterLimit(3);
    // The field covers 220 to 380, so a button of 76 centred at 175 ends at 213 and leaves a gap
    // of 7. The plus button at 425 mirrors this.
    kit::LabelButton(root, "ScoreDown", {0.5f, 0.5f}, {175.0f, 250.0f}, {76.0f, 76.0f},
                     palette::kWood, "Creative", "minus", [setup] { setup->StepScoreClicked(-1); });
    kit::LabelButton(root, "ScoreUp", {0.5f, 0.5f}, {425.0f, 250.0f}, {76.0f, 76.0f},
                     palette::kWood, "Creative", "plus", [setup] { setup->StepScoreClicked(1); });
    setup->_scoreToWinInputField = score;
    engine::Ref<CreativeSetupPopupUI> ref(setup);
    // The subscriptions live as long as the field.
    score->GetEntity().AddComponent<ScoreFieldWatcher>()->popup = ref;

    // Lanes: one button per count.
    RowLabel(root, "LanesText", {-330.0f, 140.0f}, 300.0f)
        ->GetEntity()
        .AddComponent<LocalizedText>()
        ->String = engine::LocalizedString("Creative", "lanes");
    RectTransform* lanes = kit::Centre(root, "Lane", {120.0f, 140.0f}, {600.0f, 90.0f});
    // Buttons are numbered from 0 while their labels count lanes from 1, so the button that reads
    // 3 sends 2. The places from -240 in steps of 120 are centred for five buttons; another
    // kMaxLanes needs other numbers here.
    for (int i = 0; i < CreativeShareCode::kMaxLanes; ++i) {
        RectTransform* rt =
            kit::Centre(&lanes->GetEntity(), std::to_string(i),
                        {-240.0f + 120.0f * static_cast<float>(i), 0.0f}, {100.0f, 84.0f});
        engine::ui::Button* button =
            kit::Button(rt, palette::kWood, [setup, i] { setup->SelectLaneButtonClicked(i); });
        kit::Label(&rt->GetEntity(), "Label", std::to_string(i + 1), 44.0f);
        setup->_laneButtons.emplace_back(button);
    }

    setup->_enemyLevelText = RowLabel(root, "EnemyLevelText", {-330.0f, 30.0f}, 300.0f);
    // The limits are the share code's own, so a level chosen here stays within the range that a
    // code uses.
    setup->_enemyLevelSlider =
        WholeSlider(root, "EnemyLevel", {180.0f, 30.0f}, 540.0f,
                    static_cast<float>(CreativeShareCode::kMinEnemyLevel),
                    static_cast<float>(CreativeShareCode::kMaxEnemyLevel), palette::kRed);

    // A row's fixed data. The player flag picks the colour and which of the popup's two sets of
    // pointers the row fills, so one loop can build both rows.
    struct CooldownRow {
        const char* name;
        const char* entry;
        float y;
        bool player;
    };
    for (const CooldownRow& row : {CooldownRow{"PlayerCooldown", "playerCooldown", -80.0f, true},
                                   CooldownRow{"EnemyCooldown", "enemyCooldown", -190.0f, false}}) {
        RowLabel(root, std::string(row.name) + "Text", {-330.0f, row.y}, 300.0f)
            ->GetEntity()
            .AddComponent<LocalizedText>()
            ->String = engine::LocalizedString("Creative", row.entry);
        // Whole numbers from 0 to 4 give five stops. The slider shows no number itself; the popup
        // writes the text beside it.
        engine::ui::Slider* slider = WholeSlider(root, row.name, {130.0f, row.y}, 420.0f, 0.0f,
                                                 4.0f, row.player ? palette::kBlue : palette::kRed);
        Text* value = RowLabel(root, std::string(row.name) + "Value", {440.0f, row.y}, 110.0f);
        (row.player ? setup->_playerCooldownSpeedSlider : setup->_enemyCooldownSpeedSlider) =
            slider;
        (row.player ? setup->_playerCooldownText : setup->_enemyCooldownText) = value;
    }
    // Must come after all three sliders are stored: Start reads the pointers once, and a slider
    // set later would get no subscription.
    root->AddComponent<SetupSliderWatcher>()->popup = ref;

    kit::LabelButton(root, "Confirm", {0.5f, 0.5f}, {0.0f, -330.0f}, {380.0f, 100.0f},
                     palette::kGreen, "Creative", "confirm", [setup, editor = &b.editor] {
                         // The settings are taken over first, while the popup is still open. The
                         // close button calls DisablePopup alone and so leaves out this step.
                         setup->ConfirmButtonClicked();
                         editor->DisablePopup();
                     });
    b.editor._setupPopup = root;
}

// Builds the one popup that edits either side's team: the deck's slots on top, and below them a
// grid of unit cards with a row per faction. The popup component gets the slots and cards in index
// order and fills in their pictures, levels and title, which all start without content of their
// own here.
void BuildTeamPopup(Build& b, engine::Entity* layer) {
    const Vec2 size{1320.0f, 900.0f};
    kit::PopupFrame frame = kit::Popup(layer, "CreativeTeam", {0.0f, -40.0f}, size, palette::kBlue,
                                       "Creative", "selectTeam");
    engine::Entity* root = frame.root;
    CloseButton(b, frame, size);
    // The title follows the side the popup edits.
    frame.title->GetEntity().GetComponent<LocalizedText>()->SetEnabled(false);
    auto* popup = root->AddComponent<CreativeSelectTeamPopupUI>();
    popup->_textSelectTeam = frame.title;

    RectTransform* deck = kit::Centre(root, "Deck", {0.0f, 250.0f}, {820.0f, 150.0f});
    kit::Panel(deck, palette::kWoodDark.WithAlpha(0.9f));
    for (int i = 0; i < CreativeLevelData::kDeckSlots; ++i) {
        RectTransform* rt =
            kit::Centre(&deck->GetEntity(), std::to_string(i),
                        {-320.0f + 160.0f * static_cast<float>(i), 0.0f}, {130.0f, 130.0f});
        RectTransform* face = kit::Board(rt, palette::kParchmentEdge, palette::kWood, 6.0f);
        auto* slot = rt->GetEntity().AddComponent<CreativeDeckButtonUI>();
        // Tapping a filled deck slot takes its unit out; units are added through the cards below.
        kit::Button(rt, palette::kParchmentEdge, [slot] { slot->DeselectButtonClicked(); });
        slot->_imageUnit =
            kit::Icon(&face->GetEntity(), "Unit", "", {0.5f, 0.5f}, {0.0f, 6.0f}, {110.0f, 110.0f});
        slot->_imageDeleteIcon = kit::Icon(&rt->GetEntity(), "Delete", "close", {1.0f, 1.0f},
                                           {-12.0f, -12.0f}, {44.0f, 44.0f});
        slot->_currentLevelText =
            Caption(&rt->GetEntity(), "Level", {0.5f, 0.0f}, {0.0f, 14.0f}, {120.0f, 32.0f}, 28.0f);
        popup->_deckButtons[static_cast<std::size_t>(i)] = slot;
    }

    RectTransform* cards = kit::Centre(root, "Card", {0.0f, -150.0f}, {1200.0f, 560.0f});
    // Without a GameManager the count is 0 and no row is built, so the loop below can use b.game
    // without a check.
    const std::size_t factions = b.game != nullptr ? b.game->Factions.size() : 0;
    // Rows shrink when they would not fit in 560: three factions keep 150, four get 140 and five
    // get 112. The test for zero avoids a division by it.
    const float rowHeight =
        factions > 0 ? std::min(150.0f, 560.0f / static_cast<float>(factions)) : 150.0f;
    for (std::size_t f = 0; f < factions; ++f) {
        // Centre of row f, counted down from the area's top edge at 280. With four rows of 140 the
        // centres are 210, 70, -70 and -210.
        const float y = 280.0f - rowHeight * (static_cast<float>(f) + 0.5f);
        // A faction without units yet keeps its row empty.
        if (!b.game->Factions[f]->Units().empty()) {
            kit::Icon(&cards->GetEntity(), "Faction" + std::to_string(f),
                      b.game->Factions[f]->UI().Icon(), {0.5f, 0.5f}, {-520.0f, y},
                      {rowHeight - 20.0f, rowHeight - 20.0f});
        }
        for (int k = 0; k < CreativeSelectTeamPopupUI::kCardsPerFaction; ++k) {
            // Numbers the cards straight through all factions, row by row. Since the cards are
            // appended in the same order, this is also the card's position in _selectCards, and
            // the entity's name matches it.
            const std::size_t index =
                CreativeSelectTeamPopupUI::kCardsPerFaction * f + static_cast<std::size_t>(k);
            RectTransform* rt = kit::Centre(&cards->GetEntity(), std::to_string(index),
                                            {-330.0f + 185.0f * static_cast<float>(k), y},
                                            {rowHeight - 14.0f, rowHeight - 14.0f});
            RectTransform* face = kit::Board(rt, palette::kWoodDark, palette::kCream, 5.0f);
            auto* card = rt->GetEntity().AddComponent<CreativeSelectCardUI>();
            kit::Button(rt, palette::kWoodDark, [card] { card->SelectButtonClicked(); });
            card->_imageUnit = kit::Icon(&face->GetEntity(), "Unit", "", {0.5f, 0.5f}, {0.0f, 8.0f},
                                         {rowHeight - 36.0f, rowHeight - 36.0f});
            card->_currentLevelText =
                Caption(&rt->GetEntity(), "Level", {0.5f, 0.0f}, {0.0f, 14.0f},
                        {rowHeight - 20.0f, 32.0f}, 28.0f, palette::kInk);
            // Every card starts hidden, because a faction may have fewer units than its row has
            // cards. Showing the used ones is left to the popup.
            rt->GetEntity().SetActive(false);
            popup->_selectCards.emplace_back(card);
        }
    }
    b.editor.SelectTeamPopupUI = popup;
}

// Builds two separate popups, one that shows a level's code and one that reads a code in. The
// editor keeps both roots, the code's text and the input field, so it can open them and exchange
// the text.
void BuildSharePopups(Build& b, engine::Entity* layer) {
    {
        const Vec2 size{1200.0f, 520.0f};
        kit::PopupFrame frame = kit::Popup(layer, "CreativeShare", {0.0f, -20.0f}, size,
                                           palette::kBlue, "Creative", "share");
        CloseButton(b, frame, size);
        RectTransform* body = kit::Centre(frame.root, "Body", {0.0f, 110.0f}, {1000.0f, 60.0f});
        kit::LocalizedLabel(&body->GetEntity(), "Text", "Creative", "shareBody", 32.0f,
                            palette::kInk, false);
        RectTransform* box = kit::Centre(frame.root, "Code", {0.0f, -30.0f}, {1080.0f, 170.0f});
        kit::Panel(box, palette::kCream);
        RectTransform* area = kit::Fill(&box->GetEntity(), "TextArea");
        area->Stretch({20.0f, 10.0f}, {20.0f, 10.0f});
        Text* code = kit::Label(&area->GetEntity(), "Text", "", 30.0f, palette::kInk, false);
        // A code can be longer than one line, so it wraps inside the box.
        code->SetHorizontalOverflow(engine::ui::Text::HorizontalWrapMode::Wrap);
        b.editor._shareCodeText = code;
        RectTransform* copied = kit::Centre(frame.root, "Copied", {0.0f, -170.0f}, {800.0f, 50.0f});
        kit::LocalizedLabel(&copied->GetEntity(), "Text", "Creative", "codeCopied", 30.0f,
                            palette::kGreenDark);
        b.editor._sharePopup = frame.root;
    }
    {
        const Vec2 size{1200.0f, 560.0f};
        kit::PopupFrame frame = kit::Popup(layer, "CreativeImport", {0.0f, 40.0f}, size,
                                           palette::kSlate, "Creative", "import");
        CloseButton(b, frame, size);
        RectTransform* body = kit::Centre(frame.root, "Body", {0.0f, 190.0f}, {1000.0f, 60.0f});
        kit::LocalizedLabel(&body->GetEntity(), "Text", "Creative", "importBody", 32.0f,
                            palette::kInk, false);
        engine::ui::InputField* field =
            Field(frame.root, "Code", {0.0f, 60.0f}, {1080.0f, 120.0f}, 30.0f, "codePlaceholder");
        // The limit is the codec's own longest code, so a code of full length can still be typed
        // or pasted whole.
        field->SetCharacterLimit(static_cast<int>(CreativeShareCode::kMaxCodeLength));
        b.editor._importInputField = field;
        kit::LabelButton(frame.root, "Paste", {0.5f, 0.5f}, {-220.0f, -120.0f}, {360.0f, 100.0f},
                         palette::kBlue, "Creative", "paste",
                         [editor = &b.editor] { editor->PasteClicked(); });
        // This button does not close the popup itself; what happens after a good or a bad code is
        // up to ImportConfirmClicked.
        kit::LabelButton(frame.root, "Load", {0.5f, 0.5f}, {220.0f, -120.0f}, {360.0f, 100.0f},
                         palette::kGreen, "Creative", "load",
                         [editor = &b.editor] { editor->ImportConfirmClicked(); });
        b.editor._importPopup = frame.root;
    }
}

// Asks before leaving the editor. Stay only closes the popup, while Leave calls the editor's exit.
// The body text may shrink from 34 to 18 so that longer translations fit.
void BuildExitPopup(Build& b, engine::Entity* layer) {
    const Vec2 size{900.0f, 480.0f};
    kit::PopupFrame frame = kit::Popup(layer, "CreativeExit", {0.0f, -20.0f}, size, palette::kRed,
                                       "Creative", "exitTitle");
    RectTransform* body = kit::Centre(frame.root, "Body", {0.0f, 50.0f}, {780.0f, 150.0f});
    Text* text = kit::LocalizedLabel(&body->GetEntity(), "Text", "Creative", "exitBody", 34.0f,
                                     palette::kInk, false);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(18.0f);
    kit::LabelButton(frame.root, "Stay", {0.5f, 0.5f}, {-180.0f, -130.0f}, {300.0f, 100.0f},
                     palette::kGreen, "Creative", "stay",
                     [editor = &b.editor] { editor->DisablePopup(); });
    kit::LabelButton(frame.root, "Leave", {0.5f, 0.5f}, {180.0f, -130.0f}, {300.0f, 100.0f},
                     palette::kRed, "Creative", "leave",
                     [editor = &b.editor] { editor->ExitCreativeClicked(); });
    b.editor._exitCreativePopup = frame.root;
}

}  // namespace

// The order matters in two places. The drag manager and the editor come before the helpers, which
// store pointers in them, and within the popup canvas the blur comes before the popups.
void BuildCreativeScene(engine::World& world) {
    engine::Entity* eye = world.CreateEntity("Main Camera");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    eye->AddComponent<engine::Camera>();

    engine::Entity* root = world.CreateEntity("CreativeEditor");
    engine::Entity* items = world.CreateEntity("Decorations");
    auto* drag = root->AddComponent<DragManager>();
    // Decorations hang under an entity of their own, apart from the editor's components.
    drag->_itemsRoot = items;
    auto* editor = root->AddComponent<CreativeManagerUI>();
    // May be null; the scene is then still built, with an empty catalogue and no unit cards.
    const GameManager* game = GameManager::Instance;
    Build b{world, *editor, *drag, game != nullptr ? game->CreativeLevel : nullptr, game};
    BuildMaps(b);

    engine::Entity* canvas = kit::Canvas(world, "Creative", kScreenOrder);
    // Markers over the decorations, for scripts; they catch no touches.
    RectTransform* placed = kit::Fill(canvas, "Placed");
    drag->_placedMarkers = placed;
    BuildTeams(b, canvas);
    BuildTopBar(b, canvas);
    BuildCatalogue(b, canvas);
    BuildActions(b, canvas);

    engine::Entity* layer = kit::Canvas(world, "Popup", kPopupOrder);
    // As the first child of the popup canvas it lies over the editor's screen but under every
    // popup added after it. It starts off, and the editor holds it to switch it on.
    RectTransform* blur = kit::Fill(layer, "Blur");
    blur->GetEntity().AddComponent<engine::ui::BlurBackdrop>();
    blur->GetEntity().SetActive(false);
    editor->_blur = &blur->GetEntity();
    BuildSetupPopup(b, layer);
    BuildTeamPopup(b, layer);
    BuildSharePopups(b, layer);
    BuildExitPopup(b, layer);

    engine::Entity* toasts = kit::Canvas(world, "Toast", kToastOrder);
    engine::Entity* toast = kit::Toast(toasts, "Error", {0.5f, 0.5f}, {0.0f, 200.0f});
    editor->_toastNoUnitsSelected = toast->GetComponent<ToastUI>();
}

// Registers a function and not a number, so the count is taken when the report asks for it. The
// value is null outside the creative scene, 0 when that scene has no drag manager, and otherwise
// the number of placed decorations. The world is held by pointer and must outlive the report's use
// of it.
void RegisterCreativeReport(engine::World& world, engine::RunReport& report) {
    report.Set("creativeDecorations", [w = &world] {
        if (w->Scenes().ActiveSceneIndex() != GameManager::kCreativeScene) {
            return engine::RunReport::Json(nullptr);
        }
        const DragManager* drag = DragManager::Instance;
        return engine::RunReport::Json(drag != nullptr ? static_cast<int>(drag->Items().size())
                                                       : 0);
    });
}

// Checks the code at once but puts off its effect: on success the returned function loads the
// level into the editor when called. On failure the function is empty and error holds the reason;
// on success error is left untouched.
std::function<void()> CreativeCodeEntry(const GameManager& game, const std::string& code,
                                        std::string& error) {
    if (game.CreativeLevel == nullptr) {
        error = "the catalogue has no creative level";
        return {};
    }
    // The codec is set up with this game's factions and the size of its item catalogue, so a code
    // is read against the content that is really there.
    const CreativeShareCode codec(game.Factions,
                                  static_cast<int>(game.CreativeLevel->CreativeItemDB().size()));
    CreativeShareCode::ReadResult read = codec.Read(code);
    if (!read.Ok()) {
        error = read.reason;
        return {};
    }
    // The decoded level moves into the function, so the code is not read again later. The game is
    // not captured but looked up anew, since it may have changed or gone by the time of the call.
    return [level = std::move(read.level)] {
        GameManager* now = GameManager::Instance;
        if (now == nullptr || now->CreativeLevel == nullptr) {
            return;
        }
        // Resetting first keeps earlier edits from showing through wherever the code's level sets
        // nothing.
        now->CreativeLevel->ResetToDefault();
        CreativeShareCode::Apply(level, *now->CreativeLevel);
        // The level is filled and selected before the load, because the editor's scene takes it
        // from the GameManager while it is built.
        now->SelectCreativeLevel();
        now->LoadScene(GameManager::kCreativeScene);
    };
}

}  // namespace game
