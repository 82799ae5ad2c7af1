// The local keychain: strings by key in "keychain.json" in the data folder,
// a file only the player's own account may read or write (mode 0600, set
// again on every write). Values are stored as they are given: the file's
// permissions are its only protection, so it holds nothing a player's own
// account must not see. Get answers from memory; Set writes the whole file
// atomically before it returns (one small fsync'd write). A file that does
// not read is kept in quarantine before the first Set replaces it. Writes
// can be told to fail through the services file ("keychain"). A world
// service; main thread.
#pragma once

#include "platform/services/service_script.h"
#include "platform/storage/data_folder.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Keychain final {
public:
    static constexpr std::string_view kFileName = "keychain.json";

    // Loads the stored entries. A file that cannot be read or is not a
    // keychain is logged as an error and left alone: Get answers nothing,
    // Damaged() tells so, and the first Set keeps it in quarantine, then
    // replaces it.
    explicit Keychain(DataFolder folder, ServiceBehaviour behaviour = {});

    // The value stored under `key`; nothing when it was never set.
    std::optional<std::string> GetString(std::string_view key) const;
    // Stores `value` under `key`. On failure the entry keeps its old value,
    // in memory and on disk.
    IoResult SetString(std::string_view key, std::string_view value);

    void SetBehaviour(ServiceBehaviour behaviour) { _script = ServiceScript(behaviour); }

    // The stored file is there but did not read: its entries are unknown,
    // which is not the same as never set.
    bool Damaged() const { return _damaged; }

private:
    void Load();

    DataFolder _folder;
    ServiceScript _script;
    std::map<std::string, std::string, std::less<>> _entries;
    bool _damaged = false;
};

}  // namespace engine
