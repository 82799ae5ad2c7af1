// Values that belong to a deployment rather than to the game's code: the ad
// account, the legal links, store and purchase settings, the connectivity
// address. They ship in content/config/deployment.json, a JSON object of
// sections; a "deployment.json" in the data folder overrides them, member by
// member inside each section, so a tester can point one value elsewhere
// without copying the rest. A world service, read once at start-up.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolder;

class DeploymentSettings final {
public:
    static constexpr std::string_view kFileName = "deployment.json";

    struct LoadResult;

    // Reads contentDir/config/deployment.json (missing: no values) and the
    // override in dataFolder when given. A broken shipped file is an error;
    // a broken override is logged as a warning and ignored.
    static LoadResult Load(const std::filesystem::path& contentDir, const DataFolder* dataFolder);

    DeploymentSettings() = default;
    explicit DeploymentSettings(nlohmann::ordered_json values);

    // The section object, or an empty object when there is none.
    const nlohmann::ordered_json& Section(std::string_view name) const;
    // A string member of a section, or fallback when it is missing or not a string.
    std::string String(std::string_view section, std::string_view key,
                       std::string fallback = {}) const;

private:
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
};

struct DeploymentSettings::LoadResult {
    DeploymentSettings settings;
    std::string error;  // empty when the shipped file was usable
};

}  // namespace engine
