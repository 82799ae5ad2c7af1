/*
 * Keeps the settings in a sorted map that is filled once on construction and written out whole
 * after a change. Load accepts a file completely or not at all, and Save turns the map into one
 * JSON object. Lookups read memory alone, so they keep working when the disk fails.
 */
#include "platform/storage/settings_store.h"

#include "platform/core/log.h"
#include "platform/storage/json_io.h"
#include "platform/storage/json_reader.h"
#include "platform/storage/quarantine.h"

#include <utility>

namespace engine {

SettingsStore::SettingsStore(DataFolder folder) : _folder(std::move(folder)) {
    Load();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

IoResult SettingsStore::SetInt(std::string_view key, int value) {
    // try_emplace leaves an existing value untouched, so the old value can still be compared and
    // an unchanged one costs no write.
    const auto [it, inserted] = _values.try_emplace(std::string(key), value);
    if (!inserted) {
        if (it->second == value) {
            return IoResult::Success();
        }
        it->second = value;
    }
    return Save();
}

IoResult SettingsStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return IoResult::Success();
    }
    _values.erase(found);
    return Save();
}

IoResult SettingsStore::DeleteAll() {
    _values.clear();
    // Saves even when the map was already empty, which also replaces a damaged file with an empty
    // object.
    return Save();
}

void SettingsStore::Load() {
    const ReadResult read = _folder.Read(kFileName);
    // No file means nothing was saved yet, so the store is empty but not damaged.
    if (read.missing) {
        return;
    }
    if (!read.ok) {
        Log().warn("Settings: {}; starting with no settings", read.error);
        _damaged = true;
        return;
    }
    const json::ParseResult parsed = json::Parse(read.text);
    json::JsonErrors errors((_folder.Root() / kFileName).string());
    // Filled aside so that one bad member cannot leave a half-loaded store: {"a":1,"b":"x"} loads
    // neither key.
    std::map<std::string, int, std::less<>> values;
    if (parsed.ok) {
        json::JsonReader(parsed.value, errors)
            .ForEachMember([&](const std::string& key, const json::JsonReader& value) {
                // A wrong type gives 0 here, but it also adds an error, and the whole map is then
                // dropped.
                values[key] = value.AsInt();
            });
    } else {
        errors.Add(parsed.error);
    }
    if (!errors.Empty()) {
        Log().warn("Settings: ignoring a corrupt settings file: {}; starting with no settings",
                   errors.Messages().front());
        _damaged = true;
        // The copy has to be made now, because the next change overwrites the file. A failed copy
        // is logged and does not stop the start.
        if (const QuarantineResult kept = QuarantineFile(_folder, kFileName); !kept.ok) {
            Log().warn("Settings: cannot keep the corrupt file aside: {}", kept.error);
        }
        return;
    }
    _values = std::move(values);
}

IoResult SettingsStore::Save() {
    // Starts as an object so that an empty map is written as {}. A default value would be written
    // as null, which Load would reject as damaged.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _values) {
        document[key] = value;
    }
    json::DumpResult text = json::Dump(document);
    // When the text cannot be made, for example for a key that is not valid UTF-8, the file is not
    // touched.
    IoResult written =
        text.ok ? _folder.Write(kFileName, text.text) : IoResult::Failure(std::move(text.error));
    if (!written.ok) {
        Log().warn("Settings: cannot save the settings: {}", written.error);
    }
    return written;
}

}  // namespace engine
