// Compact JSON text written straight from the caller's data, with no tree
// in between: the same text Dump gives for the same values (members in the
// order written, FormatFloat numbers, the same escaping). Costs appends to
// one string. A value Dump would refuse (NaN, a number out of float range,
// invalid UTF-8) makes Ok() false; the text is then unusable and the caller
// goes through Dump for the message with the value's path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

class JsonTextWriter final {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member; inside an object only.
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    // Written as the nearest 32-bit float.
    void Float(double value);
    void String(std::string_view text);

    bool Ok() const { return _ok; }
    std::string Take() { return std::move(_out); }

private:
    void BeforeValue();

    std::string _out;
    // Per open container: whether it has no member or element yet.
    std::vector<bool> _empty;
    bool _afterKey = false;
    bool _ok = true;
};

}  // namespace engine::json
