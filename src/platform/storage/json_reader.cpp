/*
 * Walks a parsed document and converts its values, recording problems instead of stopping at them.
 * Member and Element check the kind of container through ExpectObject and ExpectArray, then hand
 * out a child reader that the As methods convert. A failed step yields a reader whose value
 * pointer is null, and later steps pass that null along without adding a message. Message paths
 * are rebuilt by searching from the root for the reader's anchor address, so the document must
 * stay unmodified and in place while readers are in use.
 */
#include "platform/storage/json_reader.h"

#include <cstdint>
#include <limits>

namespace engine::json {

namespace {

using Json = nlohmann::ordered_json;

// The names carry their article because ReportType puts them straight after "found". Both integer
// representations get one name, as AsInt accepts either.
std::string_view KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
        case Json::value_t::discarded:
            break;
    }
    return "an unreadable value";
}

}  // namespace

void JsonErrors::Add(std::string_view message) {
    std::string text;
    // Without a source the message stands alone, with no leading colon.
    if (!_source.empty()) {
        text += _source;
        text += ": ";
    }
    text += message;
    _messages.push_back(std::move(text));
}

void JsonErrors::AddAt(std::string_view path, std::string_view message) {
    std::string text = "at ";
    text += DisplayPath(path);
    text += ": ";
    text += message;
    // Going through Add puts the source in front, giving for example "settings.json: at Levels/3:
    // missing".
    Add(text);
}

namespace {

// Appends the path from `node` down to `target` and says whether it is there.
bool FindPath(const nlohmann::ordered_json& node, const nlohmann::ordered_json* target,
              std::string& path) {
    // Compares addresses, not contents: two equal numbers in one document are different targets.
    if (&node == target) {
        return true;
    }
    // Remembers the length so that a failed branch can be cut off again. With "Levels" the mark is
    // 6; trying element 0 makes "Levels/0", and the resize restores "Levels" before element 1 is
    // tried.
    const std::size_t mark = path.size();
    if (node.is_object()) {
        for (const auto& [key, member] : node.items()) {
            path = ChildPath(path, key);
            if (FindPath(member, target, path)) {
                return true;
            }
            path.resize(mark);
        }
    } else if (node.is_array()) {
        std::size_t index = 0;
        for (const auto& element : node) {
            path = ChildPath(path, index);
            if (FindPath(element, target, path)) {
                return true;
            }
            path.resize(mark);
            ++index;
        }
    }
    return false;
}

}  // namespace

// A depth-first search from the root, so its cost grows with the document and not just with the
// depth of the value.
std::string JsonReader::Path() const {
    std::string path;
    if (_anchor != nullptr && _root != nullptr) {
        (void)FindPath(*_root, _anchor, path);
    }
    // A missing child has no address to search for. The anchor is then its parent, and the last
    // step comes from the stored key or index. Invalid() keeps both fields, so a reader derived
    // from a missing one still gives the path of the first gap.
    if (_missing != nullptr) {
        path =
            _missing->isIndex ? ChildPath(path, _missing->index) : ChildPath(path, _missing->key);
    }
    return path;
}

JsonReader JsonReader::ExpectObject() const {
    // A null value passes through unchanged and unreported; callers must test Valid() before they
    // use the result.
    if (_value == nullptr || _value->is_object()) {
        return *this;
    }
    ReportType("an object");
    return Invalid();
}

JsonReader JsonReader::ExpectArray() const {
    if (_value == nullptr || _value->is_array()) {
        return *this;
    }
    ReportType("an array");
    return Invalid();
}

bool JsonReader::Has(std::string_view key) const {
    // A member holding JSON null counts as present. Anything but an object gives false without a
    // report.
    return _value != nullptr && _value->is_object() && _value->contains(key);
}

std::size_t JsonReader::Size() const {
    if (_value == nullptr || !(_value->is_object() || _value->is_array())) {
        return 0;
    }
    return _value->size();
}

JsonReader JsonReader::Member(std::string_view key) const {
    const JsonReader object = ExpectObject();
    if (!object.Valid()) {
        return Invalid();
    }
    const auto found = _value->find(key);
    if (found == _value->end()) {
        // The missing reader is made before the report because its Path() already ends in the
        // absent key, while this reader's path stops at the parent.
        JsonReader missing = MissingChild({std::string(key), 0, false});
        _errors->AddAt(missing.Path(), "missing");
        return missing;
    }
    return Child(*found);
}

JsonReader JsonReader::Element(std::size_t index) const {
    const JsonReader array = ExpectArray();
    if (!array.Valid()) {
        return Invalid();
    }
    // The bounds must be checked here, since the library's const operator[] does not check an
    // array index.
    if (index >= _value->size()) {
        JsonReader missing = MissingChild({{}, index, true});
        _errors->AddAt(missing.Path(),
                       "missing (the array has " + std::to_string(_value->size()) + " elements)");
        return missing;
    }
    return Child((*_value)[index]);
}

int JsonReader::AsInt(int fallback) const {
    if (_value == nullptr) {
        return fallback;
    }
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // The unsigned test comes first because is_number_integer() is also true for unsigned values.
    // Read as signed, 18446744073709551615 would typically become -1 and pass the range check
    // below.
    if (_value->is_number_unsigned()) {
        const auto v = _value->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(kMax)) {
            return static_cast<int>(v);
        }
    } else if (_value->is_number_integer()) {
        const auto v = _value->get<std::int64_t>();
        if (v >= kMin && v <= kMax) {
            return static_cast<int>(v);
        }
    } else {
        // Floating-point values land here too, so 3.0 is reported as a wrong type and is not
        // converted to 3.
        ReportType("an integer");
        return fallback;
    }
    // Reached by integers of either representation that do not fit, such as 2147483648, which is
    // one above the maximum.
    _errors->AddAt(Path(), "the integer " + _value->dump() + " is out of range (" +
                               std::to_string(kMin) + " to " + std::to_string(kMax) + ")");
    return fallback;
}

float JsonReader::AsFloat(float fallback) const {
    if (_value == nullptr) {
        return fallback;
    }
    if (!_value->is_number()) {
        ReportType("a number");
        return fallback;
    }
    const double v = _value->get<double>();
    // The range is checked on the double, before narrowing: 1e39 is a finite double but has no
    // finite float, and casting it would be undefined.
    if (!FitsFloat(v)) {
        _errors->AddAt(Path(), "the number is out of 32-bit float range");
        return fallback;
    }
    return static_cast<float>(v);
}

bool JsonReader::AsBool(bool fallback) const {
    if (_value == nullptr) {
        return fallback;
    }
    if (!_value->is_boolean()) {
        ReportType("a boolean");
        return fallback;
    }
    return _value->get<bool>();
}

std::string JsonReader::AsString(std::string fallback) const {
    if (_value == nullptr) {
        return fallback;
    }
    if (!_value->is_string()) {
        ReportType("a string");
        return fallback;
    }
    return _value->get<std::string>();
}

int JsonReader::Int(std::string_view key, int fallback) const {
    // Has() comes first because Member() would report an absent key. A present null still goes on
    // to AsInt, which reports it.
    return Has(key) ? Member(key).AsInt(fallback) : fallback;
}

float JsonReader::Float(std::string_view key, float fallback) const {
    return Has(key) ? Member(key).AsFloat(fallback) : fallback;
}

bool JsonReader::Bool(std::string_view key, bool fallback) const {
    return Has(key) ? Member(key).AsBool(fallback) : fallback;
}

std::string JsonReader::String(std::string_view key, std::string fallback) const {
    // Just one arm of the conditional runs, so the move cannot empty the fallback that the other
    // arm returns.
    return Has(key) ? Member(key).AsString(std::move(fallback)) : fallback;
}

void JsonReader::Fail(std::string_view message) const {
    if (_value != nullptr) {
        _errors->AddAt(Path(), message);
    }
}

void JsonReader::Fail(std::string_view key, std::string_view message) const {
    if (_value != nullptr) {
        // The key is appended as text and not looked up, so a problem can be reported at a member
        // that does not exist.
        _errors->AddAt(ChildPath(Path(), key), message);
    }
}

// Reads the kind from the value itself, so callers must have ruled out a null value first.
void JsonReader::ReportType(std::string_view expected) const {
    _errors->AddAt(
        Path(), "expected " + std::string(expected) + ", found " + std::string(KindName(*_value)));
}

}  // namespace engine::json
