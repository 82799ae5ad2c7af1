/*
 * Keeps string entries in a map that mirrors one JSON file. The constructor fills the map, lookups
 * read only the map, and a store builds and writes the complete new file before it touches the
 * map, so memory never runs ahead of the disk. The damaged flag links loading to storing: it makes
 * the next store set the old file aside first.
 */
#include "platform/services/keychain.h"

#include "platform/core/log.h"
#include "platform/storage/json_io.h"
#include "platform/storage/quarantine.h"

#include <fmt/format.h>

namespace engine {

Keychain::Keychain(DataFolder folder, ServiceBehaviour behaviour)
    : _folder(std::move(folder)), _script(std::move(behaviour)) {
    Load();
}

void Keychain::Load() {
    const ReadResult file = _folder.Read(kFileName);
    if (!file.ok) {
        // A missing file is the normal first run, not damage.
        if (!file.missing) {
            Log().error("Keychain: {}", file.error);
            _damaged = true;
        }
        return;
    }
    const json::ParseResult parsed = json::Parse(file.text);
    bool valid = parsed.ok && parsed.value.is_object();
    if (valid) {
        // One wrong value rejects the whole file: {"a":"x","b":1} loads nothing, not even "a".
        // Checking before the copy keeps _entries free of a partial load.
        for (const auto& [key, value] : parsed.value.items()) {
            valid = valid && value.is_string();
        }
    }
    if (!valid) {
        Log().error("Keychain: '{}' is not an object of strings; its entries are not used",
                    kFileName);
        _damaged = true;
        return;
    }
    for (const auto& [key, value] : parsed.value.items()) {
        _entries.emplace(key, value.get<std::string>());
    }
}

std::optional<std::string> Keychain::GetString(std::string_view key) const {
    const auto it = _entries.find(key);
    if (it == _entries.end()) {
        return std::nullopt;
    }
    return it->second;
}

IoResult Keychain::SetString(std::string_view key, std::string_view value) {
    if (_script.NextFails("set")) {
        return IoResult::Failure(fmt::format("cannot write '{}': injected failure", kFileName));
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [k, v] : _entries) {
        if (k != key) {
            out[k] = v;
        }
    }
    out[std::string(key)] = std::string(value);
    const json::DumpResult text = json::Dump(out);
    if (!text.ok) {
        return IoResult::Failure(fmt::format("cannot store key '{}': {}", key, text.error));
    }
    // Comes after the dump, so a value that cannot be written as JSON leaves the old file where it
    // is, and before the write, which would replace it.
    if (_damaged) {
        const QuarantineResult kept = QuarantineFile(_folder, kFileName);
        if (!kept.ok) {
            return IoResult::Failure(
                fmt::format("cannot keep the unreadable '{}' aside: {}", kFileName, kept.error));
        }
    }
    IoResult written = _folder.Write(kFileName, text.text, FileMode::OwnerOnly);
    if (!written.ok) {
        return written;
    }
    _damaged = false;
    _entries.insert_or_assign(std::string(key), std::string(value));
    return written;
}

}  // namespace engine
