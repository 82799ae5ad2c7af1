// The main menu as the scene builder puts it together over the shipped
// content: every path scripts tap is there, the first faction's map opens on
// its first level with a marker per level, and the map layouts are checked
// at start-up so a broken one stops the game with its file and path.
#include "scenes/main_menu/main_menu_scene.h"

#include "menus/campaign_fixture.h"
#include "menus/game_manager_ui.h"
#include "menus/pinchable_scroll_view.h"
#include "platform/input/input.h"
#include "platform/ui/find_ui_element.h"
#include "scenes/main_menu/main_menu_content.h"
#include "support/temp_dir.h"

#include "readable_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds the shipped main menu in a test world, then checks it the way a script or a player meets
// it: elements are looked up by path and taps are sent as input events. The fixture's constructor
// loads the menu content, registers the scene's builder and loads the scene, so a test body starts
// with the menu already standing. The layout tests skip the scene: they write a maps.json into a
// temporary folder, load the content from there and search the reported problems for a known text.
// The last test sweeps the texts of the built scene for sizes too small to read.
class MainMenuScene : public menus_test::CampaignFixture {
protected:
    MainMenuScene() : input(engine::Input::Install(World())) {
        // Input and UI get the same size, since a tap is worked out by the UI and read by the
        // input, and the on-screen check further down compares with these same 1920 by 1080
        // bounds.
        input.SetScreenSize(1920, 1080);
        ui->SetScreenSize({1920.0f, 1080.0f});
        std::vector<std::string> problems;
        menu = std::make_shared<game::MainMenuContent>(
            game::MainMenuContent::Load(GAME_CONTENT_DIR, *content, problems));
        // The streamed message is evaluated just when the check fails, so front() is not reached
        // on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // Set before the scene loads, so the menu finds the pre-register popup already marked as
        // shown.
        settings->SetInt(GameManagerUI::kPreRegisterShowedKey, 1);
        // The builder holds its own copy of the shared pointer. The world belongs to a base class
        // and outlives this fixture's members, so the content must stay alive for as long as the
        // builder does.
        World().Scenes().Register(
            GameManager::kMainMenuScene, "MainMenu",
            [m = menu](engine::World& w) { game::BuildMainMenuScene(w, *m); });
        World().Scenes().LoadScene(GameManager::kMainMenuScene);
        Step(2);
    }

    // A path with nothing behind it comes back with found false, so check that before relying on
    // the other fields.
    engine::ScriptHost::ElementState Element(const std::string& path) {
        return engine::ui::FindUiElement(World(), path);
    }

    engine::Input& input;
    std::shared_ptr<game::MainMenuContent> menu;
};

TEST_F(MainMenuScene, EveryPathScriptsTapIsThere) {
    for (const char* path : {"StartMenu/Faction/0",
                             "StartMenu/Faction/3",
                             "StartMenu/Arena",
                             "StartMenu/Creative",
                             "Menu/Settings",
                             "Menu/Coins",
                             "Menu/Crystals",
                             "Menu/Stars",
                             "Menu/DailyReward",
                             "MapOverlay/Back",
                             "Popup/Blur",
                             "Popup/Level/Play",
                             "Popup/Level/WatchAd",
                             "Popup/Level/Close",
                             "Popup/UnitUnlocked/Close",
                             "Popup/FactionUnlocked/Close",
                             "Popup/ArenaUnlocked/Close",
                             "Popup/PreRegister/Close",
                             "Popup/PreRegister/Store",
                             "Popup/Settings/Sound",
                             "Popup/Settings/Vibration",
                             "Popup/Settings/Analytics",
                             "Popup/Settings/DeleteData",
                             "Popup/Settings/Tutorial",
                             "Popup/Settings/Language/en",
                             "Popup/Settings/Language/es",
                             "Popup/Settings/Close",
                             "Toast/Error",
                             "Toast/Exit"}) {
        // An EXPECT, not an ASSERT, so one run names all the missing paths.
        EXPECT_TRUE(Element(path).found) << path;
    }
    // The campaign starts without stars: faction 0 can be tapped, while faction 1 is on the menu
    // but locked.
    EXPECT_TRUE(Element("StartMenu/Faction/0").interactable);
    EXPECT_FALSE(Element("StartMenu/Faction/1").interactable) << "the orcs need 18 stars";
}

TEST_F(MainMenuScene, AFactionCardOpensItsMapWithAMarkerPerLevelAndOnlyTheFirstOpen) {
    const auto card = Element("StartMenu/Faction/0");
    ASSERT_TRUE(card.found);
    // The element's centre is in the UI's reference units and mouse events are in screen pixels,
    // hence the conversion.
    input.Enqueue(engine::InputEvent::MouseDown(ui->ReferenceToScreen(card.centre)));
    // The step keeps press and release in separate frames, as a real tap would be.
    Step();
    input.Enqueue(engine::InputEvent::MouseUp(ui->ReferenceToScreen(card.centre)));
    Step(2);

    auto* hub = World().FindFirst<GameManagerUI>(true);
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->ScreenName(), "map");
    // Counted from the content, so the test follows the campaign when levels are added.
    const auto levels = Faction(0).Levels().size();
    for (std::size_t l = 0; l < levels; ++l) {
        const auto marker = Element("Map/Level/" + std::to_string(l));
        EXPECT_TRUE(marker.found && marker.shown) << l;
        EXPECT_EQ(marker.interactable, l == 0) << l;
    }
    // The first level is on screen: the map opened where the campaign starts.
    const auto first = Element("Map/Level/0");
    EXPECT_GT(first.centre.x, 0.0f);
    EXPECT_LT(first.centre.x, 1920.0f);
    EXPECT_GT(first.centre.y, 0.0f);
    EXPECT_LT(first.centre.y, 1080.0f);
    const auto* view = World().FindFirst<PinchableScrollView>(true);
    ASSERT_NE(view, nullptr);
    // The markers lie under Map/Level, so this being the scrolled content is what makes them move
    // with the map.
    EXPECT_EQ(view->Content(),
              World().FindEntity("Map/Level")->GetComponent<engine::ui::RectTransform>());
}

// One faulty maps.json: the name ends the test's name, maps is the whole text of the file, and
// problem is a part of the message expected for it.
struct BadLayout {
    const char* name;
    const char* maps;
    const char* problem;
};

class MapLayouts : public menus_test::CampaignFixture,
                   public ::testing::WithParamInterface<BadLayout> {};

TEST_P(MapLayouts, ABrokenLayoutIsReportedWithItsPath) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "menus");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load reads it.
    std::ofstream(dir / "menus" / "maps.json") << GetParam().maps;
    std::vector<std::string> problems;
    game::MainMenuContent::Load(dir.Path().string(), *content, problems);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const auto& p : problems) {
        // Any of the problems may match, because one file can break several rules: the Gnomes case
        // also leaves Humans without a map.
        found = found || p.find(GetParam().problem) != std::string::npos;
    }
    EXPECT_TRUE(found) << problems.front();
}

// Gives "[[100, 100],[100, 100],...]" with twelve pairs, the number of levels the Humans have, so
// a test can spoil one position and leave the count right.
std::string TwelveLevels() {
    std::string levels = "[";
    for (int i = 0; i < 12; ++i) {
        levels += std::string(i > 0 ? "," : "") + "[100, 100]";
    }
    return levels + "]";
}

INSTANTIATE_TEST_SUITE_P(
    MainMenuScene, MapLayouts,
    ::testing::Values(
        BadLayout{"NotJson", "{", "expected an object with a \"maps\" array"},
        BadLayout{"UnknownFaction",
                  R"({"maps":[{"faction":"Gnomes","art":"a","size":[10,10],"levels":[]}]})",
                  "maps/0/faction: no faction \"Gnomes\""},
        BadLayout{
            "TooFewLevels",
            R"({"maps":[{"faction":"Humans","art":"a","size":[4800,2880],"levels":[[1,1]]}]})",
            "maps/0/levels: expected one position for each of the 12 levels of Humans"},
        BadLayout{"NoSize", R"({"maps":[{"faction":"Humans","art":"a","levels":[]}]})",
                  "maps/0/size"},
        BadLayout{"AFactionWithoutAMap", R"({"maps":[]})", "no map for the faction \"Humans\""}),
    [](const auto& info) { return std::string(info.param.name); });

using MapLayoutCheck = menus_test::CampaignFixture;

TEST_F(MapLayoutCheck, APositionOutsideItsMapIsRefused) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "menus");
    std::string levels = TwelveLevels();
    // Swaps the first pair alone, 10 characters long. Its x of 5000 lies beyond the map's width of
    // 4800 while y stays inside 2880, so the fault belongs to levels/0.
    levels.replace(levels.find("[100, 100]"), 10, "[5000, 100]");
    std::ofstream(dir / "menus" / "maps.json")
        << R"({"maps":[{"faction":"Humans","art":"a","size":[4800,2880],"levels":)" << levels
        << "}]}";
    std::vector<std::string> problems;
    game::MainMenuContent::Load(dir.Path().string(), *content, problems);
    ASSERT_FALSE(problems.empty());
    // Here the first problem itself has to match, as the rest of this map's entry is well formed.
    EXPECT_NE(problems.front().find("maps/0/levels/0: expected [x, y] inside the map"),
              std::string::npos)
        << problems.front();
}

}  // namespace

namespace {

TEST_F(MainMenuScene, NoTextOfAnyScreenOrPopupIsTooSmallForAPhone) {
    // Each text found is a failure of its own with path and size; an empty list passes.
    for (const std::string& small : scenes_test::TextsTooSmall(World())) {
        ADD_FAILURE() << small;
    }
}

}  // namespace
