// A small valid catalogue written to a temporary folder, and a world with a
// GameManager wired to it: the smallest setting in which content records,
// the game state and the save document behave as in the game. Tests change
// one JSON value to show one fault.
#pragma once

#include "core/catalogue_loader.h"
#include "core/game_manager.h"
#include "platform/runtime/entity.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

namespace testing_support {

// Builds the JSON files of a small valid catalogue, writes them to a folder and loads them back
// through the real loader into a world with a wired GameManager. Small helpers make one unit or
// one level each, SmallCatalogue joins them into a map from file name to content, and
// WriteCatalogue puts such a map on disk. A test of a fault can take the map, change one value and
// write it out itself; tests that need a working game derive from ContentFixture, whose SetUp runs
// the whole chain.
inline nlohmann::json SmallUnit(const std::string& name, const std::string& status, int stars) {
    return {{"Name", name},
            {"Template", name + "_template"},
            {"Status", status},
            {"StarsToUnlock", stars},
            {"PurchasePrice", 100},
            {"CooldownTime", 3.0},
            {"Health", std::vector<double>(10, 100.0)},
            {"Damage", std::vector<double>(10, 10.0)},
            {"Speed", std::vector<double>(10, 0.5)},
            {"AttackDistance", std::vector<double>(10, 0.5)},
            {"UpgradePrices", std::vector<int>(9, 50)}};
}

// The enemy unit must belong to the enemy faction, and opens holds names of levels in the same
// faction. An empty list is written as an empty array, not left out.
inline nlohmann::json SmallLevel(const std::string& name, const std::string& enemyFaction,
                                 const std::string& enemyUnit, bool unlocked,
                                 std::vector<std::string> opens) {
    // In these nested braces a list of key and value pairs becomes an object, and one more pair of
    // braces around it an array. The spawn configuration is thus an array with one entry; dropping
    // a brace would turn it into a plain object.
    return {
        {"Name", name},
        {"Map", "HumanMountains"},
        {"Lanes", 1},
        {"UnitsCrossedToWin", 3},
        {"EnemySpawnConfiguration", {{{"Unit", enemyUnit}, {"Level", 1}, {"SpawnProbability", 1}}}},
        {"Difficulty", "Easy"},
        {"EnemyFaction", enemyFaction},
        {"FirstWinRegularCurrencyReward", 100},
        {"RegularCurrencyReward", 30},
        {"Unlocked", unlocked},
        {"UnlockableLevels", opens}};
}

// Two factions of four levels (A1 opens A2 and A3, both open A4); faction B
// unlocks at 6 stars, A's second unit at 2 stars, B's second unit at 3 stars;
// the arena at 5 stars.
inline std::map<std::string, nlohmann::json> SmallCatalogue() {
    using nlohmann::json;
    std::map<std::string, json> files;
    // Each faction fights the other's units. A4 meets B1, the unit B itself starts with locked,
    // while the levels before it meet B0.
    json levelsA = json::array({SmallLevel("A1", "B", "B0", true, {"A2", "A3"}),
                                SmallLevel("A2", "B", "B0", false, {"A4"}),
                                SmallLevel("A3", "B", "B0", false, {"A4"}),
                                SmallLevel("A4", "B", "B1", false, {})});
    // B is a straight chain, B1 to B4, where A branches and joins again, so both shapes of
    // unlocking are at hand.
    json levelsB = json::array(
        {SmallLevel("B1", "A", "A0", true, {"B2"}), SmallLevel("B2", "A", "A0", false, {"B3"}),
         SmallLevel("B3", "A", "A0", false, {"B4"}), SmallLevel("B4", "A", "A1", false, {})});
    // B leaves out the Unlocked key that A sets, and the catalogue still loads.
    files["factions.json"] = {
        {"Factions",
         {{{"ID", 1},
           {"Name", "A"},
           {"StarsToUnlock", 0},
           {"Unlocked", true},
           {"Units", {SmallUnit("A0", "Owned", 0), SmallUnit("A1", "Locked", 2)}},
           {"Levels", levelsA}},
          {{"ID", 2},
           {"Name", "B"},
           {"StarsToUnlock", 6},
           {"Units", {SmallUnit("B0", "Owned", 0), SmallUnit("B1", "Locked", 3)}},
           {"Levels", levelsB}}}}};
    // Makes items and special attacks alike. The owned amounts run from 1 to 6 without a repeat,
    // so a mix-up of two products shows in the number.
    auto product = [](const char* kindKey, const char* kind, int owned) {
        json p = {{kindKey, kind},
                  {"Price", 10},
                  {"Quantity", 1},
                  {"CurrencyType", "Regular"},
                  {"QuantityOwned", owned}};
        // Wrapped in a string because comparing two character pointers would compare addresses and
        // not text. Items alone get a template.
        if (std::string(kindKey) == "Item") {
            p["Template"] = std::string(kind) + "_template";
        }
        return p;
    };
    files["products.json"] = {{"PlaceableItems",
                               {product("Item", "MountedCrossbow", 1), product("Item", "Bomb", 2),
                                product("Item", "Barricade", 3)}},
                              {"SpecialAttacks",
                               {product("Attack", "Charge", 4), product("Attack", "Cannon", 5),
                                product("Attack", "FreezeStrike", 6)}}};
    json arenaLevels = json::array();
    for (int i = 1; i <= 10; ++i) {
        // An arena level starts as a campaign level and loses the keys that belong to the
        // campaign, such as difficulty, first-win reward and unlocking; it pays special currency
        // on top.
        json level = SmallLevel("Arena " + std::to_string(i), "A", "A0", false, {});
        level.erase("Difficulty");
        level.erase("EnemyFaction");
        level.erase("FirstWinRegularCurrencyReward");
        level.erase("Unlocked");
        level.erase("UnlockableLevels");
        level["SpecialCurrencyReward"] = 1;
        arenaLevels.push_back(level);
    }
    files["arena.json"] = {
        {"Arena",
         {{"StarsToUnlock", 5}, {"Chapters", {{{"Name", "Ring"}, {"Levels", arenaLevels}}}}}}};
    files["creative.json"] = {
        {"CreativeLevel",
         {{"CreativeItemDB",
           {{{"ID", 0}, {"Name", "Tree"}, {"Template", "tree"}, {"Category", "Nature"}},
            {{"ID", 1}, {"Name", "Rock"}, {"Template", "rock"}, {"Category", "Nature"}}}}}}};
    // The thresholds rise from 2 to 4 to 8, so a total of 5 stars reaches the first two rewards
    // and not the third.
    files["star_rewards.json"] = {
        {"StarRewards",
         {{{"StarsToUnlock", 2}, {"RewardType", "RegularCurrency"}, {"RewardAmount", 100}},
          {{"StarsToUnlock", 4}, {"RewardType", "Bomb"}, {"RewardAmount", 1}},
          {{"StarsToUnlock", 8}, {"RewardType", "SpecialCurrency"}, {"RewardAmount", 5}}}}};
    // The deal sells the Bomb that products.json lists, for special currency where the product
    // itself costs regular.
    files["shop.json"] = {
        {"DailyDeals",
         {{{"Deals",
            {{{"Product", "Bomb"},
              {"CurrencyType", "Special"},
              {"Price", 5},
              {"Quantity", 2},
              {"PurchasedIndex", 0}}}}}}},
        {"CoinPacks", {{{"Price", 10}, {"Quantity", 500}}}},
        {"CrystalProducts", {{{"ProductIdentifier", "crystals_small"}, {"Quantity", 50}}}}};
    return files;
}

inline void WriteCatalogue(const std::filesystem::path& folder,
                           const std::map<std::string, nlohmann::json>& files) {
    // Makes missing parent folders too and accepts a folder that exists. Files of the same name
    // are overwritten; others in the folder stay.
    std::filesystem::create_directories(folder);
    for (const auto& [name, content] : files) {
        // The temporary stream closes at the end of the statement, so each file is complete before
        // a loader opens it.
        std::ofstream(folder / name) << content.dump(2);
    }
}

// A world with a GameManager wired to the small catalogue.
class ContentFixture : public ::testing::Test, public TestWorld {
protected:
    void SetUp() override {
        WriteCatalogue(DataDir() / "catalogue", SmallCatalogue());
        CatalogueLoadResult loaded = CatalogueLoader::Load(DataDir() / "catalogue");
        // A failed load may come without a problem listed, so the message looks before taking the
        // first one.
        ASSERT_TRUE(loaded.Ok()) << (loaded.Problems.empty() ? "" : loaded.Problems[0].ToString());
        content = std::move(loaded.Catalogue);
        managers = World().CreateEntity("Managers");
        game = managers->AddComponent<GameManager>();
        // Last, once the content sits in its member: the manager is wired to that catalogue, the
        // one the helpers below reach into.
        game->WireContent(*content);
    }

    // Takes a position in the list, not the ID from the file: Faction(0) is A, whose ID is 1.
    // Usable once SetUp has filled content.
    FactionData& Faction(int f) { return *content->Factions[static_cast<std::size_t>(f)]; }
    FactionLevelData& Level(int f, int l) {
        return *Faction(f).Levels()[static_cast<std::size_t>(l)];
    }
    UnitData& Unit(int f, int u) { return *Faction(f).Units()[static_cast<std::size_t>(u)]; }

    // The fixture owns the content; the two pointers below refer to what the world owns and must
    // not be deleted.
    std::unique_ptr<ContentCatalogue> content;
    engine::Entity* managers = nullptr;
    GameManager* game = nullptr;
};

}  // namespace testing_support
