// The title and loading screen over start-up: it outlives the start-up
// scene's own build, fills its bar while the game loads, takes the
// language's texts once the tables are in, and is gone once the next scene
// is in.
#include "scenes/startup/title_screen.h"

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

class TitleScreenOverStartup : public ::testing::Test, public testing_support::TestWorld {
protected:
    TitleScreenOverStartup() {
        engine::Input::Install(World());
        engine::ui::UiSystem::Install(World());
        for (int scene : {GameManager::kStartupScene, GameManager::kMainMenuScene}) {
            World().Scenes().Register(scene, "Scene" + std::to_string(scene),
                                      [](engine::World& w) { w.CreateEntity("SceneContent"); });
        }
        root = game::BuildTitleScreen(World());
        screen = root->GetComponent<game::TitleScreen>();
    }

    // Asks the world by name: once the screen is gone, root and screen point at nothing usable.
    bool Present() { return World().FindEntity("TitleScreen", true) != nullptr; }

    engine::Entity* root = nullptr;
    game::TitleScreen* screen = nullptr;
};

TEST_F(TitleScreenOverStartup, StaysThroughStartUpWithItsBarFillingAndGoesWithTheMenu) {
    World().Scenes().LoadScene(GameManager::kStartupScene);
    RunSeconds(1.0);
    ASSERT_TRUE(Present());
    const float early = screen->_bar->FillAmount();
    RunSeconds(1.0);
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(screen->_bar->FillAmount(), early);
    // Still short of full, since loading ends with the next scene and not with the clock.
    EXPECT_LT(screen->_bar->FillAmount(), 1.0f);

    World().Scenes().LoadScene(GameManager::kMainMenuScene);
    Step(2);
    EXPECT_FALSE(Present()) << "the menu's first frame is all the player's";
    // The marker proves the menu was built, so the screen did not vanish with nothing behind it.
    EXPECT_NE(World().FindEntity("SceneContent", true), nullptr);
}

TEST_F(TitleScreenOverStartup, TakesTheLanguagesTextsOnceTheTablesAreLoaded) {
    Step();
    // No localization service exists yet, so the text stays empty instead of showing a key.
    EXPECT_EQ(screen->_loading->GetText(), "");
    auto* localization = World().AddService(std::make_unique<engine::Localization>());
    ASSERT_TRUE(localization->Load(GAME_CONTENT_DIR).errors.empty());
    ASSERT_TRUE(localization->SetSelectedLocale("de"));
    Step();
    EXPECT_EQ(screen->_loading->GetText(), "Wird geladen…");
    EXPECT_EQ(screen->_title->GetText(), "Lane Battle");
}

}  // namespace
