// Seeded randomness for everything that must replay: the same seed gives the
// same battle. Our own distributions (not <random>'s), so results do not
// change between standard libraries or platforms.
#pragma once

#include <cstdint>

namespace engine {

class Random final {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    // The whole state, to carry a sequence on from where another run was
    // (a replayed battle starts where the recorded one did).
    struct State {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
    };
    State GetState() const { return {_state[0], _state[1]}; }
    void SetState(State state) {
        _state[0] = state.a;
        _state[1] = state.b;
    }

private:
    std::uint64_t _state[2] = {0, 0};
};

}  // namespace engine
