/*
 * Loads two layers of JSON settings, the shipped file and then the data folder's override, and
 * merges them into one object of sections that lookups read from. Both layers pass through the
 * same check, ParseDocument, so the merge and the lookups can count on sections being objects. The
 * layers differ in how failure is treated: a bad shipped file ends the load with an error, while a
 * bad override leaves the shipped values as they were.
 */
#include "platform/app/deployment_settings.h"

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json_io.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Static, because Section returns a reference and needs an object that outlives the call when the
// section is absent.
const nlohmann::ordered_json& EmptyObject() {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    return empty;
}

// Parses a deployment document: an object whose members are objects.
std::string ParseDocument(std::string_view text, const std::string& source,
                          nlohmann::ordered_json& out) {
    // Returns an empty string on success, else a message that starts with source. out is assigned
    // only after all checks passed, so on failure the caller's object keeps what it held.
    json::ParseResult parsed = json::Parse(text);
    if (!parsed.ok) {
        return source + ": " + parsed.error;
    }
    if (!parsed.value.is_object()) {
        return source + ": the document must be a JSON object";
    }
    // Refuses a document such as {"store": 3} and names the member at fault. The merge in Load
    // iterates over each section's keys and relies on this.
    for (const auto& [name, section] : parsed.value.items()) {
        if (!section.is_object()) {
            return source + ": at " + name + ": a section must be a JSON object";
        }
    }
    out = std::move(parsed.value);
    return {};
}

}  // namespace

// Anything but an object, null included, becomes an empty object, so lookups by key find nothing
// rather than meet an unexpected type. The type is tested before the value is moved from.
DeploymentSettings::DeploymentSettings(nlohmann::ordered_json values)
    : _values(values.is_object() ? std::move(values) : nlohmann::ordered_json::object()) {}

DeploymentSettings::LoadResult DeploymentSettings::Load(const std::filesystem::path& contentDir,
                                                        const DataFolder* dataFolder) {
    LoadResult result;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    const std::filesystem::path shipped = contentDir / "config" / std::string(kFileName);
    // A file that cannot be opened is treated like an absent one: values stays an empty object and
    // the override may still fill it.
    if (std::ifstream in(shipped); in) {
        std::stringstream text;
        text << in.rdbuf();
        result.error = ParseDocument(text.str(), shipped.string(), values);
        // Leaves before the override is read, so the result carries the error together with
        // default, empty settings.
        if (!result.error.empty()) {
            return result;
        }
    }
    if (dataFolder != nullptr) {
        const ReadResult read = dataFolder->Read(kFileName);
        nlohmann::ordered_json overrides;
        if (read.ok) {
            const std::string problem = ParseDocument(read.text, std::string(kFileName), overrides);
            if (!problem.empty()) {
                Log().warn("Deployment: {}; the override is ignored", problem);
            } else {
                // Merges two levels deep. Shipped {"store": {"a": 1, "b": 2}} with the override
                // {"store": {"b": 3}} gives a = 1 and b = 3. A value inside a section is replaced
                // whole, even when it is itself an object.
                for (const auto& [name, section] : overrides.items()) {
                    // operator[] adds a null member when the shipped file lacks this section; it
                    // is turned into an object below so that keys can be set in it.
                    auto& target = values[name];
                    if (!target.is_object()) {
                        target = nlohmann::ordered_json::object();
                    }
                    for (const auto& [key, value] : section.items()) {
                        target[key] = value;
                    }
                }
            }
        } else if (!read.missing) {
            // Having no override is the normal case and stays silent; only a file that exists but
            // could not be read is logged.
            Log().warn("Deployment: {}", read.error);
        }
    }
    result.settings = DeploymentSettings(std::move(values));
    return result;
}

// The reference points into this object's own values or at the shared empty object, so it must not
// be kept longer than the settings themselves.
const nlohmann::ordered_json& DeploymentSettings::Section(std::string_view name) const {
    const auto it = _values.find(std::string(name));
    return it != _values.end() ? *it : EmptyObject();
}

// The type is checked before get, which would throw on a number or null. An empty string in the
// file is still a string and wins over fallback.
std::string DeploymentSettings::String(std::string_view section, std::string_view key,
                                       std::string fallback) const {
    const nlohmann::ordered_json& s = Section(section);
    const auto it = s.find(std::string(key));
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

}  // namespace engine
