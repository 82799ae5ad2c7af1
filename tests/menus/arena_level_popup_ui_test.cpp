// The arena level popup on the real catalogue, string tables, local ad
// network and analytics sink. A save owns the humans' swordsman (level 3)
// and archer (at its top level), the orcs' grunt and the dwarves' warrior,
// at 20 stars: the orcs are open, the dwarves not. The popup prepares the
// level to play next with its rewards; only owned units of open factions can
// be picked, numbered in the popup's order for scripts; the deck takes each
// unit once into its first free slot, gives a unit back when its slot is
// tapped, keeps its gaps in the battle's unit list, is kept for the next
// opening, and without a unit nothing starts. The boost ad starts the battle
// only when its own placement pays.
#include "menus/arena_level_popup_ui.h"

#include "campaign_fixture.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "menus/arena_deck_button_ui.h"
#include "menus/arena_select_card_ui.h"
#include "platform/ui/button.h"
#include "presentation/toast_ui.h"

namespace menus_test {
namespace {

using engine::Color;
using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;
using Fill = engine::AdNetworkSettings::Fill;
using Status = UnitData::UnitStatus;

// Drives the arena popup through the calls its buttons would make, on a widget tree built by hand.
// The fixture sets stars and unit ownership, Build wires the popup while it is inactive, and Open
// and Close merely switch its root entity on and off. Picks then travel from a card through the
// popup into a deck slot, and from there into the prepared level's unit list that the battle
// receives. All tests change shared state such as the catalogue records, the arena's reached level
// or the popup's deck, so values that opening reads are set before Open.
const std::string kStar = "<sprite name=\"starFilled\">";

class ArenaPopupTest : public CampaignFixture {
protected:
    // The star total must be in place before the unlock check, which opens factions by it. The
    // dwarves' warrior is marked owned although its faction needs 40 stars, so ownership alone can
    // be shown not to be enough.
    ArenaPopupTest() {
        game->TotalStarsCollectedAmount = 20;
        game->CheckUnlockFactionUnitsArena();
        Unit(0, 0).Status = Status::Owned;
        Unit(0, 0).Level = 3;
        Unit(0, 1).Status = Status::Owned;
        Unit(0, 1).Level = Unit(0, 1).MaxLevel;
        Unit(1, 0).Status = Status::Owned;
        Unit(2, 0).Status = Status::Owned;
    }

    // Returns the catalogue's own record, so a write here is what the popup sees. Both indices
    // must exist; nothing checks them.
    UnitData& Unit(int f, int u) { return *Faction(f).Units()[static_cast<std::size_t>(u)]; }

    // The popup as the main menu wires it, closed.
    void Build() {
        engine::World::ConstructionScope scope(World());
        root = Element("ArenaLevel");
        // Inactive before the popup component is added, so the popup first becomes active in Open,
        // when all its fields are wired.
        root->SetActive(false);
        popup = root->AddComponent<ArenaLevelPopupUI>();
        popup->_textLevelName = title = Widget<Text>("Title", root);
        Entity* grid = Element("Card", root);
        // Five places per faction: unit u of faction f sits at 5 * f + u, so the orcs' first unit
        // is at 5 and the dwarves' first at 10. A faction with fewer units leaves empty places,
        // which code walking the list must skip.
        popup->_arenaSelectCards.resize(content->Factions.size() * 5);
        for (std::size_t f = 0; f < content->Factions.size(); ++f) {
            for (std::size_t u = 0; u < Faction(static_cast<int>(f)).Units().size(); ++u) {
                // Every card starts with the same name; the popup gives it the one scripts use.
                Entity* e = Element("Card", grid);
                auto* face = e->AddComponent<Image>();
                auto* button = e->AddComponent<engine::ui::Button>();
                button->SetTargetGraphic(face);
                auto* card = e->AddComponent<ArenaSelectCardUI>();
                card->_button = button;
                card->_imageUnit = Widget<Image>("Unit", e);
                card->_textCurrentLevel = Widget<Text>("Level", e);
                card->_arenaLevelPopupUI = popup;
                popup->_arenaSelectCards[5 * f + u] = card;
            }
        }
        Entity* deck = Element("Deck", root);
        for (int k = 0; k < 5; ++k) {
            Entity* e = Element(std::to_string(k).c_str(), deck);
            auto* slot = e->AddComponent<ArenaDeckButtonUI>();
            slot->_button = e->AddComponent<engine::ui::Button>();
            slot->_imageUnit = Widget<Image>("Unit", e);
            slot->_imageDeleteIcon = Widget<Image>("Delete", e);
            slot->_textCurrentLevel = Widget<Text>("Level", e);
            slot->_arenaLevelPopupUI = popup;
            // Kept in the same order as the popup's own deck list, so slots[k] is the popup's slot
            // k.
            slots.push_back(slot);
            popup->_arenaDeckButtons.emplace_back(slot);
        }
        crystalRow = Element("Crystals", root);
        crystalRow->SetActive(false);
        popup->_textSpecialCurrencyAmountReward = crystals = Widget<Text>("Amount", crystalRow);
        popup->_textRegularCurrencyAmountReward = coins = Widget<Text>("Coins", root);
        popup->_playButton = play = Widget<engine::ui::Button>("Play", root);
        popup->_watchAdButton = watchAd = Widget<engine::ui::Button>("WatchAd", root);
        popup->_emptyDeckHint = hint = Element("EmptyDeck", root);

        Entity* toastEntity = Element("Toast");
        // Hidden at first, because Toasted takes an active toast entity as proof that a message
        // was shown.
        toastEntity->SetActive(false);
        toastEntity->AddComponent<Image>();
        Widget<Text>("Message", toastEntity);
        popup->_toast = toast = toastEntity->AddComponent<ToastUI>();
    }

    // Activation is the whole opening: the popup prepares its level, cards and deck in response to
    // it, and clears them when deactivated.
    void Open() { root->SetActive(true); }
    void Close() { root->SetActive(false); }

    ArenaSelectCardUI* CardFor(int f, int u) const {
        return popup->_arenaSelectCards[static_cast<std::size_t>(5 * f + u)].Get();
    }
    // A tap on the card of faction f's unit u.
    void Pick(int f, int u) { CardFor(f, u)->SelectUnitClicked(); }
    // The deck as unit names, "-" for an empty slot.
    std::string Deck() const {
        std::string out;
        for (const ArenaDeckButtonUI* slot : slots) {
            out += (out.empty() ? "" : " ") +
                   (slot->GetUnitData() != nullptr ? slot->GetUnitData()->Name() : "-");
        }
        return out;
    }
    bool Toasted() const { return toast->GetEntity().ActiveSelf(); }
    // A start shows up as a requested scene load, so it can be checked right after the click
    // without stepping the world. Once the load has run, tests compare the active scene index
    // instead.
    bool LevelStarting() { return World().Scenes().LoadPending(); }

    // Null until Build has run, so Build comes before any other helper that touches the popup.
    Entity* root = nullptr;
    ArenaLevelPopupUI* popup = nullptr;
    Text* title = nullptr;
    std::vector<ArenaDeckButtonUI*> slots;
    Entity* crystalRow = nullptr;
    Text* crystals = nullptr;
    Text* coins = nullptr;
    engine::ui::Button* play = nullptr;
    engine::ui::Button* watchAd = nullptr;
    Entity* hint = nullptr;
    ToastUI* toast = nullptr;
};

TEST_F(ArenaPopupTest, PreparesTheLevelToPlayNextWithItsRewards) {
    // The coin amounts grow by 20 a level: 150 + 20 * 5 is 250 for Arena 5, and 150 + 20 * 11 is
    // 370 for Arena 11.
    struct Case {
        int levelReached;
        std::string name;
        std::string coins;
        bool crystalRow;
    };
    // Arena 5 and Arena 10 pay 3 crystals beside their coins.
    const Case cases[] = {{1, "Arena 1", "170", false},
                          {5, "Arena 5", "250", true},
                          {10, "Arena 10", "350", true},
                          {11, "Arena 11", "370", false}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelReached);
        // Changed while the popup is closed, since the level is chosen on opening. One popup
        // serves all cases, so leftovers of the previous level would show.
        game->Arena->LevelReached = c.levelReached;
        Open();
        ASSERT_EQ(popup->PreparedLevel(), game->Arena->LevelAt(c.levelReached));
        EXPECT_EQ(popup->PreparedLevel()->PlayerUnits, std::vector<UnitData*>(5, nullptr));
        EXPECT_EQ(title->GetText(), c.name);
        EXPECT_EQ(coins->GetText(), c.coins);
        EXPECT_EQ(crystalRow->ActiveSelf(), c.crystalRow);
        if (c.crystalRow) {
            EXPECT_EQ(crystals->GetText(), "3");
        }
        Close();
        // Closing hides the row again; otherwise Arena 11, which pays no crystals, could still
        // show Arena 10's.
        EXPECT_FALSE(crystalRow->ActiveSelf());
    }
}

TEST_F(ArenaPopupTest, OnlyOwnedUnitsOfOpenFactionsCanBePickedAndAreNumberedInOrder) {
    struct Case {
        int faction;
        int unit;
        std::string name;
        std::string level;
        bool usable;
    };
    // Usable cards are numbered by a running count, the others by their grid place. The orcs'
    // grunt sits at place 5 but is the third usable card, hence "2"; the dwarves' warrior is at 5
    // * 2 + 0, hence "Locked10".
    const Case cases[] = {
        {0, 0, "0", "Lvl 3", true},
        {0, 1, "1", "Max", true},
        // Open but not bought.
        {0, 2, "Locked2", "Lvl 1", false},
        // Opens at 22 stars.
        {0, 4, "Locked4", "22" + kStar, false},
        {1, 0, "2", "Lvl 1", true},
        // Owned, but the dwarves open at 40 stars.
        {2, 0, "Locked10", "40" + kStar, false},
    };
    Build();
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaSelectCardUI* card = CardFor(c.faction, c.unit);
        EXPECT_EQ(card->GetEntity().Name(), c.name);
        EXPECT_EQ(card->_textCurrentLevel->GetText(), c.level);
        EXPECT_EQ(card->_button->Interactable(), c.usable);
        EXPECT_EQ(card->_button->TargetGraphic()->GetColor(),
                  c.usable ? Color::White() : ArenaSelectCardUI::kDimmedButtonColor);
        EXPECT_EQ(card->_imageUnit->GetColor(),
                  c.usable ? Color::White() : ArenaSelectCardUI::kDimmedUnitColor);
        EXPECT_EQ(SpriteName(card->_imageUnit.Get()), Unit(c.faction, c.unit).UI().Icon());
        // Called directly, past the button's Interactable flag, so a locked card has to refuse the
        // pick itself.
        card->SelectUnitClicked();
        EXPECT_EQ(card->GetEntity().ActiveSelf(), !c.usable) << "a picked card leaves the grid";
    }
    // The three usable cases in the order they were picked; the locked ones took no slot.
    EXPECT_EQ(Deck(), "HumanSwordsman HumanArcher OrcGrunt - -");
}

TEST_F(ArenaPopupTest, TheDeckTakesEachUnitOnceIntoTheFirstFreeSlotAndGivesItBack) {
    // With all five humans owned, the orcs' grunt makes six candidates for five slots.
    for (int u = 2; u < 5; ++u) {
        Unit(0, u).Status = Status::Owned;
    }
    Build();
    Open();
    Pick(0, 0);
    Pick(0, 1);
    Pick(0, 2);
    EXPECT_EQ(Deck(), "HumanSwordsman HumanArcher HumanSpearman - -");
    // Goes straight to the popup, since the swordsman's card has already left the grid.
    EXPECT_FALSE(popup->SelectUnit(&Unit(0, 0))) << "a unit is in the deck once";
    EXPECT_TRUE(slots[0]->_imageUnit->GetEntity().ActiveSelf());
    EXPECT_EQ(slots[1]->_textCurrentLevel->GetText(), "Max");

    slots[1]->DeselectUnitClicked();
    EXPECT_EQ(Deck(), "HumanSwordsman - HumanSpearman - -");
    EXPECT_TRUE(CardFor(0, 1)->GetEntity().ActiveSelf()) << "its card is back";
    for (const auto* part : {&slots[1]->_imageUnit, &slots[1]->_imageDeleteIcon}) {
        EXPECT_FALSE(part->Get()->GetEntity().ActiveSelf());
    }
    slots[1]->DeselectUnitClicked();
    EXPECT_EQ(Deck(), "HumanSwordsman - HumanSpearman - -") << "an empty slot stays empty";

    // The knight and the grunt follow the crossbowman: he fills the gap at slot 1, they take slots
    // 3 and 4, and the units already placed do not move.
    Pick(0, 3);
    Pick(0, 4);
    Pick(1, 0);
    EXPECT_EQ(Deck(), "HumanSwordsman HumanCrossbowman HumanSpearman HumanKnight OrcGrunt");
    // The archer was given back earlier, so only the full deck can be the reason for the refusal.
    Pick(0, 1);
    EXPECT_TRUE(CardFor(0, 1)->GetEntity().ActiveSelf()) << "a full deck takes no sixth unit";
}

TEST_F(ArenaPopupTest, GapsInTheDeckStayGapsInTheBattlesUnits) {
    Build();
    Open();
    Pick(0, 0);
    Pick(0, 1);
    Pick(1, 0);
    // Empties the middle slot. The battle's list must keep five entries with a null at index 1,
    // not move the grunt forward.
    slots[1]->DeselectUnitClicked();
    popup->PlayClicked();
    ASSERT_TRUE(LevelStarting());
    EXPECT_EQ(game->SelectedLevelType, GameManager::LevelType::ArenaLevel);
    EXPECT_EQ(game->SelectedArenaLevel, game->Arena->LevelAt(1));
    EXPECT_EQ(game->SelectedArenaLevel->PlayerUnits,
              (std::vector<UnitData*>{&Unit(0, 0), nullptr, &Unit(1, 0), nullptr, nullptr}));
}

TEST_F(ArenaPopupTest, WithoutAUnitNothingStartsAndThePopupSaysWhy) {
    // With ads running, the disabled ad button below can only be due to the empty deck; one pick
    // enables it.
    StartAds();
    Build();
    Open();
    EXPECT_FALSE(play->Interactable());
    EXPECT_FALSE(watchAd->Interactable());
    EXPECT_TRUE(hint->ActiveSelf());

    // Both handlers are called although their buttons are disabled, so each must check the deck on
    // its own.
    popup->PlayClicked();
    ASSERT_TRUE(Toasted());
    EXPECT_EQ(toast->ErrorMessage(), "Choose at least one unit for your deck.");
    popup->WatchAdClicked();
    EXPECT_FALSE(network->Showing()) << "no ad for an empty deck";
    // Leaves time for a delayed start to show itself.
    Step(3);
    EXPECT_FALSE(LevelStarting());

    Pick(1, 0);
    EXPECT_TRUE(play->Interactable());
    EXPECT_TRUE(watchAd->Interactable());
    EXPECT_FALSE(hint->ActiveSelf());
    slots[0]->DeselectUnitClicked();
    EXPECT_FALSE(play->Interactable());
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(ArenaPopupTest, TheDeckIsOfferedAgainOnTheNextOpening) {
    Build();
    Open();
    // The grunt takes slot 0 and the archer slot 1; emptying slot 0 leaves a remembered deck that
    // begins with a gap.
    Pick(1, 0);
    Pick(0, 1);
    slots[0]->DeselectUnitClicked();
    Close();
    EXPECT_EQ(Deck(), "- - - - -") << "a closed popup holds no deck";
    for (const auto& card : popup->_arenaSelectCards) {
        if (card) {
            EXPECT_TRUE(card->GetEntity().ActiveSelf());
        }
    }
    // A won level later.
    game->Arena->LevelReached = 2;
    // The remembered deck is put into a different level than the one it was picked for, gap
    // included, and the archer's card is out of the grid again.
    Open();
    EXPECT_EQ(Deck(), "- HumanArcher - - -");
    EXPECT_FALSE(CardFor(0, 1)->GetEntity().ActiveSelf());
    EXPECT_TRUE(play->Interactable());
    EXPECT_EQ(popup->PreparedLevel(), game->Arena->LevelAt(2));

    // A unit that can no longer be picked is left out.
    Close();
    // Unlocked means open but not bought, so the remembered archer no longer qualifies and his
    // slot comes up empty.
    Unit(0, 1).Status = Status::Unlocked;
    Open();
    EXPECT_EQ(Deck(), "- - - - -");
}

TEST_F(ArenaPopupTest, ABoostAdThatCannotBeShownToastsAndStartsNothing) {
    StartAds(Fill::Never);
    Build();
    Open();
    Pick(0, 0);
    // Counted before the tap, so only the click sound of this tap is measured.
    const int clicksBefore = Played("ui/click");
    popup->WatchAdClicked();
    EXPECT_EQ(Played("ui/click"), clicksBefore + 1);
    ASSERT_TRUE(Toasted());
    EXPECT_EQ(toast->ErrorMessage(), "No connection. Please try again later.");
    Step(3);
    EXPECT_FALSE(LevelStarting());
    EXPECT_TRUE(root->ActiveSelf()) << "the popup stays open";
}

TEST_F(ArenaPopupTest, AWatchedBoostAdStartsTheLevelAndReportsTheAd) {
    StartAds();
    StartAnalytics();
    Build();
    // Set before opening, so that the level name in the analytics event shows which level was
    // really started.
    game->Arena->LevelReached = 3;
    Open();
    Pick(0, 1);
    popup->WatchAdClicked();
    FinishAd();
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{R"(levelStarted {"levelName":"Arena 3","adWatched":true})"}));
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kBattleScene);
    EXPECT_EQ(game->SelectedArenaLevel, game->Arena->LevelAt(3));
    // The reward must outlast the scene change, as the battle has been loaded by now.
    ASSERT_TRUE(AdManager::Instance->AdReward());
    EXPECT_EQ(AdManager::Instance->AdReward()->RewardType(),
              AdManager::RewardType::LevelStartBoost);
}

TEST_F(ArenaPopupTest, AdsOfOtherPlacementsAndAdsAfterClosingStartNothing) {
    StartAds();
    Build();
    Open();
    Pick(0, 0);
    // This ad pays out while the popup is open with a unit in its deck, so only its placement
    // keeps the battle from starting.
    AdManager::Instance->ShowRewardedAds(AdManager::PlacementFreeCoinsMenu);
    FinishAd();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);

    // From here on the popup must no longer react to the ad manager: neither a failed ad nor a
    // paid one of its own placement may have an effect.
    Close();
    AdManager::Instance->OnShowAdFailed.Raise();
    EXPECT_FALSE(Toasted());
    AdManager::Instance->ShowRewardedAds(AdManager::PlacementLevelStartBoost);
    FinishAd();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kMainMenuScene);
}

TEST_F(ArenaPopupTest, PastTheEndOfTheLadderThereIsNothingToPrepare) {
    // There is no arena level 31, so opening prepares null.
    game->Arena->LevelReached = 31;
    Build();
    Open();
    EXPECT_EQ(popup->PreparedLevel(), nullptr);
    // A filled deck is not enough: without a prepared level the play button stays disabled and its
    // handler starts nothing.
    Pick(0, 0);
    EXPECT_FALSE(play->Interactable());
    popup->PlayClicked();
    EXPECT_FALSE(LevelStarting());
}

}  // namespace
}  // namespace menus_test
