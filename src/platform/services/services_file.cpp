/*
 * Loads a JSON object from disk and looks up its members by name. A failed read or parse leaves a
 * default file in the result beside the error.
 */
#include "platform/services/services_file.h"

#include "platform/storage/file_system.h"
#include "platform/storage/json_io.h"

#include <utility>

namespace engine {

ServicesFile::ServicesFile(nlohmann::ordered_json members) : _members(std::move(members)) {
    // Anything but an object is replaced by an empty one, so lookups simply find nothing.
    if (!_members.is_object()) {
        _members = nlohmann::ordered_json::object();
    }
}

ServicesFile::ReadResult ServicesFile::Read(const std::filesystem::path& file) {
    ReadResult result;
    // Qualified because plain ReadResult names the nested type inside this class.
    const engine::ReadResult read = DefaultFileSystem()->ReadFile(file);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    json::ParseResult parsed = json::Parse(read.text);
    if (!parsed.ok || !parsed.value.is_object()) {
        result.error = file.string() + ": not a JSON object" +
                       (parsed.ok ? std::string() : ": " + parsed.error);
        return result;
    }
    result.file = ServicesFile(std::move(parsed.value));
    result.file._source = file.string();
    return result;
}

// The pointer refers into this object's own JSON, so it must not outlive it; null means the member
// is absent.
const nlohmann::ordered_json* ServicesFile::Member(std::string_view name) const {
    const auto it = _members.find(std::string(name));
    return it == _members.end() ? nullptr : &*it;
}

}  // namespace engine
