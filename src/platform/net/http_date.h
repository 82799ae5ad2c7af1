// Reading the date a web server puts in its "Date" header: the fixed form
// ("Sun, 06 Nov 1994 08:49:37 GMT"), the two older forms clients must still
// accept ("Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"), and
// the fixed form with a numeric offset. The connectivity check makes this
// the game's trusted clock, so anything else is refused rather than guessed.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace engine {

// The moment the text names, in universal time, to the second; nothing when
// the text is none of the forms above, names an impossible date or a weekday
// that does not fall on it, or has anything after it but blanks.
std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text);

}  // namespace engine
