// Typed reading of a parsed JSON document for content loading and saves. A
// read that finds a missing member or a wrong type adds "<file>: at <path>:
// <problem>" to a JsonErrors and returns a default, so a loader reads
// everything, then reports every problem at once. Readers are cheap views (a
// few pointers): a value's path is found in the document only when a problem
// is reported, so reading a good document spells out no paths. The document
// and the JsonErrors must outlive them.
#pragma once

#include "platform/storage/json_io.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

class JsonErrors final {
public:
    // `source` names the document in every message, usually its file path.
    explicit JsonErrors(std::string source = {}) : _source(std::move(source)) {}

    // Adds a problem of the whole document ("cannot read", a parse error).
    void Add(std::string_view message);
    // Adds a problem found at a JSON path.
    void AddAt(std::string_view path, std::string_view message);

    bool Empty() const { return _messages.empty(); }
    const std::vector<std::string>& Messages() const { return _messages; }

private:
    std::string _source;
    std::vector<std::string> _messages;
};

// A view of one value and its JSON path ("Factions/0/Levels/3"). A reader of
// a member that was missing or of the wrong kind is invalid: it has been
// reported, and reads from it report nothing more, so one problem is
// reported once however much is read below it.
class JsonReader final {
public:
    // Reads the document `value` (path "").
    JsonReader(const nlohmann::ordered_json& value, JsonErrors& errors)
        : _value(&value), _errors(&errors), _root(&value), _anchor(&value) {}

    // Found in the document, so dear: for messages.
    std::string Path() const;
    bool Valid() const { return _value != nullptr; }
    // The value read, or null for an invalid reader.
    const nlohmann::ordered_json* Value() const { return _value; }

    // This reader when the value is of that kind, else reports and gives an invalid reader.
    JsonReader ExpectObject() const;
    JsonReader ExpectArray() const;

    bool Has(std::string_view key) const;
    // Members of an object or elements of an array; 0 for anything else.
    std::size_t Size() const;

    // A required member (reported when missing; this value must be an object).
    JsonReader Member(std::string_view key) const;
    JsonReader Object(std::string_view key) const { return Member(key).ExpectObject(); }
    JsonReader Array(std::string_view key) const { return Member(key).ExpectArray(); }
    // An array element (reported when out of range; this value must be an array).
    JsonReader Element(std::size_t index) const;

    // Calls f(JsonReader) for each element of this array, in order.
    template <typename F>
    void ForEachElement(F&& f) const;
    // Calls f(const std::string& key, JsonReader) for each member of this object, in order.
    template <typename F>
    void ForEachMember(F&& f) const;

    // This value as a type. A wrong type is reported and `fallback` returned.
    // Integers must be JSON integers within 32 bits; floats accept integers
    // and must be finite and within 32-bit float range.
    int AsInt(int fallback = 0) const;
    float AsFloat(float fallback = 0.0f) const;
    bool AsBool(bool fallback = false) const;
    std::string AsString(std::string fallback = {}) const;

    // Required members: a missing member or a wrong type is reported.
    int Int(std::string_view key) const { return Member(key).AsInt(); }
    float Float(std::string_view key) const { return Member(key).AsFloat(); }
    bool Bool(std::string_view key) const { return Member(key).AsBool(); }
    std::string String(std::string_view key) const { return Member(key).AsString(); }

    // Optional members: a missing member yields `fallback` silently; a member
    // of the wrong type (null included) is still reported.
    int Int(std::string_view key, int fallback) const;
    float Float(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string fallback) const;

    // Reports a problem the caller found (a broken invariant) at this value
    // or at one of its members; an invalid reader has been reported already
    // and reports nothing more.
    void Fail(std::string_view message) const;
    void Fail(std::string_view key, std::string_view message) const;

private:
    // A member or element that is not there, named by its parent.
    struct Missing {
        std::string key;
        std::size_t index = 0;
        bool isIndex = false;
    };

    JsonReader Invalid() const {
        JsonReader r = *this;
        r._value = nullptr;
        return r;
    }
    JsonReader Child(const nlohmann::ordered_json& value) const {
        JsonReader r = *this;
        r._value = &value;
        r._anchor = &value;
        r._missing.reset();
        return r;
    }
    JsonReader MissingChild(Missing missing) const {
        JsonReader r = *this;
        r._value = nullptr;
        r._missing = std::make_shared<const Missing>(std::move(missing));
        return r;
    }
    void ReportType(std::string_view expected) const;

    const nlohmann::ordered_json* _value;
    JsonErrors* _errors;
    const nlohmann::ordered_json* _root;
    // The value this reader stands for, or the parent of the missing one.
    const nlohmann::ordered_json* _anchor;
    std::shared_ptr<const Missing> _missing;
};

template <typename F>
void JsonReader::ForEachElement(F&& f) const {
    const JsonReader array = ExpectArray();
    if (!array.Valid()) {
        return;
    }
    for (const auto& element : *_value) {
        f(Child(element));
    }
}

template <typename F>
void JsonReader::ForEachMember(F&& f) const {
    const JsonReader object = ExpectObject();
    if (!object.Valid()) {
        return;
    }
    for (const auto& [key, member] : _value->items()) {
        f(key, Child(member));
    }
}

}  // namespace engine::json
