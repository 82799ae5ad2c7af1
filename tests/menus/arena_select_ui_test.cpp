// The arena's card on the start menu, on the real catalogue (the arena
// opens at 12 stars, three chapters of ten levels): locked below the
// threshold with its chain, grey poster and the stars that open it (in the
// player's language, following changes), open at the threshold with the
// levels won out of all of them; only an open card tints its plank while
// pressed.
#include "menus/arena_select_ui.h"

#include "campaign_fixture.h"
#include "core/arena_data.h"
#include "platform/ui/button.h"

namespace menus_test {
namespace {

using engine::Color;
using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kPlank{0.6f, 0.4f, 0.2f, 1.0f};
constexpr Color kPressed{0.3f, 0.2f, 0.1f, 1.0f};

// Tests put the stars and the level into the game first, then activate the card's root and read
// what it shows. Build() leaves the root inactive, so the card opens fully wired and with the
// state the test chose.
class ArenaCardTest : public CampaignFixture {
protected:
    void Build() {
        engine::World::ConstructionScope scope(World());
        root = Element("Arena");
        root->SetActive(false);
        button = root->AddComponent<engine::ui::Button>();
        // The pressed colour is given to the button alone. The card has to take it from there to
        // tint the plank, which is a separate image.
        engine::ui::ColorBlock colors;
        colors.pressedColor = kPressed;
        button->SetColors(colors);
        card = root->AddComponent<ArenaSelectUI>();
        card->_arenaData = game->Arena;
        card->_poster = poster = Widget<Image>("Poster", root);
        card->_chainlock = chain = Element("Chainlock", root);
        card->_plank = plank = Widget<Image>("Plank", root);
        plank->SetColor(kPlank);
        card->_textLevelReached = line = Widget<Text>("Line", root);
    }

    // The total is set before the unlock check runs, so the check sees the new number. Call it
    // before opening the card.
    void WithStars(int stars) {
        game->TotalStarsCollectedAmount = stars;
        game->CheckUnlockFactionUnitsArena();
    }

    // Returns the plank's colour between press and release. It also fails the test if the release
    // does not leave kPlank, which holds for a locked card too, since its plank never changed.
    Color PressedPlank() {
        engine::ui::PointerEventData data;
        card->OnPointerDown(data);
        const Color pressed = plank->GetColor();
        card->OnPointerUp(data);
        EXPECT_EQ(plank->GetColor(), kPlank) << "the plank's own colour comes back";
        return pressed;
    }

    Entity* root = nullptr;
    engine::ui::Button* button = nullptr;
    ArenaSelectUI* card = nullptr;
    Image* poster = nullptr;
    Entity* chain = nullptr;
    Image* plank = nullptr;
    Text* line = nullptr;
};

TEST_F(ArenaCardTest, StaysLockedBelowTheThresholdAndOpensAtIt) {
    struct Case {
        const char* name;
        int stars;
        int levelReached;
        bool open;
        std::string line;
    };
    const std::string star = ArenaSelectUI::kStarFilledIcon;
    // Levels won are one less than LevelReached: 11 gives 10/30 and 31 gives 30/30. All rows share
    // one game and nothing here locks the arena again, so the locked row comes first and the stars
    // never fall.
    const Case cases[] = {
        {"one star short", 11, 1, false, "Unlocks at 12 " + star},
        {"at the threshold", 12, 1, true, "Level 0/30"},
        {"ten won", 12, 11, true, "Level 10/30"},
        {"ladder complete", 12, 31, true, "Level 30/30"},
    };
    // The rows with 11 and 12 stars sit on either side of this threshold and mean nothing if the
    // catalogue moves it.
    ASSERT_EQ(game->Arena->StarsToUnlock(), 12);
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithStars(c.stars);
        game->Arena->LevelReached = c.levelReached;
        root->SetActive(true);
        EXPECT_EQ(button->Interactable(), c.open);
        EXPECT_EQ(chain->ActiveSelf(), !c.open);
        EXPECT_EQ(poster->GetColor(), c.open ? Color::White() : ArenaSelectUI::kLockedPosterColor);
        EXPECT_EQ(line->GetText(), c.line);
        EXPECT_EQ(PressedPlank(), c.open ? kPressed : kPlank);
        root->SetActive(false);
    }
}

// With no stars the card stays locked, so its line is the translated unlock text.
TEST_F(ArenaCardTest, TheLockedLineFollowsTheLanguageOnlyWhileShown) {
    WithStars(0);
    Build();
    root->SetActive(true);
    ASSERT_TRUE(localization->SetSelectedLocale("de"));
    const std::string german = line->GetText();
    // The German wording is not spelled out: the line must keep the threshold and differ from the
    // English, so the translation can be reworded freely.
    EXPECT_NE(german.find("12"), std::string::npos);
    EXPECT_NE(german, "Unlocks at 12 " + std::string(ArenaSelectUI::kStarFilledIcon));
    root->SetActive(false);
    ASSERT_TRUE(localization->SetSelectedLocale("en"));
    EXPECT_EQ(line->GetText(), german) << "a hidden card does not listen";
}

}  // namespace
}  // namespace menus_test
