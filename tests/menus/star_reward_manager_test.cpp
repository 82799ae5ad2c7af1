// The star-reward overlay on the real catalogue's items: progress bars
// between milestones, which milestones can be claimed, a plain claim that
// pays once (flag, save, badge event, analytics), every reward kind going
// where it belongs, and the ad claim that pays twice only once the ad has
// earned, or tells the player when there is no ad. The hub holds the popup
// slot; saves are counted.
#include "menus/star_reward_manager.h"
#include "campaign_fixture.h"
#include "core/save_requester.h"
#include "menus/game_manager_ui.h"
#include "menus/popup_star_reward_ad.h"
#include "menus/star_reward_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "presentation/toast_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;
using Reward = GameManager::StarRewardData;
using Type = StarRewardType;

// Stands in for the real saving service and only counts requests, so a test can tell one save from
// none or from two.
class CountingSaves final : public SaveRequester {
public:
    void Save() override { ++count; }
    int count = 0;
};

class StarRewardsTest : public menus_test::CampaignFixture {
protected:
    StarRewardsTest() {
        auto owned = std::make_unique<CountingSaves>();
        // The plain pointer is taken before the move, because the world owns the service
        // afterwards and the tests still read its count.
        saves = owned.get();
        World().AddService<SaveRequester>(std::move(owned));
        hub = World().CreateEntity("Hub")->AddComponent<GameManagerUI>();
        claimed = game->OnStarRewardClaimed.Subscribe([this] { ++claimedEvents; });
    }

    // The overlay with one button a milestone, and the popup, as wired by
    // the scene; opening the overlay builds the buttons.
    void OpenOverlay(std::vector<Reward> table, int stars) {
        // The table and the star total go in before the overlay opens, since opening reads them.
        // The table is moved into the game, so tests look at game->StarRewards for the claimed
        // flags and not at what they passed in.
        game->StarRewards = std::move(table);
        game->TotalStarsCollectedAmount = stars;
        engine::World::ConstructionScope scope(World());
        Entity* overlay = Element("StarRewards");
        overlay->SetActive(false);
        manager = overlay->AddComponent<StarRewardManager>();
        manager->_regularCurrencyIcon = Sprite("regularCurrency");
        manager->_bombIcon = Sprite("bomb");
        // Tiles are added in table order, so button i belongs to StarRewards[i]; Button(i) and the
        // clicks by index rely on that.
        for (std::size_t i = 0; i < game->StarRewards.size(); ++i) {
            Entity* tile = Element("Tile", overlay);
            tile->AddComponent<Image>();
            auto* button = tile->AddComponent<engine::ui::Button>();
            // The button starts disabled and the tick below starts hidden, so a test that finds
            // either one on knows the overlay did it.
            button->SetInteractable(false);
            auto* ui = tile->AddComponent<StarRewardUI>();
            ui->_button = button;
            ui->_productImage = Widget<Image>("Product", tile);
            ui->_starRewardAmountText = Widget<Text>("Amount", tile);
            ui->_starsToUnlockText = Widget<Text>("Stars", tile);
            ui->_barFill = Widget<Image>("Bar", tile);
            Entity* tick = Element("Claimed", tile);
            tick->SetActive(false);
            ui->_rewardClaimedIcon = tick;
            manager->_starRewardButtonsUI.emplace_back(ui);
        }
        Entity* popupEntity = Element("Popup");
        popupEntity->SetActive(false);
        popup = popupEntity->AddComponent<PopupStarRewardAd>();
        popup->_imageRewardIcon = Widget<Image>("Icon", popupEntity);
        popup->_textRewardAmount = Widget<Text>("Amount", popupEntity);
        popup->_imageRewardIconAd = Widget<Image>("AdIcon", popupEntity);
        popup->_textRewardAmountAd = Widget<Text>("AdAmount", popupEntity);
        Entity* watchedEntity = Element("AdWatched");
        watchedEntity->SetActive(false);
        watched = watchedEntity->AddComponent<PopupAdWatchedUI>();
        watched->_imageRewardIcon = Widget<Image>("Icon", watchedEntity);
        watched->_textRewardAmount = Widget<Text>("Amount", watchedEntity);
        popup->_popupWatchedAdUI = watched;
        Entity* toastEntity = Element("Toast");
        // The message text is only placed under the toast and assigned to no field; it is there
        // before ToastUI is added.
        Widget<Text>("Message", toastEntity);
        toastEntity->SetActive(false);
        toast = toastEntity->AddComponent<ToastUI>();
        popup->_toast = toast;
        manager->_popupStarRewardAd = popup;
        // Opening comes last, when the tiles, both popups and the toast are wired.
        overlay->SetActive(true);
    }

    void Settle() { Step(2); }

    // There is no range check, so i must be below the number of milestones given to OpenOverlay.
    StarRewardUI& Button(int i) {
        return *manager->_starRewardButtonsUI[static_cast<std::size_t>(i)].Get();
    }
    float Bar(int i) { return Button(i)._barFill->FillAmount(); }
    bool Claimable(int i) { return Button(i)._button->Interactable(); }
    // Index 1 is the item that a Type::Bomb reward adds to, as the test of every reward kind
    // confirms.
    int Bombs() const { return game->PlaceableItems[1]->QuantityOwned; }

    CountingSaves* saves = nullptr;
    GameManagerUI* hub = nullptr;
    StarRewardManager* manager = nullptr;
    PopupStarRewardAd* popup = nullptr;
    PopupAdWatchedUI* watched = nullptr;
    ToastUI* toast = nullptr;
    engine::Subscription claimed;
    int claimedEvents = 0;
};

// A bar measures the stretch from the previous milestone to its own. With 16 stars the second is
// (16 - 10) / (25 - 10) = 0.4 full, while the first is past its end and stops at 1.
TEST_F(StarRewardsTest, BarsFillFromTheMilestoneBeforeAndReachedOnesCanBeClaimed) {
    OpenOverlay({{10, Type::RegularCurrency, 100, false}, {25, Type::Bomb, 3, false}}, 16);
    Settle();
    EXPECT_FLOAT_EQ(Bar(0), 1.0f);
    EXPECT_TRUE(Claimable(0)) << "10 stars of 16";
    EXPECT_FLOAT_EQ(Bar(1), (16.0f - 10.0f) / (25.0f - 10.0f));
    EXPECT_FALSE(Claimable(1)) << "25 stars of 16";
    EXPECT_EQ(Button(1)._starsToUnlockText->GetText(), "25");
    EXPECT_EQ(Button(1)._starRewardAmountText->GetText(), "3");
}

// Milestones on both sides of the boundary: 16 stars reach 16 but not 17. The last bar starts at
// 16, so it is (16 - 16) / (17 - 16) = 0 full.
TEST_F(StarRewardsTest, AMilestoneCanBeClaimedAtExactlyItsStars) {
    OpenOverlay({{10, Type::RegularCurrency, 100, false},
                 {16, Type::Bomb, 3, false},
                 {17, Type::Bomb, 3, false}},
                16);
    Settle();
    EXPECT_TRUE(Claimable(1)) << "16 stars of 16";
    EXPECT_FLOAT_EQ(Bar(1), 1.0f);
    EXPECT_FALSE(Claimable(2)) << "17 stars of 16";
    EXPECT_FLOAT_EQ(Bar(2), 0.0f);
}

// With no milestone before it, the first bar starts at 1 and not at 0: 5 stars of 10 give 4 / 9,
// about 0.44, where a start at 0 would give 0.5.
TEST_F(StarRewardsTest, TheFirstBarCountsFromOneStar) {
    OpenOverlay({{10, Type::RegularCurrency, 100, false}}, 5);
    Settle();
    EXPECT_FLOAT_EQ(Bar(0), (5.0f - 1.0f) / (10.0f - 1.0f));
    EXPECT_FALSE(Claimable(0));
}

TEST_F(StarRewardsTest, AClaimPaysOnceRecordsItAndSaves) {
    StartAnalytics();
    OpenOverlay({{3, Type::RegularCurrency, 200, false}, {6, Type::Bomb, 2, false}}, 4);
    Settle();
    game->SetRegularCurrencyAmount(50);
    manager->StarRewardClicked(0);
    EXPECT_EQ(hub->CurrentPopup(), &popup->GetEntity());
    EXPECT_EQ(popup->_textRewardAmount->GetText(), "200");
    // The ad offer is twice the plain one, 2 * 200 = 400. The label is searched and not compared
    // whole, since it may hold more than the number.
    EXPECT_NE(popup->_textRewardAmountAd->GetText().find("400"), std::string::npos)
        << popup->_textRewardAmountAd->GetText();

    popup->ClaimClicked();
    EXPECT_EQ(game->RegularCurrencyAmount(), 250);
    EXPECT_TRUE(game->StarRewards[0].IsRewardClaimed);
    EXPECT_FALSE(game->StarRewards[1].IsRewardClaimed);
    // The count runs from the start of the test, so this also shows that opening the overlay and
    // setting the coins saved nothing.
    EXPECT_EQ(saves->count, 1);
    EXPECT_EQ(claimedEvents, 1);
    EXPECT_EQ(hub->CurrentPopup(), nullptr) << "the popup closes";
    EXPECT_FALSE(Claimable(0));
    EXPECT_TRUE(Button(0)._rewardClaimedIcon->ActiveSelf());
    const auto sent = Sent();
    // back() on an empty vector is undefined, so the test stops here if nothing was sent. The
    // claim must also be the last event sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().find("starRewardClaimed"), std::string::npos) << sent.back();

    // A second tap on the same offer pays nothing.
    popup->ClaimClicked();
    // A second payment would have made this 450.
    EXPECT_EQ(game->RegularCurrencyAmount(), 250);
    EXPECT_EQ(saves->count, 1);
    EXPECT_EQ(claimedEvents, 1);
}

TEST_F(StarRewardsTest, EveryRewardKindGoesWhereItBelongs) {
    // Each kind is paired with a function that reads the amount it should raise. The functions
    // read the game afresh on each call, so one serves both before and after the claim.
    const std::vector<std::pair<Type, std::function<int()>>> cases = {
        {Type::RegularCurrency, [this] { return game->RegularCurrencyAmount(); }},
        {Type::SpecialCurrency, [this] { return game->SpecialCurrencyAmount(); }},
        {Type::MountedCrossbow, [this] { return game->PlaceableItems[0]->QuantityOwned; }},
        {Type::Bomb, [this] { return game->PlaceableItems[1]->QuantityOwned; }},
        {Type::Barricade, [this] { return game->PlaceableItems[2]->QuantityOwned; }},
        {Type::Charge, [this] { return game->SpecialAttacks[0]->QuantityOwned; }},
        {Type::Cannon, [this] { return game->SpecialAttacks[1]->QuantityOwned; }},
        {Type::FreezeStrike, [this] { return game->SpecialAttacks[2]->QuantityOwned; }},
    };
    std::vector<Reward> table;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Milestones 1 to 8 are all reached with 100 stars. The cast is needed because braces do
        // not allow narrowing from size_t to int.
        table.push_back({static_cast<int>(i) + 1, cases[i].first, 3, false});
    }
    OpenOverlay(table, 100);
    Settle();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].first));
        // Read just before its own claim, so the difference of 3 belongs to this reward alone.
        const int before = cases[i].second();
        // The claim goes straight to the manager without the popup, and takes the game's own
        // record, not the local table, which OpenOverlay received as a copy.
        manager->ButtonStarRewardClaimClicked(game->StarRewards[i]);
        EXPECT_EQ(cases[i].second(), before + 3);
    }
}

TEST_F(StarRewardsTest, TheAdClaimPaysTwiceOnlyAfterTheAdHasEarned) {
    StartAds();
    OpenOverlay({{3, Type::Bomb, 3, false}}, 3);
    Settle();
    // Taken as a starting point because the catalogue's item may already be owned in some
    // quantity.
    const int bombs = Bombs();
    manager->StarRewardClicked(0);
    Step();
    popup->WatchAdClicked();
    EXPECT_EQ(Bombs(), bombs) << "nothing before the ad has earned";
    EXPECT_FALSE(game->StarRewards[0].IsRewardClaimed);
    FinishAd();
    // The reward is 3 bombs, so the ad claim adds 2 * 3 = 6, in one claim event.
    EXPECT_EQ(Bombs(), bombs + 6);
    EXPECT_TRUE(game->StarRewards[0].IsRewardClaimed);
    EXPECT_EQ(claimedEvents, 1);
    EXPECT_EQ(hub->CurrentPopup(), &watched->GetEntity()) << "what the ad paid is shown";
    EXPECT_NE(watched->_textRewardAmount->GetText().find('6'), std::string::npos)
        << watched->_textRewardAmount->GetText();
    EXPECT_TRUE(Button(0)._rewardClaimedIcon->ActiveSelf());
}

TEST_F(StarRewardsTest, WithNoAdThePlayerIsToldAndNothingIsClaimed) {
    // The ad network is set never to fill a request, so the watch button has no ad to show.
    StartAds(engine::AdNetworkSettings::Fill::Never);
    OpenOverlay({{3, Type::Bomb, 3, false}}, 3);
    Settle();
    const int bombs = Bombs();
    manager->StarRewardClicked(0);
    Step();
    popup->WatchAdClicked();
    // A few steps pass before the checks, so a late payment or a late closing of the popup would
    // be noticed too.
    Step(3);
    EXPECT_TRUE(toast->GetEntity().ActiveSelf());
    EXPECT_FALSE(toast->ErrorMessage().empty());
    EXPECT_EQ(Bombs(), bombs);
    EXPECT_FALSE(game->StarRewards[0].IsRewardClaimed);
    EXPECT_EQ(hub->CurrentPopup(), &popup->GetEntity()) << "the popup stays open";
}

}  // namespace
