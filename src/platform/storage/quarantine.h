// Files the game could not use, kept aside instead of replaced: a damaged
// save, a keychain or saved-game record that does not read. A copy goes to
// "quarantine-<UTC date and time>-<original name>" in the data folder (with
// "-2", "-3" ... when that name is taken), written atomically; the original
// is left where it is. Keeping the same bytes of the same file twice makes
// no second copy, so callers may quarantine whenever in doubt.
#pragma once

#include "platform/storage/data_folder.h"

#include <ctime>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kQuarantinePrefix = "quarantine-";

struct QuarantineResult {
    bool ok = false;
    std::string name;   // the copy's file name; empty when nothing needed keeping
    std::string error;  // why the copy could not be written
};

// Keeps `bytes`, which came from file `originalName`, at time `now`.
QuarantineResult Quarantine(const DataFolder& folder, std::string_view originalName,
                            std::string_view bytes, std::time_t now = std::time(nullptr));

// Keeps file `name` of the folder as it is now; a missing or empty file
// needs no keeping. A file that cannot be read is reported.
QuarantineResult QuarantineFile(const DataFolder& folder, std::string_view name,
                                std::time_t now = std::time(nullptr));

}  // namespace engine
