/*
 * Merges up to two JSON files into one object and answers typed lookups on it. Load starts from an
 * empty object and overlays the shipped file, then the data folder's, so the later file wins.
 * Problems are collected beside the result instead of stopping the load, and a lookup that finds
 * no fitting value returns the caller's fallback.
 */
#include "platform/storage/deployment_config.h"

#include "platform/storage/file_system.h"
#include "platform/storage/json_io.h"

namespace engine {

namespace {

// Lays the members of text over values; a problem goes to errors as "<where>: ...".
void Overlay(nlohmann::ordered_json& values, const std::string& where, const std::string& text,
             std::vector<std::string>& errors) {
    const json::ParseResult parsed = json::Parse(text);
    if (!parsed.ok) {
        errors.push_back(where + ": " + parsed.error);
        return;
    }
    if (!parsed.value.is_object()) {
        errors.push_back(where + ": at (root): expected an object");
        return;
    }
    // The merge is one level deep: {"a":{"x":1,"y":2}} overlaid with {"a":{"x":3}} leaves
    // {"a":{"x":3}}, and y is gone. A null member replaces too, so later lookups of it give the
    // fallback.
    for (const auto& [key, value] : parsed.value.items()) {
        values[key] = value;
    }
}

}  // namespace

DeploymentConfig::DeploymentConfig(nlohmann::ordered_json values) : _values(std::move(values)) {
    if (!_values.is_object()) {
        _values = nlohmann::ordered_json::object();
    }
}

DeploymentConfig::LoadResult DeploymentConfig::Load(const std::filesystem::path& contentDir,
                                                    const DataFolder* dataFolder) {
    LoadResult result;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    const std::filesystem::path shipped = contentDir / "config" / kFileName;
    const ReadResult read = DefaultFileSystem()->ReadFile(shipped);
    if (read.ok) {
        Overlay(values, shipped.string(), read.text, result.errors);
    } else {
        result.errors.push_back(read.error);
    }
    if (dataFolder != nullptr) {
        const ReadResult local = dataFolder->Read(kFileName);
        if (local.ok) {
            Overlay(values, (dataFolder->Root() / kFileName).string(), local.text, result.errors);
        } else if (!local.missing) {
            // An absent local file is the normal case and stays silent; only a file that is there
            // but cannot be read is reported.
            result.errors.push_back(local.error);
        }
    }
    result.config = DeploymentConfig(std::move(values));
    return result;
}

std::string DeploymentConfig::String(std::string_view key, std::string fallback) const {
    const auto it = _values.find(std::string(key));
    if (it == _values.end()) {
        return fallback;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    return fallback;
}

float DeploymentConfig::Float(std::string_view key, float fallback) const {
    const auto it = _values.find(std::string(key));
    // Integers count as numbers here, so 5 reads as 5.0f, while the string "5" gives the fallback.
    if (it == _values.end() || !it->is_number()) {
        return fallback;
    }
    return it->get<float>();
}

}  // namespace engine
