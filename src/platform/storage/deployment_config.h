// Deployment values the game is shipped with (the connectivity address and
// its time-out, legal and store links, ad and purchase settings): read from
// content/config/deployment.json, with the members of a deployment.json in
// the data folder laid over it when the run was given test hooks
// (--services), so a test rig can point the game elsewhere without a
// rebuild while a player's data folder cannot. Values are read by key; a
// world holds one as a service. Cheap: a small JSON object in memory.
#pragma once

#include "platform/storage/data_folder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DeploymentConfig final {
public:
    static constexpr std::string_view kFileName = "deployment.json";

    struct LoadResult;

    // Reads contentDir/config/deployment.json, then the data folder's
    // deployment.json when there is one (its members replace the shipped
    // ones). A missing shipped file, a broken file or a member that is not
    // an object are reported; what could be read is kept.
    static LoadResult Load(const std::filesystem::path& contentDir, const DataFolder* dataFolder);

    DeploymentConfig() = default;
    explicit DeploymentConfig(nlohmann::ordered_json values);

    // The value under key when it is a string; else fallback.
    std::string String(std::string_view key, std::string fallback = {}) const;
    float Float(std::string_view key, float fallback) const;
    const nlohmann::ordered_json& Values() const { return _values; }

private:
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
};

struct DeploymentConfig::LoadResult {
    DeploymentConfig config;
    std::vector<std::string> errors;
};

}  // namespace engine
