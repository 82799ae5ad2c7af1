/*
 * Stores a copy of unusable bytes under a free, time-stamped name, unless a matching copy is
 * already there. QuarantineFile reads the file and passes its content to Quarantine, which
 * searches the kept copies before it picks a name and writes.
 */
#include "platform/storage/quarantine.h"

#include <fmt/format.h>

namespace engine {

namespace {

std::string Stamp(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

QuarantineResult Quarantine(const DataFolder& folder, std::string_view originalName,
                            std::string_view bytes, std::time_t now) {
    const std::string suffix = fmt::format("-{}", originalName);
    for (const std::string& kept : folder.List(kQuarantinePrefix)) {
        // Matches both "-save.json" at the end and "-save.json-2". The name merely narrows the
        // search; the byte comparison decides.
        if (kept.ends_with(suffix) || kept.find(suffix + "-") != std::string::npos) {
            const ReadResult read = folder.Read(kept);
            if (read.ok && read.text == bytes) {
                return {true, kept, {}};
            }
        }
    }
    const std::string base = fmt::format("{}{}-{}", kQuarantinePrefix, Stamp(now), originalName);
    const auto taken = [&folder](const std::string& candidate) {
        // A file that exists but cannot be read also counts as taken, so it is not overwritten.
        return !folder.Read(candidate).missing;
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n) {
        // Tries the base name, then "-2" to "-1000", before giving up.
        if (n > 1000) {
            return {false, {}, fmt::format("no free quarantine name for '{}'", originalName)};
        }
        name = fmt::format("{}-{}", base, n);
    }
    const IoResult written = folder.Write(name, bytes);
    if (!written.ok) {
        return {false, {}, written.error};
    }
    return {true, name, {}};
}

QuarantineResult QuarantineFile(const DataFolder& folder, std::string_view name, std::time_t now) {
    const ReadResult read = folder.Read(name);
    // Success with an empty name tells the caller that no copy was made.
    if (read.missing || (read.ok && read.text.empty())) {
        return {true, {}, {}};
    }
    if (!read.ok) {
        return {false, {}, read.error};
    }
    return Quarantine(folder, name, read.text, now);
}

}  // namespace engine
