/*
 * Resolves a table entry with named arguments into text for the selected locale. The fixture
 * writes a small English and German content tree into a temporary directory and loads it, so each
 * test begins in English. The tests then either resolve a string directly or bind it to a
 * callback, and switch the locale to see the text follow.
 */
#include "platform/localization/localized_string.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

class LocalizedStringTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("locales.json",
              R"({"locales":[{"code":"en","name":"English"},{"code":"de","name":"Deutsch"}],)"
              R"("tables":["Arena"]})");
        Write("en/Arena.json", R"({"chapter":"Chapter {currentChapter}"})");
        Write("de/Arena.json", R"({"chapter":"Kapitel {currentChapter}"})");
        // A failed load ends the set-up with a fatal failure, and the test body is then not run.
        ASSERT_TRUE(localization.Load(temp.Path()).ok);
    }

    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = temp / "locales" / name;
        // An output stream does not create missing folders, so en/ and de/ must exist first.
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(path) << text;
    }

    TempDir temp;
    engine::Localization localization;
};

TEST_F(LocalizedStringTest, ResolvesInTheSelectedLocale) {
    const engine::LocalizedString chapter("Arena", "chapter", {{"currentChapter", 2}});
    EXPECT_EQ(chapter.Resolve(localization), "Chapter 2");
    localization.SetSelectedLocale("de");
    EXPECT_EQ(chapter.Resolve(localization), "Kapitel 2");
}

TEST_F(LocalizedStringTest, SetArgumentReplacesByName) {
    engine::LocalizedString chapter("Arena", "chapter", {{"currentChapter", 1}});
    chapter.SetArgument({"currentChapter", 3});
    // Still one argument: the same name overwrites the value 1 instead of adding a second entry.
    EXPECT_EQ(chapter.Arguments().size(), 1u);
    EXPECT_EQ(chapter.Resolve(localization), "Chapter 3");
}

TEST_F(LocalizedStringTest, BoundTextIsWrittenNowAndOnEveryLocaleChangeUntilReset) {
    const engine::LocalizedString chapter("Arena", "chapter", {{"currentChapter", 4}});
    std::vector<std::string> shown;
    engine::Subscription binding =
        chapter.Bind(localization, [&](const std::string& text) { shown.push_back(text); });
    // Binding has already written "Chapter 4". Of the four selections only the first "de" and the
    // "en" add a line: the repeated "de" changes nothing, and the last one comes after Reset.
    localization.SetSelectedLocale("de");
    localization.SetSelectedLocale("de");
    localization.SetSelectedLocale("en");
    binding.Reset();
    localization.SetSelectedLocale("de");
    EXPECT_EQ(shown, (std::vector<std::string>{"Chapter 4", "Kapitel 4", "Chapter 4"}));
}

TEST_F(LocalizedStringTest, EmptyStringResolvesToNothingWithoutWarning) {
    const engine::LocalizedString unset;
    EXPECT_TRUE(unset.IsEmpty());
    EXPECT_EQ(unset.Resolve(localization), "");
}

}  // namespace
