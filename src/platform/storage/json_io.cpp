/*
 * Converts between JSON text and ordered_json values under stricter rules than the library's own.
 * Dump walks the value recursively through Writer, which appends to one string and stops at the
 * first value it cannot express, naming its path. Parse lets the library read the text but watches
 * its events to refuse deep nesting and repeated member names. Both directions share the kMaxDepth
 * limit, and failures come back as error text. The string, number and path helpers can also be
 * used on their own.
 */
#include "platform/storage/json_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <system_error>
#include <vector>

namespace engine::json {

namespace {

template <typename Integer>
void AppendInteger(std::string& out, Integer value) {
    // Enough for any 64-bit value: the longest texts, such as -9223372036854775808, take 20
    // characters, so the conversion cannot run out of room.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not
// one (overlong forms, surrogates and code points above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    std::uint32_t codePoint;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads the following bytes without a bounds check of its
    // own.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits. For e2 82 ac the lead gives 0x2, then 0x82, then
        // 0x20ac, the euro sign.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3fu);
    }
    // e0 80 80 decodes to 0 and is refused as overlong. Lead f4 can reach 0x13ffff, hence the
    // upper limit as well.
    const bool overlong =
        (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    if (overlong || surrogate || codePoint > 0x10ffff) {
        return 0;
    }
    return length;
}

// Serves one document. Each method appends to out and returns false on failure, which callers pass
// straight up; out then holds a half-written text that must not be used.
class Writer final {
public:
    bool Value(const nlohmann::ordered_json& value, int depth) {
        using Type = nlohmann::ordered_json::value_t;
        switch (value.type()) {
            case Type::null:
                out += "null";
                return true;
            case Type::boolean:
                out += value.get<bool>() ? "true" : "false";
                return true;
            case Type::number_integer:
                AppendInteger(out, value.get<std::int64_t>());
                return true;
            case Type::number_unsigned:
                AppendInteger(out, value.get<std::uint64_t>());
                return true;
            case Type::number_float:
                return Float(value.get<double>());
            case Type::string:
                return String(value.get_ref<const std::string&>());
            case Type::array:
            case Type::object:
                // depth counts the containers around this value, so the root has 0 and kMaxDepth
                // nested containers are allowed. The check also bounds the recursion.
                if (depth + 1 > kMaxDepth) {
                    return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
                }
                return value.is_array() ? Array(value, depth + 1) : Object(value, depth + 1);
            case Type::binary:
                return Fail("binary values have no JSON text");
            case Type::discarded:
                break;
        }
        return Fail("a discarded value has no JSON text");
    }

    std::string out;
    std::string error;

private:
    bool Float(double value) {
        if (!std::isfinite(value)) {
            return Fail("NaN and infinity are not JSON numbers");
        }
        if (!FitsFloat(value)) {
            return Fail("the number is out of 32-bit float range");
        }
        // Narrowing keeps the text short but drops digits a float cannot hold: 0.123456789 is
        // written as 0.12345679.
        out += FormatFloat(static_cast<float>(value));
        return true;
    }

    bool String(std::string_view text) {
        return AppendString(out, text) || Fail("the string is not valid UTF-8");
    }

    bool Array(const nlohmann::ordered_json& value, int depth) {
        out += '[';
        std::size_t index = 0;
        for (const auto& element : value) {
            if (index > 0) {
                out += ',';
            }
            // Pushed before the element is written, so that a failure inside it finds the full
            // path. Popping afterwards is harmless to the message, which Fail has already built.
            _steps.push_back({nullptr, index});
            const bool ok = Value(element, depth);
            _steps.pop_back();
            if (!ok) {
                return false;
            }
            ++index;
        }
        out += ']';
        return true;
    }

    bool Object(const nlohmann::ordered_json& value, int depth) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) {
                out += ',';
            }
            first = false;
            // The step only borrows the key, so it is popped before the loop moves on. It is
            // pushed before the key itself is written, so an invalid key is reported under its own
            // path.
            _steps.push_back({&key, 0});
            bool ok = String(key);
            if (ok) {
                out += ':';
                ok = Value(member, depth);
            }
            _steps.pop_back();
            if (!ok) {
                return false;
            }
        }
        out += '}';
        return true;
    }

    bool Fail(std::string_view message) {
        // The first failure is kept. For {"a":[1,NaN]} the steps are the key a and index 1, giving
        // "cannot write JSON at a/1: ...".
        if (error.empty()) {
            // The path is spelled out only here: writing a document builds none.
            std::string path;
            for (const Step& step : _steps) {
                path =
                    step.key != nullptr ? ChildPath(path, *step.key) : ChildPath(path, step.index);
            }
            error = "cannot write JSON at " + std::string(DisplayPath(path)) + ": " +
                    std::string(message);
        }
        return false;
    }

    // The members and elements around the value being written, outermost first.
    struct Step {
        const std::string* key;  // null for an array element
        std::size_t index;
    };
    std::vector<Step> _steps;
};

}  // namespace

// Appends text as a quoted JSON string. On invalid UTF-8 it returns false with the opening quote
// and the part before the bad byte already in out, so the caller must discard or cut back out.
bool AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain characters go in at once.
        std::size_t plain = i;
        while (plain < text.size()) {
            const auto c = static_cast<unsigned char>(text[plain]);
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
                break;
            }
            ++plain;
        }
        out.append(text.substr(i, plain - i));
        i = plain;
        if (i == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                return false;
            }
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0x0f];
        }
        ++i;
    }
    out += '"';
    return true;
}

bool FitsFloat(double value) {
    // From FLT_MAX plus half its ulp up, doubles round to infinity as floats.
    constexpr double kFloatOverflow = 0x1.ffffffp+127;
    // The comparison is strict because the exact midpoint rounds to even, which here means
    // infinity. 3.4028235e38 lies slightly above FLT_MAX but still rounds down to it and passes;
    // 3.5e38 does not.
    return std::isfinite(value) && std::fabs(value) < kFloatOverflow;
}

// to_chars without a format gives the shortest text that reads back as the same float. 1 gets ".0"
// so that it reads back as a float and not an integer; 1e+20 already has an exponent and stays.
// Infinity and NaN come out as words that are not JSON, so Writer refuses them beforehand.
std::string FormatFloat(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

DumpResult Dump(const nlohmann::ordered_json& value) {
    Writer writer;
    if (!writer.Value(value, 0)) {
        // The half-written text is dropped; only the error is handed on.
        return {false, {}, std::move(writer.error)};
    }
    return {true, std::move(writer.out), {}};
}

ParseResult Parse(std::string_view text) {
    // Thrown from the callback to abandon the parse at once, since returning false would only
    // discard a value and read on. Neither type derives from std::exception, so each needs its own
    // catch.
    struct TooDeep {};
    struct DuplicateKey {
        std::string key;
    };
    using Json = nlohmann::ordered_json;
    // The reader stops at a NUL byte as if the text ended there, so anything
    // after one would be ignored unseen.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return {false, nullptr,
                "the text holds a NUL byte at offset " + std::to_string(nul) +
                    "; nothing after it would be read"};
    }
    // The member names of every object being read, innermost last: a name
    // given twice would silently keep only its last value.
    std::vector<std::vector<std::string>> names;
    // depth is the number of open containers around the one starting.
    const Json::parser_callback_t check = [&names](int depth, Json::parse_event_t event,
                                                   Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                names.emplace_back();
                [[fallthrough]];
            case Json::parse_event_t::array_start:
                // The outermost container arrives with depth 0, so kMaxDepth levels pass and the
                // next one throws, the same limit Writer applies.
                if (depth >= kMaxDepth) {
                    throw TooDeep{};
                }
                break;
            case Json::parse_event_t::object_end:
                if (!names.empty()) {
                    // Drops the finished object's names, so {"a":{"b":1},"b":2} is accepted: the
                    // two b's belong to different objects.
                    names.pop_back();
                }
                break;
            case Json::parse_event_t::key:
                if (!names.empty() && parsed.is_string()) {
                    std::vector<std::string>& seen = names.back();
                    const std::string& key = parsed.get_ref<const std::string&>();
                    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                        throw DuplicateKey{key};
                    }
                    seen.push_back(key);
                }
                break;
            default:
                break;
        }
        return true;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), check);
        return {true, std::move(value), {}};
    } catch (const TooDeep&) {
        return {false, nullptr,
                "the document is nested deeper than " + std::to_string(kMaxDepth) + " levels"};
    } catch (const DuplicateKey& duplicate) {
        return {false, nullptr, "member \"" + duplicate.key + "\" appears twice in one object"};
    } catch (const std::exception& e) {
        // Syntax errors from the library end up here, with its own message as the error text.
        return {false, nullptr, e.what()};
    }
}

// The root is the empty path and adds no leading slash: "" and "ads" give "ads", then index 2
// gives "ads/2".
std::string ChildPath(std::string_view parent, std::string_view child) {
    std::string path(parent);
    if (!path.empty()) {
        path += '/';
    }
    path += child;
    return path;
}

std::string ChildPath(std::string_view parent, std::size_t index) {
    return ChildPath(parent, std::to_string(index));
}

// Returns a view, not a copy: unless the path is empty, the caller's string must outlive the
// result.
std::string_view DisplayPath(std::string_view path) {
    return path.empty() ? "(root)" : path;
}

}  // namespace engine::json
