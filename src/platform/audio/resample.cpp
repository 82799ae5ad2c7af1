/*
 * Walks the output frames, maps each to a fractional source position and blends the two source
 * frames around it, channel by channel.
 */
#include "platform/audio/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

std::vector<float> ResampleLinear(std::span<const float> interleaved, int channels, double step) {
    // Written as !(step > 0.0) so that a NaN step is turned away too.
    if (channels <= 0 || interleaved.empty() || !(step > 0.0)) {
        return {};
    }
    const auto ch = static_cast<std::size_t>(channels);
    const std::size_t frames = interleaved.size() / ch;
    if (frames == 0) {
        return {};
    }
    // Five frames at step 1.5 give floor(4 / 1.5) + 1 = 3 frames, at positions 0, 1.5 and 3.0.
    const auto outFrames =
        static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    std::vector<float> out(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Position from the index, not by summing steps, so long clips do not drift.
        const double pos = static_cast<double>(i) * step;
        const std::size_t i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
        // The last frame has no successor, so it blends with itself.
        const std::size_t i1 = i0 + 1 < frames ? i0 + 1 : frames - 1;
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        for (std::size_t c = 0; c < ch; ++c) {
            const float a = interleaved[i0 * ch + c];
            const float b = interleaved[i1 * ch + c];
            out[i * ch + c] = a + (b - a) * frac;
        }
    }
    return out;
}

}  // namespace engine
