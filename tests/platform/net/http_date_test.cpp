// Reading a web server's date header: each form a server may send gives the
// same moment in universal time; anything else gives nothing rather than a
// guess, since the game counts daily resets by it.
#include "platform/net/http_date.h"

#include <date/date.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using std::chrono::system_clock;

// 1994-11-06 08:49:37 UTC.
system_clock::time_point Sunday() {
    return date::sys_days{date::year{1994} / date::November / 6} + std::chrono::hours{8} +
           std::chrono::minutes{49} + std::chrono::seconds{37};
}

struct ReadCase {
    const char* text;
    const char* form;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.text);
}

class HttpDateReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(HttpDateReads, TheSameMoment) {
    const auto parsed = engine::ParseHttpDate(GetParam().text);
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    EXPECT_EQ(*parsed, Sunday()) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HttpDateReads,
    ::testing::Values(ReadCase{"Sun, 06 Nov 1994 08:49:37 GMT", "fixed"},
                      ReadCase{"Sunday, 06-Nov-94 08:49:37 GMT", "old two-digit year"},
                      ReadCase{"Sun Nov  6 08:49:37 1994", "C library"},
                      ReadCase{"Sun, 06 Nov 1994 10:49:37 +0200", "ahead of universal time"},
                      ReadCase{"Sun, 06 Nov 1994 03:49:37 -0500", "behind universal time"},
                      ReadCase{"  Sun, 06 Nov 1994 08:49:37 GMT\r\n", "with blanks around"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        std::string name;
        for (const char* c = info.param.form; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += *c;
            }
        }
        return name;
    });

TEST(HttpDate, RefusesWhatIsNotADate) {
    for (const char* text : {
             "",
             "   ",
             "yesterday",
             "Sun, 06 Nov 1994 08:49:37 GMT and more",
             "Sun, 06 Nov 1994 08:49:37",      // no zone
             "Sun, 06 Nov 1994 08:49:37 CET",  // a zone name that is not GMT
             "Tue, 31 Feb 2023 08:00:00 GMT",  // no such day
             "Mon, 06 Nov 1994 08:49:37 GMT",  // the 6th was a Sunday
             "Sun, 06 Nov 1994 25:49:37 GMT",
             "1994-11-06T08:49:37Z",
         }) {
        EXPECT_FALSE(engine::ParseHttpDate(text).has_value()) << '"' << text << '"';
    }
}

TEST(HttpDate, KeepsTheDayAcrossMidnight) {
    const auto late = engine::ParseHttpDate("Sun, 31 Dec 2023 23:59:59 GMT");
    const auto early = engine::ParseHttpDate("Mon, 01 Jan 2024 00:00:01 GMT");
    ASSERT_TRUE(late && early);
    EXPECT_EQ(*early - *late, std::chrono::seconds{2});
    EXPECT_EQ(std::chrono::floor<std::chrono::days>(*early),
              date::sys_days{date::year{2024} / date::January / 1});
}

}  // namespace
