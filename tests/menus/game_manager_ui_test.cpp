// The main menu hub on the real catalogue and game state: the screen it opens
// on, the popups that announce what the last battle unlocked, the popup slot
// over the map, the back key's order down to tap-again-to-exit, the daily
// reward button by the server's calendar day, the counters, and the store
// page of the pre-register button. The scene is a plain tree of the parts
// the hub switches; the back key goes through the real input service.
#include "menus/game_manager_ui.h"

#include "core/arena_chapter_data.h"
#include "core/arena_data.h"
#include "core/unit_data.h"
#include "menus/pinchable_scroll_view.h"
#include "menus/popup_faction_unlocked_ui.h"
#include "menus/popup_unit_unlocked_ui.h"
#include "menus/screen_fixture.h"
#include "monetisation/popup_dont_close_android_button.h"
#include "persistence/save_manager.h"
#include "platform/device/null_device.h"
#include "platform/input/input.h"
#include "platform/storage/deployment_config.h"
#include "presentation/toast_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Entity;
using engine::ui::Image;
using engine::ui::Text;

// Sound whose plays GoBackClicks counts. The count tells a back press that moved the menu back
// from one that was ignored, blocked by a marker or used to quit.
constexpr const char* kGoBack = "ui/go_back_click";

// Tests work in two phases. The constructor sets up the services, the test then shapes settings,
// stars, selected level or save data, and StartMenu builds the hub that reads them. State the hub
// looks at when it starts has to be in place before StartMenu.
class HubTest : public menus_test::ScreenFixture {
protected:
    HubTest() {
        input = &engine::Input::Install(World());
        UseDevice(engine::RuntimePlatform::LinuxPlayer);
        World().CreateEntity("SaveManager")->AddComponent<SaveManager>();
        // Shows compares popups by the name of their sprite, so the icon of every faction and unit
        // in the catalogue is passed to Sprite before a popup can ask for it.
        for (const FactionData* faction : catalogue->Factions) {
            Sprite(faction->UI().Icon());
            for (const UnitData* unit : faction->Units()) {
                Sprite(unit->UI().Icon());
            }
        }
        // Most tests are about a player who has seen the pre-register popup.
        settings->SetInt(GameManagerUI::kPreRegisterShowedKey, 1);
    }

    // Installs a fake device for the platform and keeps a plain pointer to it for the assertions.
    // The pointer is taken before ownership moves to the world. A second call, as in the store
    // page tests, points `device` at the newer one, so a copy of the earlier pointer must not be
    // kept.
    void UseDevice(engine::RuntimePlatform platform) {
        auto owned = std::make_unique<engine::NullDevice>(platform);
        device = owned.get();
        World().AddService<engine::Device>(std::unique_ptr<engine::Device>(std::move(owned)));
    }

    // The menu as its scene starts: the start menu up, every other screen,
    // the popups, the backdrop and the toast hidden; the map's scroll view
    // on the hidden map. The hub sits on an entity of its own so the parts
    // outlive it when a test takes it away.
    void BuildHub() {
        // The hub component is added before any of its references is assigned. The scope stays
        // open until the function returns, so the wiring below is complete when it closes.
        engine::World::ConstructionScope scope(World());
        menu = World().CreateEntity("Menu");
        menu->AddComponent<engine::ui::RectTransform>();
        hubEntity = World().CreateEntity("Hub");
        hub = hubEntity->AddComponent<GameManagerUI>();

        // The names given to the overlays matter: HubScreenName finds them under the menu by these
        // strings, so renaming one here means changing that table too.
        hub->_startMenuMain = Part("StartMain", true);
        hub->_startMenuOverlay = Part("StartOverlay", true);
        hub->_mapMenuMain = Part("MapMain", false);
        hub->_mapMenuOverlay = Part("MapOverlay", false);
        hub->_upgradeMenuMain = Part("ArmyMain", false);
        hub->_upgradeMenuOverlay = Part("ArmyOverlay", false);
        hub->_arenaMenuMain = Part("ArenaMain", false);
        hub->_arenaMenuOverlay = Part("ArenaOverlay", false);
        hub->_starRewardOverlay = Part("StarRewards", false);
        hub->_blur = Part("Blur", false);

        // The hub is handed the entity, while `toast` keeps the component so that tests can read
        // its message as well as whether it is up.
        Entity* toastEntity = Part("ToastExit", false);
        toastEntity->AddComponent<Image>();
        menus_test::Widget<Text>(World(), toastEntity, "Message");
        toast = toastEntity->AddComponent<ToastUI>();
        hub->_toastExitGame = toastEntity;

        hub->_specialCurrencyText = menus_test::Widget<Text>(World(), menu, "Crystals");
        hub->_regularCurrencyText = menus_test::Widget<Text>(World(), menu, "Coins");
        hub->_starText = menus_test::Widget<Text>(World(), menu, "Stars");
        // Badges, popups and the daily button start hidden, so finding one shown after StartMenu
        // means the hub switched it on.
        hub->_starRewardNotification01 = Part("Badge1", false);
        hub->_starRewardNotification02 = Part("Badge2", false);
        hub->_preRegisterPopup = Part("PreRegister", false);
        hub->_buttonDailyReward = Part("DailyReward", false);

        unitPopup = UnitPopup(Part("UnitUnlocked", false));
        hub->_popupUnitUnlockedUI = unitPopup;
        factionPopup = FactionPopup(Part("FactionUnlocked", false));
        hub->_popupFactionUnlockedUI = factionPopup;
        hub->_popupArenaUnlocked = Part("ArenaUnlocked", false);

        // The scroll view sits under the hidden map, so tests ask for its own Enabled flag, which
        // stays true while the parent is inactive. Shown would be false here whatever the hub did.
        Entity* scrollEntity = World().CreateEntity("Scroll", hub->_mapMenuMain.Get());
        scrollEntity->AddComponent<engine::ui::RectTransform>();
        scroll = scrollEntity->AddComponent<PinchableScrollView>();
    }

    // Builds the menu and runs its first frame, as a scene load does.
    void StartMenu() {
        BuildHub();
        Step();
    }

    // The menu scene goes away (the hub with it) and nothing of it is left.
    void LeaveMenu() {
        // The hub is not a child of the menu, so both entities have to be destroyed. The pointers
        // to the old parts are stale after this until StartMenu fills them again.
        World().Destroy(menu);
        World().Destroy(hubEntity);
        Step();
    }

    // Creates a child of the menu. `shown` sets only the entity's own active flag; whether it
    // counts as shown also depends on its parents.
    Entity* Part(const char* name, bool shown) {
        Entity* e = World().CreateEntity(name, menu);
        e->AddComponent<engine::ui::RectTransform>();
        e->SetActive(shown);
        return e;
    }
    // Wires just the two widgets that Shows reads. The same helper makes the hub's popup and the
    // reference popup in ShownFor, so the two are built alike.
    PopupUnitUnlockedUI* UnitPopup(Entity* e) {
        auto* popup = e->AddComponent<PopupUnitUnlockedUI>();
        popup->_imageUnit = menus_test::Widget<Image>(World(), e, "Icon");
        popup->_textUnitName = menus_test::Widget<Text>(World(), e, "Name");
        return popup;
    }
    PopupFactionUnlockedUI* FactionPopup(Entity* e) {
        auto* popup = e->AddComponent<PopupFactionUnlockedUI>();
        popup->_imageFaction = menus_test::Widget<Image>(World(), e, "Icon");
        popup->_textFactionName = menus_test::Widget<Text>(World(), e, "Name");
        return popup;
    }

    // What a popup of that kind shows once set up for exactly this record.
    std::pair<std::string, std::string> Shows(const PopupUnitUnlockedUI& popup) {
        // Name and sprite travel as one pair, so a single comparison catches a popup that mixes
        // the name of one record with the icon of another.
        return {popup._textUnitName->GetText(), SpriteName(popup._imageUnit.Get())};
    }
    std::pair<std::string, std::string> Shows(const PopupFactionUnlockedUI& popup) {
        return {popup._textFactionName->GetText(), SpriteName(popup._imageFaction.Get())};
    }
    // Builds a separate popup, runs the real Setup on it and reads the result. Tests therefore
    // check which record the hub picked, without repeating how a popup formats a name or chooses a
    // sprite. The reference entity stays in the world and is not under the menu.
    std::pair<std::string, std::string> ShownFor(const UnitData& unit) {
        PopupUnitUnlockedUI* reference = UnitPopup(World().CreateEntity("Reference"));
        reference->Setup(unit);
        return Shows(*reference);
    }
    std::pair<std::string, std::string> ShownFor(const FactionData& faction) {
        PopupFactionUnlockedUI* reference = FactionPopup(World().CreateEntity("Reference"));
        reference->Setup(faction);
        return Shows(*reference);
    }

    // Finds a unit by name across all factions. An unknown name is recorded as a failure, but the
    // test carries on, so the first unit of the catalogue is returned to keep the reference valid.
    const UnitData& Unit(const std::string& name) {
        for (const FactionData* faction : catalogue->Factions) {
            for (const UnitData* unit : faction->Units()) {
                if (unit->Name() == name) {
                    return *unit;
                }
            }
        }
        ADD_FAILURE() << "no unit " << name;
        return *catalogue->Factions.front()->Units().front();
    }

    // Back from the first Humans level, which went from levelBefore to
    // levelAfter stars while the total went from totalBefore; the battle
    // already applied what the new total unlocks.
    void ReturnFromBattle(int totalBefore, int levelBefore, int levelAfter) {
        // The level is selected while it still holds its old stars and gets the new ones only
        // afterwards, in the order a real battle has. Selecting it last would leave no difference
        // between before and after.
        Level(0, 0).StarsCollected = levelBefore;
        SelectFactionLevel(0, 0);
        Level(0, 0).StarsCollected = levelAfter;
        // Only the gain is added to the total, because the old stars of the level are already in
        // it. With a total of 8 and a level going from 1 to 3 stars, the new total is 8 + 3 - 1 =
        // 10.
        game->TotalStarsCollectedAmount = totalBefore + levelAfter - levelBefore;
        game->CheckUnlockFactionUnitsArena();
    }

    // One full key press over two frames: down in the first, up in the second. Without the
    // release, a second PressBack in the same test would find the key still held.
    void PressBack() {
        input->Enqueue(engine::InputEvent::KeyDown(engine::Key::Escape));
        Step();
        input->Enqueue(engine::InputEvent::KeyUp(engine::Key::Escape));
        Step();
    }

    // Counts from the start of the test, not from the last press, so a test with two handled
    // presses expects 2.
    int GoBackClicks() const { return static_cast<int>(HeardSince(0.0, kGoBack).size()); }

    // Asks about the whole chain of parents, unlike ActiveSelf, which tests use where only the
    // entity's own flag is of interest.
    static bool Shown(const engine::Ref<Entity>& e) { return e->ActiveInHierarchy(); }

    // None of these pointers owns its target. BuildHub reassigns everything from `menu` down, so
    // after a second StartMenu they refer to the new menu.
    engine::Input* input = nullptr;
    engine::NullDevice* device = nullptr;
    Entity* menu = nullptr;
    Entity* hubEntity = nullptr;
    GameManagerUI* hub = nullptr;
    ToastUI* toast = nullptr;
    PopupUnitUnlockedUI* unitPopup = nullptr;
    PopupFactionUnlockedUI* factionPopup = nullptr;
    PinchableScrollView* scroll = nullptr;
};

// --- the screen it opens on ----------------------------------------------

struct OpeningCase {
    const char* name;
    // The two traces an earlier scene can leave behind: a stored map position and a selected arena
    // level.
    bool mapRemembered;
    bool arenaSelected;
    const char* screen;
};

class HubOpening : public HubTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(HubOpening, ShowsTheScreenThePlayerCameFrom) {
    const OpeningCase& c = GetParam();
    if (c.arenaSelected) {
        game->SelectArenaLevel(game->Arena->Chapters().front()->Levels().front());
    }
    // Written in every case, also when false, so the result does not hang on the default value.
    game->CurrentMapRectData.DataPopulated = c.mapRemembered;
    StartMenu();

    EXPECT_EQ(hub->ScreenName(), c.screen);
    // Exactly one main and overlay pair may be up. Comparing each part with the expected name also
    // catches a second screen left on.
    const std::string screen = c.screen;
    EXPECT_EQ(Shown(hub->_startMenuMain), screen == "start");
    EXPECT_EQ(Shown(hub->_startMenuOverlay), screen == "start");
    EXPECT_EQ(Shown(hub->_mapMenuMain), screen == "map");
    EXPECT_EQ(Shown(hub->_mapMenuOverlay), screen == "map");
    EXPECT_EQ(Shown(hub->_arenaMenuMain), screen == "arena");
    EXPECT_EQ(Shown(hub->_arenaMenuOverlay), screen == "arena");
}

// The last case leaves both traces, and the remembered map wins over the selected arena level.
INSTANTIATE_TEST_SUITE_P(Hub, HubOpening,
                         ::testing::Values(OpeningCase{"FirstStart", false, false, "start"},
                                           OpeningCase{"BackFromTheMap", true, false, "map"},
                                           OpeningCase{"BackFromTheArena", false, true, "arena"},
                                           OpeningCase{"MapBeforeArena", true, true, "map"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubTest, PreRegisterPopupOpensOnTheFirstStartOnly) {
    // Undoes the constructor's setting, which marks the popup as already seen, to get a true first
    // start.
    ASSERT_TRUE(settings->DeleteKey(GameManagerUI::kPreRegisterShowedKey).ok);
    StartMenu();
    EXPECT_TRUE(Shown(hub->_preRegisterPopup));
    EXPECT_EQ(hub->CurrentPopup(), hub->_preRegisterPopup.Get());
    EXPECT_TRUE(Shown(hub->_blur));
    // The key is already written while the popup is still open, so leaving without closing it is
    // enough to keep it from coming back.
    EXPECT_EQ(settings->GetInt(GameManagerUI::kPreRegisterShowedKey), 1);

    // The second menu runs in the same world with the same settings, so the stored key is the only
    // thing that tells the two starts apart.
    LeaveMenu();
    StartMenu();
    EXPECT_FALSE(Shown(hub->_preRegisterPopup));
    EXPECT_EQ(hub->CurrentPopup(), nullptr);
    EXPECT_FALSE(Shown(hub->_blur));
}

// --- what the last battle unlocked ---------------------------------------

struct UnlockCase {
    const char* name;
    int totalBefore;
    int levelBefore;
    int levelAfter;
    const char* unit;     // the unit the unit popup shows, or nullptr when closed
    const char* faction;  // likewise for the faction popup
    bool arena;
    const char* current;  // "unit", "faction", "arena" or "none"
};

class HubUnlocks : public HubTest, public ::testing::WithParamInterface<UnlockCase> {};

// Each case gives the stars before and after one battle and the popups that should follow. Several
// popups can be active at once, but only one is the current popup, so the active flags and
// CurrentPopup are checked separately.
TEST_P(HubUnlocks, OpenThePopupsOfTheThresholdsTheBattleCrossed) {
    const UnlockCase& c = GetParam();
    // A threshold counts when the total goes from below it to at or above it. From 6 with 2 new
    // stars the total is 8, which reaches the unit at 8 exactly. From 8 with a level going from 1
    // to 3 it is 10, and the unit at 8 was held before, so nothing opens.
    ReturnFromBattle(c.totalBefore, c.levelBefore, c.levelAfter);
    StartMenu();

    // There is one unit popup for all units. Going from 20 to 23 stars crosses 22, where both a
    // Humans and an Orcs unit unlock, and the popup ends up showing the Orcs unit.
    EXPECT_EQ(unitPopup->GetEntity().ActiveSelf(), c.unit != nullptr);
    if (c.unit != nullptr) {
        EXPECT_EQ(Shows(*unitPopup), ShownFor(Unit(c.unit)));
    }
    EXPECT_EQ(factionPopup->GetEntity().ActiveSelf(), c.faction != nullptr);
    if (c.faction != nullptr) {
        // The reference is fixed to the second faction, so a case that names any other faction
        // fails on the name check below.
        EXPECT_EQ(Shows(*factionPopup), ShownFor(Faction(1)));
        EXPECT_EQ(Faction(1).Name(), c.faction);
    }
    EXPECT_EQ(Shown(hub->_popupArenaUnlocked), c.arena);

    const std::string current = c.current;
    // Any other word, "none" included, becomes a null pointer, which stands for an empty popup
    // slot. The backdrop is then expected to be hidden too.
    Entity* expected = current == "unit"      ? &unitPopup->GetEntity()
                       : current == "faction" ? &factionPopup->GetEntity()
                       : current == "arena"   ? hub->_popupArenaUnlocked.Get()
                                              : nullptr;
    // When one battle crosses two kinds of threshold, the one opened later holds the slot. From 11
    // to 14 stars the arena at 12 and the unit at 14 both open, and the arena popup is current.
    EXPECT_EQ(hub->CurrentPopup(), expected);
    EXPECT_EQ(Shown(hub->_blur), expected != nullptr);
}

// Humans' units unlock at 3, 8, 14 and 22 stars, Orcs at 18 with a unit at
// 22, the arena at 12.
INSTANTIATE_TEST_SUITE_P(
    Hub, HubUnlocks,
    ::testing::Values(
        UnlockCase{"UnitReachedExactly", 6, 0, 2, "HumanSpearman", nullptr, false, "unit"},
        UnlockCase{"ReplayWithoutNewStars", 9, 2, 2, nullptr, nullptr, false, "none"},
        UnlockCase{"ThresholdHeldBeforeTheBattle", 8, 1, 3, nullptr, nullptr, false, "none"},
        UnlockCase{"FactionCrossed", 16, 0, 3, nullptr, "Orcs", false, "faction"},
        UnlockCase{"ArenaCrossed", 11, 0, 2, nullptr, nullptr, true, "arena"},
        UnlockCase{"TwoUnitsShowTheSecond", 20, 0, 3, "OrcAxeThrower", nullptr, false, "unit"},
        UnlockCase{"ArenaOpenedAfterTheUnit", 11, 0, 3, "HumanCrossbowman", nullptr, true,
                   "arena"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubTest, NothingIsAnnouncedWithoutAFactionLevelBehindIt) {
    game->SelectArenaLevel(game->Arena->Chapters().front()->Levels().front());
    // 13 stars are past the arena's 12 and the first two unit thresholds, so there is something to
    // unlock. Still nothing is announced, because the level behind the player is an arena level
    // and not a faction level.
    game->TotalStarsCollectedAmount = 13;
    game->CheckUnlockFactionUnitsArena();
    StartMenu();
    EXPECT_EQ(hub->CurrentPopup(), nullptr);
    EXPECT_FALSE(Shown(hub->_popupArenaUnlocked));
}

TEST_F(HubTest, PreRegisterComesLastAfterTheUnlockPopups) {
    ASSERT_TRUE(settings->DeleteKey(GameManagerUI::kPreRegisterShowedKey).ok);
    // The total goes from 11 to 14, which crosses the arena at 12 and a unit at 14. Both popups
    // stay active underneath while the pre-register popup takes the slot.
    ReturnFromBattle(11, 0, 3);
    StartMenu();
    EXPECT_TRUE(unitPopup->GetEntity().ActiveSelf());
    EXPECT_TRUE(Shown(hub->_popupArenaUnlocked));
    EXPECT_EQ(hub->CurrentPopup(), hub->_preRegisterPopup.Get());
}

// --- the popup slot --------------------------------------------------------

TEST_F(HubTest, PopupKeepsTheMapStillUntilItCloses) {
    StartMenu();
    // EnablePopup accepts an entity that the hub has no field for, so a plain part made after the
    // start will do.
    Entity* popup = Part("Settings", false);
    // Checked first because the later expectations mean something only if the scroll view was
    // enabled to begin with.
    ASSERT_TRUE(scroll->Enabled());

    hub->EnablePopup(popup);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_TRUE(Shown(hub->_blur));
    EXPECT_EQ(hub->CurrentPopup(), popup);
    EXPECT_FALSE(scroll->Enabled());

    // DisablePopup takes no argument: it closes whatever is in the slot, hides the backdrop and
    // gives the map its scrolling back.
    hub->DisablePopup();
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(Shown(hub->_blur));
    EXPECT_EQ(hub->CurrentPopup(), nullptr);
    EXPECT_TRUE(scroll->Enabled());
}

// --- the back key ----------------------------------------------------------

TEST_F(HubTest, BackClosesTheCurrentPopupBeforeAnythingElse) {
    // The start menu is up, where a back press without a popup would bring the exit toast. The
    // missing toast and the unarmed exit flag below show that the popup used up the whole press.
    StartMenu();
    Entity* popup = Part("Settings", false);
    hub->EnablePopup(popup);

    PressBack();
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(Shown(hub->_blur));
    EXPECT_TRUE(scroll->Enabled());
    EXPECT_EQ(hub->ScreenName(), "start");
    EXPECT_FALSE(toast->GetEntity().ActiveSelf());
    EXPECT_FALSE(hub->TapAgainToExit());
    EXPECT_EQ(GoBackClicks(), 1);
}

struct MarkerCase {
    const char* name;
    bool markerShown;
    bool popupStays;
};

class HubBackMarker : public HubTest, public ::testing::WithParamInterface<MarkerCase> {};

// A shown marker blocks the press altogether: the popup stays, no click is heard, and the press
// does not fall through to the exit toast. A hidden marker leaves the popup to close as usual.
TEST_P(HubBackMarker, DoNotCloseMarkerCountsOnlyWhileShown) {
    StartMenu();
    Entity* popup = Part("Purchase", false);
    // The marker sits on a child and not on the popup itself, so the hub has to look for it below
    // the popup's root.
    Entity* busy = World().CreateEntity("Busy", popup);
    busy->AddComponent<PopupDontCloseAndroidButton>();
    busy->SetActive(GetParam().markerShown);
    hub->EnablePopup(popup);

    PressBack();
    EXPECT_EQ(popup->ActiveSelf(), GetParam().popupStays);
    EXPECT_EQ(hub->CurrentPopup() == popup, GetParam().popupStays);
    EXPECT_EQ(GoBackClicks(), GetParam().popupStays ? 0 : 1);
    EXPECT_FALSE(toast->GetEntity().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Hub, HubBackMarker,
                         ::testing::Values(MarkerCase{"MarkerShown", true, true},
                                           MarkerCase{"MarkerHidden", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BackCase {
    const char* name;
    std::vector<const char*> shown;  // overlays (and their mains) shown before
    // ScreenName expected after a single press.
    const char* after;
};

class HubBackScreens : public HubTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(HubBackScreens, GoesOneScreenBack) {
    StartMenu();
    // Maps a screen name to the parts that belong to it. Any name other than the first four gives
    // the star reward overlay, which has no main part of its own.
    const auto parts = [this](const std::string& screen) -> std::vector<engine::Ref<Entity>> {
        if (screen == "start") {
            return {hub->_startMenuMain, hub->_startMenuOverlay};
        }
        if (screen == "map") {
            return {hub->_mapMenuMain, hub->_mapMenuOverlay};
        }
        if (screen == "army") {
            return {hub->_upgradeMenuMain, hub->_upgradeMenuOverlay};
        }
        if (screen == "arena") {
            return {hub->_arenaMenuMain, hub->_arenaMenuOverlay};
        }
        return {hub->_starRewardOverlay};
    };
    // StartMenu has left the start screen up, so everything is hidden before the case's own
    // screens are shown. Otherwise the start overlay would count as shown alongside them.
    for (const char* screen : {"start", "map", "army", "arena", "starRewards"}) {
        for (const auto& part : parts(screen)) {
            part->SetActive(false);
        }
    }
    for (const char* screen : GetParam().shown) {
        for (const auto& part : parts(screen)) {
            part->SetActive(true);
        }
    }

    PressBack();
    EXPECT_EQ(hub->ScreenName(), GetParam().after);
    // The star rewards are left out of this loop because they must be closed after every case,
    // which is checked below. With the rewards open over the map, one press closes only the
    // rewards and the map stays.
    for (const char* screen : {"start", "map", "army", "arena"}) {
        for (const auto& part : parts(screen)) {
            EXPECT_EQ(Shown(part), std::string(screen) == GetParam().after) << screen;
        }
    }
    EXPECT_FALSE(Shown(hub->_starRewardOverlay));
    EXPECT_EQ(GoBackClicks(), 1);
    EXPECT_FALSE(device->QuitRequested());
}

// The army screen goes back to the map, while the map and the arena both go back to the start
// menu.
INSTANTIATE_TEST_SUITE_P(
    Hub, HubBackScreens,
    ::testing::Values(BackCase{"ArmyToMap", {"army"}, "map"},
                      BackCase{"ArenaToStart", {"arena"}, "start"},
                      BackCase{"MapToStart", {"map"}, "start"},
                      BackCase{"StarRewardsCloseOverTheMap", {"map", "starRewards"}, "map"}),
    [](const auto& info) { return std::string(info.param.name); });

// With both start parts hidden no screen is up, so the press must neither click nor arm the exit.
TEST_F(HubTest, BackWithNoScreenShownDoesNothing) {
    StartMenu();
    hub->_startMenuMain->SetActive(false);
    hub->_startMenuOverlay->SetActive(false);
    PressBack();
    EXPECT_EQ(GoBackClicks(), 0);
    EXPECT_FALSE(toast->GetEntity().ActiveSelf());
}

// The first press shows the toast and arms the exit, the second one quits. The click count stays
// at 1 because the quitting press makes no sound.
TEST_F(HubTest, BackTwiceOnTheStartMenuWithinTheWindowQuitsSilently) {
    StartMenu();
    PressBack();
    EXPECT_TRUE(toast->GetEntity().ActiveSelf());
    EXPECT_EQ(toast->ErrorMessage(), localization->GetString("General", "tapAgainToExit"));
    EXPECT_TRUE(hub->TapAgainToExit());
    EXPECT_FALSE(device->QuitRequested());

    // One second is still inside the window; the next test waits 2.5 seconds to be past it.
    RunSeconds(1.0);
    PressBack();
    EXPECT_TRUE(device->QuitRequested());
    EXPECT_EQ(GoBackClicks(), 1);
}

TEST_F(HubTest, BackAfterTheWindowOnlyShowsTheToastAgain) {
    StartMenu();
    PressBack();
    // Past the window, and past the toast's own fade.
    RunSeconds(2.5);
    // The armed state has to run out by itself. The second press then counts as a first one: it
    // shows the toast, arms the exit again and clicks, which makes two clicks in all.
    EXPECT_FALSE(hub->TapAgainToExit());
    EXPECT_FALSE(toast->GetEntity().ActiveSelf());

    PressBack();
    EXPECT_FALSE(device->QuitRequested());
    EXPECT_TRUE(toast->GetEntity().ActiveSelf());
    EXPECT_TRUE(hub->TapAgainToExit());
    EXPECT_EQ(GoBackClicks(), 2);
}

// --- which screen is up ------------------------------------------------------

struct NameCase {
    const char* name;
    // Entity names as given in BuildHub, not screen names.
    std::vector<const char*> overlays;
    const char* screen;
};

class HubScreenName : public HubTest, public ::testing::WithParamInterface<NameCase> {};

// Only overlays are switched here and the main part of the start screen stays active throughout.
// The name must therefore come from the overlays alone: with none shown it is empty. The star
// rewards take precedence over the map beneath them.
TEST_P(HubScreenName, NamesTheScreenWhoseOverlayIsShown) {
    StartMenu();
    hub->_startMenuOverlay->SetActive(false);
    for (const char* overlay : GetParam().overlays) {
        // The result of FindChild is used at once, so each name in the table has to match a part
        // of the menu.
        menu->FindChild(overlay)->SetActive(true);
    }
    EXPECT_EQ(hub->ScreenName(), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Hub, HubScreenName,
                         ::testing::Values(NameCase{"Start", {"StartOverlay"}, "start"},
                                           NameCase{"Map", {"MapOverlay"}, "map"},
                                           NameCase{"Army", {"ArmyOverlay"}, "army"},
                                           NameCase{"Arena", {"ArenaOverlay"}, "arena"},
                                           NameCase{"StarRewardsOverTheMap",
                                                    {"MapOverlay", "StarRewards"},
                                                    "starRewards"},
                                           NameCase{"None", {}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the daily reward button -------------------------------------------------

struct DailyCase {
    const char* name;
    // ISO 8601 text for the save data, while serverDate is in the form of an HTTP Date header.
    const char* dateClaimed;
    bool claimed;
    const char* serverDate;
    bool buttonShown;
    bool claimedAfter;
};

class HubDailyReward : public HubTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(HubDailyReward, ButtonFollowsTheServersUniversalDay) {
    const DailyCase& c = GetParam();
    // A reference into the live save data. The test writes through it before the start and later
    // reads what the callback changed.
    SaveManager::DailyRewardSaveData& reward =
        *SaveManager::Instance->TempSaveData.DailyRewardSaveData;
    reward.DateClaimed = *DateTime::ParseIso8601(c.dateClaimed);
    reward.Claimed = c.claimed;
    StartMenu();
    // The button is first put in the opposite state, so the callback has to switch it in every
    // case and cannot pass by leaving it alone.
    hub->_buttonDailyReward->SetActive(!c.buttonShown);
    std::vector<std::chrono::system_clock::time_point> told;
    // The subscription is held in a variable to last through the callback. `told` is declared
    // before it and so outlives it.
    engine::Subscription listening =
        hub->OnServerDate.Subscribe([&](auto date) { told.push_back(date); });

    // The callback is called directly with the header text and a success flag, so no network is
    // involved.
    hub->CheckInternetConnectionCallback(c.serverDate, true);
    EXPECT_EQ(hub->_buttonDailyReward->ActiveSelf(), c.buttonShown);
    EXPECT_EQ(reward.Claimed, c.claimedAfter);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(hub->CurrentDate(), told.front());
}

// Calendar days count, not hours. Claimed at 23:59 and asked at 00:01 is two minutes apart but a
// new day, so the button shows and the claim is reset. Claimed at 00:01 and asked at 23:59 is
// almost a full day apart but the same date, so the button stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Hub, HubDailyReward,
    ::testing::Values(DailyCase{"ClaimedTheDayBefore", "2024-03-09T23:59:00Z", true,
                                "Sun, 10 Mar 2024 00:01:00 GMT", true, false},
                      DailyCase{"ClaimedThisDay", "2024-03-10T00:01:00Z", true,
                                "Sun, 10 Mar 2024 23:59:00 GMT", false, true},
                      DailyCase{"NotClaimedThisDay", "2024-03-10T00:01:00Z", false,
                                "Sun, 10 Mar 2024 23:59:00 GMT", true, false},
                      DailyCase{"NeverClaimed", "0001-01-01T00:00:00", false,
                                "Sun, 10 Mar 2024 12:00:00 GMT", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HubTest, FailedOrUnreadableServerDateChangesNothing) {
    SaveManager::DailyRewardSaveData& reward =
        *SaveManager::Instance->TempSaveData.DailyRewardSaveData;
    // A claim from the day before is the state a valid date of 10 March would reset, so a reply
    // accepted by mistake would show in the button and in the flag.
    reward.DateClaimed = *DateTime::ParseIso8601("2024-03-09T12:00:00Z");
    reward.Claimed = true;
    StartMenu();
    // The second reply is a readable date marked as failed, so the success flag has to be
    // respected even when parsing would work. The third is marked as successful but cannot be
    // parsed.
    for (const auto& [response, success] : std::vector<std::pair<std::string, bool>>{
             {"Couldn't resolve host name", false},
             {"Sun, 10 Mar 2024 12:00:00 GMT", false},
             {"not a date", true},
         }) {
        hub->CheckInternetConnectionCallback(response, success);
        EXPECT_FALSE(hub->_buttonDailyReward->ActiveSelf()) << response;
        EXPECT_TRUE(reward.Claimed) << response;
        EXPECT_FALSE(hub->CurrentDate().has_value()) << response;
    }
}

// --- counters and badges ---------------------------------------------------

TEST_F(HubTest, CountersFollowTheBalancesOnlyWhileTheHubIsUp) {
    game->SetSpecialCurrencyAmount(5);
    game->SetRegularCurrencyAmount(120);
    game->TotalStarsCollectedAmount = 7;
    StartMenu();
    EXPECT_EQ(hub->_specialCurrencyText->GetText(), "5");
    EXPECT_EQ(hub->_regularCurrencyText->GetText(), "120");
    EXPECT_EQ(hub->_starText->GetText(), "7");

    // No frame runs between the change and the check, so the texts must follow the balance change
    // itself and not a later update.
    game->SetRegularCurrencyAmount(1250);
    game->SetSpecialCurrencyAmount(3);
    EXPECT_EQ(hub->_regularCurrencyText->GetText(), "1250");
    EXPECT_EQ(hub->_specialCurrencyText->GetText(), "3");

    // Fetched while the hub still exists, since its fields cannot be read once it is destroyed.
    // The text itself belongs to the menu and survives the hub.
    Text* coins = hub->_regularCurrencyText.Get();
    // An inactive hub must not react, and a destroyed one must have let go of the game's events.
    // Otherwise the calls below would reach a hub that is gone. The text keeps 1250 through both
    // steps.
    hubEntity->SetActive(false);
    game->SetRegularCurrencyAmount(40);
    EXPECT_EQ(coins->GetText(), "1250");

    World().Destroy(hubEntity);
    Step();
    game->SetRegularCurrencyAmount(41);
    game->OnStarRewardClaimed.Raise();
    EXPECT_EQ(coins->GetText(), "1250");
}

// A total of 2 reaches no reward and a total of 3 reaches the first one. Claiming that single
// reward clears both badges, so at 3 stars no other reward is waiting.
TEST_F(HubTest, BadgesShowWhileAReachedRewardIsUnclaimed) {
    game->TotalStarsCollectedAmount = 2;
    StartMenu();
    EXPECT_FALSE(Shown(hub->_starRewardNotification01));
    EXPECT_FALSE(Shown(hub->_starRewardNotification02));

    LeaveMenu();
    game->TotalStarsCollectedAmount = 3;
    StartMenu();
    EXPECT_TRUE(Shown(hub->_starRewardNotification01));
    EXPECT_TRUE(Shown(hub->_starRewardNotification02));

    game->StarRewards.front().IsRewardClaimed = true;
    // Setting the claimed flag is only data; the event is what makes the hub work out its badges
    // again.
    game->OnStarRewardClaimed.Raise();
    EXPECT_FALSE(Shown(hub->_starRewardNotification01));
    EXPECT_FALSE(Shown(hub->_starRewardNotification02));
}

// --- buttons that leave the start menu ---------------------------------------

TEST_F(HubTest, FactionCardOpensTheMapAfresh) {
    // A stored map position has to exist first, or the check that the click clears it would prove
    // nothing.
    game->CurrentMapRectData.DataPopulated = true;
    StartMenu();
    hub->ButtonSelectFactionClicked(&Faction(1));
    EXPECT_EQ(game->PlayerFaction, &Faction(1));
    EXPECT_FALSE(game->CurrentMapRectData.DataPopulated);
    EXPECT_EQ(hub->ScreenName(), "map");
    EXPECT_FALSE(Shown(hub->_startMenuMain));
    EXPECT_TRUE(Shown(hub->_mapMenuMain));
}

TEST_F(HubTest, CreativeForgetsTheCampaignLevelAndOpensTheEditor) {
    // The creative scene is registered with an empty builder, just so that there is a scene to
    // load under that index.
    World().Scenes().Register(GameManager::kCreativeScene, "Creative", [](engine::World&) {});
    // A campaign level is selected first, so that the null check below shows it being dropped.
    SelectFactionLevel(0, 0);
    StartMenu();
    hub->CreativeClicked();
    EXPECT_EQ(game->SelectedLevelType, GameManager::LevelType::CreativeLevel);
    EXPECT_EQ(game->SelectedFactionLevel.FactionLevelData, nullptr);
    // The active scene is checked only after a frame has run, while the level type and the cleared
    // selection are already in place right after the click.
    Step();
    EXPECT_EQ(World().Scenes().ActiveSceneIndex(), GameManager::kCreativeScene);
}

struct StoreCase {
    const char* name;
    engine::RuntimePlatform platform;
    const char* opened;
};

class HubPreRegister : public HubTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(HubPreRegister, OpensThePlatformsStorePage) {
    // Both pages are configured with different addresses, so choosing the wrong key shows up as
    // the wrong page opened.
    World().AddService(std::make_unique<engine::DeploymentConfig>(nlohmann::ordered_json{
        {GameManagerUI::kPreRegisterAppStoreUrlKey, "https://apps.example.com/game"},
        {GameManagerUI::kPreRegisterPlayStoreUrlKey, "https://play.example.com/game"}}));
    // Replaces the Linux device from the constructor before the hub starts, and `device` now
    // points at the one whose opened pages are checked.
    UseDevice(GetParam().platform);
    StartMenu();
    hub->ButtonPreRegister();
    EXPECT_EQ(device->OpenedUrls(), std::vector<std::string>{GetParam().opened});
}

// iPhone and Mac use the App Store key. Everything else in the table, Linux and Windows included,
// uses the Play Store key.
INSTANTIATE_TEST_SUITE_P(
    Hub, HubPreRegister,
    ::testing::Values(
        StoreCase{"iPhone", engine::RuntimePlatform::IPhonePlayer, "https://apps.example.com/game"},
        StoreCase{"Mac", engine::RuntimePlatform::OSXPlayer, "https://apps.example.com/game"},
        StoreCase{"Android", engine::RuntimePlatform::Android, "https://play.example.com/game"},
        StoreCase{"Linux", engine::RuntimePlatform::LinuxPlayer, "https://play.example.com/game"},
        StoreCase{"Windows", engine::RuntimePlatform::WindowsPlayer,
                  "https://play.example.com/game"}),
    [](const auto& info) { return std::string(info.param.name); });

// The device is still the constructor's Linux one, which needs the Play Store key, and only the
// App Store key is set. The hub must not fall back to the other store's page.
TEST_F(HubTest, PreRegisterWithoutAConfiguredPageOpensNothing) {
    World().AddService(std::make_unique<engine::DeploymentConfig>(nlohmann::ordered_json{
        {GameManagerUI::kPreRegisterAppStoreUrlKey, "https://apps.example.com/game"}}));
    StartMenu();
    hub->ButtonPreRegister();
    EXPECT_TRUE(device->OpenedUrls().empty());
}

}  // namespace
