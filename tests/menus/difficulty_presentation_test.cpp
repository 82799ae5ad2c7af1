// The difficulty row and name of a level, and the creative title: each
// difficulty fills its own number of skulls and names itself in the
// player's language, a value outside the table changes nothing, and the
// names follow a language change until they are cleared.
#include "menus/difficulty_presentation.h"

#include "platform/localization/localization.h"
#include "platform/runtime/entity.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using Difficulty = FactionLevelData::LevelDifficulty;

// Spelled out here, so a renamed skull sprite in the presentation makes the test fail.
constexpr const char* kFilled = "<sprite name=\"skullDifficultyFilled\">";
constexpr const char* kUnfilled = "<sprite name=\"skullDifficultyUnfilled\">";

// One presentation object writes into texts that live on entities of the test world. The
// constructor loads the string tables and fixes the language to English, because the expected
// names are compared word for word.
class DifficultyPresentationTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    DifficultyPresentationTest() {
        localization = World().AddService(std::make_unique<engine::Localization>());
        EXPECT_TRUE(localization->Load(GAME_CONTENT_DIR).ok);
        EXPECT_TRUE(localization->SetSelectedLocale("en"));
        icons = World().CreateEntity("Icons")->AddComponent<engine::ui::Text>();
        name = World().CreateEntity("Difficulty")->AddComponent<engine::ui::Text>();
        // Recognisable text, so that a call which writes nothing can be told from one which writes
        // an empty string.
        icons->SetText("before icons");
        name->SetText("before name");
    }

    engine::Localization* localization;
    engine::ui::Text* icons;
    engine::ui::Text* name;
    // As a member of the derived class it is destroyed before the world in the base, so the texts
    // and the localization it was bound to still exist at that moment.
    DifficultyPresentation presentation;
};

TEST_F(DifficultyPresentationTest, EachDifficultyFillsItsSkullsAndNamesItself) {
    struct Case {
        Difficulty difficulty;
        std::string icons;
        std::string name;
    };
    // Copied into strings because two plain character pointers cannot be joined with +.
    const std::string filled = kFilled;
    const std::string unfilled = kUnfilled;
    const Case cases[] = {
        {Difficulty::Easy, filled + unfilled + unfilled, "Easy"},
        {Difficulty::Medium, filled + filled + unfilled, "Medium"},
        {Difficulty::Hard, filled + filled + filled, "Hard"},
        // Outside the table: what was shown stays.
        {static_cast<Difficulty>(3), "before icons", "before name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        // The texts are shared by all rows. Without this reset the last row would find three
        // filled skulls and "Hard" left over from the row before.
        icons->SetText("before icons");
        name->SetText("before name");
        presentation.Show(c.difficulty, icons, name);
        EXPECT_EQ(icons->GetText(), c.icons);
        EXPECT_EQ(name->GetText(), c.name);
    }
}

TEST_F(DifficultyPresentationTest, NamesFollowTheLanguageUntilCleared) {
    engine::ui::Text* title = World().CreateEntity("Title")->AddComponent<engine::ui::Text>();
    presentation.Show(Difficulty::Medium, icons, name);
    presentation.ShowCreativeTitle(title);
    EXPECT_EQ(title->GetText(), "Creative level");

    // Nothing is shown again after the switch, so both texts must be updated by the language
    // change alone.
    ASSERT_TRUE(localization->SetSelectedLocale("de"));
    EXPECT_EQ(name->GetText(), "Mittel");
    EXPECT_EQ(title->GetText(), "Kreativ-Level");

    // Only the level's two texts are cleared. The title is not passed in, so it stays bound and
    // returns to English below while the name stays empty.
    presentation.Clear(icons, name);
    EXPECT_EQ(icons->GetText(), "");
    EXPECT_EQ(name->GetText(), "");
    ASSERT_TRUE(localization->SetSelectedLocale("en"));
    EXPECT_EQ(name->GetText(), "") << "a cleared name no longer follows the language";
    EXPECT_EQ(title->GetText(), "Creative level");
}

// The name is destroyed while still bound, and a frame passes before the language changes. The
// change must succeed without touching the destroyed text; the name pointer is dangling from then
// on and must not be used.
TEST_F(DifficultyPresentationTest, ATextDestroyedWhileBoundIsLeftAlone) {
    presentation.Show(Difficulty::Hard, icons, name);
    World().Destroy(&name->GetEntity());
    Step();
    EXPECT_TRUE(localization->SetSelectedLocale("de"));
}

}  // namespace
