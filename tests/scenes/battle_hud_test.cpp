// The battle's interface as the battle scene builds it, over a real level of
// the shipped catalogue: choosing and sending units, placing items, special
// attacks, the lanes overlay, the popup slot with time stopped, the back key
// and focus loss, the end of the battle and the level-start boost. Taps go
// through the buttons the scripts tap, by their paths.
#include "scenes/battle/battle_hud.h"

#include "battle/level_fixture.h"
#include "battle_ui/button_unit_ui.h"
#include "battle_ui/cooldown_effect_ui.h"
#include "battle_ui/lane_area.h"
#include "battle_ui/level_manager_ui.h"
#include "battle_ui/level_placeable_item_ui.h"
#include "battle_ui/level_special_attack_button_ui.h"
#include "core/level_product_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "monetisation/ad_manager.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/services/ad_network.h"
#include "platform/storage/deployment_config.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite_set.h"
#include "platform/ui/ui_system.h"
#include "presentation/localized_text.h"
#include "presentation/ui_effects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// The lanes' tint while a unit or an item waits for a lane.
constexpr engine::Color kUnitLaneColor{0.887f, 1.0f, 0.0f, 0.25f};
// Tests compare this for equality with the lane image's colour, so its digits must be the very
// ones the HUD uses. The alpha equals the unit tint's, and the two differ in red and blue alone.
constexpr engine::Color kItemLaneColor{0.946f, 1.0f, 0.533f, 0.25f};

// Tests set owned units and quantities in the game data first, then call Start(), which builds the
// level and the HUD from that data. After that they act through Tap() and Back(), both of which
// step the world, and read the result from the level, the HUD and the time scale.
class BattleHud : public battle_test::LevelFixture {
protected:
    BattleHud()
        : input(engine::Input::Install(World())), ui(engine::ui::UiSystem::Install(World())) {
        input.SetScreenSize(1920, 1080);
        ui.SetScreenSize({1920.0f, 1080.0f});
        auto* localization = World().AddService(std::make_unique<engine::Localization>());
        EXPECT_TRUE(localization->Load(GAME_CONTENT_DIR).errors.empty());
        ui.Sprites().LoadSvgFolder(std::string(GAME_CONTENT_DIR) + "/art/ui/icons", 32, 1.0f);
    }

    // The first level of the first faction (one lane), or another.
    void Start(int f = 0, int l = 0) {
        // The faction and level are chosen before Build(), and the HUD is built last because it
        // needs the level's entity. The step afterwards lets the new components run a first frame.
        SelectFactionLevel(f, l);
        {
            engine::World::ConstructionScope scope(World());
            Build();
            hud = BuildBattleHud(World(), level->GetEntity());
        }
        Step();
    }

    engine::Entity* Find(const std::string& path) { return World().FindEntity(path, true); }
    bool Shown(const std::string& path) {
        engine::Entity* e = Find(path);
        return e != nullptr && e->ActiveInHierarchy();
    }
    // Taps the button at path as a finger would: only if a player could.
    bool Tap(const std::string& path) {
        // Refuses, without pressing, a button that is missing, hidden or not interactable. It does
        // not look at where the button lies on the screen, so buttons in the shut drawer can still
        // be tapped.
        engine::Entity* e = Find(path);
        auto* button = e != nullptr ? e->GetComponent<engine::ui::Button>() : nullptr;
        if (button == nullptr || !e->ActiveInHierarchy() || !button->IsInteractable()) {
            return false;
        }
        button->Press();
        // One frame passes after the press, so callers can check its effects straight away.
        Step();
        return true;
    }
    void Back() {
        // Press and release are queued together, so the key is up again before a following Back()
        // and that one counts as a new press.
        input.Enqueue(engine::InputEvent::KeyDown(engine::Key::Escape));
        input.Enqueue(engine::InputEvent::KeyUp(engine::Key::Escape));
        Step(2);
    }
    // Reads 0 while a popup holds the battle still and 1 while it runs.
    float TimeScale() { return World().GetTime().TimeScale(); }
    // Waits out the first cooldown every unit starts the battle with.
    void UnitsReady() { RunSeconds(12.0); }
    ButtonUnitUI* UnitButton(int i) {
        return hud->_buttonsUnitUI[static_cast<std::size_t>(i)].Get();
    }
    // Reads the effect's own switch and not whether it is visible, so the answer does not depend
    // on the lanes overlay being up.
    bool ShineOn(int lane) {
        return hud->_lanes[static_cast<std::size_t>(lane)]
            ->PlaceUnitEffect->GetEntity()
            .ActiveSelf();
    }

    engine::Input& input;
    engine::ui::UiSystem& ui;
    LevelManagerUI* hud = nullptr;
};

TEST_F(BattleHud, TheChosenUnitTappedAgainIsDroppedAndAnotherMovesTheChoice) {
    Faction(0).Units()[1]->Status = UnitData::UnitStatus::Owned;
    Start();
    // Needed before any unit is tapped: during the cooldown its button is not interactable and
    // Tap() would return false.
    UnitsReady();
    ASSERT_TRUE(Tap("HUD/UnitButton/0"));
    EXPECT_EQ(level->SelectedUnit, level->GetUnit(0));
    EXPECT_TRUE(Shown("Lanes"));
    EXPECT_TRUE(ShineOn(0));
    EXPECT_EQ(hud->_lanes[0]->GetComponent<engine::ui::Image>()->GetColor(), kUnitLaneColor);
    EXPECT_TRUE(UnitButton(0)->ShowsSelected());

    ASSERT_TRUE(Tap("HUD/UnitButton/0"));
    EXPECT_EQ(level->SelectedUnit, nullptr);
    EXPECT_FALSE(Shown("Lanes"));
    EXPECT_FALSE(UnitButton(0)->ShowsSelected());

    // Another unit's button moves the choice; the lanes stay up.
    ASSERT_TRUE(Tap("HUD/UnitButton/0"));
    ASSERT_TRUE(Tap("HUD/UnitButton/1"));
    EXPECT_EQ(level->SelectedUnit, level->GetUnit(1));
    EXPECT_TRUE(Shown("Lanes"));
    EXPECT_FALSE(UnitButton(0)->ShowsSelected());
    EXPECT_TRUE(UnitButton(1)->ShowsSelected());
}

TEST_F(BattleHud, ChoosingAnItemDropsTheUnitChoiceAndShowsTheHint) {
    // The stock is written before Start(), so the button shows 2 from the beginning.
    game->PlaceableItems[0]->QuantityOwned = 2;
    Start();
    UnitsReady();
    ASSERT_TRUE(Tap("HUD/UnitButton/0"));
    ASSERT_TRUE(Tap("HUD/ItemButton/0"));
    EXPECT_EQ(level->SelectedUnit, nullptr);
    EXPECT_EQ(level->SelectedPlaceableItem, game->PlaceableItems[0]);
    // The lanes stay up for the item, so the shine that belongs to a unit must be switched off
    // separately; the lane tint changes as well.
    EXPECT_FALSE(ShineOn(0));
    EXPECT_TRUE(Shown("HUD/Hint"));
    EXPECT_TRUE(Shown("Lanes"));
    const LaneArea* lane = hud->_lanes[0].Get();
    EXPECT_EQ(lane->GetComponent<engine::ui::Image>()->GetColor(), kItemLaneColor);

    // Placed: one fewer, back to the default look, hint and lanes gone.
    const LevelPlaceableItemUI* button = hud->_buttonsPlaceableItemUI[0].Get();
    ASSERT_TRUE(button->ShowsSelected());
    ASSERT_EQ(button->AmountText()->GetText(), "2");
    // A tap on a lane is what places the chosen item, and it also ends the choice.
    ASSERT_TRUE(Tap("Lanes/Lane/0"));
    EXPECT_EQ(game->PlaceableItems[0]->QuantityOwned, 1);
    EXPECT_EQ(level->SelectedPlaceableItem, nullptr);
    EXPECT_FALSE(Shown("HUD/Hint"));
    EXPECT_FALSE(Shown("Lanes"));
    EXPECT_FALSE(button->ShowsSelected());
    EXPECT_EQ(button->AmountText()->GetText(), "1");
    // Checked a tenth of a second in, while the pulse is still running and the text is larger than
    // its normal size.
    RunSeconds(0.1);
    EXPECT_GT(button->AmountText()->GetTransform().LocalScale().x, 1.0f) << "the count pulses";
}

TEST_F(BattleHud, AnItemOrAttackWithNoneOwnedOpensTheRunOutPopupAndBackClosesIt) {
    Start();
    // Both kinds of product share the same popup, so one loop covers an item and an attack. The
    // second pass also shows that the popup can open again after Back() has closed it.
    for (const char* path : {"HUD/ItemButton/1", "HUD/SpecialButton/2"}) {
        SCOPED_TRACE(path);
        // Set to zero after the HUD is built, so the tap must read the current stock and not a
        // number remembered from the start.
        game->PlaceableItems[1]->QuantityOwned = 0;
        game->SpecialAttacks[2]->QuantityOwned = 0;
        ASSERT_TRUE(Tap(path));
        EXPECT_EQ(hud->CurrentPopup(), Find("Popup/RunOut"));
        EXPECT_TRUE(Shown("Popup/RunOut"));
        EXPECT_TRUE(Shown("Popup/Blur"));
        EXPECT_EQ(TimeScale(), 0.0f);
        Back();
        EXPECT_EQ(hud->CurrentPopup(), nullptr);
        EXPECT_FALSE(Shown("Popup/RunOut"));
        EXPECT_FALSE(Shown("Popup/Blur"));
        EXPECT_EQ(TimeScale(), 1.0f);
    }
}

TEST_F(BattleHud, SendingOneUnitPutsEveryOwnedUnitIntoCooldown) {
    for (UnitData* unit : Faction(0).Units()) {
        unit->Status = UnitData::UnitStatus::Owned;
    }
    // The fifth unit is taken back to unlocked but not owned, which makes it the control: units 0
    // to 3 must cool down and unit 4 must not.
    Faction(0).Units()[4]->Status = UnitData::UnitStatus::Unlocked;
    Start();
    UnitsReady();
    for (int i = 0; i < 4; ++i) {
        // Proves that the buttons were usable before the send, so the state found afterwards was
        // caused by it.
        ASSERT_TRUE(UnitButton(i)->GetButton()->IsInteractable()) << i;
    }
    ASSERT_TRUE(Tap("HUD/UnitButton/2"));
    // The unit is sent by the tap on the lane; choosing it one line earlier starts no cooldown by
    // itself.
    ASSERT_TRUE(Tap("Lanes/Lane/0"));
    EXPECT_FALSE(Shown("Lanes"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(UnitButton(i)->Cooldown()->InCooldown()) << i;
        EXPECT_FALSE(UnitButton(i)->GetButton()->IsInteractable()) << i;
    }
    EXPECT_FALSE(UnitButton(4)->Cooldown()->InCooldown());
    EXPECT_EQ(level->SelectedUnit, nullptr);
}

// Five lanes sit on the bottom edge, fewer are centred; lanes beyond the
// level's count are hidden, and the units walk where the lanes lie.
class BattleHudLanes : public BattleHud, public ::testing::WithParamInterface<int> {};

TEST_P(BattleHudLanes, FollowTheLevelsLaneCountAndMeetTheSpawnPoints) {
    const int lanes = GetParam();
    Level(0, 0).SetLanes(lanes);
    Start();
    // The expected centres come from the shared layout function, so this compares the level's
    // spawn points with that rule and not with numbers typed into the test.
    const std::vector<float> expected = LaneLayout::LaneCentres(lanes, 10.0f);
    ASSERT_EQ(level->SpawnPositions().size(), expected.size());
    // The HUD holds five lane objects for every level and switches on the first ones only: with
    // three lanes, 0 to 2 are active and 3 and 4 are not.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hud->_lanes[static_cast<std::size_t>(i)]->GetEntity().ActiveSelf(), i < lanes)
            << i;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(level->SpawnPositions()[i].y, expected[i], 1e-3f) << i;
        // Each lane spans the whole view, so a tap anywhere along it counts.
        EXPECT_NEAR(hud->_lanes[i]->RectTransform()->Size().x, 2.0f * 5.0f * camera->Aspect(),
                    1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(LaneCounts, BattleHudLanes, ::testing::Values(1, 3, 5),
                         ::testing::PrintToStringParamName());

TEST_F(BattleHud, BackPausesWithNoPopupAndLeavesTheEndScreensAlone) {
    Start();
    Back();
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/Pause"));
    EXPECT_EQ(TimeScale(), 0.0f);
    Back();
    EXPECT_EQ(hud->CurrentPopup(), nullptr);
    EXPECT_EQ(TimeScale(), 1.0f);

    // The third crossing wins the battle, and the victory screen then takes the popup slot.
    PlayerAcross();
    PlayerAcross();
    PlayerAcross();
    Step();
    ASSERT_EQ(hud->CurrentPopup(), Find("Popup/Victory"));
    Back();
    // Back closes the pause popup but must leave this one: dismissing it would return the player
    // to a battle that is already over.
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/Victory"));
    EXPECT_TRUE(Shown("Popup/Victory"));
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(BattleHud, LosingFocusPausesQuietlyOnce) {
    Start();
    input.Enqueue(engine::InputEvent::Focus(false));
    Step();
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/Pause"));
    // Focus is never given back in this test, yet the battle resumes. The pause answers the event
    // of losing focus and is not raised again merely because focus is still away.
    ASSERT_TRUE(Tap("Popup/Pause/Resume"));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(hud->CurrentPopup(), nullptr);
}

TEST_F(BattleHud, ALostBattleShowsTheDefeatScreen) {
    Start();
    // The mirror of the victory case: three enemies across end the battle, and the defeat screen
    // stops time in the same way.
    EnemyAcross();
    EnemyAcross();
    EnemyAcross();
    Step();
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/Defeat"));
    EXPECT_TRUE(Shown("Popup/Blur"));
    EXPECT_EQ(TimeScale(), 0.0f);
}

TEST_F(BattleHud, TheDrawerSlidesOpenAndShutAndAnOwnedAttackFires) {
    game->SpecialAttacks[2]->QuantityOwned = 2;
    Start();
    auto* drawer = Find("HUD/SpecialButton")->GetComponent<engine::ui::RectTransform>();
    const float width = drawer->Size().x;
    // The panel's x position tells its state: minus its own width when shut, 0 when open.
    EXPECT_FLOAT_EQ(drawer->AnchoredPosition().x, -width);
    ASSERT_TRUE(Tap("HUD/SpecialDrawer"));
    RunSeconds(0.2);
    EXPECT_TRUE(hud->SpecialAttackContentEnabled());
    EXPECT_FLOAT_EQ(drawer->AnchoredPosition().x, 0.0f);

    const LevelSpecialAttackButtonUI* button = hud->_levelSpecialAttackButtonsUI[2].Get();
    ASSERT_EQ(button->AmountText()->GetText(), "2");
    ASSERT_TRUE(Tap("HUD/SpecialButton/2"));
    EXPECT_EQ(game->SpecialAttacks[2]->QuantityOwned, 1);
    EXPECT_EQ(button->AmountText()->GetText(), "1");
    EXPECT_EQ(level->SpecialAttacksUsed(), 1);
    // One attack is still in stock, so it is the cooldown and not an empty stock that refuses the
    // tap. This is also why no run-out popup may appear below.
    EXPECT_FALSE(Tap("HUD/SpecialButton/2")) << "in its cooldown";
    EXPECT_EQ(hud->CurrentPopup(), nullptr);

    ASSERT_TRUE(Tap("HUD/SpecialDrawer"));
    // The slide takes time, so the shut position is reached only after these frames; the same wait
    // was needed for opening.
    RunSeconds(0.2);
    EXPECT_FALSE(hud->SpecialAttackContentEnabled());
    EXPECT_FLOAT_EQ(drawer->AnchoredPosition().x, -width);
}

TEST_F(BattleHud, TheLevelStartBoostWaitsForItsButtonThenRunsFifteenSeconds) {
    {
        // Start() cannot be used here, because the boost flag has to be set on the level after
        // Build() and before the HUD is built from it.
        engine::World::ConstructionScope scope(World());
        SelectFactionLevel(0, 0);
        Build();
        level->LevelStartBoostActivated = true;
        hud = BuildBattleHud(World(), level->GetEntity());
    }
    Step();
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/LevelStartBoost"));
    // Time stands still while the popup is open, so none of the fifteen seconds is lost before the
    // player taps Start.
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(Shown("HUD/BoostTimer"));

    ASSERT_TRUE(Tap("Popup/LevelStartBoost/Start"));
    EXPECT_EQ(hud->CurrentPopup(), nullptr);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Shown("HUD/BoostTimer"));
    // The two waits lie on either side of the limit: 14.5 seconds is still within the boost, and
    // 14.5 + 1.0 = 15.5 is past it.
    RunSeconds(14.5);
    EXPECT_TRUE(Shown("HUD/BoostTimer"));
    RunSeconds(1.0);
    EXPECT_FALSE(Shown("HUD/BoostTimer"));
    EXPECT_FALSE(level->LevelStartBoostActivated);
}

// With the local ad network: the ad that doubles a won level's coins, and
// the shop's free coins, which show their own popup.
class BattleHudAds : public BattleHud {
protected:
    // The configuration and the network are put in place before the ad manager is created. Loading
    // without delay and completing at once leave only a few frames to wait, and the three steps
    // let the manager get its ads ready before a test asks for one.
    BattleHudAds() {
        World().AddService(std::make_unique<engine::DeploymentConfig>(
            nlohmann::ordered_json{{"adAppKey", "test-key"},
                                   {"userAgreementUrl", "https://example.com/terms"},
                                   {"privacyPolicyUrl", "https://example.com/privacy"}}));
        engine::AdNetworkSettings settings;
        settings.loadDelaySeconds = 0.0f;
        settings.completeAtOnce = true;
        network = &engine::AdNetwork::Install(World(), settings);
        ads = World().CreateEntity("AdManager")->AddComponent<AdManager>();
        Step(3);
    }
    // For ads requested directly from the manager and not through the HUD. A failed ASSERT returns
    // from this helper only, so the calling test goes on to its own checks.
    void Watch(const char* placement) {
        ads->ShowRewardedAds(placement);
        Step(2);
        ASSERT_TRUE(network->Showing());
        network->CloseAd();
        Step(2);
    }

    engine::AdNetwork* network = nullptr;
    AdManager* ads = nullptr;
};

TEST_F(BattleHudAds, TheLevelWonAdShowsItsRewardAndClaimLeavesForTheMenu) {
    Start();
    PlayerAcross();
    PlayerAcross();
    PlayerAcross();
    Step();
    // The balance after the win, which the ad then doubles: 40 coins would become 80. The check
    // for more than zero matters because twice nothing would prove nothing.
    const int coins = game->RegularCurrencyAmount();
    ASSERT_GT(coins, 0);
    hud->ShowRewardedAdLevelWonClicked();
    Step(2);
    ASSERT_TRUE(network->Showing());
    network->CloseAd();
    Step(2);
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/AdWatched"));
    // There is a single popup slot, so opening the ad's popup has to close the victory screen.
    EXPECT_FALSE(Shown("Popup/Victory")) << "the ad's popup replaces the victory screen";
    EXPECT_EQ(game->RegularCurrencyAmount(), 2 * coins);
    EXPECT_EQ(hud->_regularCurrencyAmountText->GetText(), std::to_string(2 * coins));

    World().Scenes().Register(GameManager::kMainMenuScene, "Menu", [](engine::World&) {});
    ASSERT_TRUE(Tap("Popup/AdWatched/Claim"));
    // The popup had stopped time, so leaving has to restore it or the next scene would begin
    // frozen.
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
}

TEST_F(BattleHudAds, FreeCoinsOpenNoPopupHereButTheBalanceFollows) {
    Start();
    // The pause popup is opened first, so the test can show that the reward leaves the popup slot
    // as it was.
    Back();
    ASSERT_EQ(hud->CurrentPopup(), Find("Popup/Pause"));
    const int coins = game->RegularCurrencyAmount();
    Watch(AdManager::PlacementFreeCoinsLevel);
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/Pause"));
    EXPECT_FALSE(Shown("Popup/AdWatched"));
    // Only a rise is expected, since the size of the reward is not fixed here; the label must then
    // show the exact new balance.
    EXPECT_GT(game->RegularCurrencyAmount(), coins);
    EXPECT_EQ(hud->_regularCurrencyAmountText->GetText(),
              std::to_string(game->RegularCurrencyAmount()));
}

// The index counts within the list chosen by type: the placeable items for one, the special
// attacks for the other.
struct BoostAdCase {
    const char* name;
    AdManager::RewardType type;
    int index;
};

class BattleHudBoostAd : public BattleHudAds, public ::testing::WithParamInterface<BoostAdCase> {
protected:
    // Returns the game's own record by reference, so a test can set the stock before the HUD is
    // built and read it again after the reward.
    LevelProductData& Product(const BoostAdCase& c) {
        const auto i = static_cast<std::size_t>(c.index);
        if (c.type == AdManager::RewardType::PlaceableItem) {
            return *game->PlaceableItems[i];
        }
        return *game->SpecialAttacks[i];
    }
    // The HUD keeps its buttons in the same order as the game's lists, so one index serves for
    // both. Usable only after Start(), when hud is set.
    engine::ui::Text* Amount(const BoostAdCase& c) {
        const auto i = static_cast<std::size_t>(c.index);
        if (c.type == AdManager::RewardType::PlaceableItem) {
            return hud->_buttonsPlaceableItemUI[i]->AmountText();
        }
        return hud->_levelSpecialAttackButtonsUI[i]->AmountText();
    }
};

// The battle's boost ad pays the prepared item; its button shows the new
// count and the ad's popup shows what was won.
TEST_P(BattleHudBoostAd, TheWonItemsButtonShowsTheNewCount) {
    const BoostAdCase& c = GetParam();
    Product(c).QuantityOwned = 1;
    Start();
    ASSERT_EQ(Amount(c)->GetText(), "1");
    // The reward is fixed before the ad is shown. It pays two on top of the one already owned,
    // hence the 3 expected below in both the data and the label.
    ads->SetAdReward(std::make_shared<AdManager::Reward>(c.type, c.index, 2));
    hud->ShowRewardedAdLevelTimeBasedBoostClicked();
    Step(2);
    ASSERT_TRUE(network->Showing());
    network->CloseAd();
    Step(2);
    EXPECT_EQ(Product(c).QuantityOwned, 3);
    EXPECT_EQ(Amount(c)->GetText(), "3");
    EXPECT_EQ(hud->CurrentPopup(), Find("Popup/AdWatched"));
}

// One case for each branch of Product() and Amount(), so both the item buttons and the attack
// buttons are seen to refresh.
INSTANTIATE_TEST_SUITE_P(
    BattleHud, BattleHudBoostAd,
    ::testing::Values(BoostAdCase{"Barricade", AdManager::RewardType::PlaceableItem, 2},
                      BoostAdCase{"Cannon", AdManager::RewardType::SpecialAttack, 1}),
    testing_support::CaseName());

TEST_F(BattleHud, AnAdThatCannotShowReplaysTheErrorToast) {
    Start();
    // No ad manager in this battle: every offer fails.
    hud->ShowRewardedAdLevelWonClicked();
    Step();
    EXPECT_TRUE(Shown("Toast/Toast"));
    auto* toast = Find("Toast/Toast")->GetComponent<engine::ui::RectTransform>();
    // Lets the toast move away from its starting height; otherwise a toast that merely stayed
    // where it was could pass for one that was restarted.
    RunSeconds(0.5);
    const float start = 200.0f;
    ASSERT_GT(toast->AnchoredPosition().y, start) << "drifting up";
    hud->ShowRewardedAdLevelTimeBasedBoostClicked();
    EXPECT_TRUE(Shown("Toast/Toast"));
    // No step lies between the second request and this check, so the toast is back at its exact
    // start and has not begun to drift again.
    EXPECT_FLOAT_EQ(toast->AnchoredPosition().y, start) << "shown again from the start";
}

// Every text of the battle's screens exists in every language the game
// ships: none shows the missing-entry marker.
TEST_F(BattleHud, EveryFixedTextOfTheBattleScreensIsTranslated) {
    Start();
    auto* localization = World().GetService<engine::Localization>();
    std::vector<LocalizedText*> texts = World().FindAll<LocalizedText>(true);
    // Guards against a search that finds few or no texts, in which case the loops would pass
    // without checking the screens.
    ASSERT_GT(texts.size(), 20u);
    for (const engine::LocaleInfo& locale : localization->Locales()) {
        ASSERT_TRUE(localization->SetSelectedLocale(locale.code));
        for (const LocalizedText* text : texts) {
            // The entry is resolved directly against the selected language, so no frame has to
            // pass between switching the language and reading the text.
            const std::string shown = text->String.Resolve(*localization);
            EXPECT_EQ(shown.find("#MISSING"), std::string::npos) << locale.code << ": " << shown;
            EXPECT_FALSE(shown.empty()) << locale.code << ": " << text->String.Entry();
        }
    }
}

// Each language has exactly the entries of the first (the fallback).
TEST(StringTables, EveryLanguageHasEveryEntryOfEveryTable) {
    const std::filesystem::path root = std::filesystem::path(GAME_CONTENT_DIR) / "locales";
    std::ifstream manifestFile(root / "locales.json");
    const auto manifest = nlohmann::json::parse(manifestFile);
    // The first language in the manifest is the reference for all the others.
    const std::string fallback = manifest["locales"][0]["code"];
    // Collects the entry names of one table in one language and checks on the way that every value
    // is a non-empty string. A file that is missing or malformed makes the parser throw, which
    // fails the test.
    auto keys = [&](const std::string& code, const std::string& table) {
        std::ifstream in(root / code / (table + ".json"));
        const auto entries = nlohmann::json::parse(in);
        std::set<std::string> out;
        for (const auto& [key, value] : entries.items()) {
            EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << code << key;
            out.insert(key);
        }
        return out;
    };
    for (const auto& table : manifest["tables"]) {
        const std::set<std::string> expected = keys(fallback, table);
        for (const auto& locale : manifest["locales"]) {
            // Whole sets are compared, so an entry too many fails just as one too few does, while
            // the order in the file does not matter.
            EXPECT_EQ(keys(locale["code"], table), expected) << locale["code"] << " " << table;
        }
    }
}

}  // namespace
