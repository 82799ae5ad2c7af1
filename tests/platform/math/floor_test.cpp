/*
 * Checks the engine's own floor functions against std::floor over tables of edge values. The float
 * version is compared by bit pattern and the integer version by value, after the library result is
 * cast to 64 bits.
 */
#include "platform/math/vec.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using engine::math::Floor;
using engine::math::FloorToInt64;

// The animation clock and the swing test round with these; a battle replays
// the same only if they agree with std::floor bit for bit.
TEST(Floor, AgreesWithTheLibraryBitForBit) {
    // 8388607.5 is the largest float with a fraction; from 8388608 up every float is whole. The
    // smallest negative denormal must floor to -1, the positive one to 0.
    const float values[] = {0.0f,
                            -0.0f,
                            0.25f,
                            -0.25f,
                            0.9999999f,
                            1.0f,
                            -1.0f,
                            2.5f,
                            -2.5f,
                            1234.999f,
                            8388607.5f,
                            8388608.0f,
                            -8388609.0f,
                            1e20f,
                            -1e20f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float v : values) {
        // Comparing floats with == would treat -0.0 and 0.0 as equal; their bits differ.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Floor(v)),
                  std::bit_cast<std::uint32_t>(std::floor(v)))
            << v;
    }
    // NaN can have many bit patterns, so only its being NaN is checked.
    EXPECT_TRUE(std::isnan(Floor(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Floor, ToAnIntegerAgreesWithTheLibrary) {
    // Each value's floor fits in 64 bits, which keeps the cast below defined. Negative fractions
    // tell floor from truncation: -41.5 gives -42, not -41.
    const double values[] = {0.0,  -0.0,  1e-6,        -1e-6, 0.999999999, 1.0,
                             -1.0, 41.5,  -41.5,       1e15,  -1e15 - 0.5, 4503599627370497.0,
                             1e18, -1e18, 12.0 - 1e-12};
    for (const double v : values) {
        EXPECT_EQ(FloorToInt64(v), static_cast<std::int64_t>(std::floor(v))) << v;
    }
}

}  // namespace
