// JSON text in and out for saves, settings and content, over
// nlohmann::ordered_json (members keep their order). Our writer, not
// nlohmann's dump, because every floating-point number is a 32-bit float in
// the game and must be written in the shortest text that reads back to the
// same float (0.1f as 0.1, not 0.10000000149011612). Nothing here throws.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::json {

// Deepest nesting of arrays and objects Parse accepts (and Dump writes).
// nlohmann's copy and dump recurse, so hostile documents are stopped here.
inline constexpr int kMaxDepth = 256;

// The shortest decimal text that reads back to the same float, with ".0"
// appended when it has neither a point nor an exponent: 0 → "0.0",
// 5312.25f → "5312.25", 1e-07f → "1e-07", -0.0f → "-0.0". NaN and the
// infinities come out as "nan", "inf", "-inf", which are not JSON; Dump
// refuses them.
std::string FormatFloat(float value);

// True when `value` is finite and rounds to a finite 32-bit float: the
// numbers Dump writes and JsonReader reads as floats.
bool FitsFloat(double value);

// Appends text as a quoted JSON string with Dump's escaping; false when it
// is not valid UTF-8 (what was appended is then of no use).
bool AppendString(std::string& out, std::string_view text);

struct DumpResult {
    bool ok = false;
    std::string text;   // compact JSON, when ok
    std::string error;  // names the JSON path of the offending value
};

// Compact JSON: no spaces or line breaks, members in their stored order,
// standard string escaping (UTF-8 passes through, control characters as
// \uXXXX), integers as integers, every floating-point number as the nearest
// 32-bit float written by FormatFloat. Refuses NaN, infinities, numbers out
// of float range, invalid UTF-8, binary values and nesting deeper than
// kMaxDepth.
DumpResult Dump(const nlohmann::ordered_json& value);

struct ParseResult {
    bool ok = false;
    nlohmann::ordered_json value;  // the document, when ok (may be null)
    std::string error;             // the reader's message
};

// Reads one JSON document (no comments, no trailing text). Refuses documents
// nested deeper than kMaxDepth, stopping as soon as the limit is crossed, a
// member name given twice in one object, and any NUL byte: each would make
// the reader keep less than the text says.
ParseResult Parse(std::string_view text);

// JSON paths in error texts: "Factions/0/Levels/3/StarsCollected"; the
// document itself is the empty path, shown as "(root)".
std::string ChildPath(std::string_view parent, std::string_view child);
std::string ChildPath(std::string_view parent, std::size_t index);
std::string_view DisplayPath(std::string_view path);

}  // namespace engine::json
