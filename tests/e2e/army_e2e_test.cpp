// The army as a returning player with 2000 coins and three stars meets it in
// the real program: the map's army button, the archer's slot, buy, and the
// stored save shows the archer owned and its price paid; a second run
// upgrades it to level 2 and starts a battle in which the archer's button
// can be pressed; a star milestone is claimed from the top bar.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>

namespace {

// The tests work out their expected balances from this amount, minus prices or plus a reward. It
// has to cover the archer's price and its first upgrade together, or the purchases cannot go
// through.
constexpr int kStartCoins = 2000;

// Expected amounts are read from the catalogue at run time, so a new price there needs no edit in
// the tests.
struct Catalogue {
    int archerPrice = 0;
    int archerUpgrade = 0;
    int firstMilestoneStars = 0;
    int firstMilestoneCoins = 0;
};

// Entries are picked by position: faction 0, unit 1 must be the archer, the same pair that the
// scripts tap as Army/Unit/1 and the save holds under Factions/0/Units/1. UpgradePrices[0] is the
// step from level 1 to level 2. The keys must exist, because lookups on a const document do not
// create them.
Catalogue ReadCatalogue() {
    std::ifstream factions(std::string(GAME_CONTENT_DIR) + "/catalogue/factions.json");
    const auto f = nlohmann::json::parse(factions);
    std::ifstream rewards(std::string(GAME_CONTENT_DIR) + "/catalogue/star_rewards.json");
    const auto r = nlohmann::json::parse(rewards);
    const auto& archer = f["Factions"][0]["Units"][1];
    const auto& first = r["StarRewards"][0];
    // A first milestone that pays something other than regular currency counts as 0 coins, so the
    // claim test then expects the balance to stay at 2000.
    return {archer["PurchasePrice"].get<int>(), archer["UpgradePrices"][0].get<int>(),
            first["StarsToUnlock"].get<int>(),
            first["RewardType"] == "RegularCurrency" ? first["RewardAmount"].get<int>() : 0};
}

class ArmyE2E : public ::testing::Test {
protected:
    // The data directory must exist before the settings are written into it, while save.json lies
    // outside it and is only the input of the put below.
    void SetUp() override {
        std::filesystem::create_directories(dir / "data");
        e2e::WriteTextFile(dir / "data" / "settings.json",
                           R"({"TutorialCompleted": 1, "PreRegisterShowedFerrowind": 1})");
        // Three stars on the first level: the archer is open to buy.
        e2e::WriteTextFile(dir / "save.json",
                           R"({"TotalPlaytime":300.0,"SpecialCurrencyAmount":5,)"
                           R"("RegularCurrencyAmount":)" +
                               std::to_string(kStartCoins) +
                               R"(,"Factions":{"0":{"FactionName":"Humans",)"
                               R"("Levels":{"0":{"LevelName":"Humans 1","StarsCollected":3}},)"
                               R"("Units":{}}}})");
        // This turns the plain JSON into the stored save in the data directory, which the first
        // run then starts from.
        const auto put = Savetool({"put", "data", "save.json"});
        // A fatal failure here keeps the test body from running, so no game is started on a save
        // that was never stored.
        ASSERT_EQ(put.exitCode, 0) << put.output;
    }

    e2e::RunResult Savetool(const std::vector<std::string>& args) {
        return e2e::RunSavetool(args, dir.Path(), false);
    }

    // The stored save document.
    nlohmann::json Stored() {
        // The checks here are EXPECT, as ASSERT cannot be used in a function that returns a value.
        const auto get = Savetool({"get", "data"});
        EXPECT_EQ(get.exitCode, 0) << get.output;
        // With exceptions off, output that is not JSON gives a discarded value, and the failure
        // then prints the tool's text instead of a parse error.
        const auto parsed = nlohmann::json::parse(get.output, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << get.output;
        return parsed;
    }

    // The name keeps the script and report of each run apart, but the data directory is shared: a
    // second Play in the same test continues from the save that the first one left.
    nlohmann::json Play(const nlohmann::json& steps, const std::string& name) {
        e2e::WriteTextFile(dir / (name + ".json"), steps.dump(2));
        const auto run = e2e::RunGame({"--headless", "--seed", "1", "--script", name + ".json",
                                       "--report", name + "-report.json", "--data-dir", "data"},
                                      dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Kept for the callers' failure messages; the next Play overwrites it.
        output = run.output;
        return e2e::ReadJsonFile(dir / (name + "-report.json"));
    }

    // From the start menu to the army screen with the archer selected.
    static nlohmann::json ToTheArcher() {
        nlohmann::json steps = nlohmann::json::array();
        steps.push_back({{"until", "StartMenu/Faction/0"}, {"timeout", 20}});
        steps.push_back({{"tap", "StartMenu/Faction/0"}});
        steps.push_back({{"until", "Map/Army"}, {"tap", "Map/Army"}});
        steps.push_back({{"until", "Army/Unit/1"}, {"tap", "Army/Unit/1"}});
        // The steps end once the buy button is there, without pressing it, so a caller can take a
        // picture first or tap at once.
        steps.push_back({{"until", "Army/Buy"}});
        return steps;
    }

    testing_support::TempDir dir;
    std::string output;
};

// Two runs share one save. With a price of 300 and an upgrade of 200, say, the balance would go
// from 2000 to 1700 after the first run and to 1500 after the second.
TEST_F(ArmyE2E, BuyingTheArcherIsStoredAndItsUpgradeFightsInTheNextBattle) {
    const Catalogue catalogue = ReadCatalogue();

    nlohmann::json buy = ToTheArcher();
    buy.push_back({{"wait", 0.5}, {"screenshot", "archer.png"}});
    buy.push_back({{"tap", "Army/Buy"}});
    buy.push_back({{"wait", 0.5}, {"screenshot", "bought.png"}});
    buy.push_back({{"quit", true}});
    const auto bought = Play(buy, "buy");
    EXPECT_EQ(bought["menuScreen"], "army") << output;
    EXPECT_EQ(bought["regularCurrency"], kStartCoins - catalogue.archerPrice);
    // Read back only after the game has exited, so this checks what reached the disk and not just
    // what the report says.
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored["RegularCurrencyAmount"], kStartCoins - catalogue.archerPrice);
    // This refers into stored and must not be used after stored is assigned again below.
    const auto& archer = stored["Factions"]["0"]["Units"]["1"];
    EXPECT_EQ(archer["CurrentStatus"], 2) << stored.dump();
    EXPECT_EQ(archer["CurrentLevel"], 1);

    // The next run: buy again upgrades, then the archer goes to battle.
    nlohmann::json upgrade = ToTheArcher();
    upgrade.push_back({{"tap", "Army/Buy"}});
    upgrade.push_back({{"wait", 0.6}, {"screenshot", "upgraded.png"}});
    upgrade.push_back({{"tap", "Army/Back"}});
    upgrade.push_back({{"until", "Map/Level/0"}, {"tap", "Map/Level/0"}});
    upgrade.push_back({{"until", "Popup/Level/Play"}, {"tap", "Popup/Level/Play"}});
    // The longer timeout covers the change from the map to the battle and the wait until the unit
    // button can be pressed.
    upgrade.push_back({{"until", "HUD/UnitButton/1"}, {"timeout", 30}});
    upgrade.push_back({{"tap", "HUD/UnitButton/1"}});
    upgrade.push_back({{"wait", 0.1}, {"tap", "Lanes/Lane/0"}});
    upgrade.push_back({{"wait", 0.5}, {"screenshot", "battle.png"}});
    upgrade.push_back({{"quit", true}});
    const auto played = Play(upgrade, "upgrade");
    // The script quits in mid-battle, so the run ends in the battle scene.
    EXPECT_EQ(played["scene"], 2) << output;
    // The balance carries over from the first run, so the second is checked against both payments.
    const int spent = catalogue.archerPrice + catalogue.archerUpgrade;
    EXPECT_EQ(played["regularCurrency"], kStartCoins - spent);
    stored = Stored();
    EXPECT_EQ(stored["Factions"]["0"]["Units"]["1"]["CurrentLevel"], 2) << stored.dump();
    EXPECT_EQ(stored["RegularCurrencyAmount"], kStartCoins - spent);

    for (const char* shot : {"archer.png", "bought.png", "upgraded.png", "battle.png"}) {
        // A width above 0 shows only that the picture was written and can be read; its content is
        // not compared.
        EXPECT_GT(e2e::Image(dir / shot).Width(), 0) << shot;
    }
}

TEST_F(ArmyE2E, AReachedStarMilestoneIsClaimedOnceFromTheTopBar) {
    const Catalogue catalogue = ReadCatalogue();
    // SetUp stores exactly three stars. With a higher first milestone the script would wait for a
    // claim popup that cannot come, so this stops the test before the game starts.
    ASSERT_LE(catalogue.firstMilestoneStars, 3) << "the first milestone is reached at 3 stars";
    nlohmann::json steps = nlohmann::json::array();
    steps.push_back({{"until", "Menu/StarRewards"}, {"timeout", 20}});
    steps.push_back({{"tap", "Menu/StarRewards"}});
    steps.push_back({{"until", "StarRewards/Reward/0"}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "stars.png"}});
    steps.push_back({{"tap", "StarRewards/Reward/0"}});
    steps.push_back({{"until", "Popup/StarReward/Claim"}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "reward.png"}});
    steps.push_back({{"tap", "Popup/StarReward/Claim"}});
    // The claimed tile no longer opens the popup.
    steps.push_back({{"wait", 0.5}, {"tap", "StarRewards/Reward/0"}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "claimed.png"}});
    steps.push_back({{"tap", "StarRewards/Close"}});
    steps.push_back({{"wait", 0.3}, {"quit", true}});
    const auto report = Play(steps, "stars");
    EXPECT_EQ(report["menuScreen"], "start") << output;
    // The reward is counted once, although the tile is tapped again after the claim.
    EXPECT_EQ(report["regularCurrency"], kStartCoins + catalogue.firstMilestoneCoins);
    const nlohmann::json stored = Stored();
    // This must come before the indexing below, which throws on a value that is not an array.
    ASSERT_TRUE(stored["StarRewardsClaimed"].is_array()) << stored.dump();
    EXPECT_EQ(stored["StarRewardsClaimed"][0], true);
    // The second entry stays false: a claim marks its own milestone and no other.
    EXPECT_EQ(stored["StarRewardsClaimed"][1], false);
    EXPECT_EQ(stored["RegularCurrencyAmount"], kStartCoins + catalogue.firstMilestoneCoins);
    for (const char* shot : {"stars.png", "reward.png", "claimed.png"}) {
        EXPECT_GT(e2e::Image(dir / shot).Width(), 0) << shot;
    }
}

}  // namespace
