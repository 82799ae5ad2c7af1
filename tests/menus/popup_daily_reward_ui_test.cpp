// The daily reward: one random battle item a universal-time day by the
// server's date, saved before any ad; a watched ad doubles it and only the
// earned reward does, shown in the ad-watched popup through the hub's slot.
#include "menus/popup_daily_reward_ui.h"

#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "menus/game_manager_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "persistence/save_backend.h"
#include "persistence/save_manager.h"
#include "platform/services/ad_network.h"
#include "platform/storage/deployment_config.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Entity;

// The hub and the popup are wired by hand to the same button entity, so hiding it through either
// one shows up in the single pointer the tests check.
class DailyRewardTest : public menus_test::ScreenFixture {
protected:
    DailyRewardTest() {
        // The recorder is registered before any SaveManager is created here, so that the manager's
        // saves reach it; the tests compare its request count.
        World().SetService<ISaveBackend>(&backend);
        World().AddService(std::make_unique<engine::DeploymentConfig>(
            nlohmann::ordered_json{{"adAppKey", "test-key"}}));
        engine::AdNetworkSettings ads;
        // With no load delay, an ad can be ready within the three frames a test steps before
        // closing it.
        ads.loadDelaySeconds = 0.0f;
        ads.completeAtOnce = true;
        network = &engine::AdNetwork::Install(World(), ads);
        // Instance is shared state and may already be set, so a manager is created only when there
        // is none. AdManager below is handled the same way.
        if (SaveManager::Instance == nullptr) {
            World().CreateEntity("SaveManager")->AddComponent<SaveManager>();
        }
        // A player whose store holds nothing yet: saves write from here on.
        SaveManager::Instance->Load("");
        if (AdManager::Instance == nullptr) {
            World().CreateEntity("AdManager")->AddComponent<AdManager>();
        }
        // The reward is random, so the icon of every item and attack is prepared, not just one.
        for (const PlaceableItemData* item : game->PlaceableItems) {
            Sprite(item->Icon());
        }
        for (const SpecialAttackData* attack : game->SpecialAttacks) {
            Sprite(attack->Icon());
        }
        hub = World().CreateEntity("Hub")->AddComponent<GameManagerUI>();
        // The button and the popup root further down share a name but are separate entities: the
        // button starts shown, the popup hidden until the hub enables it.
        button = Part("DailyReward", true);
        hub->_buttonDailyReward = button;

        Entity* adWatchedEntity = Part("AdWatched", false);
        adWatched = adWatchedEntity->AddComponent<PopupAdWatchedUI>();
        adWatched->_textRewardAmount =
            menus_test::Widget<engine::ui::Text>(World(), adWatchedEntity, "Amount");

        Entity* root = Part("DailyReward", false);
        popup = root->AddComponent<PopupDailyRewardUI>();
        popup->_notOpened = Part("Closed", true, root);
        popup->_opened = Part("Opened", false, root);
        popup->_imageRewardIcon = menus_test::Widget<engine::ui::Image>(World(), root, "Icon");
        popup->_textRewardAmount = menus_test::Widget<engine::ui::Text>(World(), root, "Amount");
        popup->_textRewardAdAmount = menus_test::Widget<engine::ui::Text>(World(), root, "Offer");
        popup->_buttonDailyReward = button;
        popup->_popupWatchedAdUI = adWatched;
        // These frames let the new components settle before a test takes its first counts.
        Step(3);
    }

    Entity* Part(const char* name, bool shown, Entity* parent = nullptr) {
        Entity* e = World().CreateEntity(name, parent);
        e->AddComponent<engine::ui::RectTransform>();
        e->SetActive(shown);
        return e;
    }

    // The random reward may be an item or a special attack, so both lists are summed. Tests
    // compare the sum with an earlier one, because the starting stock need not be zero.
    int Owned() const {
        int sum = 0;
        for (const PlaceableItemData* item : game->PlaceableItems) {
            sum += item->QuantityOwned;
        }
        for (const SpecialAttackData* attack : game->SpecialAttacks) {
            sum += attack->QuantityOwned;
        }
        return sum;
    }

    // The order matters: the server's date has to reach the hub before the tap, since a tap
    // without it gives nothing.
    void Open(const char* serverDate) {
        hub->CheckInternetConnectionCallback(serverDate, true);
        hub->EnablePopup(&popup->GetEntity());
        popup->OpenClicked();
    }

    RecordingSaveBackend backend;
    engine::AdNetwork* network = nullptr;
    GameManagerUI* hub = nullptr;
    Entity* button = nullptr;
    PopupAdWatchedUI* adWatched = nullptr;
    PopupDailyRewardUI* popup = nullptr;
};

TEST_F(DailyRewardTest, OpeningGivesOneItemAndSavesBeforeAnyAd) {
    const int before = Owned();
    // Counted after the setup, so only the save made by opening is measured: exactly one more
    // request.
    const int saves = backend.Requests();
    Open("Sun, 10 Mar 2030 23:59:00 GMT");
    EXPECT_EQ(Owned(), before + 1);
    EXPECT_EQ(backend.Requests(), saves + 1);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(popup->_opened->ActiveSelf());
    EXPECT_EQ(popup->_textRewardAdAmount->GetText(),
              localization->GetString("General", "getX", {{"amount", 2}}));
    const auto& record = *SaveManager::Instance->TempSaveData.DailyRewardSaveData;
    EXPECT_TRUE(record.Claimed);
    // The stored date is the one the server sent, to the minute, not the time at which the test
    // runs.
    EXPECT_EQ(record.DateClaimed.ToIso8601(), "2030-03-10T23:59:00Z");
}

// Calendar days count, not elapsed hours. 00:01 and 23:59 on 10 March are almost a day apart and
// give one reward, while 23:59 and 00:01 on 11 March are two minutes apart and give a second.
TEST_F(DailyRewardTest, OnceAUniversalDayWhateverTheDevicesClock) {
    Open("Sun, 10 Mar 2030 00:01:00 GMT");
    const int afterFirst = Owned();
    hub->DisablePopup();
    // The same server day again: nothing more.
    Open("Sun, 10 Mar 2030 23:59:00 GMT");
    EXPECT_EQ(Owned(), afterFirst);
    hub->DisablePopup();
    // The next server day: a new reward.
    Open("Mon, 11 Mar 2030 00:01:00 GMT");
    EXPECT_EQ(Owned(), afterFirst + 1);
}

TEST_F(DailyRewardTest, OnlyTheEarnedAdDoublesTheReward) {
    Open("Sun, 10 Mar 2030 12:00:00 GMT");
    const int opened = Owned();
    // An ad shown under another placement pays its own reward, not this one.
    popup->AdManager_OnRewardedAdWatched(AdManager::Instance->AdReward());
    // The handler was called directly with no boost requested from this popup, so the ad-watched
    // popup has to stay hidden.
    EXPECT_FALSE(adWatched->GetEntity().ActiveSelf());

    popup->WatchAdClicked();
    Step(3);
    network->CloseAd();
    Step(3);
    // The count in opened already includes the first item, so the ad adds one more. One from
    // opening and one from the ad make the "2" shown below.
    EXPECT_EQ(Owned(), opened + 1);
    EXPECT_TRUE(adWatched->GetEntity().ActiveSelf());
    EXPECT_EQ(hub->CurrentPopup(), &adWatched->GetEntity());
    EXPECT_EQ(adWatched->_textRewardAmount->GetText(), "2");
}

// Open is bypassed because it would supply a date. The day must also stay unclaimed, not merely
// unpaid.
TEST_F(DailyRewardTest, NothingIsHandedOutWithoutTheServersDate) {
    const int before = Owned();
    hub->EnablePopup(&popup->GetEntity());
    popup->OpenClicked();
    EXPECT_EQ(Owned(), before);
    EXPECT_FALSE(SaveManager::Instance->TempSaveData.DailyRewardSaveData->Claimed);
}

}  // namespace
