// The test hooks of the local services (sign-in, saved games, keychain, ads:
// fail, fail once, answer late, finish ads at once), read only from the file
// the program is given with --services FILE. A player's run has none, so
// nothing in a data folder can change how ads, the store or the clock
// behave. A world service; a small JSON object in memory.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ServicesFile final {
public:
    // No hooks: every service behaves as shipped.
    ServicesFile() = default;
    explicit ServicesFile(nlohmann::ordered_json members);

    // Reads `file`; a missing or broken file is an error (the hooks were
    // asked for and must not be silently dropped).
    struct ReadResult;
    static ReadResult Read(const std::filesystem::path& file);

    // The member for one service, or null when there is none.
    const nlohmann::ordered_json* Member(std::string_view name) const;
    const std::string& Source() const { return _source; }

private:
    nlohmann::ordered_json _members = nlohmann::ordered_json::object();
    std::string _source = "services";
};

struct ServicesFile::ReadResult {
    ServicesFile file;
    std::string error;  // empty when the file was read
};

}  // namespace engine
