/*
 * Pins down the text FormatFloat gives for a 32-bit float, first with a table of exact strings,
 * then with the non-finite values, and last with a round trip over 200000 random finite bit
 * patterns. The table fixes the style of the text, and the random test shows that no bits are
 * lost.
 */
#include "platform/storage/json_io.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

using engine::json::FormatFloat;

struct FloatCase {
    float value;
    const char* text;
};

// GoogleTest finds this by argument type and prints the text in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const FloatCase& c, std::ostream* out) {
    *out << c.text;
}

class FormatFloatTable : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloatTable, WritesShortestRoundTripTextWithPointOrExponent) {
    EXPECT_EQ(FormatFloat(GetParam().value), GetParam().text);
}

// Whole numbers get a trailing .0 so that they read back as floating point, but text with an
// exponent is left as it is. 1e-45 is the smallest subnormal float. Cases are named by index
// because test names cannot contain points or signs.
INSTANTIATE_TEST_SUITE_P(JsonFormatFloat, FormatFloatTable,
                         ::testing::Values(FloatCase{0.0f, "0.0"}, FloatCase{5312.25f, "5312.25"},
                                           FloatCase{0.1f, "0.1"}, FloatCase{1e-07f, "1e-07"},
                                           FloatCase{-0.0f, "-0.0"},
                                           FloatCase{3.4028235e38f, "3.4028235e+38"},
                                           FloatCase{16777216.0f, "16777216.0"},
                                           FloatCase{1.0f, "1.0"}, FloatCase{-2.5f, "-2.5"},
                                           FloatCase{1e-45f, "1e-45"},
                                           FloatCase{123456.79f, "123456.79"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(JsonFormatFloat, NonFiniteValuesAreNotMadeToLookLikeNumbers) {
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Every text must read back to the same float, both straight from the text
// and the way a JSON reader does it (as a double, then narrowed).
TEST(JsonFormatFloat, TextReadsBackToTheSameFloatForRandomBitPatterns) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(20240611u);
    int checked = 0;
    while (checked < 200000) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Patterns with all exponent bits set are infinities or NaNs; they are skipped before
        // counting, so the total is still 200000 finite values.
        if (!std::isfinite(value)) {
            continue;
        }
        ++checked;
        const std::string text = FormatFloat(value);
        float direct = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), direct);
        double wide = 0.0;
        // Going through a double rounds twice, which could land on a neighbouring float, so this
        // route is checked separately.
        std::from_chars(text.data(), text.data() + text.size(), wide);
        // Bits are compared because 0.0 == -0.0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(direct), std::bit_cast<std::uint32_t>(value))
            << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(wide)),
                  std::bit_cast<std::uint32_t>(value))
            << text;
    }
}

}  // namespace
