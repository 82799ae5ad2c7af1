// The start-up scene as the game builds it, over the shipped content and the
// real local services: where a fresh or a returning player lands, the
// sign-in-failed window and its retry, both save backends, and managers that
// keep saving after start-up has gone.
#include "scenes/startup/game_scenes.h"

#include "core/catalogue_loader.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/startup_manager.h"
#include "core/unit_data.h"
#include "persistence/save_manager.h"
#include "persistence/stored_document.h"
#include "platform/app/run_report.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/services/saved_games.h"
#include "platform/services/services_file.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/deployment_config.h"
#include "platform/storage/settings_store.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

// The backend's name in test listings (found next to SaveBackendKind).
static void PrintTo(SaveBackendKind kind, std::ostream* os) {
    *os << SaveBackendName(kind);
}

namespace {

// The stored progress the tests share: 1870 regular and 35 special currency, and 3 + 2 = 5 stars
// from the first two levels of faction 0. The expected values below come from these numbers.
constexpr const char* kProgress =
    R"({"TotalPlaytime":120.0,"SpecialCurrencyAmount":35,"RegularCurrencyAmount":1870,)"
    R"("Factions":{"0":{"Levels":{"0":{"StarsCollected":3},"1":{"StarsCollected":2}},"Units":{}}}})";

// A test first prepares the disk and the service hooks, then calls Boot, then looks at the scene,
// the report, the log and the stored files. Whatever is prepared after Boot comes too late for
// that start.
class StartupScene : public ::testing::Test, public testing_support::TestWorld {
protected:
    void SetUp() override {
        engine::SetLogLevel("debug");
        // Replaces the folder the member was initialised with, so the game's files sit in a data
        // folder of their own under the test's directory.
        folder = *engine::DataFolder::Open(DataDir() / "data").folder;
    }
    void TearDown() override { engine::SetLogLevel("info"); }

    void WriteDataFile(const std::string& name, const std::string& text) {
        std::ofstream(DataDir() / "data" / name) << text;
    }
    // Boot reads the deployment values with this folder laid over the shipped content, so the file
    // has to be there before Boot runs.
    void UseKeychain() { WriteDataFile("deployment.json", R"({"saveBackend": "keychain"})"); }
    // The test hooks of the run, as --services gives them.
    void UseServices(const std::string& text) {
        // Boot makes the world's service from this member, so a change after Boot does not reach
        // the game.
        services = engine::ServicesFile(nlohmann::ordered_json::parse(text));
    }

    // The program's set-up: data folder, settings, deployment values, the
    // catalogue with the managers that hold it, then the start-up scenes; runs until start-up has
    // left scene 0 (or gives up).
    void Boot(double seconds = 5.0, std::function<void()> enterInstead = {}) {
        // The services go in before the managers and the start-up scenes that work with them. An
        // ASSERT that fails in here returns from Boot alone; the test body still goes on.
        World().AddService(std::make_unique<engine::DataFolder>(folder));
        World().AddService(std::make_unique<engine::ServicesFile>(services));
        settings = World().AddService(std::make_unique<engine::SettingsStore>(folder));
        World().AddService(std::make_unique<engine::DeploymentConfig>(
            engine::DeploymentConfig::Load(GAME_CONTENT_DIR, &folder).config));
        // The catalogue is kept in a member, not a local, because the managers go on using it
        // after Boot returns.
        CatalogueLoadResult loaded =
            CatalogueLoader::Load(std::filesystem::path(GAME_CONTENT_DIR) / "catalogue");
        ASSERT_TRUE(loaded.Ok());
        catalogue = std::move(loaded.Catalogue);
        engine::Entity* managers = World().CreateEntity("Managers");
        managers->AddComponent<GameManager>()->WireContent(*catalogue);
        managers->AddComponent<SaveManager>();
        // An empty enterInstead leaves the usual choice between tutorial and menu; a given one is
        // called in its place once loading is done.
        auto problems = game::RegisterStartupScenes(World(), report, std::move(enterInstead));
        ASSERT_TRUE(problems.empty()) << problems.front();
        // Where start-up leaves for; what they show is not the subject here.
        for (const int scene : {GameManager::kMainMenuScene, GameManager::kTutorialScene,
                                GameManager::kBattleScene}) {
            World().Scenes().Register(scene, "Scene" + std::to_string(scene),
                                      [](engine::World&) {});
        }
        World().Scenes().LoadScene(0);
        // The step comes before the wait so that scene 0 is the active one by then; with another
        // scene still active the condition would hold at once.
        Step();
        // Running out of time is no failure here: tests of a start-up that must stay put rely on
        // it, so each test checks the scene itself.
        RunUntil([&] { return World().Scenes().ActiveSceneIndex() != 0; }, seconds);
    }

    int Scene() { return World().Scenes().ActiveSceneIndex(); }
    // Looked up afresh on each call and null when there is no such entity.
    engine::Entity* Window() { return World().FindEntity("SignInFailedWindow", true); }
    engine::Entity* LoadFailed() { return World().FindEntity("Popup/LoadFailed", true); }
    // The raw file of the saved-games backend, not the document inside it, so two reads can be
    // compared character for character.
    std::string StoredRecord() {
        return folder.Read(engine::SavedGames::FileName(SaveManager::SaveFileName)).text;
    }

    engine::ServicesFile services;
    engine::DataFolder folder = *engine::DataFolder::Open(DataDir()).folder;
    engine::SettingsStore* settings = nullptr;
    std::unique_ptr<ContentCatalogue> catalogue;
    engine::RunReport report;
    // A member, so capturing begins before SetUp and covers the whole of Boot.
    engine::LogCapture log;
};

class StartupOnEachBackend : public StartupScene,
                             public ::testing::WithParamInterface<SaveBackendKind> {
protected:
    void SetUp() override {
        // The base goes first because it opens the data folder that the keychain setting is then
        // written to. The saved-games case writes no setting and runs on the shipped one.
        StartupScene::SetUp();
        if (GetParam() == SaveBackendKind::Keychain) {
            UseKeychain();
        }
    }
};

// With nothing stored the load counts as failed, and the untouched tutorial setting of 0 is what
// sends the player to the tutorial rather than the menu.
TEST_P(StartupOnEachBackend, AFreshPlayerEntersTheTutorial) {
    Boot();
    EXPECT_EQ(Scene(), GameManager::kTutorialScene);
    EXPECT_EQ(settings->GetInt(Constants::TutorialCompleted, 0), 0);
    const auto summary = report.Build();
    EXPECT_EQ(summary["loaded"], false);
    EXPECT_EQ(summary["tutorialCompleted"], 0);
    EXPECT_EQ(summary["regularCurrency"], 0);
    EXPECT_TRUE(log.Contains("Something went wrong with the loading process"));
}

TEST_P(StartupOnEachBackend, AStoredDocumentIsAppliedAndTheMainMenuEntered) {
    ASSERT_TRUE(PutStoredDocument(folder, GetParam(), kProgress).ok);
    Boot();
    EXPECT_EQ(Scene(), GameManager::kMainMenuScene);
    // Nobody set this before Boot: applying a stored document marks the tutorial as completed, so
    // a returning player on a new device skips it.
    EXPECT_EQ(settings->GetInt(Constants::TutorialCompleted, 0), 1);
    const auto summary = report.Build();
    EXPECT_EQ(summary["loaded"], true);
    EXPECT_EQ(summary["tutorialCompleted"], 1);
    EXPECT_EQ(summary["regularCurrency"], 1870);
    EXPECT_EQ(summary["specialCurrency"], 35);
    EXPECT_EQ(summary["totalStars"], 5);
    EXPECT_TRUE(log.Contains("Loading process completed successfully"));
}

TEST_P(StartupOnEachBackend, SavesAfterStartUpReachTheStore) {
    ASSERT_TRUE(PutStoredDocument(folder, GetParam(), kProgress).ok);
    Boot();
    ASSERT_EQ(Scene(), GameManager::kMainMenuScene);
    GameManager::Instance->SetRegularCurrencyAmount(2000);
    SaveManager::Instance->Save();
    // Lets the world run on so the save can reach the store before it is read back.
    RunSeconds(0.2);
    const StoredDocumentResult stored = GetStoredDocument(folder, GetParam());
    ASSERT_TRUE(stored.ok) << stored.error;
    // 2000 in place of the stored 1870 shows that this save arrived, not the document put there at
    // the start.
    EXPECT_NE(stored.text.find("\"RegularCurrencyAmount\":2000"), std::string::npos) << stored.text;
    EXPECT_NE(stored.text.find("\"Levels\":{\"0\":{"), std::string::npos) << "progress kept";
}

TEST_P(StartupOnEachBackend, ABattleStartedDirectlyPlaysOnTheStoredProgress) {
    ASSERT_TRUE(PutStoredDocument(folder, GetParam(), kProgress).ok);
    // No real amount is -1, so a hook that never ran cannot pass for one that saw an empty purse.
    int coinsWhenEntering = -1;
    Boot(5.0, [&] {
        coinsWhenEntering = GameManager::Instance->RegularCurrencyAmount();
        // The hook stands in for the usual way out of start-up, so it has to load a scene itself.
        GameManager::Instance->LoadScene(GameManager::kBattleScene);
    });
    EXPECT_EQ(Scene(), GameManager::kBattleScene);
    EXPECT_EQ(coinsWhenEntering, 1870) << "the stored save was applied before the battle";
}

INSTANTIATE_TEST_SUITE_P(Scenes, StartupOnEachBackend,
                         ::testing::Values(SaveBackendKind::SavedGames, SaveBackendKind::Keychain),
                         [](const auto& info) { return std::string(SaveBackendName(info.param)); });

// The stored document keeps no unlocks of its own: start-up works them out
// from the stars before it leaves, so units earned by stars are there in the
// menu (the shipped Humans open their second unit at 3 stars, the third at 8).
TEST_F(StartupScene, UnitsTheStoredStarsReachAreUnlockedBeforeTheMenu) {
    ASSERT_TRUE(PutStoredDocument(folder, SaveBackendKind::SavedGames, kProgress).ok);
    Boot();
    ASSERT_EQ(Scene(), GameManager::kMainMenuScene);
    ASSERT_EQ(GameManager::TotalStars(), 5);
    const auto& humans = GameManager::Instance->Factions.at(0)->Units();
    ASSERT_GE(humans.size(), 3u);
    // These two guard the test's own footing: 5 stars must lie between the needs of the second and
    // third units (3 and 8 as shipped). If the content changes, the test stops here and not at a
    // puzzling status below.
    ASSERT_LE(humans[1]->StarsToUnlock(), 5);
    ASSERT_GT(humans[2]->StarsToUnlock(), 5);
    EXPECT_EQ(humans[0]->Status, UnitData::UnitStatus::Owned);
    // Stars make a unit Unlocked, not Owned; the first unit is Owned without them.
    EXPECT_EQ(humans[1]->Status, UnitData::UnitStatus::Unlocked);
    EXPECT_EQ(humans[2]->Status, UnitData::UnitStatus::Locked);
}

TEST_F(StartupScene, ACompletedTutorialAndAFailedLoadEnterTheMainMenu) {
    // Written through a store of its own on the same folder, before Boot opens the one the game
    // uses.
    engine::SettingsStore(folder).SetInt(Constants::TutorialCompleted, 1);
    Boot();
    EXPECT_EQ(Scene(), GameManager::kMainMenuScene);
    // Nothing is stored, so the load fails as for a fresh player; the setting alone makes the
    // difference between menu and tutorial.
    EXPECT_EQ(report.Build()["loaded"], false);
    EXPECT_EQ(GameManager::Instance->RegularCurrencyAmount(), 0);
}

TEST_F(StartupScene, AFailedOpenKeepsTheStoredProgressUntilRetryLoadsIt) {
    ASSERT_TRUE(PutStoredDocument(folder, SaveBackendKind::SavedGames, kProgress).ok);
    const std::string stored = StoredRecord();
    // Sign-in works and the first open of the record fails; the next open, made by the retry,
    // succeeds.
    UseServices(R"({"savedGames": {"mode": "fail-once", "operations": ["open"]}})");
    bool battle = false;
    Boot(3.0, [&] { battle = true; });
    ASSERT_EQ(Scene(), GameManager::kStartupScene) << "no way on before a good read";
    EXPECT_FALSE(battle) << "a battle from the command line waits too";
    ASSERT_NE(LoadFailed(), nullptr);
    EXPECT_TRUE(LoadFailed()->ActiveSelf());
    EXPECT_TRUE(log.Contains("Something went wrong with Google Play Games"));
    // The session's saves write nothing over what could not be read.
    GameManager::Instance->SetRegularCurrencyAmount(120);
    SaveManager::Instance->Save();
    RunSeconds(0.5);
    // Had the save gone through, the 120 coins of this session would have replaced the 1870 that
    // could not be read.
    EXPECT_EQ(StoredRecord(), stored);
    // The report lists the names of the copies set aside, and the one here must hold the record in
    // full.
    const auto quarantined = report.Build()["quarantined"];
    ASSERT_EQ(quarantined.size(), 1u);
    EXPECT_EQ(folder.Read(quarantined[0].get<std::string>()).text, stored);

    World().FindFirst<StartupManager>()->RetryLoadClicked();
    // Checked without a step in between: the click itself hides the window.
    EXPECT_FALSE(LoadFailed()->ActiveSelf());
    // Waits for the flag and not for a scene change, because this hook loads no scene and scene 0
    // stays active.
    RunUntil([&] { return battle; }, 5.0);
    EXPECT_TRUE(battle);
    // The retry's load wins over the 120 set while waiting.
    EXPECT_EQ(GameManager::Instance->RegularCurrencyAmount(), 1870);
}

TEST_F(StartupScene, StartFreshReplacesADamagedRecordAfterKeepingIt) {
    ASSERT_TRUE(PutStoredDocument(folder, SaveBackendKind::SavedGames, kProgress).ok);
    const std::string stored = StoredRecord();
    // Half of the record is no longer complete JSON, so it opens but cannot be read.
    WriteDataFile(engine::SavedGames::FileName(SaveManager::SaveFileName),
                  stored.substr(0, stored.size() / 2));
    Boot(3.0);
    ASSERT_EQ(Scene(), GameManager::kStartupScene);
    // The record was put there by the test and the game has saved nothing yet, so there is no
    // backup to fall back to.
    ASSERT_TRUE(LoadFailed()->ActiveSelf()) << "no backup yet: the player decides";

    // Gives up the damaged record. Start-up then goes on as for a new player, into the tutorial.
    World().FindFirst<StartupManager>()->StartFreshClicked();
    RunUntil([&] { return Scene() != 0; }, 5.0);
    EXPECT_EQ(Scene(), GameManager::kTutorialScene);
    RunSeconds(0.5);
    const StoredDocumentResult fresh = GetStoredDocument(folder, SaveBackendKind::SavedGames);
    ASSERT_TRUE(fresh.ok) << fresh.error << " (saving works again)";
    // The new document starts from 0 coins, so nothing of the damaged one was carried over.
    EXPECT_NE(fresh.text.find("\"RegularCurrencyAmount\":0"), std::string::npos);
    const auto quarantined = report.Build()["quarantined"];
    ASSERT_EQ(quarantined.size(), 1u);
    // What was set aside is the damaged half exactly as found, not a repaired or rewritten form of
    // it.
    EXPECT_EQ(folder.Read(quarantined[0].get<std::string>()).text,
              stored.substr(0, stored.size() / 2));
}

TEST_F(StartupScene, ADamagedRecordFallsBackToTheLastGoodBackup) {
    ASSERT_TRUE(PutStoredDocument(folder, SaveBackendKind::SavedGames, kProgress).ok);
    Boot();
    ASSERT_EQ(Scene(), GameManager::kMainMenuScene);
    GameManager::Instance->SetRegularCurrencyAmount(2500);
    // A save by the running game is what leaves a backup beside the record; the rest of the test
    // depends on it.
    SaveManager::Instance->Save();
    RunSeconds(0.5);
    ASSERT_TRUE(folder.Read("SaveGameData.savedGames.backup1").ok);
    // The next run finds the record cut short.
    WriteDataFile(engine::SavedGames::FileName(SaveManager::SaveFileName), "{\"revision\":");
    // Entering scene 0 again stands for a new run. The managers live on in this world, so their
    // memory still holds the old amount.
    World().Scenes().LoadScene(0);
    // Cleared so that the 2500 expected below can come from the backup alone and not from what the
    // manager still remembers.
    GameManager::Instance->SetRegularCurrencyAmount(0);
    Step();
    RunUntil([&] { return Scene() != 0; }, 5.0);
    EXPECT_EQ(Scene(), GameManager::kMainMenuScene);
    EXPECT_EQ(GameManager::Instance->RegularCurrencyAmount(), 2500);
    EXPECT_TRUE(log.Contains("the stored progress was damaged; loaded the backup"));
    engine::Entity* toast = World().FindEntity("SaveNotice/Toast", true);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->ActiveSelf()) << "the player is told";
}

TEST_F(StartupScene, AFailedSignInWaitsForRetryWhichThenLoads) {
    ASSERT_TRUE(PutStoredDocument(folder, SaveBackendKind::SavedGames, kProgress).ok);
    UseServices(R"({"signIn": {"mode": "fail-once"}})");
    // Twice the usual wait, to show that the game stays on the failed sign-in for as long as the
    // player does nothing.
    Boot(10.0);
    ASSERT_EQ(Scene(), GameManager::kStartupScene) << "no time-out";
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->ActiveSelf());
    EXPECT_TRUE(log.Contains("Google Play Games: Failed to sign in"));

    // The mode fails one sign-in, so this second try gets through and the stored progress loads as
    // usual.
    World().FindFirst<StartupManager>()->RetryClicked();
    EXPECT_FALSE(Window()->ActiveSelf());
    RunUntil([&] { return Scene() != 0; }, 5.0);
    EXPECT_EQ(Scene(), GameManager::kMainMenuScene);
    EXPECT_EQ(GameManager::Instance->RegularCurrencyAmount(), 1870);
}

TEST_F(StartupScene, AFailedSaveIsToldOnceARunWhateverSceneIsShown) {
    Boot();
    ASSERT_EQ(Scene(), GameManager::kTutorialScene);
    engine::Entity* toast = World().FindEntity("SaveNotice/Toast", true);
    ASSERT_NE(toast, nullptr) << "the notices outlive the start-up scene";
    // Reports the failure straight to the manager, so no disk has to fail for the test.
    SaveManager::Instance->DocumentNotStored("Read-only file system");
    EXPECT_TRUE(toast->ActiveSelf());
    RunSeconds(6.0);
    ASSERT_FALSE(toast->ActiveSelf()) << "the toast fades and hides";
    // The same failure again after the toast has gone; it must stay hidden this time.
    SaveManager::Instance->DocumentNotStored("Read-only file system");
    EXPECT_FALSE(toast->ActiveSelf()) << "once a run: the next saves retry on their own";
}

TEST_F(StartupScene, RepeatedSignInFailuresShowTheWindowEachTime) {
    // This mode fails each sign-in, unlike fail-once, so no retry gets past the window.
    UseServices(R"({"signIn": {"mode": "fail"}})");
    Boot(2.0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(Window()->ActiveSelf()) << "attempt " << attempt;
        World().FindFirst<StartupManager>()->RetryClicked();
        EXPECT_FALSE(Window()->ActiveSelf());
        // Time for the next failure to come back; the window it opens is checked at the top of the
        // next round.
        RunSeconds(0.5);
    }
    EXPECT_EQ(Scene(), GameManager::kStartupScene);
}

TEST_F(StartupScene, ABadBackendSettingStopsTheGame) {
    WriteDataFile("deployment.json", R"({"saveBackend": "floppy"})");
    // Set up by hand because Boot asserts that registering the scenes finds no problem, and this
    // test wants one.
    World().AddService(std::make_unique<engine::DataFolder>(folder));
    World().AddService(std::make_unique<engine::DeploymentConfig>(
        engine::DeploymentConfig::Load(GAME_CONTENT_DIR, &folder).config));
    const auto problems = game::RegisterStartupScenes(World(), report);
    ASSERT_EQ(problems.size(), 1u);
    // The message must quote both the key and the value, so whoever edited the file can find the
    // mistake.
    EXPECT_NE(problems[0].find("\"saveBackend\" is \"floppy\""), std::string::npos) << problems[0];
}

}  // namespace
