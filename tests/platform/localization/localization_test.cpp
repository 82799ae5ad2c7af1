/*
 * Writes small string tables to a temporary folder, loads them and checks the texts, errors and
 * log lines that come out. The fixture supplies a manifest and one JSON file for each locale and
 * table; tests that need other content overwrite or remove files before they call Load. A lookup
 * tries the selected locale, then English, and ends in a visible placeholder. Captured log lines
 * are counted to show that a problem met again and again is reported once. The last test loads the
 * shipped content instead of the fixture's folder.
 */
#include "platform/localization/localization.h"

#include "platform/core/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using testing_support::TempDir;

// A content folder with English and German tables, German lacking one entry.
class LocalizationTest : public ::testing::Test {
protected:
    // Runs before each test, so a test may damage its files without affecting the next one. The
    // German General table leaves out onlyEnglish, speed, unbalanced and literal, and the fallback
    // tests rely on such gaps.
    void SetUp() override {
        // Adjacent raw strings are joined into one JSON text. English comes first here, which
        // makes it the locale selected after the first load.
        Write("locales.json",
              R"({"locales":[{"code":"en","name":"English"},{"code":"de","name":"Deutsch"}],)"
              R"("tables":["General","Level"]})");
        Write("en/General.json",
              R"({"collected":"{starsCollected}/{maxStarsToCollect} {starFilledIcon}",)"
              R"("comingSoon":"Coming soon","getX":"Get {amount}","onlyEnglish":"English only",)"
              R"("speed":"Speed {speed}","unbalanced":"Level {level","literal":"{{x}} {n}"})");
        Write("en/Level.json", R"({"scoreToWin":"Cross {amount} units to win"})");
        Write("de/General.json",
              R"({"collected":"{starsCollected} von {maxStarsToCollect} {starFilledIcon}",)"
              R"("comingSoon":"Bald verfügbar","getX":"Hol dir {amount}"})");
        Write("de/Level.json", R"({"scoreToWin":"Bringe {amount} Einheiten hinüber"})");
    }

    // Replaces the whole file if it exists, so a test that rewrites a table must list all the
    // entries it still wants. The stream is a temporary that closes at the end of its statement,
    // so the text is on disk before Load reads it.
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = temp / "locales" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Takes the folder above "locales". Tests call it themselves because many change the files
    // first.
    engine::LocalizationLoadResult Load() { return localization.Load(temp.Path()); }

    // Counts lines and not just presence, since several tests must tell one warning from a warning
    // on every call.
    static int CountLines(const engine::LogCapture& log, const std::string& fragment) {
        return static_cast<int>(std::count_if(
            log.Lines().begin(), log.Lines().end(),
            [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
    }

    // Declared before localization, so the folder is destroyed after it.
    TempDir temp;
    engine::Localization localization;
};

TEST_F(LocalizationTest, ListsLocalesInManifestOrderAndSelectsTheFirst) {
    const engine::LocalizationLoadResult result = Load();
    // The message is evaluated only when the check fails, so errors may be empty after a good
    // load.
    ASSERT_TRUE(result.ok) << result.errors.front();
    ASSERT_EQ(localization.Locales().size(), 2u);
    EXPECT_EQ(localization.Locales()[0].code, "en");
    EXPECT_EQ(localization.Locales()[1].code, "de");
    EXPECT_EQ(localization.Locales()[1].name, "Deutsch");
    EXPECT_EQ(localization.SelectedLocale(), "en");
}

TEST_F(LocalizationTest, FillsNamedArgumentsOfEveryKind) {
    ASSERT_TRUE(Load().ok);
    // The arguments mix whole numbers and text; the markup in the icon argument has to come out
    // unchanged.
    EXPECT_EQ(localization.GetString("General", "collected",
                                     {{"starsCollected", 5},
                                      {"maxStarsToCollect", 30},
                                      {"starFilledIcon", "<sprite name=\"starFilled\">"}}),
              "5/30 <sprite name=\"starFilled\">");
    // A float must print as a float: 0.1f widened to a double and printed in full would show
    // digits such as 0.10000000149.
    EXPECT_EQ(localization.GetString("General", "speed", {{"speed", 0.1f}}), "Speed 0.1");
    EXPECT_EQ(localization.GetString("General", "speed", {{"speed", 2.5}}), "Speed 2.5");
    EXPECT_EQ(localization.GetString("General", "speed", {{"speed", std::string("max")}}),
              "Speed max");
    EXPECT_EQ(localization.GetString("Level", "scoreToWin", {{"amount", 3}}),
              "Cross 3 units to win");
    // Doubled braces become single ones and their content is not looked up, so x needs no argument
    // while n is filled with -1.
    EXPECT_EQ(localization.GetString("General", "literal", {{"n", -1}}), "{x} -1");
    EXPECT_EQ(localization.GetString("General", "comingSoon"), "Coming soon");
}

TEST_F(LocalizationTest, SelectedLocaleTextsAreShown) {
    ASSERT_TRUE(Load().ok);
    // After a load English is selected, so each test about German has to switch first.
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    EXPECT_EQ(localization.GetString("General", "comingSoon"), "Bald verfügbar");
    EXPECT_EQ(localization.GetString("General", "getX", {{"amount", 200}}), "Hol dir 200");
}

TEST_F(LocalizationTest, EntryTheSelectedLocaleLacksFallsBackToEnglish) {
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    engine::LogCapture log;
    EXPECT_EQ(localization.GetString("General", "onlyEnglish"), "English only");
    // A text found through the fallback is not missing, so it must not be logged as such.
    EXPECT_EQ(CountLines(log, "Localization: missing"), 0);
}

TEST_F(LocalizationTest, TableTheSelectedLocaleLacksFallsBackToEnglish) {
    // Removed before the load. A table missing from German leaves the load ok, whereas one missing
    // from English is an error, as a later test shows.
    std::filesystem::remove(temp / "locales" / "de" / "Level.json");
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    EXPECT_EQ(localization.GetString("Level", "scoreToWin", {{"amount", 4}}),
              "Cross 4 units to win");
}

TEST_F(LocalizationTest, MissingEntryShowsAPlaceholderAndWarnsOnce) {
    ASSERT_TRUE(Load().ok);
    engine::LogCapture log;
    // Sixty lookups imitate a label that asks for its text on each frame: the placeholder comes
    // back each time, the warning only once.
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(localization.GetString("General", "noSuchEntry"),
                  "#MISSING General/noSuchEntry#");
    }
    EXPECT_EQ(CountLines(log, "Localization: missing string General/noSuchEntry"), 1);
    // The warning is remembered by table and entry, not by locale, so changing to German does not
    // bring it up again. Another missing entry still gets its own line.
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    localization.GetString("General", "noSuchEntry");
    EXPECT_EQ(CountLines(log, "General/noSuchEntry"), 1);
    EXPECT_EQ(localization.GetString("General", "otherMissing"), "#MISSING General/otherMissing#");
    EXPECT_EQ(CountLines(log, "Localization: missing string General/otherMissing"), 1);
}

TEST_F(LocalizationTest, MissingTableShowsAPlaceholderAndWarnsOnce) {
    ASSERT_TRUE(Load().ok);
    engine::LogCapture log;
    // A table that does not exist gives the same placeholder and the same warning as a missing
    // entry, so callers need not tell the two apart.
    EXPECT_EQ(localization.GetString("Shop", "buy"), "#MISSING Shop/buy#");
    EXPECT_EQ(localization.GetString("Shop", "buy"), "#MISSING Shop/buy#");
    EXPECT_EQ(CountLines(log, "Localization: missing string Shop/buy"), 1);
}

TEST_F(LocalizationTest, LocaleChangeNotifiesOnce) {
    ASSERT_TRUE(Load().ok);
    int notified = 0;
    const engine::Subscription subscription =
        localization.OnLocaleChanged.Subscribe([&] { ++notified; });
    EXPECT_TRUE(localization.SetSelectedLocale("de"));
    EXPECT_EQ(notified, 1);
    // Choosing the locale already in use succeeds but does not notify, so listeners redo their
    // texts only after a real change.
    EXPECT_TRUE(localization.SetSelectedLocale("de"));
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(localization.SetSelectedLocale("en"));
    EXPECT_EQ(notified, 2);
}

TEST_F(LocalizationTest, UnknownLocaleIsRefusedAndChangesNothing) {
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    int notified = 0;
    const engine::Subscription subscription =
        localization.OnLocaleChanged.Subscribe([&] { ++notified; });
    // Codes have to match the manifest exactly, including case: "DE" is refused although "de"
    // exists. A refusal keeps the earlier choice and calls no listener.
    EXPECT_FALSE(localization.SetSelectedLocale("fr"));
    EXPECT_FALSE(localization.SetSelectedLocale(""));
    EXPECT_FALSE(localization.SetSelectedLocale("DE"));
    EXPECT_EQ(localization.SelectedLocale(), "de");
    EXPECT_EQ(notified, 0);
}

TEST_F(LocalizationTest, MalformedFormatShowsTheRawTextAndWarnsOnce) {
    ASSERT_TRUE(Load().ok);
    engine::LogCapture log;
    // The closing brace is missing, so the raw text is shown even though level was supplied.
    EXPECT_EQ(localization.GetString("General", "unbalanced", {{"level", 3}}), "Level {level");
    EXPECT_EQ(localization.GetString("General", "unbalanced", {{"level", 3}}), "Level {level");
    EXPECT_EQ(CountLines(log, "Localization: cannot format en/General/unbalanced"), 1);

    // Here the text is well formed, but the argument has the wrong name or is absent. Both calls
    // show the raw text and share one warning, which is remembered for the entry and not for the
    // arguments.
    EXPECT_EQ(localization.GetString("General", "getX", {{"count", 3}}), "Get {amount}");
    EXPECT_EQ(localization.GetString("General", "getX"), "Get {amount}");
    EXPECT_EQ(CountLines(log, "Localization: cannot format en/General/getX"), 1);

    // A string literal fills the same placeholder that took numbers in the earlier test; the entry
    // sets no argument type.
    EXPECT_EQ(localization.GetString("General", "speed", {{"speed", "fast"}}), "Speed fast");
}

TEST_F(LocalizationTest, BadJsonInATableIsReportedWithItsFileAndOtherTablesStillLoad) {
    // The text stops after a comma, so the parser meets the end of the file inside the object.
    Write("de/General.json", R"({"comingSoon": "Bald",)");
    const engine::LocalizationLoadResult result = Load();
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    const std::string file = (temp / "locales" / "de" / "General.json").string();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // error begins with the file name followed by the parser's message.
    EXPECT_EQ(result.errors[0].rfind(file + ": [json.exception.parse_error", 0), 0u)
        << result.errors[0];
    // German can still be selected: its Level table loaded, and entries of the broken General
    // table come from English.
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    EXPECT_EQ(localization.GetString("Level", "scoreToWin", {{"amount", 2}}),
              "Bringe 2 Einheiten hinüber");
    EXPECT_EQ(localization.GetString("General", "comingSoon"), "Coming soon");
}

TEST_F(LocalizationTest, EntryThatIsNotTextIsReportedWithItsPath) {
    // Only the entry with the number is reported. The error names the file and then the key within
    // it, and the proper text beside it adds no error.
    Write("de/Level.json", R"({"scoreToWin":3,"other":"Andere"})");
    const engine::LocalizationLoadResult result = Load();
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], (temp / "locales" / "de" / "Level.json").string() +
                                    ": at scoreToWin: expected a string, found an integer");
}

TEST_F(LocalizationTest, FallbackLocaleMissingATableIsAnError) {
    // English is what the other locales fall back on, so a gap here makes the load fail, unlike
    // the same gap in German.
    std::filesystem::remove(temp / "locales" / "en" / "Level.json");
    const engine::LocalizationLoadResult result = Load();
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("en/Level.json"), std::string::npos) << result.errors[0];
}

TEST_F(LocalizationTest, BadManifestIsReportedWithItsPath) {
    // Four mistakes in one manifest: a code with a slash, a repeated code, a missing code and a
    // table name that is a number. Positions in the errors count from 0, so locales/1 is the
    // second locale.
    Write("locales.json",
          R"({"locales":[{"code":"en","name":"English"},{"code":"pt/BR","name":"X"},)"
          R"({"code":"en","name":"Again"},{"name":"NoCode"}],"tables":["General",7]})");
    const engine::LocalizationLoadResult result = Load();
    const std::string file = (temp / "locales" / "locales.json").string();
    // The whole list is compared, so all the mistakes must be reported in one load and in the
    // order of the manifest.
    EXPECT_EQ(result.errors,
              (std::vector<std::string>{
                  file + ": at locales/1/code: 'pt/BR' cannot name a file: path separators are "
                         "not allowed",
                  file + ": at locales/2/code: locale 'en' is listed twice",
                  file + ": at locales/3/code: missing",
                  file + ": at tables/1: expected a string, found an integer"}));
    // The usable parts survive: the first English locale and the General table still load and give
    // texts.
    ASSERT_EQ(localization.Locales().size(), 1u);
    EXPECT_EQ(localization.GetString("General", "comingSoon"), "Coming soon");
}

TEST_F(LocalizationTest, MissingManifestIsReportedAndEveryStringShowsAPlaceholder) {
    std::filesystem::remove(temp / "locales" / "locales.json");
    const engine::LocalizationLoadResult result = Load();
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("locales.json"), std::string::npos);
    EXPECT_TRUE(localization.Locales().empty());
    // With no locale to choose the selection is an empty string, and lookups still return a
    // placeholder.
    EXPECT_EQ(localization.SelectedLocale(), "");
    EXPECT_EQ(localization.GetString("General", "comingSoon"), "#MISSING General/comingSoon#");
}

TEST_F(LocalizationTest, ReloadKeepsTheSelectionAndNotifies) {
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(localization.SetSelectedLocale("de"));
    // The new file holds a single entry, and its changed text shows that the second load really
    // replaced the table.
    Write("de/General.json", R"({"comingSoon":"Demnächst"})");
    int notified = 0;
    const engine::Subscription subscription =
        localization.OnLocaleChanged.Subscribe([&] { ++notified; });
    ASSERT_TRUE(Load().ok);
    // The listener was added after the first load, so this counts the reload alone. It is told
    // although the locale stays the same, because texts already on display may have changed.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(localization.SelectedLocale(), "de");
    EXPECT_EQ(localization.GetString("General", "comingSoon"), "Demnächst");
}

TEST(ShippedStringTables, LoadWithoutErrors) {
    engine::Localization localization;
    const engine::LocalizationLoadResult result = localization.Load(GAME_CONTENT_DIR);
    EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    // Has to stop the test when there are no locales, because front() on an empty list is
    // undefined.
    ASSERT_FALSE(localization.Locales().empty());
    // The first locale is the one selected after a fresh load, so the shipped manifest has to
    // start with English.
    EXPECT_EQ(localization.Locales().front().code, "en");
}

}  // namespace
