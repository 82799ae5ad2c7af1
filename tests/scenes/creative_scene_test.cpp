// The creative editor as scene 4 builds it, over the shipped catalogue, with
// the battle scene behind its play button: placing decorations by dragging
// them out of the catalogue, selecting by holding, moving, deleting, the
// rules popup, both teams, play, the creative win and the way back, and
// share codes. Fingers go through the input service as a player's would.
#include "scenes/creative/creative_scene.h"

#include "battle/level_fixture.h"
#include "core/creative_level_data.h"
#include "core/faction_data.h"
#include "creative/creative_item.h"
#include "creative/creative_manager_ui.h"
#include "creative/creative_select_team_popup_ui.h"
#include "creative/creative_setup_popup_ui.h"
#include "creative/creative_share_code.h"
#include "creative/creative_unit_button_ui.h"
#include "creative/drag_manager.h"
#include "platform/device/null_device.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/find_ui_element.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "presentation/toast_ui.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/game_content.h"
#include "support/temp_dir.h"

#include "readable_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::Vec2;

// Every test starts with the editor freshly loaded. Gestures go in as queued input events and need
// a Step before the scene has seen them, while Tap presses a button directly, so a passing Tap
// does not show that a finger could reach the button.
class CreativeEditor : public battle_test::LevelFixture {
protected:
    // The base fixture is built first, so World() is usable in the initialisers. Services and all
    // three scenes have to be in place before LoadScene, because the editor is built on top of
    // them and Play and the way back load scenes by index.
    CreativeEditor()
        : input(engine::Input::Install(World())), ui(engine::ui::UiSystem::Install(World())) {
        // Input and interface get the same size, so one pixel coordinate means the same place to
        // both. Screen y grows downward: 980 is near the bottom, 200 near the top.
        input.SetScreenSize(1920, 1080);
        ui.SetScreenSize({1920.0f, 1080.0f});
        // The world owns the device; the plain pointer is kept so that the share test can read the
        // clipboard.
        device = World().AddService<engine::Device>(std::make_unique<engine::NullDevice>());
        auto* localization = World().AddService(std::make_unique<engine::Localization>());
        EXPECT_TRUE(localization->Load(GAME_CONTENT_DIR).errors.empty());
        ui.Sprites().LoadSvgFolder(std::string(GAME_CONTENT_DIR) + "/art/ui/icons", 32, 1.0f);
        World().Scenes().Register(GameManager::kMainMenuScene, "MainMenu",
                                  [](engine::World& w) { w.CreateEntity("MainMenu"); });
        World().Scenes().Register(GameManager::kBattleScene, "Battle",
                                  [](engine::World& w) { BuildBattleScene(w, {}); });
        World().Scenes().Register(GameManager::kCreativeScene, "Creative",
                                  [](engine::World& w) { game::BuildCreativeScene(w); });
        // The editor as the main menu's creative card opens it.
        game->PreviousSceneIndex = GameManager::kMainMenuScene;
        World().Scenes().LoadScene(GameManager::kCreativeScene);
        // The frames run before any test reads DragManager::Instance or
        // CreativeManagerUI::Instance.
        Step(3);
    }

    CreativeLevelData& Level() { return *game->CreativeLevel; }
    // Without arguments Drag is the manager; with two points it is the gesture further down. The
    // instance is read anew on each call, so after a scene change it is the current one, whereas a
    // reference kept from before would not be.
    DragManager& Drag() { return *DragManager::Instance; }
    CreativeManagerUI& Editor() { return *CreativeManagerUI::Instance; }
    // A copy of the list: it keeps its length and order when decorations are added or deleted
    // later, but the pointers in it can outlive what they point to.
    std::vector<CreativeItem*> Items() { return Drag().Items(); }
    int Scene() { return World().Scenes().ActiveSceneIndex(); }

    // A path that is not found fails the test but does not stop it, so later failures may only
    // follow from this one.
    Vec2 Centre(const std::string& path) {
        const auto state = engine::ui::FindUiElement(World(), path);
        EXPECT_TRUE(state.found) << path;
        return state.centre;
    }
    Vec2 ScreenOf(engine::Vec3 world) {
        const engine::Vec3 s = engine::Camera::Main(World())->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The middle of a decoration's shape, where a finger picks it up.
    Vec2 ShapeOf(CreativeItem* item) {
        const engine::Vec3 p = item->GetTransform().Position();
        // The shape's middle can lie away from the decoration's position, so the offset is added
        // in world units before projecting to the screen.
        const Vec2 offset = item->GetComponent<engine::BoxCollider2D>()->Offset();
        return ScreenOf({p.x + offset.x, p.y + offset.y, p.z});
    }
    engine::Vec3 WorldOf(Vec2 screen) {
        // Depth is passed as 0, and the tests use only x and y of the result.
        return engine::Camera::Main(World())->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    }
    // False when the entity is missing, has no button, is hidden or cannot be interacted with.
    // ASSERT_TRUE around it therefore also checks that the button was available at that moment.
    bool Tap(const std::string& path) {
        engine::Entity* e = World().FindEntity(path, true);
        auto* button = e != nullptr ? e->GetComponent<engine::ui::Button>() : nullptr;
        if (button == nullptr || !e->ActiveInHierarchy() || !button->IsInteractable()) {
            return false;
        }
        button->Press();
        Step();
        return true;
    }
    // A missing entity counts as not shown, so EXPECT_FALSE on a misspelt path would pass
    // unnoticed.
    bool Shown(const std::string& path) {
        engine::Entity* e = World().FindEntity(path, true);
        return e != nullptr && e->ActiveInHierarchy();
    }
    // A finger (the mouse) down at from, moved to to over frames, held
    // there holdFrames, lifted.
    void Drag(Vec2 from, Vec2 to, int frames = 8, int holdFrames = 0) {
        input.Enqueue(InputEvent::MouseDown(from));
        Step();
        // The hold comes before the first move, with the finger still at the starting point. This
        // is what separates selecting a decoration from a quick tap.
        for (int i = 0; i < holdFrames; ++i) {
            Step();
        }
        // Counting from 1 skips the starting point, where the finger already is, and ends exactly
        // on the target: with 8 frames the fractions are 0.125, 0.25 and so on up to 1.
        for (int i = 1; i <= frames; ++i) {
            input.Enqueue(
                InputEvent::MouseMove(Vec2::Lerp(from, to, static_cast<float>(i) / frames)));
            Step();
        }
        input.Enqueue(InputEvent::MouseUp(to));
        Step(2);
    }
    // A decoration of kind id out of the catalogue onto the screen point.
    void Place(int id, Vec2 at) {
        // Kinds 0 to 5 are in category 0, 6 to 10 in category 1 and the rest in category 2, so
        // kind 7 opens category 1. The category is opened first so that the entry's centre is
        // taken from the page that is showing.
        const int category = id <= 5 ? 0 : (id <= 10 ? 1 : 2);
        Tap("Creative/Category/" + std::to_string(category));
        Drag(Centre("Creative/Catalogue/" + std::to_string(id)), at);
    }
    // Faction index, then unit index within it. The team popup's cards used here follow the same
    // order with five to a faction: card 6 is Unit(1, 1) and card 10 is Unit(2, 0).
    UnitData* Unit(int f, int u) {
        return catalogue->Factions[static_cast<std::size_t>(f)]
            ->Units()[static_cast<std::size_t>(u)];
    }

    engine::Input& input;
    engine::ui::UiSystem& ui;
    engine::Device* device = nullptr;
};

TEST_F(CreativeEditor, ADecorationIsPlacedOnlyWhereTheFingerLiftsOnTheField) {
    struct Case {
        const char* name;
        Vec2 lift;
        bool placed;
    };
    const Case cases[] = {
        {"on the grass", {700.0f, 500.0f}, true},
        {"back onto the catalogue", {700.0f, 980.0f}, false},
        {"on the sky above the field", {960.0f, 200.0f}, false},
        {"on the play button", {1760.0f, 980.0f}, false},
    };
    for (const Case& c : cases) {
        // Decorations from earlier cases stay on the field, so each case compares with the count
        // just before it.
        const std::size_t before = Items().size();
        Place(0, c.lift);
        ASSERT_EQ(Items().size(), before + (c.placed ? 1u : 0u)) << c.name;
        // Holds for both outcomes: neither a placed decoration nor a discarded one is left
        // selected after the lift.
        EXPECT_EQ(Drag().SelectedCreativeItem(), nullptr) << c.name;
        EXPECT_FALSE(Shown("Creative/Delete")) << c.name;
        if (c.placed) {
            // The newest decoration is the last in the list.
            const engine::Vec3 at = Items().back()->GetTransform().Position();
            const engine::Vec3 want = WorldOf(c.lift);
            EXPECT_NEAR(at.x, want.x, 0.01f) << c.name;
            EXPECT_NEAR(at.y, want.y, 0.01f) << c.name;
            EXPECT_EQ(at.z, DragManager::kItemZ);
        }
    }
}

TEST_F(CreativeEditor, HoldingSelectsAndMovingKeepsTheSameDecoration) {
    Place(3, {600.0f, 500.0f});
    Place(4, {1200.0f, 500.0f});
    ASSERT_EQ(Items().size(), 2u);
    // The pointer is kept so that the checks below can tell a moved decoration from one that was
    // deleted and created again elsewhere.
    CreativeItem* rock = Items()[0];
    const engine::Vec3 start = rock->GetTransform().Position();
    const Vec2 on = ShapeOf(rock);

    // A quick tap selects nothing.
    Drag(on, on, 1, 5);
    EXPECT_EQ(Drag().SelectedCreativeItem(), nullptr);

    // Held for 0.25 s, then moved: the same rock follows the finger.
    Drag(on, {900.0f, 380.0f}, 10, 20);
    ASSERT_EQ(Drag().SelectedCreativeItem(), rock);
    EXPECT_TRUE(rock->Highlighted());
    EXPECT_TRUE(Shown("Creative/Delete"));
    const engine::Vec3 moved = rock->GetTransform().Position();
    // Distances travelled are compared, not positions, because the finger took the rock by the
    // middle of its shape and not by its position.
    EXPECT_NEAR(moved.x - start.x, WorldOf({900.0f, 380.0f}).x - WorldOf(on).x, 0.02f);
    ASSERT_TRUE(Tap("Creative/Accept"));
    EXPECT_EQ(Drag().SelectedCreativeItem(), nullptr);
    EXPECT_FALSE(rock->Highlighted());
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[0], rock);
    EXPECT_EQ(rock->ID, 3);
}

TEST_F(CreativeEditor, DraggingBeyondTheEdgesStopsAtTheLimits) {
    Place(2, {960.0f, 500.0f});
    CreativeItem* bush = Items()[0];
    // The target lies far outside the 1920 by 1080 screen, so both axes have to be clamped at
    // once. Low on the screen means a low world y, hence the lower limit of -5.95 here and the
    // upper one of 2.25 after the drag the other way.
    Drag(ShapeOf(bush), {5000.0f, 3000.0f}, 6, 20);
    EXPECT_FLOAT_EQ(bush->GetTransform().Position().x, Drag().MaxLevelBoundaryX());
    EXPECT_FLOAT_EQ(bush->GetTransform().Position().y, -5.95f);
    // While it is selected, a press anywhere on a decoration drags it on.
    Drag(ShapeOf(bush), {-3000.0f, -3000.0f}, 6, 0);
    EXPECT_FLOAT_EQ(bush->GetTransform().Position().x, Drag().MinLevelBoundaryX());
    EXPECT_FLOAT_EQ(bush->GetTransform().Position().y, 2.25f);
}

TEST_F(CreativeEditor, DeleteRemovesExactlyTheSelectedDecoration) {
    // One decoration from each category. Deleting the middle one shows that its neighbours stay
    // and keep their order.
    Place(0, {500.0f, 500.0f});
    Place(6, {900.0f, 500.0f});
    Place(12, {1300.0f, 500.0f});
    const std::vector<CreativeItem*> three = Items();
    ASSERT_EQ(three.size(), 3u);
    const Vec2 on = ShapeOf(three[1]);
    Drag(on, on, 1, 20);
    ASSERT_EQ(Drag().SelectedCreativeItem(), three[1]);
    ASSERT_TRUE(Tap("Creative/Delete"));
    Step();
    // Only pointer values are compared; three[1] must not be dereferenced any more.
    EXPECT_EQ(Items(), (std::vector<CreativeItem*>{three[0], three[2]}));
}

TEST_F(CreativeEditor, TappingTheCatalogueLaysARowUntilTheEdge) {
    ASSERT_TRUE(Tap("Creative/Catalogue/1"));
    int accepted = 0;
    // Accepting one decoration lays and selects the next until none fits, and then nothing is
    // selected. The cap of 20 keeps the test from running forever if that never happens.
    while (Drag().SelectedCreativeItem() != nullptr && accepted < 20) {
        ASSERT_TRUE(Tap("Creative/Accept"));
        ++accepted;
    }
    // From x = 0 in steps of 1.75 while the next still fits before the edge.
    const int expected = static_cast<int>(Drag().MaxLevelBoundaryX() / 1.75f) + 1;
    EXPECT_EQ(static_cast<int>(Items().size()), expected);
    // Each decoration takes one accept, and the last accept lays nothing new.
    EXPECT_EQ(accepted, expected);
}

TEST_F(CreativeEditor, RulesClampIntoTheirRangesAndLastOnlyWhenConfirmed) {
    struct Case {
        const char* score;
        int lane;
        float enemyLevel;
        float playerCooldown;
        int wantScore;
        int wantLanes;
        float wantMultiplier;
    };
    // An empty score and 0 both become 1, and a number too large for 64 bits becomes 999. Lane
    // buttons count from 0, so button 4 means 5 lanes. The cooldown multiplier is 2 minus half the
    // slider value: 3 gives 0.5, and 4 gives 0.
    const Case cases[] = {
        {"", 2, 4.0f, 4.0f, 1, 3, 0.0f},
        {"0", 0, 1.0f, 0.0f, 1, 1, 2.0f},
        {"99999999999999999999", 4, 10.0f, 1.0f, 999, 5, 1.5f},
        {"7", 3, 2.0f, 3.0f, 7, 4, 0.5f},
        {"25", 1, 7.0f, 2.0f, 25, 2, 1.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Tap("Creative/Setup"));
        auto* setup = World().FindFirst<CreativeSetupPopupUI>(true);
        setup->_scoreToWinInputField->SetText(c.score);
        ASSERT_TRUE(Tap("Popup/CreativeSetup/Lane/" + std::to_string(c.lane)));
        setup->_enemyLevelSlider->SetValue(c.enemyLevel);
        setup->_playerCooldownSpeedSlider->SetValue(c.playerCooldown);
        ASSERT_TRUE(Tap("Popup/CreativeSetup/Confirm"));
        EXPECT_EQ(Level().UnitsCrossedToWin(), c.wantScore) << c.score;
        EXPECT_EQ(Level().Lanes(), c.wantLanes) << c.score;
        EXPECT_EQ(Level().EnemyLevel, static_cast<int>(c.enemyLevel)) << c.score;
        // Exact comparison works because all the expected multipliers are multiples of a half,
        // which a float holds exactly.
        EXPECT_EQ(Level().PlayerCreativeCooldownTimeMultiplier, c.wantMultiplier) << c.score;
        EXPECT_FALSE(Shown("Popup/CreativeSetup"));
    }
    // Reopened, the popup shows what was stored; closed, it stores nothing.
    ASSERT_TRUE(Tap("Creative/Setup"));
    auto* setup = World().FindFirst<CreativeSetupPopupUI>(true);
    EXPECT_EQ(setup->_scoreToWinInputField->GetText(), "25");
    EXPECT_EQ(setup->CurrentLaneIndex(), 1);
    EXPECT_EQ(setup->_playerCooldownSpeedSlider->Value(), 2.0f);
    ASSERT_TRUE(Tap("Popup/CreativeSetup/Lane/4"));
    ASSERT_TRUE(Tap("Popup/CreativeSetup/Close"));
    // Still the two lanes from the last confirmed case; button 4 would have made it five.
    EXPECT_EQ(Level().Lanes(), 2);
}

TEST_F(CreativeEditor, ATeamHoldsEachUnitOnceAndFiveAtMost) {
    // Opened from slot 2, yet the first card goes into slot 0, as the full deck below shows: the
    // slot tapped does not decide where a unit lands.
    ASSERT_TRUE(Tap("Creative/PlayerUnit/2"));
    CreativeSelectTeamPopupUI& popup = *Editor().SelectTeamPopupUI;
    EXPECT_TRUE(popup.IsPlayer());
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/0"));
    EXPECT_FALSE(Shown("Popup/CreativeTeam/Card/0"));
    // Both ways in refuse a unit that is already in the deck: the one that finds a slot itself and
    // the one given the free slot 3.
    EXPECT_FALSE(popup.SelectUnit(Unit(0, 0)));
    EXPECT_FALSE(popup.SelectUnit(3, Unit(0, 0)));
    for (int card : {5, 6, 10, 11}) {
        ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/" + std::to_string(card)));
    }
    // The deck is full: a sixth card stays where it is.
    EXPECT_FALSE(Tap("Popup/CreativeTeam/Card/12") && !Shown("Popup/CreativeTeam/Card/12"));
    EXPECT_TRUE(Shown("Popup/CreativeTeam/Card/12"));
    EXPECT_EQ(Level().PlayerUnits,
              (std::vector<UnitData*>{Unit(0, 0), Unit(1, 0), Unit(1, 1), Unit(2, 0), Unit(2, 1)}));
    EXPECT_EQ(Editor().PlayerButtons[1]->UnitData(), Unit(1, 0));

    // Out of the deck again: its card is back and its editor slot empty.
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Deck/1"));
    EXPECT_TRUE(Shown("Popup/CreativeTeam/Card/5"));
    // The slot empties in place. Had the later units moved up, Unit(1, 1) would be here.
    EXPECT_EQ(Level().PlayerUnits[1], nullptr);
    EXPECT_EQ(Editor().PlayerButtons[1]->UnitData(), nullptr);
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Close"));

    // The enemy's deck is its own: the same unit may be on both sides.
    ASSERT_TRUE(Tap("Creative/EnemyUnit/0"));
    EXPECT_FALSE(popup.IsPlayer());
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/0"));
    EXPECT_EQ(Level().EnemySpawnConfiguration()[0].UnitData(), Unit(0, 0));
    EXPECT_EQ(Editor().EnemyButtons[0]->UnitData(), Unit(0, 0));
}

TEST_F(CreativeEditor, PlayWithAnEmptyTeamStaysAndSaysSo) {
    ASSERT_TRUE(Tap("Creative/EnemyUnit/0"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/5"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/6"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/7"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Close"));
    ASSERT_TRUE(Tap("Creative/Play"));
    // Gives a scene change time to happen, so that still being in the editor means something.
    Step(2);
    EXPECT_EQ(Scene(), GameManager::kCreativeScene);
    EXPECT_TRUE(Shown("Toast/Error"));
    // The enemy's weights were set for the battle all the same.
    const auto& enemy = Level().EnemySpawnConfiguration();
    for (int i = 0; i < 3; ++i) {
        // Three units share 100 in whole numbers, 33 each, so the weights add up to 99.
        EXPECT_EQ(enemy[static_cast<std::size_t>(i)].SpawnProbability(), 33);
        EXPECT_EQ(enemy[static_cast<std::size_t>(i)].Level(), Level().EnemyLevel);
    }
    EXPECT_EQ(enemy[3].UnitData(), nullptr);
}

TEST_F(CreativeEditor, ABattleOnTheLevelAndItsWinLeadBackToTheSameEditor) {
    Place(0, {600.0f, 500.0f});
    Place(7, {1300.0f, 450.0f});
    // Copied by value, because the decorations themselves do not outlast the editor scene.
    const engine::Vec3 tree = Items()[0]->GetTransform().Position();
    const engine::Vec3 tower = Items()[1]->GetTransform().Position();
    ASSERT_TRUE(Tap("Creative/PlayerUnit/0"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/0"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Close"));
    ASSERT_TRUE(Tap("Creative/EnemyUnit/0"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/5"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Close"));
    ASSERT_TRUE(Tap("Creative/Play"));
    Step(3);
    ASSERT_EQ(Scene(), GameManager::kBattleScene);

    // The decorations stand where they were put, as scenery without shapes.
    std::vector<engine::Vec3> scenery;
    for (auto* sprite : World().FindAll<engine::SpriteRenderer>()) {
        // Sorting order -50 is what picks the placed decorations out among the battle's sprites.
        if (sprite->SortingOrder() == -50) {
            scenery.push_back(sprite->GetTransform().Position());
            const auto* shape = sprite->GetComponent<engine::Collider2D>();
            EXPECT_TRUE(shape == nullptr || !shape->Enabled());
        }
    }
    // Positions must match exactly and in the order of placing.
    EXPECT_EQ(scenery, (std::vector<engine::Vec3>{tree, tower}));
    // The chosen teams fight.
    EXPECT_EQ(LevelManager::Instance->GetUnit(0), Unit(0, 0));
    EXPECT_EQ(LevelManager::Instance->GetUnit(1), nullptr);
    EXPECT_EQ(LevelManager::Instance->SelectedLevelData->EnemySpawnConfiguration()[0].UnitData(),
              Unit(1, 0));

    // The win is raised directly instead of being fought for, and the frames after it give the
    // victory popup time to appear.
    World().FindFirst<UnitsCrossedTracker>()->OnBattleWon.Raise(true);
    Step(40);
    EXPECT_TRUE(Shown("Popup/CreativeVictory"));
    EXPECT_FALSE(Shown("Popup/Victory"));
    ASSERT_TRUE(Tap("Popup/CreativeVictory/BackToEditor"));
    Step(3);
    ASSERT_EQ(Scene(), GameManager::kCreativeScene);
    ASSERT_EQ(Items().size(), 2u);
    // The editor has been built anew, so these are new objects and only their positions can be
    // compared.
    EXPECT_EQ(Items()[0]->GetTransform().Position(), tree);
    EXPECT_EQ(Items()[1]->GetTransform().Position(), tower);
    EXPECT_EQ(Editor().PlayerButtons[0]->UnitData(), Unit(0, 0));
    EXPECT_EQ(Editor().EnemyButtons[0]->UnitData(), Unit(1, 0));
}

TEST_F(CreativeEditor, AShareCodeImportsTheSameLevelAndABadOneChangesNothing) {
    Place(1, {600.0f, 500.0f});
    Place(9, {1250.0f, 420.0f});
    ASSERT_TRUE(Tap("Creative/Map/Next"));
    ASSERT_TRUE(Tap("Creative/PlayerUnit/0"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Card/10"));
    ASSERT_TRUE(Tap("Popup/CreativeTeam/Close"));
    ASSERT_TRUE(Tap("Creative/Share"));
    EXPECT_TRUE(Shown("Popup/CreativeShare"));
    // A copy, since the code is needed again after the level has been reset and the scene
    // reloaded.
    const std::string code = Editor().CurrentShareCode();
    EXPECT_EQ(device->ClipboardText(), code);
    ASSERT_TRUE(Tap("Popup/CreativeShare/Close"));

    // Someone else's code: a fresh level, then the import.
    Level().ResetToDefault();
    ASSERT_TRUE(Tap("Creative/Import"));
    engine::ui::InputField* field = Editor()._importInputField.Get();
    // One character short: the code must be refused as a whole, leaving slot 0 as empty as the
    // reset made it.
    field->SetText(code.substr(0, code.size() - 1));
    ASSERT_TRUE(Tap("Popup/CreativeImport/Load"));
    EXPECT_TRUE(Shown("Toast/Error"));
    EXPECT_EQ(Level().PlayerUnits[0], nullptr);

    field->SetText(code);
    ASSERT_TRUE(Tap("Popup/CreativeImport/Load"));
    Step(3);
    ASSERT_EQ(Scene(), GameManager::kCreativeScene);
    EXPECT_EQ(Level().Map(), LevelData::LevelMap::OrcMountains);
    EXPECT_EQ(Level().PlayerUnits[0], Unit(2, 0));
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[0]->ID, 1);
    EXPECT_EQ(Items()[1]->ID, 9);
    EXPECT_EQ(Editor().PlayerButtons[0]->UnitData(), Unit(2, 0));
    // The round trip: sharing the imported level gives the very same code.
    EXPECT_EQ(Editor().CurrentShareCode(), code);
}

}  // namespace

namespace {

// Start-up refuses content whose catalogue names a decoration that has no
// template, and says which one.
TEST(CreativeContent, StartUpRefusesADecorationWithoutItsTemplate) {
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    const fs::path content(GAME_CONTENT_DIR);
    for (const auto& entry : fs::directory_iterator(content)) {
        // Everything but the templates is only linked, which avoids copying the whole content
        // folder.
        if (entry.path().filename() != "templates") {
            fs::create_directory_symlink(entry.path(), dir.Path() / entry.path().filename());
        }
    }
    // The templates need a real copy, because removing a file through a linked folder would delete
    // it from the shipped content.
    fs::copy(content / "templates", dir.Path() / "templates", fs::copy_options::recursive);
    fs::remove(dir.Path() / "templates" / "decorations" / "decoration_well.json");

    auto problemsOf = [](const fs::path& folder) {
        // Declared before the world so that it is destroyed after it: the world's sprite library
        // is built on this backend.
        engine::NullRenderBackend backend{{1920, 1080}};
        testing_support::TestWorld world;
        world.World().AddService(std::make_unique<engine::SpriteLibrary>(backend));
        std::vector<std::string> problems;
        const bool loaded = GameContent::Load(world.World(), folder.string(), problems) != nullptr;
        // Loading returns null exactly when at least one problem was reported.
        EXPECT_EQ(loaded, problems.empty());
        return problems;
    };
    const std::vector<std::string> shipped = problemsOf(content);
    const std::vector<std::string> missing = problemsOf(dir.Path());
    // What this world lacks anyway (no audio) is common to both.
    ASSERT_EQ(missing.size(), shipped.size() + 1);
    const std::string want =
        "CreativeLevel/CreativeItemDB/10/Template: unknown template \"decoration_well\"";
    EXPECT_TRUE(std::any_of(missing.begin(), missing.end(), [&](const std::string& p) {
        // Searched for as a part, so the message may carry more text around it.
        return p.find(want) != std::string::npos;
    }));
}

}  // namespace

namespace {

TEST_F(CreativeEditor, NoTextOfTheEditorOrItsPopupsIsTooSmallForAPhone) {
    // Each text that is too small becomes a failure of its own, so one run names them all instead
    // of stopping at the first.
    for (const std::string& small : scenes_test::TextsTooSmall(World())) {
        ADD_FAILURE() << small;
    }
}

}  // namespace
