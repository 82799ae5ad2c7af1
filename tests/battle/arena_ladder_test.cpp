// The arena ladder from the battle's side: a lost arena level neither climbs
// nor pays nor saves, and winning a chapter's tenth level opens the next
// chapter's first.
#include "core/arena_chapter_data.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "level_fixture.h"

#include <algorithm>

namespace {

class ArenaLadder : public battle_test::LevelFixture {
protected:
    // LevelReached is set to the played level so that it is the player's current rung, the one
    // whose win would climb. It and the selection must be in place before Build, which sets up the
    // selected level.
    void Play(int levelNumber) {
        game->Arena->LevelReached = levelNumber;
        game->SelectArenaLevel(game->Arena->LevelAt(levelNumber));
        Build(false);
        LayOutLanes();
    }
};

TEST_F(ArenaLadder, ALossNeitherClimbsNorPays) {
    Play(4);
    const auto lost = [this] {
        return std::find(happenings.begin(), happenings.end(), "lost") != happenings.end();
    };
    // The loop stops at the first recorded loss, and the limit of 20 keeps it finite if none ever
    // comes; the assertion after it reports that case.
    for (int i = 0; i < 20 && !lost(); ++i) {
        EnemyAcross();
    }
    ASSERT_TRUE(lost()) << "the enemy never won";
    EXPECT_EQ(game->Arena->LevelReached, 4);
    EXPECT_EQ(game->RegularCurrencyAmount(), 0);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    EXPECT_EQ(saver.saves, 0);
}

TEST_F(ArenaLadder, TheTenthWinOpensTheNextChapter) {
    Play(10);
    const ArenaLevelData* tenth = game->Arena->LevelAt(10);
    // The tenth level must be the last of its chapter, or reaching 11 would not mean a new
    // chapter.
    ASSERT_EQ(tenth, game->Arena->Chapters()[0]->Levels().back());
    // The count comes from the level's own data, so the test survives a change of balance.
    for (int i = 0; i < tenth->UnitsCrossedToWin(); ++i) {
        PlayerAcross();
    }
    EXPECT_EQ(game->Arena->LevelReached, 11);
    EXPECT_EQ(game->Arena->LevelAt(11), game->Arena->Chapters()[1]->Levels().front());
    EXPECT_EQ(game->RegularCurrencyAmount(), tenth->RegularCurrencyReward());
    EXPECT_EQ(game->SpecialCurrencyAmount(), tenth->SpecialCurrencyReward());
}

}  // namespace
