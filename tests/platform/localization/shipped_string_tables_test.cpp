// The string tables the game ships, checked language by language against the
// first locale (the fallback): every translation keeps the fallback's named
// arguments and inline icons, formats cleanly, every text the catalogue names
// is there in every language, and texts with a layout limit stay within it.
#include "platform/core/log.h"
#include "platform/localization/localization.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path kLocales = std::filesystem::path(GAME_CONTENT_DIR) / "locales";

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return Json::object();
    }
    return Json::parse(in);
}

Json Manifest() { return ReadJson(kLocales / "locales.json"); }

std::vector<std::string> LocaleCodes() {
    const Json manifest = Manifest();
    std::vector<std::string> codes;
    for (const Json& locale : manifest.at("locales")) codes.push_back(locale.at("code"));
    return codes;
}

std::vector<std::string> TableNames() {
    const Json manifest = Manifest();
    std::vector<std::string> tables;
    for (const Json& table : manifest.at("tables")) tables.push_back(table);
    return tables;
}

Json Table(const std::string& code, const std::string& table) {
    return ReadJson(kLocales / code / (table + ".json"));
}

// The "{name}" arguments and "<sprite ...>" tags of a text, sorted; "{{" and
// "}}" are literal braces, not arguments.
std::vector<std::string> Placeholders(const std::string& text) {
    static const std::regex pattern(R"(\{\{|\}\}|\{[^{}]*\}|<sprite[^>]*>)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        const std::string match = it->str();
        if (match != "{{" && match != "}}") found.push_back(match);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The argument names of a text: "amount" for "Get {amount}" or "{amount:>4}".
std::vector<std::string> ArgumentNames(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& placeholder : Placeholders(text)) {
        if (placeholder.front() != '{') continue;
        names.push_back(placeholder.substr(1, placeholder.find_first_of(":}") - 1));
    }
    return names;
}

std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Every {"Table": ..., "Entry": ...} reference anywhere in a catalogue file.
void CollectReferences(const Json& node, std::set<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        if (node.contains("Table") && node.contains("Entry") && node["Table"].is_string() &&
            node["Entry"].is_string()) {
            out.emplace(node["Table"], node["Entry"]);
        }
        for (const auto& [key, value] : node.items()) CollectReferences(value, out);
    } else if (node.is_array()) {
        for (const Json& value : node) CollectReferences(value, out);
    }
}

TEST(ShippedStringTables, EveryTranslationKeepsTheArgumentsAndIconsOfTheFallback) {
    const std::vector<std::string> codes = LocaleCodes();
    ASSERT_FALSE(codes.empty());
    for (const std::string& table : TableNames()) {
        const Json fallback = Table(codes.front(), table);
        for (const std::string& code : codes) {
            const Json texts = Table(code, table);
            for (const auto& [entry, text] : texts.items()) {
                if (!text.is_string() || !fallback.contains(entry)) continue;
                EXPECT_EQ(Placeholders(text), Placeholders(fallback[entry]))
                    << code << "/" << table << "/" << entry << ": " << text;
            }
        }
    }
}

// Through the game's own loader: each locale's text, given the arguments its
// fallback text names, formats without a warning and leaves no brace behind.
TEST(ShippedStringTables, EveryTextFormatsInEveryLanguage) {
    engine::Localization localization;
    ASSERT_TRUE(localization.Load(GAME_CONTENT_DIR).ok);
    const std::vector<std::string> codes = LocaleCodes();
    for (const std::string& table : TableNames()) {
        const Json fallback = Table(codes.front(), table);
        for (const std::string& code : codes) {
            ASSERT_TRUE(localization.SetSelectedLocale(code)) << code;
            for (const auto& [entry, text] : fallback.items()) {
                engine::StringArguments arguments;
                for (const std::string& name : ArgumentNames(text)) arguments.emplace_back(name, 7);
                engine::LogCapture log;
                const std::string shown = localization.GetString(table, entry, arguments);
                EXPECT_TRUE(log.Lines().empty())
                    << code << "/" << table << "/" << entry << ": " << log.Lines().front();
                EXPECT_EQ(shown.find_first_of("{}"), std::string::npos)
                    << code << "/" << table << "/" << entry << ": " << shown;
            }
        }
    }
}

// A table the catalogue names but the manifest does not list is never loaded,
// so every unit name would show the missing-entry marker.
TEST(ShippedStringTables, EveryTextTheCatalogueNamesIsInEveryLanguage) {
    std::set<std::pair<std::string, std::string>> references;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(GAME_CONTENT_DIR) / "catalogue")) {
        if (file.path().extension() == ".json") CollectReferences(ReadJson(file.path()), references);
    }
    ASSERT_FALSE(references.empty());
    const std::vector<std::string> tables = TableNames();
    for (const auto& [table, entry] : references) {
        EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end())
            << "table " << table << " (for " << entry << ") is not listed in locales.json";
    }
    for (const std::string& code : LocaleCodes()) {
        for (const auto& [table, entry] : references) {
            if (std::find(tables.begin(), tables.end(), table) == tables.end()) continue;
            const Json texts = Table(code, table);
            EXPECT_TRUE(texts.contains(entry) && texts[entry].is_string() &&
                        !texts[entry].get<std::string>().empty())
                << code << "/" << table << "/" << entry;
        }
    }
}

// Texts whose box has a fixed size, by table and by how the entry's name ends.
TEST(ShippedStringTables, TextsWithALayoutLimitStayWithinIt) {
    struct Limit {
        const char* table;
        const char* entrySuffix;
        std::size_t maxCodePoints;
    };
    const Limit limits[] = {
        {"Units", "Description", 90},
        {"Units", "Name", 20},
    };
    for (const Limit& limit : limits) {
        const std::string suffix = limit.entrySuffix;
        for (const std::string& code : LocaleCodes()) {
            const Json texts = Table(code, limit.table);
            for (const auto& [entry, text] : texts.items()) {
                if (entry.size() < suffix.size() ||
                    entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
                    continue;
                }
                EXPECT_LE(CodePoints(text), limit.maxCodePoints)
                    << code << "/" << limit.table << "/" << entry << ": " << text;
            }
        }
    }
}

}  // namespace
