// A calendar date and time with 100-nanosecond ticks, as the save document
// stores the server dates of daily deals, free coins and the daily reward.
// A value is either universal time (written with "Z") or without a zone;
// the default is the smallest date, 0001-01-01T00:00:00 without a zone.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime final {
public:
    enum class Kind : std::int32_t { Unspecified = 0, Utc = 1 };
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    DateTime() = default;
    // Universal time; years 1 to 9999 are representable, others are clamped.
    static DateTime FromUtc(UtcTime time);
    // Ticks since 0001-01-01T00:00:00 of the given kind; clamped to the range.
    static DateTime FromTicks(std::int64_t ticks, Kind kind);

    std::int64_t TicksSinceYearOne() const { return _ticks; }
    Kind GetKind() const { return _kind; }
    // The same clock reading taken as universal time.
    UtcTime ToUtc() const;

    // "yyyy-MM-ddTHH:mm:ss", then "." and up to seven fraction digits when the
    // fraction is not zero (no trailing zeros), then "Z" for universal time.
    std::string ToIso8601() const;

    // Reads that form back. A fraction of more than seven digits is cut to
    // seven; an offset ("+02:00") is converted to universal time. Anything
    // else (a date alone, an impossible date) yields nothing.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    bool operator==(const DateTime&) const = default;

private:
    std::int64_t _ticks = 0;
    Kind _kind = Kind::Unspecified;
};
