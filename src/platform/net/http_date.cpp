#include "platform/net/http_date.h"

#include <date/date.h>

#include <array>
#include <sstream>
#include <string>

namespace engine {

namespace {

struct DateForm {
    const char* format;
    bool hasOffset;
};

// Tried in turn; the first that reads the whole text wins.
constexpr std::array<DateForm, 4> kForms{{
    {"%a, %d %b %Y %H:%M:%S GMT", false},
    {"%a, %d %b %Y %H:%M:%S %z", true},
    {"%A, %d-%b-%y %H:%M:%S GMT", false},
    {"%a %b %d %H:%M:%S %Y", false},
}};

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text) {
    const std::string trimmed(TrimBlanks(text));
    if (trimmed.empty()) {
        return std::nullopt;
    }
    for (const DateForm& form : kForms) {
        std::istringstream in(trimmed);
        date::sys_seconds moment;
        std::chrono::minutes offset{0};
        if (form.hasOffset) {
            in >> date::parse(form.format, moment, offset);
        } else {
            in >> date::parse(form.format, moment);
        }
        if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
            continue;
        }
        // A date the system clock cannot hold (past the year 2262) is no
        // server's answer.
        using Clock = std::chrono::system_clock;
        if (moment > std::chrono::floor<std::chrono::seconds>(Clock::time_point::max()) ||
            moment < std::chrono::ceil<std::chrono::seconds>(Clock::time_point::min())) {
            return std::nullopt;
        }
        // With %z the parsed clock reading is already moved to universal time.
        return std::chrono::time_point_cast<std::chrono::system_clock::duration>(moment);
    }
    return std::nullopt;
}

}  // namespace engine
