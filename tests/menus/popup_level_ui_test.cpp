// The level popup on the real catalogue, string tables, local ad network
// and analytics sink: it shows the level's stars in its own two-line
// layout, both victory banners, the difficulty and what the next win pays
// (first win or replay); the play button reports the start; a boost ad
// that cannot be shown says so with a toast and starts nothing, one that
// was watched starts the level, and other placements' ads are none of its
// business. Closed, it hears no ads.
#include "menus/popup_level_ui.h"

#include "campaign_fixture.h"
#include "menus/map_menu_ui.h"
#include "menus/pinchable_scroll_view.h"
#include "presentation/toast_ui.h"
#include "presentation/ui_effects.h"

#include <algorithm>

namespace menus_test {
namespace {

using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;
using Fill = engine::AdNetworkSettings::Fill;

// The star texts are compared as raw tags, so these must match the popup's output character for
// character.
const std::string kFilled = "<sprite name=\"starFilled\">";
const std::string kUnfilled = "<sprite name=\"starUnfilled\">";

class PopupLevelTest : public CampaignFixture {
protected:
    // The faction is chosen before the menu is built, and Level(0, n) in the tests belongs to that
    // same faction.
    PopupLevelTest() { game->SelectFaction(&Faction(0)); }

    // The map menu with the humans' map and the popup in the main menu's
    // popup slot; the popup is opened separately, as the hub does.
    void Build() {
        // The map root is active from the start while its references are still being filled in, so
        // all the wiring happens inside one construction scope.
        engine::World::ConstructionScope scope(World());
        Entity* mapRoot = Element("MapMenu");
        map = mapRoot->AddComponent<MapMenuUI>();
        for (int i = 1; i <= 4; ++i) {
            Entity* panel = Element(("Map" + std::to_string(i)).c_str(), mapRoot);
            map->_maps.emplace_back(panel->GetComponent<engine::ui::RectTransform>());
        }

        popupRoot = Element("PopupLevel");
        // Hidden before the component is added, so the popup first becomes active in OpenFor, once
        // a level has been chosen.
        popupRoot->SetActive(false);
        popup = popupRoot->AddComponent<PopupLevelUI>();
        pulse = popupRoot->AddComponent<PulseEffectUI>();
        pulse->NewSize = 1.2f;
        pulse->Duration = 0.4f;
        popup->_pulseEffectUI = pulse;
        popup->_textStarsCollected = stars = Widget<Text>("Stars", popupRoot);
        popup->_textLevel = levelName = Widget<Text>("Level", popupRoot);
        popup->_textDifficultyIcons = icons = Widget<Text>("DifficultyIcons", popupRoot);
        popup->_textDifficulty = difficulty = Widget<Text>("Difficulty", popupRoot);
        crystalRow = Element("CrystalRow", popupRoot);
        // The popup is given only the amount text inside this row, not the row itself. The row
        // starts hidden and must appear only when crystals are paid.
        crystalRow->SetActive(false);
        popup->_textSpecialCurrencyAmountReward = crystals = Widget<Text>("Amount", crystalRow);
        Entity* coinRow = Element("CoinRow", popupRoot);
        popup->_textRegularCurrencyAmountReward = coins = Widget<Text>("Amount", coinRow);
        popup->_playerBanner = playerBanner = Widget<Image>("PlayerBanner", popupRoot);
        popup->_enemyBanner = enemyBanner = Widget<Image>("EnemyBanner", popupRoot);
        // The two point at each other: a tap on the map menu fills the popup, and the popup holds
        // the map menu in turn.
        popup->_mapMenuUI = map;
        map->_popupLevelUI = popup;

        Entity* toastEntity = Element("ToastError");
        toastEntity->SetActive(false);
        toastEntity->AddComponent<Image>();
        toastText = Widget<Text>("Message", toastEntity);
        toast = toastEntity->AddComponent<ToastUI>();
        popup->_toast = toast;
    }

    // A tap on the level's city, then the hub opens the popup.
    void OpenFor(FactionLevelData& level) {
        // The level is handed over while the popup is still inactive, so it already has its
        // content when it is shown.
        map->ButtonFactionLevelClicked(&level);
        popupRoot->SetActive(true);
    }

    bool Toasted() const { return toast->GetEntity().ActiveSelf(); }
    // True only between the request and the step that carries out the load. Tests that step
    // afterwards look at the active scene index as well or instead.
    bool LevelStarting() { return World().Scenes().LoadPending(); }

    MapMenuUI* map = nullptr;
    Entity* popupRoot = nullptr;
    PopupLevelUI* popup = nullptr;
    PulseEffectUI* pulse = nullptr;
    Text* stars = nullptr;
    Text* levelName = nullptr;
    Text* icons = nullptr;
    Text* difficulty = nullptr;
    Entity* crystalRow = nullptr;
    Text* crystals = nullptr;
    Text* coins = nullptr;
    Image* playerBanner = nullptr;
    Image* enemyBanner = nullptr;
    ToastUI* toast = nullptr;
    Text* toastText = nullptr;
};

// One popup is reused for all cases, so anything left over from the previous level would show up
// as a wrong value. The level column counts from zero: 3 is Humans 4 and 9 is Humans 10.
TEST_F(PopupLevelTest, ShowsTheLevelItsStarsDifficultyAndWhatTheNextWinPays) {
    struct Case {
        const char* name;
        int level;
        int stars;
        // The first line holds one star and the second holds two. They fill from the lower left,
        // then the top, then the lower right, so one star gives an empty top above a filled and an
        // empty one. With no stars the text is empty.
        std::string starsText;
        std::string coins;
        // Crystals are due only on a first win. Humans 4 shows 210 coins and 5 crystals at zero
        // stars, but at one star it shows 65 coins and the row stays hidden.
        bool crystalRow;
        std::string crystals;
        std::string enemyBanner;
        std::string difficulty;
    };
    // Humans 1 pays 120 coins on its first win and no crystals, 35 a replay;
    // Humans 4 pays 210 and 5 crystals, 65 a replay; Humans 10 is hard and
    // pays 115 a replay.
    const Case cases[] = {
        {"never won, no crystals", 0, 0, "", "120", false, "", "banners/orcs_victory", "Easy"},
        {"never won, crystals", 3, 0, "", "210", true, "5", "banners/orcs_victory", "Easy"},
        {"one star", 3, 1, kUnfilled + "\n" + kFilled + kUnfilled, "65", false, "",
         "banners/orcs_victory", "Easy"},
        {"two stars", 0, 2, kFilled + "\n" + kFilled + kUnfilled, "35", false, "",
         "banners/orcs_victory", "Easy"},
        {"three stars", 9, 3, kFilled + "\n" + kFilled + kFilled, "115", false, "",
         "banners/dwarves_victory", "Hard"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FactionLevelData& level = Level(0, c.level);
        level.Unlocked = true;
        level.StarsCollected = c.stars;
        // The placeholder proves that a level without stars clears the text instead of leaving it
        // alone.
        stars->SetText("before");
        // Emptied by the test because the second case leaves "5" here, while the replay cases
        // after it expect no amount.
        crystals->SetText("");
        OpenFor(level);
        EXPECT_EQ(levelName->GetText(), level.Name());
        EXPECT_EQ(stars->GetText(), c.starsText);
        EXPECT_EQ(coins->GetText(), c.coins);
        EXPECT_EQ(crystalRow->ActiveSelf(), c.crystalRow);
        EXPECT_EQ(crystals->GetText(), c.crystals);
        EXPECT_EQ(SpriteName(playerBanner), "banners/humans_victory");
        EXPECT_EQ(SpriteName(enemyBanner), c.enemyBanner);
        EXPECT_EQ(icons->GetText(), *DifficultyPresentation::Icons(level.Difficulty()));
        EXPECT_EQ(difficulty->GetText(), c.difficulty);
        // The hub's close button.
        popupRoot->SetActive(false);
        // ActiveSelf is the row's own flag, which hiding the parent does not change, so the popup
        // has to switch the row off itself. The second case, where the row was on, is the one that
        // exercises this.
        EXPECT_FALSE(crystalRow->ActiveSelf()) << "a closed popup hides the crystal row";
    }
}

TEST_F(PopupLevelTest, PulsesOnceWhenFilled) {
    Build();
    OpenFor(Level(0, 0));
    float peak = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Step();
        // The scale is sampled once a frame and may miss the exact top of 1.2, so the check below
        // asks only for more than 1.1. Sampling goes on after the pulse, so the final scale of 1
        // shows that it has ended.
        peak = std::max(peak, popupRoot->GetTransform().LocalScale().x);
    }
    EXPECT_GT(peak, 1.1f);
    EXPECT_FLOAT_EQ(popupRoot->GetTransform().LocalScale().x, 1.0f) << "once, not forever";
}

TEST_F(PopupLevelTest, ThePlayButtonReportsTheStartWithoutAnAd) {
    StartAnalytics();
    Build();
    OpenFor(Level(0, 1));
    // Reporting and starting are two separate calls, and the report alone does not start the
    // level. The whole list of sent events is compared, so a duplicate would fail too.
    popup->ButtonPlayLevelClickedAnalytics();
    map->ButtonPlayLevelClicked();
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{R"(levelStarted {"levelName":"Humans 2","adWatched":false})"}));
    EXPECT_TRUE(LevelStarting());
}

TEST_F(PopupLevelTest, ABoostAdThatCannotBeShownToastsAndStartsNothing) {
    StartAds(Fill::Never);
    StartAnalytics();
    Build();
    OpenFor(Level(0, 0));
    // Earlier actions may already have played the click, so only the increase is checked.
    const int clicksBefore = Played("ui/click");
    popup->WatchAdClicked();
    EXPECT_EQ(Played("ui/click"), clicksBefore + 1);
    ASSERT_TRUE(Toasted());
    EXPECT_EQ(toast->ErrorMessage(), "No connection. Please try again later.");
    EXPECT_EQ(toastText->GetText(), toast->ErrorMessage());
    // A start might come a few frames late. The pending flag catches a load still queued, and the
    // scene index one that has already happened.
    Step(3);
    EXPECT_FALSE(LevelStarting());
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
    EXPECT_TRUE(popupRoot->ActiveSelf()) << "the popup stays open";
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PopupLevelTest, AWatchedBoostAdStartsTheLevelAndReportsTheAd) {
    StartAds();
    StartAnalytics();
    Build();
    OpenFor(Level(0, 0));
    popup->WatchAdClicked();
    FinishAd();
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{R"(levelStarted {"levelName":"Humans 1","adWatched":true})"}));
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kBattleScene);
    // The map's place is stored on this route too, so a start through an ad can return to the same
    // view as an ordinary one.
    EXPECT_TRUE(game->CurrentMapRectData.DataPopulated);
    // The reward outlasts the change of scene, so it can still be read in the battle. It is
    // asserted first because the next check dereferences it.
    ASSERT_TRUE(AdManager::Instance->AdReward());
    EXPECT_EQ(AdManager::Instance->AdReward()->RewardType(),
              AdManager::RewardType::LevelStartBoost);
}

TEST_F(PopupLevelTest, AdsOfOtherPlacementsAreIgnored) {
    StartAds();
    StartAnalytics();
    Build();
    OpenFor(Level(0, 0));
    AdManager::Instance->ShowRewardedAds(AdManager::PlacementFreeCoinsMenu);
    FinishAd();
    // Confirms that the other placement's ad was the one requested; without this, the unchanged
    // scene and empty event list could simply mean that no ad ran.
    EXPECT_EQ(AdManager::Instance->CurrentPlacement(), AdManager::PlacementFreeCoinsMenu);
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PopupLevelTest, AClosedPopupHearsNoAds) {
    StartAds();
    Build();
    OpenFor(Level(0, 0));
    popupRoot->SetActive(false);
    // Raised by hand, so no real ad failure is needed. An open popup answers a failed ad with the
    // toast.
    AdManager::Instance->OnShowAdFailed.Raise();
    EXPECT_FALSE(Toasted());
    // This is the popup's own placement, which starts the level when the popup is open, so only
    // its being closed can explain why the scene stays the same.
    AdManager::Instance->ShowRewardedAds(AdManager::PlacementLevelStartBoost);
    FinishAd();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
}

}  // namespace
}  // namespace menus_test
