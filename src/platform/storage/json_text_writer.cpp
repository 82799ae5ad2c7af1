/*
 * Builds the text by appending, with a stack of flags, one per open container, deciding where
 * commas go. Values and keys pass through BeforeValue first. Callers must pair each Begin with its
 * End and write a Key before each member's value, as nesting is not checked.
 */
#include "platform/storage/json_text_writer.h"

#include "platform/storage/json_io.h"

#include <charconv>
#include <cmath>

namespace engine::json {

void JsonTextWriter::BeforeValue() {
    // For {"a":1,"b":2}, the value 1 follows its key and needs no comma; key "b" finds the flag
    // already cleared and gets one.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (!_empty.empty()) {
        if (!_empty.back()) {
            _out += ',';
        }
        _empty.back() = false;
    }
}

void JsonTextWriter::BeginObject() {
    BeforeValue();
    _out += '{';
    _empty.push_back(true);
}

void JsonTextWriter::EndObject() {
    _out += '}';
    _empty.pop_back();
}

void JsonTextWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _empty.push_back(true);
}

void JsonTextWriter::EndArray() {
    _out += ']';
    _empty.pop_back();
}

void JsonTextWriter::Key(std::string_view key) {
    BeforeValue();
    // AppendString stands on the left so it runs even after a failure, and _ok never returns to
    // true.
    _ok = AppendString(_out, key) && _ok;
    _out += ':';
    _afterKey = true;
}

void JsonTextWriter::Null() {
    BeforeValue();
    _out += "null";
}

void JsonTextWriter::Bool(bool value) {
    BeforeValue();
    _out += value ? "true" : "false";
}

void JsonTextWriter::Int(std::int64_t value) {
    BeforeValue();
    // The longest 64-bit integer takes 20 characters with its sign, so the conversion cannot run
    // out of room.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, end);
}

void JsonTextWriter::Float(double value) {
    BeforeValue();
    if (!std::isfinite(value) || !FitsFloat(value)) {
        _ok = false;
        return;
    }
    _out += FormatFloat(static_cast<float>(value));
}

void JsonTextWriter::String(std::string_view text) {
    BeforeValue();
    _ok = AppendString(_out, text) && _ok;
}

}  // namespace engine::json
