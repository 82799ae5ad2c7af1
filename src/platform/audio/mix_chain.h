// The last stage of the game's sound before the device: a master gain that
// leaves room for the overlaps a battle plays all the time (two bombs, a
// volley of cannon shots), then a soft limiter that bends the rare louder
// peaks under full scale, so nothing ever clips. Runs on the mixed stream
// (interleaved floats) in the mixer's post-mix step, on the audio thread;
// costs a few multiplies a frame. The sound check renders through it too.
#pragma once

#include <span>

namespace engine {

class MixChain final {
public:
    // -6 dB: a battle's usual overlaps (two bombs, a few cannon shots) stay
    // under the limiter's threshold; only a pile of heavy hits reaches it.
    static constexpr float kMasterGain = 0.5f;
    // The limiter leaves everything below this level alone.
    static constexpr float kThreshold = 0.7f;
    // No output sample reaches beyond this (just under full scale).
    static constexpr float kCeiling = 0.98f;
    // How fast the gain comes back after a peak; the attack is instant.
    static constexpr float kReleaseSeconds = 0.08f;

    MixChain(int rate, int channels);

    // Applies the gain and the limiter in place to interleaved frames.
    void Process(std::span<float> interleaved);
    // The deepest gain reduction the limiter applied so far, in dB (<= 0).
    float DeepestReduction() const { return _deepestReduction; }

private:
    float Limit(float level) const;

    int _channels;
    float _release;
    float _envelope = 0.0f;
    float _deepestReduction = 0.0f;
};

}  // namespace engine
