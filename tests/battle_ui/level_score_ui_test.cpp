// The score bars: the crossings to win in the player's language, each
// side's bar and count after its crossings, the winning crossing shown
// although the decided battle stopped time, and a hidden score that picks
// up again when shown.
#include "hud_fixture.h"

#include "core/level_data.h"
#include "platform/localization/localization.h"

namespace battle_ui_test {
namespace {

// Plays a battle won by five crossings and reads the score's own images and texts as units get
// across. SetUp registers the language before the score is made, then lays out the lanes that the
// crossings need. The tests send units over with PlayerAcross and EnemyAcross, and use RunSeconds
// to give a bar time to grow. A count can be read right after a crossing, a fill only once its
// growth has ended.
class LevelScore : public HudFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(localization.Load(battle_test::kContent).ok);
        World().SetService<engine::Localization>(&localization);
        // A level won by five crossings.
        SelectFactionLevel(0, 4);
        Build(false);
        // The fills expected below are fractions of this 5: one crossing is 0.2 and three are 0.6.
        ASSERT_EQ(level->SelectedLevelData->UnitsCrossedToWin(), 5);
        score = MakeScore();
        LayOutLanes();
    }
    float PlayerFill() const { return score->_playerScorebarForegroundImage->FillAmount(); }
    float EnemyFill() const { return score->_enemyScorebarForegroundImage->FillAmount(); }
    const std::string& PlayerCount() const { return score->_playerUnitsCrossedText->GetText(); }
    const std::string& EnemyCount() const { return score->_enemyUnitsCrossedText->GetText(); }

    engine::Localization localization;
    LevelScoreUI* score = nullptr;
};

TEST_F(LevelScore, ShowsTheCrossingsToWinInThePlayersLanguage) {
    EXPECT_EQ(score->_scoreToWinText->GetText(), "First to 5 wins");
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    // Nothing is rebuilt or stepped after the locale change, so the label has to follow it by
    // itself.
    EXPECT_EQ(score->_scoreToWinText->GetText(), "Wer zuerst 5 schafft, gewinnt");
}

TEST_F(LevelScore, EachSidesBarFillsTowardsTheCrossingsToWin) {
    EXPECT_FLOAT_EQ(PlayerFill(), 0.0f);
    EXPECT_FLOAT_EQ(EnemyFill(), 0.0f);
    EXPECT_EQ(PlayerCount(), "0");
    EXPECT_EQ(EnemyCount(), "0");

    for (int i = 0; i < 3; ++i) {
        PlayerAcross();
    }
    EXPECT_EQ(PlayerCount(), "3");
    RunSeconds(0.1);
    EXPECT_LT(PlayerFill(), 0.6f) << "the bar grows over a quarter second";
    EXPECT_GT(Scale(*score->_playerTextPulseEffectUI), 1.0f);
    // 0.1 s and 0.2 s together pass the quarter second, so the bar now rests at 3 / 5.
    RunSeconds(0.2);
    EXPECT_NEAR(PlayerFill(), 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(EnemyFill(), 0.0f);
    EXPECT_EQ(EnemyCount(), "0");

    EnemyAcross();
    RunSeconds(0.3);
    EXPECT_NEAR(EnemyFill(), 0.2f, 1e-5f);
    EXPECT_EQ(EnemyCount(), "1");
    EXPECT_NEAR(PlayerFill(), 0.6f, 1e-5f);
}

TEST_F(LevelScore, TheWinningCrossingFillsTheBarAfterTimeHasStopped) {
    for (int i = 0; i < 5; ++i) {
        PlayerAcross();
    }
    ASSERT_TRUE(level->BattleEnded());
    ASSERT_FLOAT_EQ(World().GetTime().TimeScale(), 0.0f);
    // With a time scale of 0, the bar can reach its end only if its growth does not follow the
    // battle's time.
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(PlayerFill(), 1.0f);
    EXPECT_EQ(PlayerCount(), "5");
}

TEST_F(LevelScore, HiddenItStopsItsBarAndShownAgainItCountsOn) {
    PlayerAcross();
    score->GetEntity().SetActive(false);
    // No time has run since the crossing, so the bar is still short of its target of 1 / 5.
    const float stopped = PlayerFill();
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(PlayerFill(), stopped);
    EXPECT_LT(stopped, 0.2f);
    PlayerAcross();
    EXPECT_EQ(PlayerCount(), "1") << "a hidden score misses crossings";

    score->GetEntity().SetActive(true);
    // The third crossing takes the text from 1 to 3: the score shows the battle's total and not a
    // tally of the crossings it saw.
    PlayerAcross();
    RunSeconds(0.3);
    EXPECT_EQ(PlayerCount(), "3");
    EXPECT_NEAR(PlayerFill(), 0.6f, 1e-5f);
}

}  // namespace
}  // namespace battle_ui_test
