#include "platform/audio/mix_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {

MixChain::MixChain(int rate, int channels)
    : _channels(std::max(1, channels)),
      _release(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, rate))))) {}

// Levels over the threshold are bent along a tanh curve that approaches the
// ceiling without reaching it: soft at first, a wall at the end.
float MixChain::Limit(float level) const {
    if (level <= kThreshold) {
        return level;
    }
    const float room = kCeiling - kThreshold;
    return kThreshold + room * std::tanh((level - kThreshold) / room);
}

void MixChain::Process(std::span<float> interleaved) {
    const auto channels = static_cast<std::size_t>(_channels);
    for (std::size_t frame = 0; frame + channels <= interleaved.size(); frame += channels) {
        float level = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) {
            interleaved[frame + c] *= kMasterGain;
            level = std::max(level, std::abs(interleaved[frame + c]));
        }
        // The envelope jumps to a peak at once and falls back slowly, so the
        // gain follows it smoothly and every sample is at most the envelope.
        _envelope = std::max(level, _envelope * _release);
        if (_envelope <= kThreshold) {
            continue;
        }
        const float gain = Limit(_envelope) / _envelope;
        _deepestReduction = std::min(_deepestReduction, 20.0f * std::log10(gain));
        for (std::size_t c = 0; c < channels; ++c) {
            interleaved[frame + c] = std::clamp(interleaved[frame + c] * gain, -kCeiling, kCeiling);
        }
    }
}

}  // namespace engine
