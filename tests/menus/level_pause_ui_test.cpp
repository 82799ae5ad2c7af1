// The pause screen of a running battle, opened at time scale 0: its switch
// icons show the stored sound and vibration settings every time it opens,
// the switches flip both setting and icon, the heading follows the level
// type, and restart and home leave at normal speed.
#include "menus/level_pause_ui.h"

#include "core/constants.h"
#include "screen_fixture.h"

namespace menus_test {
namespace {

// Cases are listed by their name (support/case_name.h).
using testing_support::PrintTo;

using engine::ui::Image;
using engine::ui::Text;

// Opens LevelPauseUI over a battle that is still undecided, so the tests stop the clock themselves
// instead of playing to a result. A level is selected and built first, then the screen is wired
// under an inactive root, and activating the root opens it. From there the tests call the screen's
// click handlers directly and read the outcome from the widgets, the stored settings, the clock
// and the active scene.
class PauseTest : public ScreenFixture {
protected:
    // Wiring is finished while the root is inactive, so the first activation already finds every
    // widget and icon. The four icons have distinct names, which lets SpriteName tell which one
    // the screen picked.
    void BuildScreen() {
        engine::World::ConstructionScope scope(World());
        root = World().CreateEntity("LevelPause");
        root->SetActive(false);
        screen = root->AddComponent<LevelPauseUI>();
        screen->_textLevel = levelName = Widget<Text>(World(), root, "Level");
        screen->_textDifficultyIcons = icons = Widget<Text>(World(), root, "DifficultyIcons");
        screen->_textDifficulty = difficulty = Widget<Text>(World(), root, "Difficulty");
        icons->SetText("icons");
        difficulty->SetText("difficulty");
        goBack = World().CreateEntity("GoBackCreative", root);
        goBack->SetActive(false);
        screen->_goBackCreativeButton = goBack;
        screen->_imageToggleSound = sound = Widget<Image>(World(), root, "Sound");
        screen->_soundEnabledIcon = Sprite("soundOn");
        screen->_soundDisabledIcon = Sprite("soundOff");
        screen->_imageToggleVibration = vibration = Widget<Image>(World(), root, "Vibration");
        screen->_vibrationEnabledIcon = Sprite("vibrationOn");
        screen->_vibrationDisabledIcon = Sprite("vibrationOff");
    }

    // A faction battle under way, paused as the HUD pauses it.
    void PauseFactionBattle() {
        SelectFactionLevel(0, 4);
        Build(false);
        LayOutLanes();
        // No side has won at this point, so nothing in the battle has ended it; the stop has to be
        // set by hand.
        World().GetTime().SetTimeScale(0.0f);
        BuildScreen();
    }

    engine::Entity* root = nullptr;
    LevelPauseUI* screen = nullptr;
    Text* levelName = nullptr;
    Text* icons = nullptr;
    Text* difficulty = nullptr;
    engine::Entity* goBack = nullptr;
    Image* sound = nullptr;
    Image* vibration = nullptr;
};

TEST_F(PauseTest, SwitchIconsShowTheStoredSettingsEachTimeItOpens) {
    PauseFactionBattle();
    struct Case {
        int sound, vibration;
        const char* soundIcon;
        const char* vibrationIcon;
    };
    // All four on and off pairs are needed: the mixed ones, such as sound 0 with vibration 1,
    // would expose an icon that follows the wrong setting. The same screen is reused, so icons
    // read only once would fail from the second pair on.
    for (const Case& c :
         {Case{1, 1, "soundOn", "vibrationOn"}, Case{0, 1, "soundOff", "vibrationOn"},
          Case{1, 0, "soundOn", "vibrationOff"}, Case{0, 0, "soundOff", "vibrationOff"}}) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.vibration));
        // Changed elsewhere (the main menu's settings) while the screen was closed.
        settings->SetInt(Constants::SoundEnabled, c.sound);
        settings->SetInt(Constants::VibrationEnabled, c.vibration);
        root->SetActive(true);
        // Checked without a frame in between, so the icons must be right as soon as the screen is
        // activated.
        EXPECT_EQ(SpriteName(sound), c.soundIcon);
        EXPECT_EQ(SpriteName(vibration), c.vibrationIcon);
        root->SetActive(false);
    }
}

TEST_F(PauseTest, SwitchesFlipTheSettingAndTheIconTogether) {
    PauseFactionBattle();
    root->SetActive(true);
    // The test stores no settings itself and relies on both starting as on. If they did not, the
    // flips below would run the other way, so it stops here.
    ASSERT_EQ(SpriteName(sound), "soundOn");
    ASSERT_EQ(SpriteName(vibration), "vibrationOn");

    screen->ToggleSoundClicked();
    // The fallback is 1, so a key that was never written would read as on; getting 0 proves the
    // click stored the setting.
    EXPECT_EQ(settings->GetInt(Constants::SoundEnabled, 1), 0);
    EXPECT_FALSE(audioManager->IsSoundEnabled());
    EXPECT_EQ(SpriteName(sound), "soundOff");
    screen->ToggleVibrationClicked();
    EXPECT_EQ(settings->GetInt(Constants::VibrationEnabled, 1), 0);
    EXPECT_EQ(SpriteName(vibration), "vibrationOff");

    // A second click on each switch must bring back the first state, which rules out a handler
    // that can only turn things off.
    screen->ToggleSoundClicked();
    screen->ToggleVibrationClicked();
    EXPECT_EQ(SpriteName(sound), "soundOn");
    EXPECT_EQ(SpriteName(vibration), "vibrationOn");
    EXPECT_TRUE(game->IsVibrationEnabled());
}

// An empty difficulty also requires blank icons, which start with placeholder text and so must be
// cleared by the screen.
struct HeadingCase {
    const char* name;
    bool creative;
    std::string level;
    std::string difficulty;
    bool goBack;
};

class PauseHeading : public PauseTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(PauseHeading, FollowsTheLevelType) {
    const HeadingCase& c = GetParam();
    if (c.creative) {
        // Repeats the steps of PauseFactionBattle with a creative level, because that helper
        // selects a faction level. The reset comes before Build so the battle is set up from the
        // default creative level.
        game->SelectCreativeLevel();
        game->CreativeLevel->ResetToDefault();
        Build(false);
        LayOutLanes();
        World().GetTime().SetTimeScale(0.0f);
        BuildScreen();
    } else {
        PauseFactionBattle();
    }
    root->SetActive(true);
    Step();
    EXPECT_EQ(levelName->GetText(), c.level);
    EXPECT_EQ(difficulty->GetText(), c.difficulty);
    EXPECT_EQ(icons->GetText().empty(), c.difficulty.empty());
    EXPECT_EQ(goBack->ActiveSelf(), c.goBack);
}

// "Humans 5" is the first medium level.
INSTANTIATE_TEST_SUITE_P(
    LevelPauseUI, PauseHeading,
    ::testing::Values(HeadingCase{"Faction", false, "Humans 5", "Medium", false},
                      HeadingCase{"Creative", true, "Creative level", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    bool restart;
    int scene;
};

class PauseLeave : public PauseTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PauseLeave, AtNormalSpeed) {
    const LeaveCase& c = GetParam();
    // The target scene must be registered before the click can lead to it. Its builder creates one
    // entity, "Next", and finding that entity at the end shows the scene was really built, not
    // just that the active index changed.
    World().Scenes().Register(c.scene, "Next", [](engine::World& w) { w.CreateEntity("Next"); });
    PauseFactionBattle();
    root->SetActive(true);
    if (c.restart) {
        screen->RestartClicked();
    } else {
        screen->HomeClicked();
    }
    // Read before the next frame, so the click handler itself must restore the speed from 0 to 1.
    // The scene is checked only after a frame has run.
    EXPECT_EQ(World().GetTime().TimeScale(), 1.0f);
    Step();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), c.scene);
    EXPECT_NE(World().FindEntity("Next"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LevelPauseUI, PauseLeave,
                         ::testing::Values(LeaveCase{"Restart", true, GameManager::kBattleScene},
                                           LeaveCase{"Home", false, GameManager::kMainMenuScene}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menus_test
