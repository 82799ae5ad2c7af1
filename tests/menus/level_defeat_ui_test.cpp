// The defeat screen over a battle the level controller really lost, at
// time scale 0: the banners swap sides of victory, the heading follows the
// level type, and the sign pops on real time each time the screen opens.
#include "menus/level_defeat_ui.h"

#include "core/arena_data.h"
#include "screen_fixture.h"

namespace menus_test {
namespace {

// Cases are listed by their name (support/case_name.h).
using testing_support::PrintTo;

using engine::ui::Image;
using engine::ui::Text;

// A test selects a level, Lose plays the battle to its end, BuildScreen wires a screen under an
// inactive root, and activating that root opens it. The battle comes first because the screen is
// meant to open over a finished one with the clock stopped. One test checks the heading for each
// level type, the other opens the same screen twice to follow its sign.
class DefeatTest : public ScreenFixture {
protected:
    // The root goes inactive before the component is added, so the screen cannot open while its
    // widget fields are still null; the test opens it later with SetActive(true). The fixture
    // keeps the same pointers to read back what the screen wrote.
    void BuildScreen() {
        engine::World::ConstructionScope scope(World());
        root = World().CreateEntity("LevelDefeat");
        root->SetActive(false);
        screen = root->AddComponent<LevelDefeatUI>();
        screen->_textLevel = levelName = Widget<Text>(World(), root, "Level");
        screen->_textDifficultyIcons = icons = Widget<Text>(World(), root, "DifficultyIcons");
        screen->_textDifficulty = difficulty = Widget<Text>(World(), root, "Difficulty");
        // Placeholder texts give the blank cases something to prove: arena and creative levels
        // expect empty strings, which hold only if the screen clears these.
        icons->SetText("icons");
        difficulty->SetText("difficulty");
        sign = World().CreateEntity("Sign", root);
        sign->SetActive(false);
        screen->_rewardSign = sign;
        screen->_playerBanner = playerBanner = Widget<Image>(World(), root, "PlayerBanner");
        screen->_enemyBanner = enemyBanner = Widget<Image>(World(), root, "EnemyBanner");
        goBack = World().CreateEntity("GoBackCreative", root);
        goBack->SetActive(false);
        screen->_goBackCreativeButton = goBack;
    }

    // The player's side loses: enemy runners cross until the battle ends.
    void Lose(int crossings) {
        Build(false);
        LayOutLanes();
        for (int i = 0; i < crossings; ++i) {
            EnemyAcross();
        }
        ASSERT_EQ(World().GetTime().TimeScale(), 0.0f);
    }

    engine::Entity* root = nullptr;
    LevelDefeatUI* screen = nullptr;
    Text* levelName = nullptr;
    Text* icons = nullptr;
    Text* difficulty = nullptr;
    engine::Entity* sign = nullptr;
    Image* playerBanner = nullptr;
    Image* enemyBanner = nullptr;
    engine::Entity* goBack = nullptr;
};

// An empty banner name means that banner must be inactive, and an empty difficulty means the
// difficulty icons must be blank too.
struct HeadingCase {
    const char* name;
    GameManager::LevelType type;
    std::string level;
    std::string playerBanner;  // "" when hidden
    std::string enemyBanner;
    std::string difficulty;
    bool goBack;
};

class DefeatHeading : public DefeatTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(DefeatHeading, FollowsTheLevelType) {
    const HeadingCase& c = GetParam();
    switch (c.type) {
        case GameManager::LevelType::FactionLevel:
            SelectFactionLevel(0, 9);
            Lose(Level(0, 9).UnitsCrossedToWin());
            break;
        case GameManager::LevelType::ArenaLevel:
            // LevelAt(2) is expected to be titled "Arena 2", while faction titles run one above
            // their index: level 9 above is "Humans 10".
            game->SelectArenaLevel(game->Arena->LevelAt(2));
            Lose(game->Arena->LevelAt(2)->UnitsCrossedToWin());
            break;
        default:
            game->SelectCreativeLevel();
            game->CreativeLevel->ResetToDefault();
            Lose(game->CreativeLevel->UnitsCrossedToWin());
            break;
    }
    BuildScreen();
    root->SetActive(true);
    Step();
    EXPECT_EQ(levelName->GetText(), c.level);
    EXPECT_EQ(playerBanner->GetEntity().ActiveSelf(), !c.playerBanner.empty());
    EXPECT_EQ(enemyBanner->GetEntity().ActiveSelf(), !c.enemyBanner.empty());
    if (!c.playerBanner.empty()) {
        EXPECT_EQ(SpriteName(playerBanner), c.playerBanner);
        EXPECT_EQ(SpriteName(enemyBanner), c.enemyBanner);
    }
    EXPECT_EQ(difficulty->GetText(), c.difficulty);
    // The icon text itself is not pinned, only that it is empty exactly when the difficulty is:
    // "Hard" needs some icon text, an arena level none.
    EXPECT_EQ(icons->GetText().empty(), c.difficulty.empty());
    EXPECT_EQ(goBack->ActiveSelf(), c.goBack);
}

// "Humans 10" is hard and fought against the dwarves.
INSTANTIATE_TEST_SUITE_P(
    LevelDefeatUI, DefeatHeading,
    ::testing::Values(
        HeadingCase{"Faction", GameManager::LevelType::FactionLevel, "Humans 10",
                    "banners/humans_defeat", "banners/dwarves_victory", "Hard", false},
        HeadingCase{"Arena", GameManager::LevelType::ArenaLevel, "Arena 2", "", "", "", false},
        HeadingCase{"Creative", GameManager::LevelType::CreativeLevel, "Creative level", "", "", "",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefeatTest, TheSignPopsOnRealTimeEachTimeTheScreenOpens) {
    SelectFactionLevel(0, 0);
    Lose(Level(0, 0).UnitsCrossedToWin());
    BuildScreen();
    // The first pass leaves the sign at scale 1, so finding 0.75 again on the second shows that
    // every opening restarts the pop.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        root->SetActive(true);
        EXPECT_TRUE(sign->ActiveSelf());
        // No frame runs after activation, so opening the screen must itself set the starting
        // scale.
        EXPECT_FLOAT_EQ(sign->GetTransform().LocalScale().x, 0.75f);
        EXPECT_FLOAT_EQ(sign->GetTransform().LocalScale().z, 0.75f);
        // Game time is stopped, so only an unscaled clock can move the sign. It must be past 1.1
        // at 0.15 s and settled at 1 by 0.35 s.
        RunSeconds(0.15);
        EXPECT_GT(sign->GetTransform().LocalScale().x, 1.1f);
        RunSeconds(0.2);
        EXPECT_FLOAT_EQ(sign->GetTransform().LocalScale().x, 1.0f);
        root->SetActive(false);
    }
}

}  // namespace
}  // namespace menus_test
