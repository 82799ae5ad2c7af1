// The victory screen over a battle the level controller really decided, at
// time scale 0 as the HUD opens it: stars light one by one with rising
// chimes, the reward sign shows what the level paid (crystals only on a
// first win that pays them), the ad offer and the continue button come last,
// arena wins show the helmet instead of stars, creative battles skip the
// show, and hiding the screen stops everything where it stands.
#include "menus/level_victory_ui.h"

#include "core/arena_data.h"
#include "monetisation/ad_manager.h"
#include "presentation/ui_effects.h"
#include "screen_fixture.h"

#include <algorithm>
#include <map>

namespace menus_test {
namespace {

// Cases are listed by their name (support/case_name.h).
using testing_support::PrintTo;

using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;

constexpr double kFrameSlack = 1.5 * testing_support::TestWorld::kFrame;

class VictoryTest : public ScreenFixture {
protected:
    // The screen as the battle scene wires it, inactive until opened.
    void BuildScreen() {
        engine::World::ConstructionScope scope(World());
        root = World().CreateEntity("LevelVictory");
        root->SetActive(false);
        root->AddComponent<engine::ui::RectTransform>();
        screen = root->AddComponent<LevelVictoryUI>();
        unfilled = Sprite("starUnfilled");
        screen->_starFilled = Sprite("starFilled");
        for (std::size_t i = 0; i < 3; ++i) {
            stars[i] = Widget<Image>(World(), root, "Star");
            stars[i]->SetSprite(unfilled);
            Pulsing(stars[i]->GetEntity());
            screen->_stars[i] = stars[i];
        }
        screen->_textLevel = levelName = Widget<Text>(World(), root, "Level");
        screen->_textDifficultyIcons = icons = Widget<Text>(World(), root, "DifficultyIcons");
        screen->_textDifficulty = difficulty = Widget<Text>(World(), root, "Difficulty");
        icons->SetText("icons");
        difficulty->SetText("difficulty");

        sign = World().CreateEntity("RewardSign", root);
        crystalRow = World().CreateEntity("Crystals", sign);
        screen->_specialCurrencyPulseEffect = Pulsing(*crystalRow);
        screen->_textSpecialCurrencyReward = crystals = Widget<Text>(World(), crystalRow, "Amount");
        coinRow = World().CreateEntity("Coins", sign);
        screen->_regularCurrencyPulseEffect = Pulsing(*coinRow);
        screen->_textRegularCurrencyReward = coins = Widget<Text>(World(), coinRow, "Amount");
        screen->_rewardSign = sign;

        ad = World().CreateEntity("RewardedAd", root);
        adPulse = ad->AddComponent<PulseEffectUI>();
        adPulse->SetEnabled(false);
        adShine = Widget<ShineEffectUI>(World(), World().CreateEntity("Button", ad), "Shine");
        adShine->SetEnabled(false);
        screen->_rewardedAd = ad;
        screen->_textRewardedAdAmount = adAmount = Widget<Text>(World(), ad, "Amount");

        continueImage = Widget<Image>(World(), root, "Continue");
        continueText = Widget<Text>(World(), &continueImage->GetEntity(), "Label");
        continueImage->SetColor({0.2f, 0.6f, 0.2f, 0.0f});
        continueText->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        screen->_continueImage = continueImage;
        screen->_continueText = continueText;

        screen->_playerBanner = playerBanner = Widget<Image>(World(), root, "PlayerBanner");
        screen->_enemyBanner = enemyBanner = Widget<Image>(World(), root, "EnemyBanner");
        screen->_helmet = helmet = Widget<Image>(World(), root, "Helmet");
        goBack = World().CreateEntity("GoBackCreative", root);
        goBack->SetActive(false);
        screen->_goBackCreativeButton = goBack;
    }

    PulseEffectUI* Pulsing(Entity& e) {
        auto* pulse = e.AddComponent<PulseEffectUI>();
        pulse->NewSize = 1.2f;
        pulse->Duration = 0.2f;
        return pulse;
    }

    // Opens the screen as the HUD does (time already stands at 0).
    void Open() {
        ASSERT_EQ(World().GetTime().TimeScale(), 0.0f);
        opened = Now();
        root->SetActive(true);
    }

    double SinceOpened() { return Now() - opened; }

    // Runs frames until `seconds` after opening, calling watch after each.
    template <typename F>
    void RunTo(double seconds, F watch) {
        while (SinceOpened() < seconds - 1e-9) {
            Step();
            watch();
        }
    }
    void RunTo(double seconds) {
        RunTo(seconds, [] {});
    }

    // The largest scale each entity reached while running to `seconds`.
    std::map<const Entity*, float> PeakScalesTo(double seconds,
                                                std::vector<const Entity*> watched) {
        std::map<const Entity*, float> peak;
        RunTo(seconds, [&] {
            for (const Entity* e : watched) {
                peak[e] = std::max(peak[e], e->GetTransform().LocalScale().x);
            }
        });
        return peak;
    }

    std::vector<double> Times(const std::string& clip) const {
        std::vector<double> out;
        for (const Heard& h : HeardSince(opened, clip)) {
            out.push_back(h.at);
        }
        return out;
    }

    // When the reward sign pops for a faction win with this many stars.
    static double SignTime(int stars) { return 0.5 + 0.4 * stars + 0.2; }

    Entity* root = nullptr;
    LevelVictoryUI* screen = nullptr;
    const engine::ui::UiSprite* unfilled = nullptr;
    std::array<Image*, 3> stars{};
    Text* levelName = nullptr;
    Text* icons = nullptr;
    Text* difficulty = nullptr;
    Entity* sign = nullptr;
    Entity* crystalRow = nullptr;
    Text* crystals = nullptr;
    Entity* coinRow = nullptr;
    Text* coins = nullptr;
    Entity* ad = nullptr;
    PulseEffectUI* adPulse = nullptr;
    ShineEffectUI* adShine = nullptr;
    Text* adAmount = nullptr;
    Image* continueImage = nullptr;
    Text* continueText = nullptr;
    Image* playerBanner = nullptr;
    Image* enemyBanner = nullptr;
    Image* helmet = nullptr;
    Entity* goBack = nullptr;
    double opened = 0.0;
};

struct StarCase {
    const char* name;
    int enemyCrossed;
    int stars;
    std::vector<float> pitches;
};

class VictoryStars : public VictoryTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(VictoryStars, LightOneByOneWithRisingChimesThenTheSignPops) {
    const StarCase& c = GetParam();
    WinFactionLevel(0, 0, 0, c.enemyCrossed);
    ASSERT_EQ(level->StarsCollected(), c.stars);
    BuildScreen();
    Open();
    EXPECT_FALSE(helmet->GetEntity().ActiveSelf());

    std::vector<const Entity*> starEntities;
    for (Image* star : stars) {
        starEntities.push_back(&star->GetEntity());
    }
    // Just before the sign is due: every star that will light has lit, and
    // the sign is still hidden.
    auto peak = PeakScalesTo(SignTime(c.stars) - 2 * kFrameSlack, starEntities);
    EXPECT_FALSE(sign->ActiveSelf());
    for (std::size_t i = 0; i < 3; ++i) {
        const bool lit = static_cast<int>(i) < c.stars;
        EXPECT_EQ(stars[i]->Sprite(), lit ? screen->_starFilled : unfilled) << "star " << i;
        EXPECT_EQ(peak[starEntities[i]] > 1.1f, lit) << "star " << i;
    }
    const std::vector<Heard> chimes = HeardSince(opened, "ui/star");
    ASSERT_EQ(chimes.size(), c.pitches.size());
    for (std::size_t i = 0; i < chimes.size(); ++i) {
        EXPECT_FLOAT_EQ(chimes[i].pitch, c.pitches[i]);
        EXPECT_NEAR(chimes[i].at, 0.5 + 0.4 * static_cast<double>(i), kFrameSlack);
    }

    RunTo(SignTime(c.stars) + kFrameSlack);
    EXPECT_TRUE(sign->ActiveSelf());
    const std::vector<double> whooshes = Times("ui/whoosh");
    ASSERT_EQ(whooshes.size(), 1u);
    EXPECT_NEAR(whooshes[0], SignTime(c.stars), kFrameSlack);
    // The sign opens small and grows past its size before settling.
    RunTo(SignTime(c.stars) + 0.15);
    EXPECT_GT(sign->GetTransform().LocalScale().x, 1.1f);
    RunTo(SignTime(c.stars) + 0.35);
    EXPECT_FLOAT_EQ(sign->GetTransform().LocalScale().x, 1.0f);
}

// "Humans 1" takes three crossings: no enemy across gives 3 stars, one
// gives 2, two give 1. The star phase lasts 0.4 s a star.
INSTANTIATE_TEST_SUITE_P(LevelVictoryUI, VictoryStars,
                         ::testing::Values(StarCase{"One", 2, 1, {1.0f}},
                                           StarCase{"Two", 1, 2, {1.0f, 1.25f}},
                                           StarCase{"Three", 0, 3, {1.0f, 1.25f, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RewardCase {
    const char* name;
    int level;
    int starsBefore;
    bool crystalRowShown;
    std::string crystalText;
    std::string coinText;
};

class VictoryRewards : public VictoryTest, public ::testing::WithParamInterface<RewardCase> {};

// Three stars each time, so the sign pops at 1.9 s.
TEST_P(VictoryRewards, TheSignShowsWhatTheLevelPaidAndPulsesEachRowShown) {
    const RewardCase& c = GetParam();
    WinFactionLevel(0, c.level, c.starsBefore, 0);
    const int coinsBefore = game->RegularCurrencyAmount();
    const int crystalsBefore = game->SpecialCurrencyAmount();
    BuildScreen();
    crystals->SetText("-");
    Open();
    const double signAt = SignTime(3);
    const double coinsAt = signAt + (c.crystalRowShown ? 0.8 : 0.6);
    // Up to just before the ad offer.
    auto peak = PeakScalesTo(coinsAt + 0.4, {crystalRow, coinRow});

    EXPECT_EQ(crystalRow->ActiveSelf(), c.crystalRowShown);
    EXPECT_EQ(crystals->GetText(), c.crystalText);
    EXPECT_EQ(coins->GetText(), c.coinText);
    EXPECT_EQ(peak[crystalRow] > 1.1f, c.crystalRowShown);
    EXPECT_GT(peak[coinRow], 1.1f);
    // Sign, crystals when shown, then coins, 0.2 s apart after a 0.6 s pause.
    std::vector<double> expected{signAt};
    if (c.crystalRowShown) {
        expected.push_back(signAt + 0.6);
    }
    expected.push_back(coinsAt);
    const std::vector<double> whooshes = Times("ui/whoosh");
    ASSERT_EQ(whooshes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(whooshes[i], expected[i], kFrameSlack) << "whoosh " << i;
    }
    // The level controller credited the battle; the screen only shows it.
    RunTo(8.0);
    EXPECT_EQ(game->RegularCurrencyAmount(), coinsBefore);
    EXPECT_EQ(game->SpecialCurrencyAmount(), crystalsBefore);
}

// "Humans 4" pays 210 coins and 5 crystals for the first win and 65 coins
// for a replay; "Humans 1" pays no crystals at all.
INSTANTIATE_TEST_SUITE_P(
    LevelVictoryUI, VictoryRewards,
    ::testing::Values(RewardCase{"FirstWinWithCrystals", 3, 0, true, "5", "210"},
                      RewardCase{"FirstWinWithoutCrystals", 0, 0, false, "-", "120"},
                      RewardCase{"ReplayAfterOneStar", 3, 1, false, "-", "65"},
                      RewardCase{"Replay", 3, 2, false, "-", "65"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VictoryTest, TheAdOfferAndThenTheContinueButtonComeLast) {
    WinFactionLevel(0, 0, 0, 0);
    BuildScreen();
    Open();
    // Coins pulse 0.6 s after the sign; the offer follows 0.5 s later.
    const double offerAt = SignTime(3) + 0.6 + 0.5;
    const double effectsAt = offerAt + 1.0;
    const double continueAt = effectsAt + 0.5;
    bool continueEarly = false;
    bool offerEarly = false;
    RunTo(offerAt - kFrameSlack, [&] {
        continueEarly |= continueImage->GetEntity().ActiveSelf();
        offerEarly |= ad->ActiveSelf();
    });
    EXPECT_FALSE(offerEarly);
    RunTo(offerAt + kFrameSlack);
    EXPECT_TRUE(ad->ActiveSelf());
    EXPECT_EQ(Times("ui/whoosh").size(), 3u);
    EXPECT_NEAR(Times("ui/whoosh").back(), offerAt, kFrameSlack);
    RunTo(offerAt + 0.2);
    EXPECT_GT(ad->GetTransform().LocalScale().x, 1.1f);

    RunTo(effectsAt - kFrameSlack,
          [&] { continueEarly |= continueImage->GetEntity().ActiveSelf(); });
    EXPECT_FLOAT_EQ(ad->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(adPulse->Enabled());
    EXPECT_FALSE(adShine->Enabled());
    RunTo(effectsAt + kFrameSlack);
    EXPECT_TRUE(adPulse->Enabled());
    EXPECT_TRUE(adShine->Enabled());

    RunTo(continueAt - kFrameSlack,
          [&] { continueEarly |= continueImage->GetEntity().ActiveSelf(); });
    EXPECT_FALSE(continueEarly) << "the continue button showed before the end";
    // Halfway: linear, where an eased fade would be well past 0.6.
    RunTo(continueAt + 0.25);
    EXPECT_TRUE(continueImage->GetEntity().ActiveSelf());
    EXPECT_NEAR(continueImage->GetColor().a, 0.5f, 0.1f);
    EXPECT_NEAR(continueText->GetColor().a, 0.5f, 0.1f);
    RunTo(continueAt + 0.6);
    EXPECT_FLOAT_EQ(continueImage->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(continueText->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(continueImage->GetColor().g, 0.6f) << "only the opacity fades";
}

TEST_F(VictoryTest, AFactionWinNamesTheLevelRaisesThePlayersBannerAndPricesTheAd) {
    World().CreateEntity("AdManager")->AddComponent<AdManager>();
    WinFactionLevel(0, 3, 0, 0);
    BuildScreen();
    Open();
    Step();
    EXPECT_EQ(levelName->GetText(), "Humans 4");
    EXPECT_EQ(SpriteName(playerBanner), "banners/humans_victory");
    EXPECT_EQ(SpriteName(enemyBanner), "banners/orcs_defeat");
    EXPECT_EQ(difficulty->GetText(), "Easy");
    EXPECT_NE(icons->GetText().find("skullDifficultyFilled"), std::string::npos);
    // Twice the first win's 210 coins.
    EXPECT_EQ(adAmount->GetText(), "420<sprite name=\"regularCurrency\">");
    EXPECT_FALSE(goBack->ActiveSelf());
}

struct ArenaCase {
    const char* name;
    int level;
    bool crystalRowShown;
    std::string crystalText;
    std::string coinText;
};

class ArenaVictory : public VictoryTest, public ::testing::WithParamInterface<ArenaCase> {};

TEST_P(ArenaVictory, ShowsTheHelmetInsteadOfStarsAndTheArenasRewards) {
    const ArenaCase& c = GetParam();
    ArenaLevelData* arena = game->Arena->LevelAt(c.level);
    ASSERT_NE(arena, nullptr);
    WinArenaLevel(arena);
    BuildScreen();
    crystals->SetText("-");
    helmet->GetEntity().SetActive(false);
    Open();
    Step();
    EXPECT_TRUE(helmet->GetEntity().ActiveSelf());
    for (Image* star : stars) {
        EXPECT_FALSE(star->GetEntity().ActiveSelf());
    }
    EXPECT_EQ(levelName->GetText(), arena->Name());
    EXPECT_FALSE(playerBanner->GetEntity().ActiveSelf());
    EXPECT_FALSE(enemyBanner->GetEntity().ActiveSelf());
    EXPECT_EQ(icons->GetText(), "");
    EXPECT_EQ(difficulty->GetText(), "");

    // Sign at 0.5 s, crystals when shown at 1.1 s, coins 0.2 s later or at 1.1 s.
    const double coinsAt = c.crystalRowShown ? 1.3 : 1.1;
    // Up to just before the ad offer.
    auto peak = PeakScalesTo(coinsAt + 0.4, {crystalRow, coinRow});
    EXPECT_TRUE(HeardSince(opened, "ui/star").empty());
    EXPECT_EQ(crystalRow->ActiveSelf(), c.crystalRowShown);
    EXPECT_EQ(crystals->GetText(), c.crystalText);
    EXPECT_EQ(coins->GetText(), c.coinText);
    EXPECT_EQ(peak[crystalRow] > 1.1f, c.crystalRowShown);
    EXPECT_GT(peak[coinRow], 1.1f);
    std::vector<double> expected{0.5};
    if (c.crystalRowShown) {
        expected.push_back(1.1);
    }
    expected.push_back(coinsAt);
    const std::vector<double> whooshes = Times("ui/whoosh");
    ASSERT_EQ(whooshes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(whooshes[i], expected[i], kFrameSlack) << "whoosh " << i;
    }
    // The same ending as a campaign win: offer 0.5 s after the coins, continue 1.5 s later.
    const double continueAt = coinsAt + 0.5 + 1.5;
    RunTo(continueAt - kFrameSlack);
    EXPECT_TRUE(ad->ActiveSelf());
    EXPECT_FALSE(continueImage->GetEntity().ActiveSelf());
    RunTo(continueAt + 0.6);
    EXPECT_FLOAT_EQ(continueImage->GetColor().a, 1.0f);
}

// Arena 1 pays 170 coins and no crystals; Arena 5 pays 250 coins and 3 crystals.
INSTANTIATE_TEST_SUITE_P(LevelVictoryUI, ArenaVictory,
                         ::testing::Values(ArenaCase{"NoCrystals", 1, false, "-", "170"},
                                           ArenaCase{"WithCrystals", 5, true, "3", "250"}),
                         [](const auto& info) { return std::string(info.param.name); });

class NoShowVictory : public VictoryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoShowVictory, OffersContinueAtOnceAndPlaysNothing) {
    if (GetParam()) {
        game->SelectCreativeLevel();
        game->CreativeLevel->ResetToDefault();
        Decide(game->CreativeLevel->UnitsCrossedToWin());
    } else {
        World().GetTime().SetTimeScale(0.0f);
    }
    BuildScreen();
    Open();
    Step();
    EXPECT_TRUE(continueImage->GetEntity().ActiveSelf());
    EXPECT_FLOAT_EQ(continueImage->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(continueText->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(continueImage->GetColor().g, 0.6f) << "only the opacity changes";
    EXPECT_TRUE(goBack->ActiveSelf());
    EXPECT_EQ(levelName->GetText(), "Creative level");
    EXPECT_FALSE(playerBanner->GetEntity().ActiveSelf());
    EXPECT_FALSE(enemyBanner->GetEntity().ActiveSelf());
    EXPECT_EQ(icons->GetText(), "");
    EXPECT_EQ(difficulty->GetText(), "");
    RunTo(8.0);
    EXPECT_TRUE(HeardSince(opened).empty());
    EXPECT_FALSE(sign->ActiveSelf());
    EXPECT_FALSE(ad->ActiveSelf());
    EXPECT_EQ(adAmount->GetText(), "");
}

// A creative battle, and a screen opened with no level type selected.
INSTANTIATE_TEST_SUITE_P(LevelVictoryUI, NoShowVictory, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Creative" : "NoLevelType");
});

TEST_F(VictoryTest, HidingTheScreenStopsTheShowWhereItStands) {
    WinFactionLevel(0, 0, 0, 0);
    BuildScreen();
    const double continueAt = SignTime(3) + 0.6 + 0.5 + 1.5;
    // Mid-stars, and mid-way through the continue button's fade.
    for (const double hideAt : {0.95, continueAt + 0.25}) {
        SCOPED_TRACE(hideAt);
        Open();
        RunTo(hideAt);
        const std::size_t heard = backend->Plays().size();
        const float alpha = continueImage->GetColor().a;
        const float labelAlpha = continueText->GetColor().a;
        root->SetActive(false);
        for (int i = 0; i < 300; ++i) {
            Step();
        }
        EXPECT_EQ(backend->Plays().size(), heard) << "nothing more is heard";
        EXPECT_FLOAT_EQ(continueImage->GetColor().a, alpha) << "the fade is killed, not completed";
        EXPECT_FLOAT_EQ(continueText->GetColor().a, labelAlpha);
    }
    EXPECT_GT(continueImage->GetColor().a, 0.2f);
    EXPECT_LT(continueImage->GetColor().a, 0.8f);

    // Opened again, it starts over from its opening state.
    Open();
    EXPECT_FALSE(sign->ActiveSelf());
    EXPECT_FLOAT_EQ(sign->GetTransform().LocalScale().x, 0.75f);
    EXPECT_FLOAT_EQ(sign->GetTransform().LocalScale().z, 0.75f);
    EXPECT_FALSE(ad->ActiveSelf());
    EXPECT_FLOAT_EQ(ad->GetTransform().LocalScale().y, 0.5f);
    EXPECT_FALSE(continueImage->GetEntity().ActiveSelf());
    RunTo(0.5 + kFrameSlack);
    EXPECT_EQ(Times("ui/star").size(), 1u);
}

TEST_F(VictoryTest, ContinueGoesToTheMainMenuAtNormalSpeed) {
    World().Scenes().Register(GameManager::kMainMenuScene, "MainMenu",
                              [](engine::World& w) { w.CreateEntity("MainMenuRoot"); });
    WinFactionLevel(0, 0, 0, 0);
    BuildScreen();
    Open();
    screen->ContinueClicked();
    EXPECT_EQ(World().GetTime().TimeScale(), 1.0f);
    Step();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
    EXPECT_NE(World().FindEntity("MainMenuRoot"), nullptr);
}

}  // namespace
}  // namespace menus_test
