#include "platform/services/keychain.h"

#include "platform/core/log.h"
#include "platform/storage/json_io.h"

#include <fmt/format.h>

namespace engine {

namespace {
constexpr std::string_view kMember = "keychain";
}  // namespace

Keychain::Keychain(DataFolder folder) : Keychain(folder, ReadServiceBehaviour(folder, kMember)) {}

Keychain::Keychain(DataFolder folder, ServiceBehaviour behaviour)
    : _folder(std::move(folder)), _script(std::move(behaviour)) {
    Load();
}

void Keychain::Load() {
    const ReadResult file = _folder.Read(kFileName);
    if (!file.ok) {
        if (!file.missing) {
            Log().error("Keychain: {}", file.error);
        }
        return;
    }
    const json::ParseResult parsed = json::Parse(file.text);
    bool valid = parsed.ok && parsed.value.is_object();
    if (valid) {
        for (const auto& [key, value] : parsed.value.items()) {
            valid = valid && value.is_string();
        }
    }
    if (!valid) {
        Log().error("Keychain: '{}' is not an object of strings; its entries are not used",
                    kFileName);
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
    IoResult written = _folder.Write(kFileName, text.text, FileMode::OwnerOnly);
    if (!written.ok) {
        return written;
    }
    _entries.insert_or_assign(std::string(key), std::string(value));
    return written;
}

}  // namespace engine
