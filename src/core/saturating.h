// Sums of the game's counters (coins, crystals, item counts, ads watched,
// ladder steps) that stop at the ends of their range instead of wrapping, so
// a credit to a full purse keeps it full and the save writer never emits a
// number its own reader rejects. Header only; free functions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// value + credit, held within [low, high] (by default 0 to the int range).
inline int SaturatingAdd(int value, std::int64_t credit, int low = 0,
                         int high = std::numeric_limits<int>::max()) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + credit;
    return static_cast<int>(std::clamp<std::int64_t>(sum, static_cast<std::int64_t>(low),
                                                     static_cast<std::int64_t>(high)));
}
