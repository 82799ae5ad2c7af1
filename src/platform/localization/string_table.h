// One string table of one locale, read from content/locales/<code>/<Table>.json:
// a JSON object of entry key → text, the text holding {named} arguments
// ("Level {level}") in fmt's syntax, literal braces doubled ("{{" and "}}").
// Owned by Localization; read once at load.
#pragma once

#include "platform/storage/json_reader.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class StringTable final {
public:
    // Reads a table's file text. A parse error or a root that is not an
    // object is added to `errors` and gives an empty table; an entry whose
    // value is not a string is added to `errors` and left out.
    static StringTable Parse(std::string_view text, json::JsonErrors& errors);

    // The entry's text, or null when the table has no such entry.
    const std::string* Find(std::string_view entry) const;
    std::size_t Size() const { return _entries.size(); }

private:
    std::map<std::string, std::string, std::less<>> _entries;
};

}  // namespace engine
