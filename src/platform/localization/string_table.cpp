/*
 * Turns a table's JSON text into a map of entries and looks texts up in it, keeping the good
 * entries when others are faulty.
 */
#include "platform/localization/string_table.h"

#include "platform/storage/json_io.h"

namespace engine {

StringTable StringTable::Parse(std::string_view text, json::JsonErrors& errors) {
    StringTable table;
    const json::ParseResult parsed = json::Parse(text);
    if (!parsed.ok) {
        errors.Add(parsed.error);
        return table;
    }
    json::JsonReader(parsed.value, errors)
        .ForEachMember([&](const std::string& entry, const json::JsonReader& value) {
            std::string entryText = value.AsString();  // reports a value of another type
            // Leaving a faulty entry out lets GetString fall back to another locale's text.
            if (value.Value()->is_string()) {
                table._entries.emplace(entry, std::move(entryText));
            }
        });
    return table;
}

const std::string* StringTable::Find(std::string_view entry) const {
    const auto found = _entries.find(entry);
    // The pointer refers to the stored text, so it must not outlive the table.
    return found == _entries.end() ? nullptr : &found->second;
}

}  // namespace engine
