// The arena screen on the real catalogue (three chapters of ten levels:
// Bronze, Silver and Golden Ring, whose last levels pay 350, 550 and 750
// coins): the chapter of the level to play next, its backdrop, name and
// number, a dot a level (won, next, ahead) numbered across chapters, the
// chapter's final reward, and once the ladder is complete the last chapter
// all won, "MAX", no reward and no way to start a level.
#include "menus/arena_menu_ui.h"

#include "campaign_fixture.h"
#include "core/arena_chapter_data.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "menus/arena_level_dot_ui.h"
#include "platform/ui/button.h"

namespace menus_test {
namespace {

using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;

// Each test wires the screen while its root is off, sets the arena's LevelReached, then activates
// the root and reads the widgets back. The screen takes its look from the game at activation, so
// the level has to be set first. The widgets belong to the world; the pointers kept here only look
// at them.
class ArenaMenuTest : public CampaignFixture {
protected:
    // Call once per test: the dot vectors are appended to, so a second call would leave twenty
    // entries and Dots() would return twenty letters. The root goes inactive before the component
    // is added, so that nothing opens until every field below is wired.
    void Build() {
        engine::World::ConstructionScope scope(World());
        root = Element("Arena");
        root->SetActive(false);
        menu = root->AddComponent<ArenaMenuUI>();
        menu->_arenaData = game->Arena;
        menu->_arenaBackground = background = Widget<Image>("Background", root);
        menu->_arenaName = name = Widget<Text>("Name", root);
        menu->_textChapterReached = chapter = Widget<Text>("Chapter", root);
        menu->_textLevelReached = levelReached = Widget<Text>("LevelReached", root);
        // Dots are added in level order, so index k stands for the level k + 1 of the shown
        // chapter. The image and number are only children of the dot; no field of the dot is set
        // here.
        for (int k = 0; k < 10; ++k) {
            Entity* dot = Element(("Dot" + std::to_string(k)).c_str(), root);
            dotImages.push_back(Widget<Image>("Shield", dot));
            dotTexts.push_back(Widget<Text>("Number", dot));
            menu->_arenaLevelDots.emplace_back(dot->AddComponent<ArenaLevelDotUI>());
        }
        // Dots() turns these three names back into letters, so a name changed here must change
        // there too.
        menu->_completed = Sprite("arena/dot_completed");
        menu->_reached = Sprite("arena/dot_reached");
        menu->_notCompleted = Sprite("arena/dot_locked");
        // The returned sprites are dropped because registering them is enough: the backdrop is
        // then found by its name, chapter_1 for chapter index 0.
        for (int c = 1; c <= 3; ++c) {
            Sprite("arena/chapter_" + std::to_string(c));
        }
        Entity* playEntity = Element("Play", root);
        playImage = playEntity->AddComponent<Image>();
        play = playEntity->AddComponent<engine::ui::Button>();
        play->SetTargetGraphic(playImage);
        menu->_playButton = play;
        rewardRow = Element("FinalReward", root);
        menu->_textFinalChapterLevelRegularCurrencyReward = reward =
            Widget<Text>("Amount", rewardRow);
        menu->_ladderComplete = complete = Element("LadderComplete", root);
        // Hidden at first, so the finished rows show that the screen itself turns it on.
        complete->SetActive(false);
    }

    // The dots as letters: c won, r next, n ahead.
    std::string Dots() const {
        std::string out;
        for (const Image* image : dotImages) {
            const std::string sprite = SpriteName(image);
            // An unknown sprite, or none at all, becomes '?', which matches no expected string and
            // shows which dot went wrong.
            out += sprite == "arena/dot_completed" ? 'c'
                   : sprite == "arena/dot_reached" ? 'r'
                   : sprite == "arena/dot_locked"  ? 'n'
                                                   : '?';
        }
        return out;
    }

    Entity* root = nullptr;
    ArenaMenuUI* menu = nullptr;
    Image* background = nullptr;
    Text* name = nullptr;
    Text* chapter = nullptr;
    Text* levelReached = nullptr;
    std::vector<Image*> dotImages;
    std::vector<Text*> dotTexts;
    Image* playImage = nullptr;
    engine::ui::Button* play = nullptr;
    Entity* rewardRow = nullptr;
    Text* reward = nullptr;
    Entity* complete = nullptr;
};

TEST_F(ArenaMenuTest, ShowsTheChapterOfTheNextLevelItsDotsAndItsFinalReward) {
    struct Case {
        int levelReached;
        int chapterIndex;
        std::string chapterName;
        std::string dots;
        std::string level;
        bool finished;
        std::string reward;
    };
    const std::string coin = ArenaMenuUI::kRegularCurrencyIcon;
    // LevelReached is the next level to play, counted from 1. Level 11 gives (11 - 1) / 10 =
    // chapter index 1 and dot 0, hence "r" first; 31 is one past the last level, so the chapter
    // stays at index 2 with every dot won.
    const Case cases[] = {
        {1, 0, "Bronze Ring", "rnnnnnnnnn", "Level 1", false, "350" + coin},
        {4, 0, "Bronze Ring", "cccrnnnnnn", "Level 4", false, "350" + coin},
        {10, 0, "Bronze Ring", "cccccccccr", "Level 10", false, "350" + coin},
        {11, 1, "Silver Ring", "rnnnnnnnnn", "Level 11", false, "550" + coin},
        {30, 2, "Golden Ring", "cccccccccr", "Level 30", false, "750" + coin},
        {31, 2, "Golden Ring", "cccccccccc", "MAX", true, ""},
        // A saved level far past the end still reads as the last chapter.
        {45, 2, "Golden Ring", "cccccccccc", "MAX", true, ""},
    };
    // The finished rows hold only for thirty levels; with more, 31 would be an ordinary level.
    ASSERT_EQ(game->Arena->MaxLevel(), 30);
    Build();
    // Set once, not per row: an unfinished row placed after a finished one would also require the
    // screen to bring this colour back.
    const engine::Color playColor{0.2f, 0.7f, 0.2f, 1.0f};
    playImage->SetColor(playColor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelReached);
        game->Arena->LevelReached = c.levelReached;
        // Without this the row for 31 would still hold the "750" of the row for 30, and the empty
        // reward could not be told from a stale one.
        reward->SetText("");
        root->SetActive(true);
        EXPECT_EQ(menu->CalculateCurrentChapterIndex(), c.chapterIndex);
        EXPECT_EQ(SpriteName(background), "arena/chapter_" + std::to_string(c.chapterIndex + 1));
        EXPECT_EQ(name->GetText(), c.chapterName);
        EXPECT_EQ(chapter->GetText(), "Chapter " + std::to_string(c.chapterIndex + 1));
        EXPECT_EQ(Dots(), c.dots);
        // Numbers run on across chapters: chapter index 1 shows 11 on its first dot and 20 on its
        // last.
        EXPECT_EQ(dotTexts.front()->GetText(), std::to_string(c.chapterIndex * 10 + 1));
        EXPECT_EQ(dotTexts.back()->GetText(), std::to_string(c.chapterIndex * 10 + 10));
        EXPECT_EQ(levelReached->GetText(), c.level);
        EXPECT_EQ(rewardRow->ActiveSelf(), !c.finished);
        EXPECT_EQ(complete->ActiveSelf(), c.finished);
        EXPECT_EQ(reward->GetText(), c.reward);
        EXPECT_EQ(play->Interactable(), !c.finished);
        EXPECT_EQ(playImage->GetColor(), c.finished ? ArenaMenuUI::kFinishedPlayColor : playColor);
        // Closing makes the next row's SetActive(true) a real opening, which is what recomputes
        // the screen.
        root->SetActive(false);
    }
}

// Level 12 lies in the second chapter, so the line must keep its number as well as change its
// words. The screen is not reopened after the switch, so the text has to follow the change itself.
TEST_F(ArenaMenuTest, TheChapterLineFollowsTheLanguage) {
    game->Arena->LevelReached = 12;
    Build();
    root->SetActive(true);
    ASSERT_TRUE(localization->SetSelectedLocale("fr"));
    EXPECT_EQ(chapter->GetText(), "Chapitre 2");
}

}  // namespace
}  // namespace menus_test
