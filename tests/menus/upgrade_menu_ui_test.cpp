// The army screen on the real catalogue: what a locked, a buyable and an
// owned unit show, buying and upgrading with coins (exactly the price, a
// save each, the "unitUpgraded" event), refusals that change nothing, the
// top level, the slot and army-button badges following the coins, the
// statistic texts and the portrait's attack-then-idle frames. The screen is
// a plain tree of the parts the scene wires; saves are counted.
#include "menus/upgrade_menu_ui.h"
#include "campaign_fixture.h"
#include "core/save_requester.h"
#include "menus/sprite_animation_unit_upgrade_menu.h"
#include "menus/unit_stat_text.h"
#include "menus/unit_stats_locked_ui.h"
#include "menus/unit_stats_unlocked_ui.h"
#include "menus/update_army_status_icon_ui.h"
#include "platform/runtime/world.h"
#include "presentation/toast_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;
using Status = UnitData::UnitStatus;

// Takes the place of the saving service and counts the requests. Tests with several purchases set
// the count back to 0 between them.
class CountingSaves final : public SaveRequester {
public:
    void Save() override { ++count; }
    int count = 0;
};

class ArmyTest : public menus_test::CampaignFixture {
protected:
    ArmyTest() {
        auto owned = std::make_unique<CountingSaves>();
        saves = owned.get();
        World().AddService<SaveRequester>(std::move(owned));
        // The player's faction is the one Unit(i) reads, so the units a test changes are those the
        // screen shows.
        game->PlayerFaction = &Faction(0);
        Sprite("buyUnit");
        Sprite("upgradeArrow");
        Sprite("slot");
        Sprite("slotSelected");
    }

    // The army screen as the scene wires it, shown (which builds the slots).
    void OpenArmy() {
        engine::World::ConstructionScope scope(World());
        Entity* root = Element("Army");
        // The root stays inactive while the tree is built, so nothing under it is shown before its
        // references are set.
        root->SetActive(false);
        menu = root->AddComponent<UpgradeMenuUI>();
        menu->_spriteUnitUnselected = Sprite("slot");
        menu->_spriteUnitSelected = Sprite("slotSelected");
        menu->_spriteUnlockedUnit = Sprite("buyUnit");
        menu->_spriteUpgradableUnit = Sprite("upgradeArrow");
        // One pass fills all four lists, so index i means the same slot in each of them, and the
        // same unit as Unit(i).
        for (int i = 0; i < 5; ++i) {
            Entity* slot = Element("Slot", root);
            menu->_imageSelectUnitButtons.emplace_back(slot->AddComponent<Image>());
            menu->_imageUnits.emplace_back(Widget<Image>("Unit", slot));
            menu->_imageIcons.emplace_back(Widget<Image>("Badge", slot));
            menu->_textCurrentLevelUnits.emplace_back(Widget<Text>("Level", slot));
        }
        Entity* unlockedEntity = Element("Stats", root);
        unlocked = unlockedEntity->AddComponent<UnitStatsUnlockedUI>();
        unlocked->_currentLevelFillImage = Widget<Image>("Fill", unlockedEntity);
        unlocked->_textCurrentLevel = Widget<Text>("Level", unlockedEntity);
        unlocked->_textCurrentDamage = Widget<Text>("Damage", unlockedEntity);
        unlocked->_textUpgradeDamage = Widget<Text>("DamageGain", unlockedEntity);
        unlocked->_textCurrentHealth = Widget<Text>("Health", unlockedEntity);
        unlocked->_textUpgradeHealth = Widget<Text>("HealthGain", unlockedEntity);
        unlocked->_textCurrentRange = Widget<Text>("Range", unlockedEntity);
        unlocked->_textUpgradeRange = Widget<Text>("RangeGain", unlockedEntity);
        unlocked->_textCurrentSpeed = Widget<Text>("Speed", unlockedEntity);
        unlocked->_textUpgradeSpeed = Widget<Text>("SpeedGain", unlockedEntity);
        unlocked->_maxLevelFrame = Element("MaxFrame", unlockedEntity);
        unlocked->_maxLevelShineEffect = Element("MaxShine", unlockedEntity);
        // The buy button hangs under the root and not under the statistics panel, and both the
        // menu and the panel refer to it. Hiding the panel therefore does not hide the button,
        // which is why tests check it separately.
        buy = Element("Buy", root);
        unlocked->_buyUpgradeButton = buy;
        unlocked->_textBuyUpgradeButton = Widget<Text>("Label", buy);
        unlocked->_buyUpgradeIcon = Widget<Image>("Icon", buy);
        unlocked->_buySprite = Sprite("buyUnit");
        unlocked->_upgradeSprite = Sprite("upgradeArrow");
        // Button i and bubble i belong together by their place in the two lists, and each bubble
        // starts closed.
        for (int i = 0; i < 2; ++i) {
            unlocked->_iconInfoButtons.emplace_back(Element("InfoButton", unlockedEntity));
            Entity* bubble = Element("Bubble", unlockedEntity);
            bubble->SetActive(false);
            unlocked->_iconInfoPopups.emplace_back(bubble);
        }
        menu->_unitStatsUnlockedUI = unlocked;
        menu->_buttonBuyUpgradeUnit = buy;

        Entity* lockedEntity = Element("LockedStats", root);
        locked = lockedEntity->AddComponent<UnitStatsLockedUI>();
        locked->_textCurrentLevel = Widget<Text>("Level", lockedEntity);
        locked->_textCurrentDamage = Widget<Text>("Damage", lockedEntity);
        locked->_textUnlockInfo = Widget<Text>("Unlock", lockedEntity);
        menu->_unitStatsLockedUI = locked;

        Entity* toastEntity = Element("Toast", root);
        Widget<Text>("Message", toastEntity);
        toastEntity->SetActive(false);
        toast = toastEntity->AddComponent<ToastUI>();
        menu->_toastNotEnoughCurrency = toast;
        // Shown last, with both panels, the buy button and the toast in place.
        root->SetActive(true);
    }

    // Gives the catalogue's own record to change, not a copy. A test that calls Unlock or Populate
    // before OpenArmy thus decides what the screen finds when it opens.
    UnitData& Unit(int i) { return *Faction(0).Units()[static_cast<std::size_t>(i)]; }
    static std::string TextOf(const engine::Ref<Text>& text) { return text->GetText(); }
    // Looks at the badge's own active flag and not at its parents, so the answer does not depend
    // on the screen being visible.
    bool Badge(int slot) const {
        return menu->_imageIcons[static_cast<std::size_t>(slot)]->GetEntity().ActiveSelf();
    }

    CountingSaves* saves = nullptr;
    UpgradeMenuUI* menu = nullptr;
    UnitStatsUnlockedUI* unlocked = nullptr;
    UnitStatsLockedUI* locked = nullptr;
    Entity* buy = nullptr;
    ToastUI* toast = nullptr;
};

TEST_F(ArmyTest, ALockedUnitShowsItsStarsOnItsOwnPanelWithoutABuyButton) {
    OpenArmy();
    const UnitData& spearman = Unit(2);
    ASSERT_EQ(spearman.Status, Status::Locked);
    // While the unit is locked, the slot's level text carries the stars it needs and not a level.
    EXPECT_EQ(TextOf(menu->_textCurrentLevelUnits[2]),
              std::to_string(spearman.StarsToUnlock()) + "<sprite name=\"starFilled\">");

    menu->ButtonSelectUnitClicked(2);
    EXPECT_TRUE(locked->GetEntity().ActiveSelf());
    EXPECT_FALSE(unlocked->GetEntity().ActiveSelf());
    EXPECT_FALSE(buy->ActiveSelf());
    EXPECT_EQ(TextOf(locked->_textCurrentLevel), "Level 1");
    EXPECT_NE(TextOf(locked->_textUnlockInfo).find(std::to_string(spearman.StarsToUnlock())),
              std::string::npos)
        << TextOf(locked->_textUnlockInfo);
    const int coins = game->RegularCurrencyAmount();
    // The handler is called although the button is hidden, so the refusal has to come from the
    // handler itself: no unlock, no coins spent, no save.
    menu->ButtonBuyUpgradeClicked();
    EXPECT_EQ(spearman.Status, Status::Locked);
    EXPECT_EQ(game->RegularCurrencyAmount(), coins);
    EXPECT_EQ(saves->count, 0);
}

TEST_F(ArmyTest, BuyingAnUnlockedUnitSpendsExactlyItsPriceAndSaves) {
    UnitData& archer = Unit(1);
    // Unlocked means the unit may be bought but is not owned yet; a locked one would be refused
    // whatever the coins.
    archer.Unlock();
    game->SetRegularCurrencyAmount(1000);
    OpenArmy();
    EXPECT_TRUE(Badge(1)) << "a buyable unit is marked";
    menu->ButtonSelectUnitClicked(1);
    EXPECT_NE(TextOf(unlocked->_textBuyUpgradeButton).find(std::to_string(archer.PurchasePrice())),
              std::string::npos);

    menu->ButtonBuyUpgradeClicked();
    EXPECT_EQ(archer.Status, Status::Owned);
    // Buying gives level 1 and no upgrade on top, so only the purchase price leaves the 1000
    // coins.
    EXPECT_EQ(archer.Level, 1);
    EXPECT_EQ(game->RegularCurrencyAmount(), 1000 - archer.PurchasePrice());
    EXPECT_EQ(saves->count, 1);
    EXPECT_EQ(TextOf(menu->_textCurrentLevelUnits[1]), "Lvl 1");
    // Entry 0 of the upgrade prices is the step from level 1 to level 2, so it is the next price
    // once the unit is owned.
    EXPECT_NE(
        TextOf(unlocked->_textBuyUpgradeButton).find(std::to_string(archer.UpgradePriceDB()[0])),
        std::string::npos)
        << "the button now offers the upgrade";
}

TEST_F(ArmyTest, UpgradingRaisesTheLevelByOneSpendsItsPriceSavesAndReportsIt) {
    StartAnalytics();
    game->SetRegularCurrencyAmount(1000);
    OpenArmy();
    UnitData& swordsman = Unit(0);
    // No slot is clicked in this test, so the purchase also shows that the screen opens with unit
    // 0 selected.
    const int price = swordsman.UpgradePriceDB()[0];
    menu->ButtonBuyUpgradeClicked();
    EXPECT_EQ(swordsman.Level, 2);
    EXPECT_EQ(game->RegularCurrencyAmount(), 1000 - price);
    EXPECT_EQ(saves->count, 1);
    EXPECT_EQ(TextOf(menu->_textCurrentLevelUnits[0]), "Lvl 2");
    Step(10);  // the panel's new numbers come a moment later
    EXPECT_EQ(TextOf(unlocked->_textCurrentLevel), "Level 2");
    // The statistics are stored from index 0 while levels count from 1, so level 2 reads entry 1.
    EXPECT_EQ(TextOf(unlocked->_textCurrentDamage), unit_stat_text::Plain(swordsman.DamageDB()[1]));
    const auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().find("unitUpgraded"), std::string::npos) << sent.back();
    // The event carries the level reached, 2, and not the level the unit had before.
    EXPECT_NE(sent.back().find("\"level\":2"), std::string::npos) << sent.back();
}

// Runs the same refusal for a first purchase and for an upgrade, which take their prices from
// different places. Coins, level, status and saves must stay as they were, and the toast must name
// the gap.
TEST_F(ArmyTest, APurchaseThePlayerCannotPayChangesNothingAndSaysWhatIsMissing) {
    struct Case {
        const char* what;
        Status status;
        int coins;
    };
    for (const Case& c : {Case{"buy", Status::Unlocked, 100}, Case{"upgrade", Status::Owned, 20}}) {
        SCOPED_TRACE(c.what);
        UnitData& archer = Unit(1);
        // Puts the record back to level 1 in the wanted status, so the second round does not
        // depend on the first.
        archer.Populate(1, c.status);
        game->SetRegularCurrencyAmount(c.coins);
        saves->count = 0;
        OpenArmy();
        menu->ButtonSelectUnitClicked(1);
        const int price =
            c.status == Status::Owned ? archer.UpgradePriceDB()[0] : archer.PurchasePrice();
        menu->ButtonBuyUpgradeClicked();
        EXPECT_EQ(archer.Status, c.status);
        EXPECT_EQ(archer.Level, 1);
        EXPECT_EQ(game->RegularCurrencyAmount(), c.coins);
        EXPECT_EQ(saves->count, 0);
        // The amount reported is what is still missing, not the price: a price of 150 against 100
        // coins would give 50.
        EXPECT_EQ(menu->LastMissingAmount(), price - c.coins);
        EXPECT_TRUE(toast->GetEntity().ActiveSelf());
        EXPECT_NE(toast->ErrorMessage().find(std::to_string(price - c.coins)), std::string::npos)
            << toast->ErrorMessage();
        // The whole screen goes before the next round builds another, so two menus never act on
        // the same coins. From here until the next OpenArmy the fixture's pointers into the screen
        // must not be used.
        World().Destroy(&menu->GetEntity());
        Step();
    }
}

TEST_F(ArmyTest, TheTopLevelStopsUpgradesAndShowsTheMaxFrame) {
    UnitData& swordsman = Unit(0);
    // One level below the top, so a single upgrade reaches it.
    swordsman.Populate(swordsman.MaxLevel - 1, Status::Owned);
    // Far more coins than the upgrade needs, so the refusal further down is due to the level and
    // not to the price.
    game->SetRegularCurrencyAmount(100000);
    OpenArmy();
    menu->ButtonBuyUpgradeClicked();
    EXPECT_EQ(swordsman.Level, swordsman.MaxLevel);
    EXPECT_EQ(TextOf(menu->_textCurrentLevelUnits[0]), "Max");
    // The buy button and the frame are checked after ten steps, as the panel changes a moment
    // after the purchase; the slot's "Max" is there at once.
    Step(10);
    EXPECT_FALSE(buy->ActiveSelf());
    EXPECT_TRUE(unlocked->_maxLevelFrame->ActiveSelf());
    EXPECT_TRUE(unlocked->_maxLevelShineEffect->ActiveSelf());
    EXPECT_FALSE(Badge(0));

    // Coins and saves are noted again after the upgrade that succeeded, so the second click is
    // judged alone.
    const int coins = game->RegularCurrencyAmount();
    saves->count = 0;
    menu->ButtonBuyUpgradeClicked();
    EXPECT_EQ(swordsman.Level, swordsman.MaxLevel);
    EXPECT_EQ(game->RegularCurrencyAmount(), coins);
    EXPECT_EQ(saves->count, 0);
}

TEST_F(ArmyTest, BadgesFollowTheCoinsAgainstTheNextPrice) {
    const int price = Unit(0).UpgradePriceDB()[0];
    // One coin short of the price, then exactly the price further down: the two sides of the
    // boundary. Having just enough counts as being able to pay.
    game->SetRegularCurrencyAmount(price - 1);
    Entity* button = Element("ArmyButton");
    button->SetActive(false);
    auto* status = button->AddComponent<UpdateArmyStatusIconUI>();
    status->_armyBuyUpgradeUnitAvaliable = Widget<Image>("Badge", button);
    status->_buyUnitIcon = Sprite("buyUnit");
    status->_upgradeUnitIcon = Sprite("upgradeArrow");
    // The army button opens before the army screen, so its badge has to work on its own, without
    // the screen.
    button->SetActive(true);
    OpenArmy();
    const Entity& armyBadge = status->_armyBuyUpgradeUnitAvaliable->GetEntity();
    EXPECT_FALSE(armyBadge.ActiveSelf());
    EXPECT_FALSE(Badge(0));

    game->SetRegularCurrencyAmount(price);
    // No step runs between setting the coins and this check, so both badges must follow the change
    // at once.
    EXPECT_TRUE(armyBadge.ActiveSelf());
    EXPECT_EQ(SpriteName(status->_armyBuyUpgradeUnitAvaliable.Get()), "upgradeArrow");
    EXPECT_TRUE(Badge(0));

    menu->ButtonBuyUpgradeClicked();
    // The upgrade took exactly price coins and left 0, which pays for no further upgrade.
    EXPECT_FALSE(armyBadge.ActiveSelf()) << "the coins went on the upgrade";
    EXPECT_FALSE(Badge(0));

    // A unit waiting to be bought is marked even when the player cannot pay.
    Unit(1).Unlock();
    game->SetRegularCurrencyAmount(0);
    EXPECT_TRUE(armyBadge.ActiveSelf());
    // The icon tells the two reasons apart: a unit to buy shows even at 0 coins, while an upgrade
    // shows only when it can be paid.
    EXPECT_EQ(SpriteName(status->_armyBuyUpgradeUnitAvaliable.Get()), "buyUnit");
    EXPECT_TRUE(Badge(1));
}

TEST_F(ArmyTest, AStatisticIconTogglesItsBubbleAndAnotherSwapsIt) {
    OpenArmy();
    unlocked->ButtonActivateIconInfoPopupClicked(0);
    EXPECT_TRUE(unlocked->_iconInfoPopups[0]->ActiveSelf());
    unlocked->ButtonActivateIconInfoPopupClicked(1);
    // At most one bubble is open: a click on another icon closes the first, and a second click on
    // the same icon leaves none.
    EXPECT_FALSE(unlocked->_iconInfoPopups[0]->ActiveSelf());
    EXPECT_TRUE(unlocked->_iconInfoPopups[1]->ActiveSelf());
    unlocked->ButtonActivateIconInfoPopupClicked(1);
    EXPECT_FALSE(unlocked->_iconInfoPopups[1]->ActiveSelf());
    EXPECT_EQ(unlocked->OpenInfoPopup(), nullptr);
}

TEST(UnitStatText, ValuesAndGainsReadAsTheBoardShowsThem) {
    EXPECT_EQ(unit_stat_text::Plain(125.4f), "125.4");
    EXPECT_EQ(unit_stat_text::Plain(100.0f), "100");
    struct Case {
        float value;
        const char* shown;
    };
    // At most two decimals are shown, with the third rounded and trailing zeros dropped: 12.345
    // reads "12.35" and 125.0 reads "125".
    for (const Case& c : {Case{125.0f, "125"}, Case{33.3f, "33.3"}, Case{0.61f * 100.0f, "61"},
                          Case{12.345f, "12.35"}, Case{0.0f, "0"}}) {
        EXPECT_EQ(unit_stat_text::TwoDecimals(c.value), c.shown) << c.value;
    }
    // Levels count from 1, so level 3 is entry 2, which is 15. Increase looks ahead: from level 2
    // it is 15 - 12 = 3, from level 3 it is 15 - 15 = 0 and gives an empty text, and level 5 has
    // no next entry.
    const std::vector<float> damage{10, 12, 15, 15, 18};
    EXPECT_EQ(unit_stat_text::AtLevel(damage, 3, 1.0f), "15");
    EXPECT_EQ(unit_stat_text::Increase(damage, 3, 1.0f), "") << "no gain to level 4";
    EXPECT_EQ(unit_stat_text::Increase(damage, 2, 1.0f), " +3");
    EXPECT_EQ(unit_stat_text::Increase(damage, 5, 1.0f), "") << "no level above the top";
    // These values are stored as fractions and shown a hundred times larger: 1.25 becomes "125"
    // and 0.333 becomes "33.3".
    EXPECT_EQ(unit_stat_text::AtLevel({1.25f}, 1, unit_stat_text::kShownScale), "125");
    EXPECT_EQ(unit_stat_text::AtLevel({0.333f}, 1, unit_stat_text::kShownScale), "33.3");
    // Rose looks back where Increase looks ahead: level 3 is up from 12 to 15, while level 4 stays
    // at 15.
    EXPECT_TRUE(unit_stat_text::Rose(damage, 3));
    EXPECT_FALSE(unit_stat_text::Rose(damage, 4));
}

TEST_F(ArmyTest, ThePortraitPlaysTheAttackOnceThenLoopsIdle) {
    const UnitData& swordsman = Unit(0);
    std::vector<const engine::ui::UiSprite*> attack;
    std::vector<const engine::ui::UiSprite*> idle;
    for (const auto& name : swordsman.UI().AttackAnimationSprites()) {
        // Sprite returns the one already registered under a name, so the portrait's frames can be
        // compared by pointer.
        attack.push_back(Sprite(name));
    }
    for (const auto& name : swordsman.UI().IdleAnimationSprites()) {
        idle.push_back(Sprite(name));
    }
    Entity* e = Element("Portrait");
    auto* portrait = e->AddComponent<SpriteAnimationUnitUpgradeMenu>();
    portrait->_image = e->AddComponent<Image>();
    portrait->Setup(swordsman);
    EXPECT_EQ(portrait->Shown(), attack.front());

    std::vector<const engine::ui::UiSprite*> shown;
    // Time for the attack once and the idle loop twice, so the return from the last idle frame to
    // the first is seen.
    const float seconds =
        swordsman.UI().AttackAnimationLength() + swordsman.UI().IdleAnimationLength() * 2.0f;
    const int steps = static_cast<int>(seconds / World().GetTime().FixedDeltaTime());
    for (int i = 0; i < steps; ++i) {
        // Called directly, one fixed step at a time, so the portrait is sampled after every update
        // and no frame slips by between two looks.
        portrait->FixedUpdate();
        // A frame lasts over several updates, so only changes are recorded, giving the order of
        // frames without their durations.
        if (shown.empty() || shown.back() != portrait->Shown()) {
            shown.push_back(portrait->Shown());
        }
    }
    ASSERT_TRUE(portrait->AttackAnimationPlayed());
    // More entries than one attack and one idle round together, so the loops below compare real
    // frames and the idle loop has begun again.
    ASSERT_GT(shown.size(), attack.size() + idle.size());
    // Every attack frame in order, then the idle frames round and round.
    std::size_t at = 0;
    // The first attack frame was checked right after Setup, so this starts at the second. With 4
    // attack frames, at ends at 3, the index of the last one.
    for (std::size_t i = 1; i < attack.size(); ++i, ++at) {
        ASSERT_LT(at, shown.size());
        EXPECT_EQ(shown[at + 1], attack[i]) << "attack frame " << i;
    }
    for (std::size_t i = at + 1; i < shown.size(); ++i) {
        // Counts from the first entry after the attack. With at = 3 and 3 idle frames, entry 4 is
        // frame 0, and so is entry 7: (7 - 3 - 1) % 3 = 0.
        const std::size_t frame = (i - at - 1) % idle.size();
        EXPECT_EQ(shown[i], idle[frame]) << "step " << i;
    }
    // This also covers the first entry, which both loops above pass over.
    for (const auto* frame : shown) {
        EXPECT_NE(frame, nullptr);
    }
}

}  // namespace
