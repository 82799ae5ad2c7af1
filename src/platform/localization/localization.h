// The game's texts in the player's language: the string tables of every
// locale, read at start-up from content/locales/, the selected locale and
// OnLocaleChanged. The module's other parts: string_table.h (one table of one
// locale) and localized_string.h (the text reference a component keeps).
// Owned by the program; main thread only.
#pragma once

#include "platform/core/event.h"
#include "platform/localization/string_table.h"
#include "platform/storage/file_system.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One named argument of a text: "{level}" in "Level {level}". Integers,
// floats (written shortest, 0.5f as "0.5") and strings; format options such as
// "{amount:>4}" or "{ratio:.1f}" apply as in fmt.
struct StringArgument {
    using Value = std::variant<std::string, std::int64_t, float, double>;

    StringArgument(std::string name_, std::string value_)
        : name(std::move(name_)), value(std::move(value_)) {}
    StringArgument(std::string name_, const char* value_)
        : name(std::move(name_)), value(std::string(value_)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) StringArgument(std::string name_, T value_)
        : name(std::move(name_)), value(static_cast<std::int64_t>(value_)) {}
    StringArgument(std::string name_, float value_) : name(std::move(name_)), value(value_) {}
    StringArgument(std::string name_, double value_) : name(std::move(name_)), value(value_) {}

    bool operator==(const StringArgument&) const = default;

    std::string name;
    Value value;
};

// Arguments by name; names are unique (LocalizedString::SetArgument keeps them so).
using StringArguments = std::vector<StringArgument>;

struct LocaleInfo {
    std::string code;  // folder name under content/locales, e.g. "en", "de", "pt-BR"
    std::string name;  // shown to the player in that language, e.g. "Deutsch"
};

struct LocalizationLoadResult {
    bool ok = false;
    std::vector<std::string> errors;  // each names its file (and JSON path)
};

class Localization final {
public:
    static constexpr std::string_view kManifestName = "locales.json";

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Reads <contentRoot>/locales/locales.json:
    //   {"locales": [{"code": "en", "name": "English"}, ...], "tables": ["General", ...]}
    // then <code>/<Table>.json for every locale and table listed. The listing
    // (rather than a folder scan) fixes the order of the language list, makes
    // its first locale the fallback, and works where content cannot be
    // listed (packed phone assets). The fallback locale must have every
    // table; another locale may lack a table file, whose entries then come
    // from the fallback. Every problem is reported with its file; whatever
    // could be read is used. Replaces what was loaded before, keeps the
    // selected locale when it is still listed (else selects the first), and
    // raises OnLocaleChanged.
    LocalizationLoadResult Load(const std::filesystem::path& contentRoot);
    LocalizationLoadResult Load(const std::filesystem::path& contentRoot, FileSystem& fileSystem);

    // In the order of locales.json; the first is the fallback.
    const std::vector<LocaleInfo>& Locales() const { return _locales; }
    // Empty until a load found at least one locale.
    const std::string& SelectedLocale() const { return _selected; }
    // Selects a listed locale and raises OnLocaleChanged when the selection
    // changed. An unknown code returns false and changes nothing.
    bool SetSelectedLocale(std::string_view code);

    // Never fails: a text the selected locale lacks comes from the first
    // (fallback) locale; a missing table or entry shows "#MISSING Table/entry#"
    // and a malformed text (unbalanced braces, an argument not given) shows
    // raw. Each such problem logs one warning per entry, not one per frame.
    std::string GetString(std::string_view table, std::string_view entry) const;
    std::string GetString(std::string_view table, std::string_view entry,
                          const StringArguments& arguments) const;

    // Raised after the selected locale changed or the tables were reloaded.
    Event<> OnLocaleChanged;

private:
    using Tables = std::map<std::string, StringTable, std::less<>>;

    bool IsListed(std::string_view code) const;
    const std::string* Find(std::string_view locale, std::string_view table,
                            std::string_view entry) const;
    // True the first time a problem with this key is reported since the last load.
    bool FirstReport(std::string key) const;

    std::vector<LocaleInfo> _locales;
    std::map<std::string, Tables, std::less<>> _tables;  // by locale code, then table name
    std::string _selected;
    mutable std::set<std::string, std::less<>> _reported;
};

}  // namespace engine
