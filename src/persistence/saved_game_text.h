// How the save document travels as a cloud saved game's bytes and metadata:
// ASCII bytes, a played time shown as a time span, and the description
// "Saved game at " with the local date and time.
#pragma once

#include "platform/services/saved_games.h"

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>

namespace saved_game_text {

// The document as ASCII bytes. Characters beyond ASCII can only stand in
// the document's strings, and are written there as JSON \u escapes (a
// surrogate pair above U+FFFF), so the bytes are pure ASCII and read back
// to the very same text: no name or store id is lost to "?". A byte that is
// not part of valid UTF-8 becomes "?".
engine::Bytes EncodeAscii(std::string_view json);
// The stored bytes as text, unchanged.
std::string Decode(const engine::Bytes& bytes);

// "[d.]hh:mm:ss[.fffffff]": days only when there are any, the fraction in
// seven digits only when it is not zero. Negative spans start with "-".
std::string FormatTimeSpan(std::chrono::milliseconds span);

// "Saved game at " and the local date and time, "2024-03-09 17:45:12".
std::string Description(std::time_t now);

}  // namespace saved_game_text
