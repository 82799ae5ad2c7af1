/*
 * Produces a repeatable number sequence from 128 bits of state. Seeding expands one 64-bit value
 * into both state words, and both Range overloads draw through NextU32, so every call moves the
 * shared sequence on. Replays therefore need the same calls in the same order.
 */
#include "platform/runtime/random.h"

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t s = seed;
    _state[0] = SplitMix(s);
    _state[1] = SplitMix(s);
}

// xorshift128+: fast, small state, good enough for gameplay rolls.
std::uint32_t Random::NextU32() {
    std::uint64_t s1 = _state[0];
    const std::uint64_t s0 = _state[1];
    _state[0] = s0;
    s1 ^= s1 << 23;
    _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((_state[1] + s0) >> 32);
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so it does not advance the sequence.
    if (max <= min) {
        return min;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    // For a span of 6 the limit is 4294967292; the top four draws are retried, since they would
    // favour the lowest results. One call may thus use several draws.
    std::uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float min, float max) {
    const double u = static_cast<double>(NextU32()) / 4294967295.0;
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) - static_cast<double>(min)) * u);
}

}  // namespace engine
