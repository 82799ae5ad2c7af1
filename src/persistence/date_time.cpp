/*
 * Converts dates between a count of ticks since 0001-01-01, the system clock's time and ISO 8601
 * text. The conversions into a DateTime end in FromTicks, which holds the count between 0 and the
 * last tick of year 9999, so the code that splits a count into days and hours need not handle
 * negative values. Parsing moves one shared position through the text with ReadDigits and Expect,
 * and refuses bad or out-of-range input instead of clamping it.
 */
#include "persistence/date_time.h"

#include <date/date.h>

#include <algorithm>
#include <cstdio>

namespace {

// A tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;

// Days from 0001-01-01 to 1970-01-01, the system clock's epoch.
std::int64_t YearOneToEpochDays() {
    const date::sys_days yearOne = date::year{1} / date::January / 1;
    // Year one lies before the epoch, so its day count is negative; turned round it is 719,162.
    return -static_cast<std::int64_t>(yearOne.time_since_epoch().count());
}

std::int64_t MaxTicks() {
    const date::sys_days first = date::year{1} / date::January / 1;
    const date::sys_days last = date::year{9999} / date::December / 31;
    // The added day makes 9999-12-31 count in full, and the tick taken off steps back to
    // 23:59:59.9999999.
    return static_cast<std::int64_t>((last - first).count() + 1) * kTicksPerDay - 1;
}

// Needs exactly count digits. On failure the position stays where it was but out may hold a
// partial number, so callers must not use it.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& out) {
    if (at + count > text.size()) {
        return false;
    }
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') {
            return false;
        }
        out = out * 10 + (c - '0');
    }
    at += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

DateTime DateTime::FromTicks(std::int64_t ticks, Kind kind) {
    DateTime value;
    value._ticks = std::clamp<std::int64_t>(ticks, 0, MaxTicks());
    value._kind = kind;
    return value;
}

DateTime DateTime::FromUtc(UtcTime time) {
    const std::int64_t sinceEpoch = time.time_since_epoch().count();
    // The offset is added to go from the clock's epoch to year one; ToUtc subtracts the same
    // amount.
    const std::int64_t offset = YearOneToEpochDays() * kTicksPerDay;
    // Clamp before adding so a far-off time cannot overflow.
    if (sinceEpoch < -offset) {
        return FromTicks(0, Kind::Utc);
    }
    if (sinceEpoch > MaxTicks() - offset) {
        return FromTicks(MaxTicks(), Kind::Utc);
    }
    return FromTicks(sinceEpoch + offset, Kind::Utc);
}

// The kind is not looked at: a date without a zone is converted as if it were universal time.
DateTime::UtcTime DateTime::ToUtc() const {
    return UtcTime(Ticks(_ticks - YearOneToEpochDays() * kTicksPerDay));
}

std::string DateTime::ToIso8601() const {
    const std::int64_t dayCount = _ticks / kTicksPerDay;
    std::int64_t rest = _ticks % kTicksPerDay;
    const date::sys_days day{date::days{dayCount - YearOneToEpochDays()}};
    const date::year_month_day ymd{day};
    const int hours = static_cast<int>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    const int minutes = static_cast<int>(rest / (60 * kTicksPerSecond));
    rest %= 60 * kTicksPerSecond;
    const int seconds = static_cast<int>(rest / kTicksPerSecond);
    const auto fraction = static_cast<long long>(rest % kTicksPerSecond);

    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), hours, minutes, seconds);
    std::string text = buffer;
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", fraction);
        std::string digits = buffer;
        // Half a second is 5,000,000 ticks, printed as ".5000000" and cut to ".5". The fraction is
        // not zero here, so the loop stops at a digit before it reaches the point.
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += digits;
    }
    // Only universal dates get the Z, so ParseIso8601 gives back the same kind for either form.
    if (_kind == Kind::Utc) {
        text += 'Z';
    }
    return text;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    std::size_t at = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ReadDigits(text, at, 4, year) || !Expect(text, at, '-') ||
        !ReadDigits(text, at, 2, month) || !Expect(text, at, '-') ||
        !ReadDigits(text, at, 2, day) || !Expect(text, at, 'T') || !ReadDigits(text, at, 2, hour) ||
        !Expect(text, at, ':') || !ReadDigits(text, at, 2, minute) || !Expect(text, at, ':') ||
        !ReadDigits(text, at, 2, second)) {
        return std::nullopt;
    }
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    // ok() turns down days the month does not have, such as 30 February. A leap second written as
    // 60 is refused too.
    if (year < 1 || !ymd.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (Expect(text, at, '.')) {
        std::size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Seven digits are the full precision of a tick; further ones are read past but
            // dropped, not rounded.
            if (digits < 7) {
                fraction = fraction * 10 + (text[at] - '0');
            }
            ++digits;
            ++at;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Scales a short fraction up to ticks: ".25" is read as 25 and becomes 2,500,000.
        for (std::size_t i = digits; i < 7; ++i) {
            fraction *= 10;
        }
    }
    Kind kind = Kind::Unspecified;
    std::int64_t offsetTicks = 0;
    if (Expect(text, at, 'Z')) {
        kind = Kind::Utc;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const bool negative = text[at] == '-';
        ++at;
        int offsetHours = 0;
        int offsetMinutes = 0;
        if (!ReadDigits(text, at, 2, offsetHours) || !Expect(text, at, ':') ||
            !ReadDigits(text, at, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59) {
            return std::nullopt;
        }
        // The offset is taken off below to reach universal time, so 2024-01-01T01:00:00+02:00
        // becomes 2023-12-31T23:00:00 and is marked as universal.
        offsetTicks = (offsetHours * 3600LL + offsetMinutes * 60LL) * kTicksPerSecond;
        if (negative) {
            offsetTicks = -offsetTicks;
        }
        kind = Kind::Utc;
    }
    // Anything left after the zone makes the whole text invalid.
    if (at != text.size()) {
        return std::nullopt;
    }
    const date::sys_days first = date::year{1} / date::January / 1;
    const auto dayIndex = static_cast<std::int64_t>((date::sys_days{ymd} - first).count());
    const std::int64_t ticks = dayIndex * kTicksPerDay +
                               (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond +
                               fraction - offsetTicks;
    // An offset can push a valid date out of range: 0001-01-01T00:00:00+01:00 lies an hour before
    // tick 0. It is refused here because FromTicks would silently move it to another time.
    if (ticks < 0 || ticks > MaxTicks()) {
        return std::nullopt;
    }
    return FromTicks(ticks, kind);
}
