// Catalogue validation: the shipped content is clean, and each broken
// catalogue names its file, JSON path and problem.
#include "core/catalogue_loader.h"
#include "support/content_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using nlohmann::json;
using Files = std::map<std::string, json>;

// Loads catalogues from disk and compares the problems the loader lists with those expected. The
// shipped content must give none. Each entry of kBroken edits a copy of the small catalogue in
// memory, which is then written to a temporary folder and loaded like real content. The last tests
// cover files that are absent or cut off, and the template check that runs only when a resolver is
// passed.
TEST(CatalogueLoader, ShippedContentIsClean) {
    const CatalogueLoadResult result =
        CatalogueLoader::Load(std::filesystem::path(GAME_CONTENT_DIR) / "catalogue");
    // Every problem becomes a failure of its own before the assertion below ends the test, so one
    // run shows the whole list.
    for (const auto& problem : result.Problems) {
        ADD_FAILURE() << problem.ToString();
    }
    // Has to stop the test here, because the catalogue is dereferenced next.
    ASSERT_TRUE(result.Ok());
    const ContentCatalogue& c = *result.Catalogue;
    ASSERT_EQ(c.PlaceableItems.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // An entry's position must equal its enumeration value, so that a cast of the value finds
        // the entry.
        EXPECT_EQ(static_cast<int>(c.PlaceableItems[static_cast<std::size_t>(i)]->Item()), i);
        EXPECT_EQ(static_cast<int>(c.SpecialAttacks[static_cast<std::size_t>(i)]->Attack()), i);
    }
    EXPECT_EQ(c.Arena->MaxLevel(), 30);
}

// One way to spoil the small catalogue. breakIt changes the parsed files in place before they are
// written, and file is the one the problem must be reported against.
struct BrokenCase {
    const char* what;
    const char* file;
    std::function<void(Files&)> breakIt;
    // Compared as a prefix, so an entry may stop before the end of the message, as the one for a
    // duplicate unit name does.
    const char* expected;  // "<path>: <message>" after the file name
};

// Returns a reference into the parsed file, so an edit made through it ends up in what is written
// to disk.
json& Factions(Files& f) {
    return f["factions.json"]["Factions"];
}

// Each edit leaves well-formed JSON, so the content checks have to find the problem and not the
// parser. Indices in the expected paths count from 0: Factions/1/Units/1 is the second unit of the
// second faction.
const BrokenCase kBroken[] = {
    {"stat array shorter than MaxLevel", "factions.json",
     [](Files& f) { Factions(f)[1]["Units"][1]["Damage"].erase(0); },
     "Factions/1/Units/1/Damage: expected 10 entries, found 9"},
    {"stat arrays follow an authored MaxLevel", "factions.json",
     [](Files& f) { Factions(f)[0]["Units"][0]["MaxLevel"] = 8; },
     "Factions/0/Units/0/Health: expected 8 entries, found 10"},
    {"nine upgrade prices for ten levels", "factions.json",
     [](Files& f) { Factions(f)[0]["Units"][0]["UpgradePrices"].push_back(10); },
     "Factions/0/Units/0/UpgradePrices: expected 9 entries, found 10"},
    {"at most five units", "factions.json",
     [](Files& f) {
         // Adds four units, Extra2 to Extra5, to the two already there. That makes six, one over
         // the limit, and the names differ so that the rule on unique names is not broken as well.
         for (int i = 2; i < 6; ++i) {
             Factions(f)[0]["Units"].push_back(
                 testing_support::SmallUnit("Extra" + std::to_string(i), "Locked", 1));
         }
     },
     "Factions/0/Units: a faction has at most 5 units, found 6"},
    {"unit names are unique", "factions.json",
     [](Files& f) { Factions(f)[1]["Units"][1]["Name"] = "A0"; },
     "Factions/1/Units/1/Name: duplicates the unit name of "},
    {"unlockable level must exist", "factions.json",
     [](Files& f) { Factions(f)[0]["Levels"][0]["UnlockableLevels"].push_back("A9"); },
     "Factions/0/Levels/0/UnlockableLevels/2: unknown level \"A9\" of faction \"A\""},
    {"every level can be reached", "factions.json",
     [](Files& f) { Factions(f)[0]["Levels"][0]["UnlockableLevels"] = json::array({"A2"}); },
     "Factions/0/Levels/2: level \"A3\" is not open at start and no level unlocks it"},
    {"enemy faction must exist", "factions.json",
     [](Files& f) { Factions(f)[0]["Levels"][1]["EnemyFaction"] = "C"; },
     "Factions/0/Levels/1/EnemyFaction: unknown faction \"C\""},
    {"spawned unit must exist", "factions.json",
     [](Files& f) { Factions(f)[0]["Levels"][0]["EnemySpawnConfiguration"][0]["Unit"] = "Z"; },
     "Factions/0/Levels/0/EnemySpawnConfiguration/0/Unit: unknown unit \"Z\""},
    {"spawn level within the unit's levels", "factions.json",
     [](Files& f) { Factions(f)[0]["Levels"][0]["EnemySpawnConfiguration"][0]["Level"] = 11; },
     "Factions/0/Levels/0/EnemySpawnConfiguration/0/Level: must be between 1 and 10, found 11"},
    {"something to spawn", "factions.json",
     [](Files& f) {
         // A weight of 0 leaves the level with no entry that could be drawn, although the list
         // itself is not empty.
         Factions(f)[0]["Levels"][0]["EnemySpawnConfiguration"][0]["SpawnProbability"] = 0;
     },
     "Factions/0/Levels/0/EnemySpawnConfiguration: needs at least one entry with a "
     "SpawnProbability above 0"},
    {"lanes one to five", "factions.json",
     [](Files& f) { Factions(f)[1]["Levels"][3]["Lanes"] = 6; },
     "Factions/1/Levels/3/Lanes: must be between 1 and 5, found 6"},
    {"enumerations by name", "factions.json",
     [](Files& f) { Factions(f)[0]["Levels"][0]["Map"] = "Moon"; },
     "Factions/0/Levels/0/Map: unknown value \"Moon\" (expected one of HumanMountains, "
     "OrcMountains, DwarfMountains, DwarfMountainsSnow, HumanCity, OrcCamp, Arena, "
     "HumanCastle, HumanForest, DwarfCastle)"},
    {"wrong JSON type", "factions.json",
     [](Files& f) { Factions(f)[0]["Units"][0]["CooldownTime"] = "3"; },
     "Factions/0/Units/0/CooldownTime: expected a number, found a string"},
    {"missing required member", "factions.json", [](Files& f) { Factions(f)[1].erase("Name"); },
     "Factions/1/Name: missing"},
    {"faction ids unique", "factions.json", [](Files& f) { Factions(f)[1]["ID"] = 1; },
     "Factions/1/ID: duplicates the ID of Factions/0"},
    {"placeable items in enumeration order", "products.json",
     [](Files& f) {
         // After the swap both items are still present and still unique, so only the check on
         // their order can notice.
         std::swap(f["products.json"]["PlaceableItems"][0],
                   f["products.json"]["PlaceableItems"][1]);
     },
     "PlaceableItems/0/Item: entry 0 must be \"MountedCrossbow\""},
    {"every special attack present", "products.json",
     [](Files& f) { f["products.json"]["SpecialAttacks"].erase(2); },
     "SpecialAttacks: expected 3 entries, found 2"},
    {"arena chapters of ten", "arena.json",
     [](Files& f) { f["arena.json"]["Arena"]["Chapters"][0]["Levels"].erase(9); },
     "Arena/Chapters/0/Levels: expected 10 entries, found 9"},
    {"creative ids unique", "creative.json",
     [](Files& f) { f["creative.json"]["CreativeLevel"]["CreativeItemDB"][1]["ID"] = 0; },
     "CreativeLevel/CreativeItemDB/1/ID: duplicates the ID of CreativeLevel/CreativeItemDB/0"},
    {"creative id is its index", "creative.json",
     [](Files& f) { f["creative.json"]["CreativeLevel"]["CreativeItemDB"][1]["ID"] = 5; },
     "CreativeLevel/CreativeItemDB/1/ID: must equal its index 1, found 5"},
    {"star rewards rise", "star_rewards.json",
     [](Files& f) { f["star_rewards.json"]["StarRewards"][2]["StarsToUnlock"] = 4; },
     "StarRewards/2/StarsToUnlock: must be above the previous milestone's 4, found 4"},
    {"deal product must exist", "shop.json",
     [](Files& f) { f["shop.json"]["DailyDeals"][0]["Deals"][0]["Product"] = "Catapult"; },
     "DailyDeals/0/Deals/0/Product: unknown product \"Catapult\""},
    {"deal slots zero to two", "shop.json",
     [](Files& f) { f["shop.json"]["DailyDeals"][0]["Deals"][0]["PurchasedIndex"] = 3; },
     "DailyDeals/0/Deals/0/PurchasedIndex: must be between 0 and 2, found 3"},
    {"crystal product ids unique", "shop.json",
     [](Files& f) {
         // The new entry lands at index 1 and repeats the identifier of entry 0. The problem is
         // reported at the later of the two and points back to the earlier.
         f["shop.json"]["CrystalProducts"].push_back(
             {{"ProductIdentifier", "crystals_small"}, {"Quantity", 1}});
     },
     "CrystalProducts/1/ProductIdentifier: duplicates the identifier of CrystalProducts/0"},
};

// Runs the table through the real path from files to problems. SCOPED_TRACE adds the name of the
// entry to any failure inside the loop.
TEST(CatalogueLoader, EachBrokenCatalogueNamesFilePathAndProblem) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        // A new folder for each entry, so that no file of the entry before is left to be read.
        testing_support::TempDir dir;
        // A fresh copy each time, because breakIt edits it in place and the damage would otherwise
        // add up.
        Files files = testing_support::SmallCatalogue();
        c.breakIt(files);
        testing_support::WriteCatalogue(dir.Path(), files);

        const CatalogueLoadResult result = CatalogueLoader::Load(dir.Path());
        EXPECT_FALSE(result.Ok());
        // generic_string writes forward slashes on every platform, which keeps the comparison the
        // same on Windows.
        const std::string prefix = (dir.Path() / c.file).generic_string() + ": " + c.expected;
        // rfind from position 0 can match only at the start, so this tests for a prefix. One
        // matching problem is enough: an edit may break further rules, and those reports are
        // allowed.
        const bool found = std::any_of(
            result.Problems.begin(), result.Problems.end(),
            [&](const ContentProblem& p) { return p.ToString().rfind(prefix, 0) == 0; });
        // Collected for the failure message only, so that a wrong path or wording can be read
        // beside the expected one.
        std::string all;
        for (const auto& p : result.Problems) {
            all += p.ToString() + "\n";
        }
        EXPECT_TRUE(found) << "expected: " << prefix << "\nreported:\n" << all;
    }
}

// Puts two different file faults in one folder, to show that loading goes on after the first and
// reports both.
TEST(CatalogueLoader, MissingOrUnreadableFilesAreReported) {
    testing_support::TempDir dir;
    Files files = testing_support::SmallCatalogue();
    // Taken out of the map before writing, so the folder has no such file.
    files.erase("shop.json");
    testing_support::WriteCatalogue(dir.Path(), files);
    // Replaces the good file just written with text that ends after the colon. The temporary
    // stream is destroyed at the end of the statement, which closes the file before Load reads it.
    std::ofstream(dir.Path() / "arena.json") << "{\"Arena\": ";

    const CatalogueLoadResult result = CatalogueLoader::Load(dir.Path());
    ASSERT_FALSE(result.Ok());
    // Exactly two: the faults bring no further content problems with them. The assertion also
    // guards the indexing below, which expects arena.json before shop.json.
    ASSERT_EQ(result.Problems.size(), 2u);
    EXPECT_EQ(result.Problems[0].File, (dir.Path() / "arena.json").generic_string());
    // Only the start of the message is compared, so details about the syntax error may follow it.
    EXPECT_EQ(result.Problems[0].Message.rfind("is not valid JSON", 0), 0u);
    EXPECT_EQ(result.Problems[1].ToString(),
              (dir.Path() / "shop.json").generic_string() + ": cannot be read");
}

// Knows every template except "rock", the one used by the decoration at index 1 of the small
// catalogue.
class OnlyTemplates final : public TemplateResolver {
public:
    bool HasTemplate(std::string_view name) const override { return name != "rock"; }
};

TEST(CatalogueLoader, TemplateNamesAreCheckedOnlyWithAResolver) {
    testing_support::TempDir dir;
    testing_support::WriteCatalogue(dir.Path(), testing_support::SmallCatalogue());
    // The same files pass without a resolver, which shows that the problem found below comes from
    // the template check alone.
    EXPECT_TRUE(CatalogueLoader::Load(dir.Path()).Ok());

    OnlyTemplates resolver;
    const CatalogueLoadResult result = CatalogueLoader::Load(dir.Path(), &resolver);
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0].Path, "CreativeLevel/CreativeItemDB/1/Template");
    EXPECT_EQ(result.Problems[0].Message, "unknown template \"rock\"");
}

}  // namespace
